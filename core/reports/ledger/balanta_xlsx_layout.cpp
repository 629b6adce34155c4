#include "core/reports/ledger/balanta_xlsx_layout.h"

#include <string>
#include <utility>
#include <vector>

#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/reports/ledger/balanta_columns.h"
#include "core/reports/ledger/balanta_table.h"
#include "core/reports/ledger/ledger_options.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/balanta_row.h"

namespace tallyvane::reports {

void BalantaXlsxLayout::Render(output::XlsxWorkbook& workbook, std::string_view title, const ReportRequest& request,
                               std::span<const repositories::BalantaRow> display_rows,
                               std::optional<std::span<const repositories::BalantaRow>> totals_rows) {
    const repositories::BalantaLayout layout = LedgerOptions::From(request.options).balanta_layout;
    const BalantaTable table(display_rows, totals_rows, layout);
    const ReportColumns<BalantaTableLine>& columns = BalantaColumns::For(layout);
    const auto printed = columns.Printed();
    const int column_count = static_cast<int>(printed.size());
    const std::size_t last_column = printed.size() - 1;
    constexpr int kLabel = BalantaColumns::kLabelColumns;

    output::XlsxSheet& sheet = workbook.AddSheet(kSheetName);
    XlsxReport::ApplyDefaultStyles(sheet);
    sheet.SetLandscape();
    sheet.SetPaperA4();

    int row = XlsxReport::AddFirmHeaderBand(sheet, request, title, column_count);
    if (!request.accounts.empty()) {
        const output::XlsxRange label = XlsxReport::Cells(row, 0, last_column);
        sheet.SetText(row, label.first_column, repositories::AccountSelection::ScopeLabel(request.accounts));
        sheet.Merge(label);
        sheet.Style(label, output::XlsxStyle{.bold = true});
        const output::XlsxRange note = XlsxReport::Cells(row + 1, 0, last_column);
        sheet.SetText(row + 1, note.first_column, BalantaTable::kPartialBalanceNote);
        sheet.Merge(note);
        sheet.Style(note, output::XlsxStyle{.italic = true});
        row += 3;
    }

    const int first_data = XlsxReport::AddHeading(sheet, row, printed);
    row = first_data;
    for (const BalantaTableLine& line : table.Lines()) {
        if (line.IsSubtotal()) {
            const output::XlsxRange label = XlsxReport::Cells(row, 0, kLabel - 1);
            sheet.SetText(row, label.first_column, BalantaTable::SubtotalLabel(line.account_class));
            sheet.Merge(label);
            sheet.Style(label, output::XlsxStyle{.bold = true, .horizontal = output::XlsxHorizontalAlignment::Right});
            XlsxReport::SetCells(sheet, row, printed, columns.PrintedValues(line, kLabel), kLabel);
            sheet.Style(XlsxReport::Cells(row, kLabel, last_column), output::XlsxStyle{.bold = true});
        } else {
            XlsxReport::SetCells(sheet, row, printed, columns.PrintedValues(line));
            if (line.row->is_synthetic_parent) {
                sheet.Style(XlsxReport::Cells(row, 0, last_column), output::XlsxStyle{.bold = true});
            }
        }
        ++row;
    }

    const int total_row = row;
    XlsxReport::AddTotalRow(sheet, total_row, printed, columns.PrintedValues(table.GrandTotal(), kLabel), kLabel);
    XlsxReport::SetColumnWidths(sheet, printed, first_data, total_row);
    XlsxReport::FreezeHeader(sheet, first_data - 1);
}

}  // namespace tallyvane::reports
