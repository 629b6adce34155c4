/*
 * Reads the selected accounts and their postings for one firm and period, then turns that single
 * result into the run's output files. Generate runs its work inside ReportJob::Run: it queries the
 * repository, wraps the result in a JSON payload and passes AccountSheetLayout the schedule
 * together with callbacks that build the PDF and the workbook. Both builders take their figures
 * from the same Totals and Blocks, so the two formats agree. Blocks ties each schedule account to
 * its slice of the flat movement list by position, so the list must keep its order throughout.
 */
#include "core/reports/ledger/fise_de_cont_generator.h"

#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "core/output/pdf/pdf_section.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/ledger/fise_de_cont_json_payload.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/balanta_totals.h"
#include "core/repositories/ledger/fise_de_cont_repository.h"

namespace tallyvane::reports {

using repositories::DeferredAccountRow;
using repositories::DeferredMovementRow;
using repositories::FiseDeContResult;

namespace {

//! Each account's movements: where they start in the list and how many there are.
std::map<std::string, std::pair<std::size_t, std::size_t>, std::less<>> MovementsByAccount(
    const repositories::MovementList& movements) {
    // A range is only a start and a length, so the movements of one account must stand next to
    // each other in the list. With the codes 371, 371, 401 the map holds 371 at {0, 2} and 401 at
    // {2, 1}; were an account split up, its range would take in another account's rows.
    std::map<std::string, std::pair<std::size_t, std::size_t>, std::less<>> ranges;
    for (std::size_t i = 0; i < movements.size(); ++i) {
        // try_emplace leaves an existing entry alone, so the start stays at the account's first
        // movement. The count begins at 0 because the next line also counts that first one.
        auto [range, added] = ranges.try_emplace(std::string(movements.AccountCode(i)), i, 0);
        ++range->second.second;
    }
    return ranges;
}

//! A block for every account of the schedule, moved or not: its opening, its
//! movements and the schedule's turnover and closing balance under them.
std::vector<AccountSheetLayout::AccountBlock> Blocks(const FiseDeContResult& result) {
    const auto ranges = MovementsByAccount(result.movements);
    std::vector<AccountSheetLayout::AccountBlock> blocks;
    blocks.reserve(result.schedule.size());
    // Walking the schedule rather than the movements keeps the schedule's order and gives an
    // account without postings its block too.
    for (const DeferredAccountRow& account : result.schedule) {
        AccountSheetLayout::AccountBlock& block =
            blocks.emplace_back(AccountSheetLayout::AccountBlock{.code = account.account_code,
                                                                 .name = account.account_name,
                                                                 .opening = account.OpeningNet(),
                                                                 .debit = account.period_debit,
                                                                 .credit = account.period_credit,
                                                                 .balance = account.ClosingNet()});
        // An account with no postings is not in the map, and its block keeps the default range.
        if (const auto range = ranges.find(account.account_code); range != ranges.end()) {
            block.first_movement = range->second.first;
            block.movement_count = range->second.second;
        }
    }
    return blocks;
}

}  // namespace

FiseDeContGenerator::FiseDeContGenerator(repositories::FiseDeContRepository& sheets, const ReportFileWriter& writer,
                                         common::Logger logger)
    : sheets_(sheets),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.FiseDeContGenerator")) {}

const ReportDescriptor& FiseDeContGenerator::Descriptor() const {
    // Built once, on the first call, and safe to initialise from several threads; the returned
    // reference stays valid for later callers.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::Both,
        .aliases = {"fișe de cont", "cartea mare", "registru cont", "ledger"},
        .uses_account_filter = true,
    };
    return descriptor;
}

ReportResult FiseDeContGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                           std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "accounts", .names_period = true};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        // Everything below borrows from this result: the payload holds views of its lists and the
        // two callbacks capture it by reference. It must therefore stay alive and unchanged until
        // WriteFiles has returned.
        const FiseDeContResult result =
            sheets_.Get(*request.firm, request.from, request.to, request.accounts, stop, request.scope.get(),
                        repositories::MovementColumns::Posted, request.balance_cache.get());
        const FiseDeContJsonPayload payload{.firm = models::FirmDescriptor::From(*request.firm),
                                            .period = {request.from, request.to},
                                            .accounts = result.accounts,
                                            .schedule = result.schedule,
                                            .movements = result.movements};
        ReportJobOutput output = AccountSheetLayout::WriteFiles(
            writer_, folder / ReportFileName::Compose(request, kFileStem), result.schedule, result.movements.size(),
            ReportJson::Writer(payload), [&](output::PdfDocument& document) { BuildPdf(document, heading, result); },
            [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, result); }, stop);
        // Completes the detail of the log line, for example "21 movements (Toate conturile)".
        output.rows_detail += " (" + ScopeLabel(result.accounts) + ")";
        return output;
    });
}

std::string FiseDeContGenerator::ScopeLabel(std::span<const std::string> accounts) {
    return repositories::AccountSelection::ScopeLabel(accounts);
}

AccountSheetLayout::Totals FiseDeContGenerator::Totals(std::span<const DeferredAccountRow> rows) {
    AccountSheetLayout::Totals totals;
    for (const DeferredAccountRow& row : rows) {
        // The net is debit minus credit, and the account type picks the column it lands in,
        // keeping its sign. A net of -100 on a type A account adds -100 to the debit total, and a
        // net of 60 on a type P account adds -60 to the credit total. Adding up the rows' own
        // debit and credit columns would give other totals.
        const auto opening = repositories::BalantaTotals::SplitByFunction(row.OpeningNet(), row.account_type);
        const auto closing = repositories::BalantaTotals::SplitByFunction(row.ClosingNet(), row.account_type);
        totals.opening_debit += opening.debit;
        totals.opening_credit += opening.credit;
        totals.period_debit += row.period_debit;
        totals.period_credit += row.period_credit;
        totals.closing_debit += closing.debit;
        totals.closing_credit += closing.credit;
    }
    return totals;
}

void FiseDeContGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                   const FiseDeContResult& result) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);
    output::PdfParagraph& scope = section.AddParagraph(ScopeLabel(result.accounts));
    scope.Format().font.size_pt = 9;
    scope.Format().font.color = PdfReport::kSecondaryText;
    scope.Format().space_after_cm = 0.2;
    // Without accounts there is nothing to tabulate, so the document ends after the notice and has
    // no TOTAL row.
    if (result.schedule.empty()) {
        section.AddParagraph(std::string(kEmptySchedule));
        return;
    }
    AccountSheetLayout::AddScheduleTable(section, result.schedule, Totals(result.schedule));

    // The blocks hold positions in result.movements, so this same list has to be passed along with
    // them.
    AccountSheetLayout::AddMovementsTable(section, Blocks(result), result.movements);
}

void FiseDeContGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                    const FiseDeContResult& result) {
    // Unlike the PDF, the workbook gets its schedule sheet even when there are no accounts; it
    // then shows the headings and a TOTAL row of zeros.
    AccountSheetLayout::AddScheduleSheet(workbook, heading, kScheduleSheet,
                                         std::string(kTitle) + " — " + ScopeLabel(result.accounts), result.schedule,
                                         Totals(result.schedule));
    if (result.schedule.empty()) return;

    AccountSheetLayout::AddMovementsSheet(workbook, heading, std::string(kTitle) + " — detaliu mișcări", Blocks(result),
                                          result.movements);
}

}  // namespace tallyvane::reports
