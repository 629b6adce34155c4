/*
 * Turns one report request into written files by reading the firm's balance rows, its chart of
 * accounts and its signature lines, then letting the derived class's Shape decide what is printed.
 * The PDF and workbook layouts draw the display rows and also receive the printed ones, while the
 * CSV and JSON values and the row count come from the printed rows alone. ReportJob::Run wraps
 * this work and supplies the folder and heading to the callback. Generate assigns no member, so
 * one call leaves nothing behind for the next.
 */
#include "core/reports/ledger/trial_balance_generator.h"

#include <filesystem>

#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/ledger/balanta_columns.h"
#include "core/reports/ledger/balanta_pdf_layout.h"
#include "core/reports/ledger/balanta_xlsx_layout.h"
#include "core/reports/ledger/ledger_options.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/chart_account.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"
#include "core/repositories/ledger/trial_balance_repository.h"

namespace tallyvane::reports {

using repositories::BalantaRow;

// A null logger is replaced by one named after texts.log_source. Texts holds only string views, so
// copying it does not copy the characters: a derived class must pass constants or literals that
// outlive the generator.
TrialBalanceGenerator::TrialBalanceGenerator(Texts texts, repositories::TrialBalanceRepository& balances,
                                             repositories::ChartOfAccountsRepository& chart,
                                             repositories::SignaturesRepository& signatures,
                                             const ReportFileWriter& writer, common::Logger logger)
    : texts_(texts),
      balances_(balances),
      chart_(chart),
      signatures_(signatures),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger(texts.log_source)) {}

ReportResult TrialBalanceGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                             std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "rows", .names_period = true};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const models::FirmInfo& firm = *request.firm;
        std::vector<BalantaRow> rows = balances_.Get(firm, request.from, request.to, request.accounts, stop,
                                                     request.balance_cache.get(), request.scope.get());
        const std::vector<repositories::ChartAccount> chart = chart_.GetAll(firm, stop, request.scope.get());
        // The rows are moved into Shape and must not be read afterwards, while the chart is only
        // lent as a span for the call.
        const Shaped shaped = Shape(std::move(rows), chart);
        const models::ReportSignatures signatures =
            signatures_.Get(firm, std::string(kSignatureCode), stop, request.scope.get());

        const std::filesystem::path base = folder / ReportFileName::Compose(request, texts_.file_stem);
        // These spans point into shaped, and the layout lambdas below capture them by reference.
        // WriteAllRows therefore has to run before this callback returns, while shaped and the
        // spans still exist.
        const std::span<const BalantaRow> printed(shaped.printed);
        const std::span<const BalantaRow> display(shaped.display);
        const std::string_view title = texts_.title;
        const ReportPdfContent pdf = ReportPdfContent::FromLayout([&](output::PdfDocument& document) {
            BalantaPdfLayout::Render(document, title, heading, request, display, signatures, printed);
        });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) {
            BalantaXlsxLayout::Render(book, title, heading, request, display, printed);
        };
        // The files carry the printed rows, without their parents and subtotals.
        const ReportColumns<BalantaTableLine>& columns =
            BalantaColumns::For(LedgerOptions::From(request.options).balanta_layout);
        // File rows are built on request from an index below printed.size(), so no second table is
        // held in memory.
        const ReportFileWriter::RowsView files{
            columns.FileNames(), printed.size(), [&columns, printed](std::size_t i) {
                const BalantaTableLine line{.row = &printed[i], .figures = BalantaColumns::Figures(printed[i])};
                return columns.FileValues(line);
            }};
        // The JSON payload takes the same view as the CSV file, which keeps both on the same
        // columns and values in the chosen layout.
        const ListJsonPayload payload{.firm = models::FirmDescriptor::From(firm),
                                      .period = {request.from, request.to},
                                      .list_name = "rows",
                                      .rows = files};
        return ReportJobOutput{
            .files = writer_.WriteAllRows(base.string(), files, ReportJson::Writer(payload), workbook, &pdf, stop),
            .row_count = static_cast<std::int32_t>(printed.size())};
    });
}

}  // namespace tallyvane::reports
