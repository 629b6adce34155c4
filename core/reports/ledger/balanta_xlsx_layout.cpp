#include "core/reports/ledger/balanta_xlsx_layout.h"

#include <string>
#include <utility>
#include <vector>

#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/reports/ledger/balanta_columns.h"
#include "core/reports/ledger/balanta_table.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/balanta_row.h"

namespace tallyvane::reports {

namespace {

constexpr double kCodeWidth = 12;
constexpr double kNameWidth = 35;
constexpr double kAmountWidth = 14;

void Amounts(output::XlsxSheet& sheet, int row, const std::vector<common::Decimal>& amounts) {
    for (std::size_t i = 0; i < amounts.size(); ++i)
        sheet.SetNumber(row, static_cast<int>(i) + 3, amounts[i].ToDouble());
}

}  // namespace

void BalantaXlsxLayout::Render(output::XlsxWorkbook& workbook, std::string_view title, const ReportRequest& request,
                               std::span<const repositories::BalantaRow> display_rows,
                               std::optional<std::span<const repositories::BalantaRow>> totals_rows) {
    const BalantaTable table(display_rows, totals_rows, request.balanta_layout);
    const int columns = 2 + table.AmountColumnCount();

    output::XlsxSheet& sheet = workbook.AddSheet(kSheetName);
    XlsxReport::ApplyDefaultStyles(sheet);
    sheet.SetLandscape();
    sheet.SetPaperA4();

    int row = XlsxReport::AddFirmHeaderBand(sheet, request, title, columns);
    if (!request.accounts.empty()) {
        const output::XlsxRange label = output::XlsxRange::Row(row, 1, columns);
        sheet.SetText(row, 1, repositories::AccountSelection::ScopeLabel(request.accounts));
        sheet.Merge(label);
        sheet.Style(label, output::XlsxStyle{.bold = true});
        const output::XlsxRange note = output::XlsxRange::Row(row + 1, 1, columns);
        sheet.SetText(row + 1, 1, BalantaTable::kPartialBalanceNote);
        sheet.Merge(note);
        sheet.Style(note, output::XlsxStyle{.italic = true});
        row += 3;
    }

    const int heading = row;
    sheet.SetText(heading, 1, BalantaTable::kCodeHeading);
    sheet.Merge(output::XlsxRange{heading, 1, heading + 1, 1});
    sheet.SetText(heading, 2, BalantaTable::kNameHeading);
    sheet.Merge(output::XlsxRange{heading, 2, heading + 1, 2});
    const auto labels = BalantaColumns::GroupLabels(request.balanta_layout);
    for (int group = 0; group < table.GroupCount(); ++group) {
        const int debit = 3 + 2 * group;
        sheet.SetText(heading, debit, labels[static_cast<std::size_t>(group)]);
        sheet.Merge(output::XlsxRange::Row(heading, debit, debit + 1));
        sheet.SetText(heading + 1, debit, BalantaTable::kDebitHeading);
        sheet.SetText(heading + 1, debit + 1, BalantaTable::kCreditHeading);
    }
    XlsxReport::StyleHeaderRow(sheet, output::XlsxRange{heading, 1, heading + 1, columns});

    const int first_data = heading + 2;
    row = first_data;
    for (const BalantaTableLine& line : table.Lines()) {
        if (line.IsSubtotal()) {
            const output::XlsxRange label = output::XlsxRange::Row(row, 1, 2);
            sheet.SetText(row, 1, BalantaTable::SubtotalLabel(line.account_class));
            sheet.Merge(label);
            sheet.Style(label, output::XlsxStyle{.bold = true, .horizontal = output::XlsxHorizontalAlignment::Right});
            Amounts(sheet, row, line.amounts);
            sheet.Style(output::XlsxRange::Row(row, 3, columns), output::XlsxStyle{.bold = true});
        } else {
            sheet.SetText(row, 1, line.row->account_code);
            sheet.SetText(row, 2, line.row->account_name.value_or(""));
            Amounts(sheet, row, line.amounts);
            if (line.row->is_synthetic_parent)
                sheet.Style(output::XlsxRange::Row(row, 1, columns), output::XlsxStyle{.bold = true});
        }
        ++row;
    }

    const int total_row = row;
    std::vector<std::pair<int, common::Decimal>> totals;
    for (std::size_t i = 0; i < table.GrandTotal().size(); ++i) {
        totals.emplace_back(static_cast<int>(i) + 3, table.GrandTotal()[i]);
    }
    XlsxReport::AddTotalRow(sheet, total_row, 2, columns, totals);
    XlsxReport::FormatMoneyRange(sheet, output::XlsxRange{first_data, 3, total_row, columns});

    std::vector<double> widths{kCodeWidth, kNameWidth};
    widths.resize(static_cast<std::size_t>(columns), kAmountWidth);
    XlsxReport::SetColumnWidths(sheet, widths);
    XlsxReport::AutoFitColumn(sheet, 2, first_data, total_row, 25, 60);
    XlsxReport::FreezeHeader(sheet, heading + 1);
}

}  // namespace tallyvane::reports
