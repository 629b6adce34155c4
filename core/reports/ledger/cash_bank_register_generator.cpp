/*
 * Turns the chart accounts under a register's code prefixes into one set of files per account. For
 * each account the run reads the rows and opening balance, decides whether the register is
 * skipped, picks a file name, and hands the writer the columns, the JSON payload and the two
 * layout callbacks. Results pile up in the job's output as the loop goes, so a late failure keeps
 * earlier work. The small rules on currency, emptiness and wording are pure functions that can be
 * called without a run.
 */
#include "core/reports/ledger/cash_bank_register_generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "core/common/operation_canceled.h"
#include "core/common/romanian_numerals.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/output/files/output_destination.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/ledger/cash_bank_json_payload.h"
#include "core/reports/ledger/ledger_options.h"
#include "core/repositories/ledger/cash_bank_register_repository.h"
#include "core/repositories/ledger/cash_bank_row.h"
#include "core/repositories/ledger/chart_account.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"

namespace tallyvane::reports {

using repositories::CashBankRow;
using repositories::CashBankRowList;
using repositories::ChartAccount;

namespace {

//! Registers named in full in the omission note; the rest are counted.
constexpr std::size_t kNamedInNote = 10;

// The separator depends on what is already joined, not on the position: "a", "b" gives "a, b",
// while empty texts at the front add no separator.
std::string Joined(std::span<const std::string> texts, std::string_view separator) {
    std::string joined;
    for (const std::string& text : texts) joined += (joined.empty() ? "" : std::string(separator)) + text;
    return joined;
}

}  // namespace

ReportResult CashBankRegisterGenerator::Run(const Services& services, const Register& register_kind,
                                            const ReportRequest& request, const std::filesystem::path& folder,
                                            std::stop_token stop, const SignatureSource& signatures) {
    const ReportJob::Identity identity{
        .descriptor = register_kind.descriptor, .rows_noun = "rows", .names_period = true};
    return ReportJob::RunAccumulating(
        request, folder, services.logger, identity,
        [&](const std::filesystem::path& created, const ReportHeading& heading, ReportJobOutput& output) {
            const models::FirmInfo& firm = *request.firm;
            // Read before the chart, so a failure here comes before any file exists. An empty
            // source is never called, since calling an empty std::function throws.
            const std::optional<models::ReportSignatures> signature_lines =
                signatures ? signatures() : std::optional<models::ReportSignatures>();
            const std::vector<ChartAccount> accounts =
                services.chart.GetByPrefixes(firm, register_kind.prefixes, stop, request.scope.get());
            // No matching account is a success with a summary, not a failure; the counts stay
            // untouched.
            if (accounts.empty()) {
                output.summary = "no accounts under '" + Joined(register_kind.prefixes, ", ") + "'";
                return;
            }
            std::vector<std::string> left_out;
            int written = 0;
            for (const ChartAccount& account : accounts) {
                common::ThrowIfStopRequested(stop);
                const auto read = services.registers.Get(firm, account.code, request.from, request.to, stop,
                                                         request.scope.get(), request.balance_cache.get());
                // Everything built below borrows from read: the layouts capture rows by reference
                // and the payload keeps a reference to them. All of it must be used up before this
                // iteration ends.
                const CashBankRowList& rows = read.rows;
                // Skipping comes before a path is chosen, so an omitted account takes no file name
                // and adds nothing to the written count.
                if (LedgerOptions::From(request.options).skip_empty_registers &&
                    IsEmptyRegister(rows, read.opening_balance)) {
                    left_out.push_back(common::Trim(account.code));
                    continue;
                }
                // The paths written so far go in as well, because two accounts can give the same
                // detail once their codes and names are made fit for a file name.
                const std::filesystem::path base = ReportFileName::DistinctPathInside(
                    created, request, register_kind.stem, FileDetail(account), output.files.paths);
                const ReportPdfContent pdf = ReportPdfContent::FromLayout([&](output::PdfDocument& document) {
                    BuildPdf(document, register_kind.title, account, read.opening_balance, register_kind.inflow_label,
                             register_kind.outflow_label, heading, rows, signature_lines);
                });
                const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) {
                    BuildXlsx(book, register_kind.title, account, read.opening_balance, register_kind.inflow_label,
                              register_kind.outflow_label, heading, rows);
                };
                const ReportColumns<CashBankRow> columns = Columns(
                    register_kind.inflow_label, register_kind.outflow_label, IsForeignCurrencyRegister(account, rows));
                const CashBankJsonPayload payload{.firm = models::FirmDescriptor::From(firm),
                                                  .register_title = register_kind.title,
                                                  .account = DescriptorOf(account),
                                                  .currency = ResolveRegisterCurrency(account, rows),
                                                  .period = {request.from, request.to},
                                                  .opening_balance = read.opening_balance,
                                                  .rows = rows,
                                                  .columns = &columns};
                output.files.Add(services.writer.WriteAllRows(base.string(), ReportFileWriter::ViewOf(columns, rows),
                                                              ReportJson::Writer(payload), workbook, &pdf, stop));
                // Counted after the files are added: when writing an account throws, its rows stay
                // out and the total covers the accounts finished before it.
                output.row_count += static_cast<std::int32_t>(rows.size());
                ++written;
            }
            output.rows_detail = fmt::format(" across {} account(s)", written);
            if (!left_out.empty()) {
                // The detail lists every omitted code, while the note for the user stops after
                // kNamedInNote of them.
                output.rows_detail += fmt::format("; {} gol(e) omis(e): {}", left_out.size(), Joined(left_out, ", "));
                output.omission_note = ComposeOmissionNote(left_out);
                output.omission_setting = std::string(kOmissionSetting);
            }
        });
}

