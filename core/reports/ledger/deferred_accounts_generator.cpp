/*
 * Turns one read of the deferred accounts into a schedule of balances and a list of movements,
 * written to the configured file formats. Generate runs inside ReportJob::Run: it fetches the
 * result, wraps it in the JSON payload, and gives the shared account-sheet layout two callbacks,
 * BuildPdf and BuildXlsx. Both draw the same data, using Totals for the schedule's last row and
 * Blocks to split the movements by account. The result is a local that the payload and callbacks
 * refer to, so it has to stay alive until WriteFiles returns.
 */
#include "core/reports/ledger/deferred_accounts_generator.h"

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "core/common/text.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/ledger/deferred_accounts_json_payload.h"
#include "core/repositories/ledger/deferred_accounts_repository.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::DeferredAccountRow;
using repositories::DeferredMovementRow;
using repositories::DeferredResult;

namespace {

//! The chart name of the first schedule line of the code.
std::optional<std::string> NameOf(std::span<const DeferredAccountRow> schedule, std::string_view code) {
    // The comparison is exact, without trimming, and the first match wins. An empty answer can
    // mean that no schedule line has the code or that the line has no name.
    for (const DeferredAccountRow& row : schedule) {
        if (row.account_code == code) return row.account_name;
    }
    return std::nullopt;
}

//! A block for each run of movements of one account, which closes with the
//! subtotal of its movements: their debit and credit sums and the last
//! running balance.
std::vector<AccountSheetLayout::AccountBlock> Blocks(const DeferredResult& result) {
    std::vector<AccountSheetLayout::AccountBlock> blocks;
    for (std::size_t i = 0; i < result.movements.size(); ++i) {
        const DeferredMovementRow movement = result.movements.At(i);
        std::string code = common::Trim(movement.account_code);
        // Compares with the last block alone, so the movements must arrive grouped by account. The
        // order 472, 472, 471, 472 would give three blocks, two of them for 472.
        if (blocks.empty() || blocks.back().code != code) {
            // The name is looked up with the movement's own code because the trimmed one has
            // already been moved into the block. The start index and the count below mark the
            // block's slice of the movement list, so no rows are copied into it.
            blocks.push_back(
                {.code = std::move(code), .name = NameOf(result.schedule, movement.account_code), .first_movement = i});
        }
        AccountSheetLayout::AccountBlock& block = blocks.back();
        ++block.movement_count;
        block.debit += movement.debit;
        block.credit += movement.credit;
        // Overwritten rather than summed, so the block ends with the running balance of its last
        // movement. An account that opens at -600 and has 50 debit and 320 credit closes at -870.
        block.balance = movement.running_balance;
    }
    return blocks;
}

}  // namespace

DeferredAccountsGenerator::DeferredAccountsGenerator(repositories::DeferredAccountsRepository& deferred,
                                                     const ReportFileWriter& writer, common::Logger logger)
    : deferred_(deferred),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.DeferredAccountsGenerator")) {}

const ReportDescriptor& DeferredAccountsGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .aliases = {"cheltuieli în avans", "venituri în avans", "471", "472", "4758"},
    };
    return descriptor;
}

ReportResult DeferredAccountsGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                                 std::stop_token stop) {
    // The noun labels the row count in the log line, as in "3 accounts", since a row here is a
    // schedule line and not a movement.
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "accounts", .names_period = true};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const DeferredResult result = deferred_.Get(*request.firm, request.from, request.to, stop, request.scope.get(),
                                                    request.balance_cache.get());
        // Holds a span and a reference into the result, not copies of the lists.
        const DeferredAccountsJsonPayload payload{.firm = models::FirmDescriptor::From(*request.firm),
                                                  .period = {request.from, request.to},
                                                  .schedule = result.schedule,
                                                  .movements = result.movements};
        return AccountSheetLayout::WriteFiles(
            writer_, folder / ReportFileName::Compose(request, kFileStem), result.schedule, result.movements.size(),
            ReportJson::Writer(payload), [&](output::PdfDocument& document) { BuildPdf(document, heading, result); },
            [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, result); }, stop);
    });
}

AccountSheetLayout::Totals DeferredAccountsGenerator::Totals(std::span<const DeferredAccountRow> rows) {
    // Debit and credit are never netted against each other. Opening sums of 1100 and 1600 with
    // turnover of 80 and 420 close at 1020 and 1860: the net is -840 both ways, which makes a
    // quick check of the six figures.
    AccountSheetLayout::Totals totals;
    for (const DeferredAccountRow& row : rows) {
        totals.opening_debit += row.opening_debit;
        totals.opening_credit += row.opening_credit;
        totals.period_debit += row.period_debit;
        totals.period_credit += row.period_credit;
        totals.closing_debit += row.closing_debit;
        totals.closing_credit += row.closing_credit;
    }
    return totals;
}

void DeferredAccountsGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                         const DeferredResult& result) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, kPdfTitle, heading);
    if (result.schedule.empty()) {
        section.AddParagraph(std::string(kEmptySchedule));
        return;
    }
    AccountSheetLayout::AddScheduleTable(section, result.schedule, Totals(result.schedule));
    // Accounts can hold a balance without moving in the period; the schedule then stands alone,
    // without an empty movements table.
    if (result.movements.empty()) return;

    AccountSheetLayout::AddMovementsTable(section, Blocks(result), result.movements);
}

void DeferredAccountsGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                          const DeferredResult& result) {
    // Added before any check, so an empty schedule still gives a sheet with its TOTAL row, where
    // the PDF prints a notice instead.
    AccountSheetLayout::AddScheduleSheet(workbook, heading, kScheduleSheet, kSheetTitle, result.schedule,
                                         Totals(result.schedule));
    if (result.movements.empty()) return;

    AccountSheetLayout::AddMovementsSheet(workbook, heading, std::string(kSheetTitle) + " — detaliu mișcări",
                                          Blocks(result), result.movements);
}

}  // namespace tallyvane::reports
