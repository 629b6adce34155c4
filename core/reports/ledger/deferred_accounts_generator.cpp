#include "core/reports/ledger/deferred_accounts_generator.h"

#include <filesystem>
#include <optional>
#include <utility>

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

//! Walks the movements account by account, telling when an account's block
//! opens and when it closes with its subtotal: the debit and credit sums of
//! its movements and the last running balance.
class AccountBlocks {
public:
    struct Subtotal {
        std::string code;
        Decimal debit, credit, balance;
    };

    //! The subtotal of the account that closes before `movement`, if one does.
    std::optional<Subtotal> Take(const DeferredMovementRow& movement, bool& opens) {
        std::optional<Subtotal> closed;
        opens = !current_ || current_->code != common::Trim(movement.account_code);
        if (opens) {
            closed = std::move(current_);
            current_ = Subtotal{.code = common::Trim(movement.account_code)};
        }
        current_->debit += movement.debit;
        current_->credit += movement.credit;
        current_->balance = movement.running_balance;
        return closed;
    }
    //! The last account's subtotal, if any account moved.
    std::optional<Subtotal> Finish() { return std::move(current_); }

private:
    std::optional<Subtotal> current_;
};

//! The chart name of the first schedule line of the code.
std::optional<std::string> NameOf(std::span<const DeferredAccountRow> schedule, std::string_view code) {
    for (const DeferredAccountRow& row : schedule) {
        if (row.account_code == code) return row.account_name;
    }
    return std::nullopt;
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
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "accounts", .names_period = true};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const DeferredResult result = deferred_.Get(*request.firm, request.from, request.to, stop, request.scope.get(),
                                                    request.balance_cache.get());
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
    if (result.movements.empty()) return;

    output::PdfTable& table = AccountSheetLayout::AddMovementsTable(section);
    const auto flush = [&](const std::optional<AccountBlocks::Subtotal>& subtotal) {
        if (subtotal) {
            AccountSheetLayout::AddAccountTotalRow(table, subtotal->code, subtotal->debit, subtotal->credit,
                                                   subtotal->balance);
        }
    };
    AccountBlocks blocks;
    for (const DeferredMovementRow& movement : result.movements) {
        bool opens = false;
        flush(blocks.Take(movement, opens));
        if (opens) {
            AccountSheetLayout::AddAccountRow(table, movement.account_code,
                                              NameOf(result.schedule, movement.account_code));
        }
        AccountSheetLayout::AddMovementRow(table, movement);
    }
    flush(blocks.Finish());
    AccountSheetLayout::FitMovementAmounts(table);
}

void DeferredAccountsGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                          const DeferredResult& result) {
    AccountSheetLayout::AddScheduleSheet(workbook, heading, kScheduleSheet, kSheetTitle, result.schedule,
                                         Totals(result.schedule));
    if (result.movements.empty()) return;

    const AccountSheetLayout::MovementsSheet movements =
        AccountSheetLayout::AddMovementsSheet(workbook, heading, std::string(kSheetTitle) + " — detaliu mișcări");
    const ReportSheet& sheet = movements.sheet;
    int row = movements.heading_row;
    const auto flush = [&](const std::optional<AccountBlocks::Subtotal>& subtotal) {
        if (subtotal) {
            AccountSheetLayout::WriteAccountTotalRow(sheet, ++row, subtotal->code, subtotal->debit, subtotal->credit,
                                                     subtotal->balance);
        }
    };
    AccountBlocks blocks;
    for (const DeferredMovementRow& movement : result.movements) {
        bool opens = false;
        flush(blocks.Take(movement, opens));
        AccountSheetLayout::WriteMovementRow(sheet, ++row, movement);
    }
    flush(blocks.Finish());
    AccountSheetLayout::FinishMovementsSheet(movements, row);
}

}  // namespace tallyvane::reports