// An absent code answers false, and that is why a currency leg without a code counts as foreign in
// the two methods below.
bool CashBankRegisterGenerator::IsReportingCurrency(const std::optional<std::string>& code) {
    if (!code) return false;
    const std::string upper = common::ToUpperInvariant(common::Trim(*code));
    return upper == "RON" || upper == "LEI";
}

// Both conditions are needed: an account whose movements cancel out has rows, and one without
// movements may still carry a balance to show.
bool CashBankRegisterGenerator::IsEmptyRegister(const CashBankRowList& rows, const common::Decimal& opening_balance) {
    return rows.empty() && opening_balance.IsZero();
}

// Kept apart from ResolveRegisterCurrency because a register can be foreign without a known
// currency, so an empty answer there does not mean lei.
bool CashBankRegisterGenerator::IsForeignCurrencyRegister(const ChartAccount& account, const CashBankRowList& rows) {
    if (account.ForeignCurrency()) return true;
    return std::any_of(rows.begin(), rows.end(), [](const CashBankRow& row) {
        return row.HasCurrencyLeg() && !IsReportingCurrency(row.currency);
    });
}

std::optional<std::string> CashBankRegisterGenerator::ResolveRegisterCurrency(const ChartAccount& account,
                                                                              const CashBankRowList& rows) {
    if (auto currency = account.ForeignCurrency()) return currency;
    for (const CashBankRow& row : rows) {
        // The search ends at the first foreign leg even if it has no code: legs without code and
        // then EUR give none, not EUR.
        if (row.HasCurrencyLeg() && !IsReportingCurrency(row.currency)) return row.currency;
    }
    return std::nullopt;
}

std::optional<std::string> CashBankRegisterGenerator::ComposeOmissionNote(std::span<const std::string> left_out) {
    if (left_out.empty()) return std::nullopt;
    // The count is capped first, as span::first must not be asked for more elements than there
    // are. With 25 codes, 10 are named and the tail says 15 more.
    std::string list = Joined(left_out.first(std::min(left_out.size(), kNamedInNote)), ", ");
    if (left_out.size() > kNamedInNote) list += " … și încă " + std::to_string(left_out.size() - kNamedInNote);
    // One account needs its own sentence, since the Romanian verb and noun change with the number.
    if (left_out.size() == 1) return "Un cont fără mișcări și cu sold inițial zero nu a primit registru: " + list + ".";
    return common::RomanianNumerals::WithNoun(static_cast<std::int64_t>(left_out.size()), "conturi") +
           " fără mișcări și cu sold inițial zero nu au primit registru: " + list + ".";
}

std::string CashBankRegisterGenerator::FileDetail(const ChartAccount& account) {
    // Codes and names come from Saga's chart: each must stay one piece of the
    // file name, whatever separators, dots or length it holds.
    return "Cont_" + output::OutputDestination::PathComponent(common::Trim(account.code)) + "_" +
           output::OutputDestination::PathComponent(common::Trim(account.name.value_or("")));
}

models::AccountDescriptor CashBankRegisterGenerator::DescriptorOf(const ChartAccount& account) {
    // Saga pads its account codes with blanks; the payload names the account as it is written.
    return models::AccountDescriptor{
        .account_code = common::Trim(account.code), .account_name = account.name, .account_type = account.type};
}

// An absent name leaves the text ending in a blank after the code.
std::string CashBankRegisterGenerator::TitleText(std::string_view title, const ChartAccount& account) {
    return std::string(title) + " — cont " + common::Trim(account.code) + " " + account.name.value_or("");
}

}  // namespace tallyvane::reports
