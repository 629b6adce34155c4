/*
 * Builds the model of a synthesis report and saves its rendered page as HTML and PDF. BuildModel
 * settles the office, client name and dates before it hands over to SintezaBuilder; the overload
 * that takes repositories just wraps them in reads first. Write is a separate, later step that
 * takes the finished HTML text: it claims the file names, writes the HTML, then prints the PDF
 * from the file on disk. The HTML must therefore exist before printing starts, and it stays when
 * the print fails but not when it is cancelled.
 */
#include "core/reports/synthesis/sinteza_document.h"

#include <fstream>
#include <system_error>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/common/log.h"
#include "core/common/operation_canceled.h"
#include "core/common/text.h"
#include "core/models/accounting_company_info.h"
#include "core/output/files/lock_aware_file.h"
#include "core/output/files/output_folder.h"
#include "core/reports/framework/report_file_claims.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/synthesis/browser_pdf.h"
#include "core/reports/synthesis/sinteza_builder.h"
#include "core/reports/synthesis/sinteza_options.h"
#include "core/reports/synthesis/sinteza_repository_reads.h"
#include "core/sagaweb/local_clock.h"
#include "core/sagaweb/snapshot_freshness.h"

namespace tallyvane::reports {

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// The static is set up on the first call, and C++ makes that safe when several threads log at
// once.
const common::Logger& Log() {
    static const common::Logger logger = common::GetLogger("Tallyvane.Reports.Synthesis.SintezaDocument");
    return logger;
}

// Binary mode keeps the bytes as given, with no change of line endings on Windows.
void WriteText(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw fs::filesystem_error("cannot create the HTML file", path, std::make_error_code(std::errc::io_error));
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed by hand before the check, because buffered text may reach the disk only now. Left to
    // the destructor, a full disk would go unnoticed.
    out.close();
    if (!out) throw fs::filesystem_error("cannot write the HTML file", path, std::make_error_code(std::errc::io_error));
}

}  // namespace

year_month_day SintezaDocument::Today() { return year_month_day{floor<days>(sagaweb::LocalClock::Now())}; }

// `request.firm` is dereferenced unchecked and must be set. The reads are local and last for this
// one build.
SintezaModel SintezaDocument::BuildModel(const SintezaRepositories& repositories, const ReportRequest& request,
                                         std::stop_token stop, const models::AccountingCompanyInfo* office,
                                         std::optional<year_month_day> report_date) {
    SintezaRepositoryReads reads(repositories, *request.firm, request.from, request.to, request.balance_cache.get(),
                                 request.scope.get());
    return BuildModel(reads, request, std::move(stop), office, report_date);
}

SintezaModel SintezaDocument::BuildModel(SintezaReads& reads, const ReportRequest& request, std::stop_token stop,
                                         const models::AccountingCompanyInfo* office,
                                         std::optional<year_month_day> report_date) {
    // Declared outside the choice below because `office` may point to it until the builder
    // returns.
    const models::AccountingCompanyInfo empty_office;
    if (office == nullptr) office = request.office ? request.office.get() : &empty_office;
    const models::FirmInfo& firm = *request.firm;
    // A firm without a usable name appears under its code, so the client's name is not blank just
    // because the name is.
    std::string client_name = common::IsBlank(firm.name) ? firm.code : common::Trim(firm.name);
    const year_month_day anchor = report_date.value_or(Today());
    // An imported Saga Web firm is read as of its backup when that is earlier than the report's date.
    const year_month_day current_day = sagaweb::SnapshotFreshness::Clock(firm, anchor);
    SintezaModel model = SintezaBuilder::Build(reads, firm, *office, std::move(client_name), request.from, request.to,
                                               6, std::move(stop), current_day);
    // Stamped with the report's date, not with `current_day`. For a report of 30 June on a backup
    // of 20 June, the model is built as of the 20th but dated the 30th.
    model.generated_on = anchor;
    model.snapshot_taken_at = firm.snapshot_taken_at;
    return model;
}

std::string SintezaDocument::PrintWarning(std::string_view error) {
    return std::string(kWarningOpening) + std::string(error) + std::string(kWarningClosing);
}

SintezaDocument::Written SintezaDocument::Write(const ReportRequest& request, const fs::path& folder,
                                                std::string_view stem, std::string_view html, std::stop_token stop) {
    output::OutputFolder::Create(folder);
    const std::string name = ReportFileName::Compose(request, stem);
    const fs::path html_path = folder / (name + std::string(kHtmlExtension));
    fs::path pdf_path = folder / (name + std::string(kPdfExtension));
    // Both names are claimed before either file is written, and in their plain form, before a
    // locked file can lead to a suffixed one.
    const fs::path claimed[] = {html_path, pdf_path};
    ReportFileClaims::ClaimForCurrentJob(claimed);

    // Last check before the first file is written: a stop here leaves nothing to remove.
    common::ThrowIfStopRequested(stop);
    Written written;
    // The path returned may differ from `html_path` when that file is held open, so the steps
    // below use this one.
    const fs::path html_written =
        output::LockAwareFile::Write(html_path, [&](const fs::path& p) { WriteText(p, html); });
    written.files.push_back(html_written);

    // The PDF gets its free name before printing. The two files are tested apart, so one may carry
    // the suffix while the other does not.
    if (output::LockAwareFile::IsLocked(pdf_path)) pdf_path = output::LockAwareFile::SuffixedPath(pdf_path);
    std::optional<fs::path> browser;
    if (const auto configured = SintezaOptions::From(request.options).browser_path) browser = fs::path(*configured);
    // Filled in by the printer: logged after a successful print, and used as the error in the
    // warning after a failed one.
    std::string text;
    // A steady clock, so a change of the system time during printing cannot distort the duration.
    const auto started = steady_clock::now();
    std::optional<fs::path> printed;
    try {
        printed = BrowserPdf::TryPrint(html_written, pdf_path, text, browser, stop);
    } catch (const common::OperationCanceled&) {
        // An unfinished report keeps no file: no result will name it.
        std::error_code ignored;
        // The overload with an error code does not throw for a failed delete, so the cancellation
        // itself is what reaches the caller.
        fs::remove(html_written, ignored);
        throw;
    }
    const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - started);
    if (printed) {
        written.files.push_back(*printed);
        Log()->info(fmt::format("Printed {Html} to PDF {Text} in {Elapsed} ms", fmt::arg("Html", html_written.string()),
                                fmt::arg("Text", text), fmt::arg("Elapsed", elapsed.count())));
    } else {
        // The HTML file is already in `files`, so the caller gets a usable result along with the
        // warning.
        written.warning = PrintWarning(text);
        Log()->warn(fmt::format("No PDF of {Html} after {Elapsed} ms: {Error}", fmt::arg("Html", html_written.string()),
                                fmt::arg("Elapsed", elapsed.count()), fmt::arg("Error", text)));
    }
    return written;
}

}  // namespace tallyvane::reports
