/*
 * Writes a trial balance to a worksheet from top to bottom, with one running row index deciding
 * where each block lands. The table supplies the lines and their totals, the column definitions
 * turn each line into cell values, and the sheet object does the writing. The layout is read from
 * the request's options once and used for both the table and the columns, so that figures and
 * headings match.
 */
#include "core/reports/ledger/balanta_xlsx_layout.h"

#include <string>
#include <utility>
#include <vector>

#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/ledger/balanta_columns.h"
#include "core/reports/ledger/balanta_table.h"
#include "core/reports/ledger/ledger_options.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/balanta_row.h"

namespace tallyvane::reports {

void BalantaXlsxLayout::Render(output::XlsxWorkbook& workbook, std::string_view title, const ReportHeading& heading,
                               const ReportRequest& request, std::span<const repositories::BalantaRow> display_rows,
                               std::optional<std::span<const repositories::BalantaRow>> totals_rows) {
    const repositories::BalantaLayout layout = LedgerOptions::From(request.options).balanta_layout;
    const BalantaTable table(display_rows, totals_rows, layout);
    const ReportColumns<BalantaTableLine>& columns = BalantaColumns::For(layout);
    const auto printed = columns.Printed();
    const std::size_t last_column = printed.size() - 1;
    constexpr int kLabel = BalantaColumns::kLabelColumns;

    const ReportSheet sheet = ReportSheet::Add(workbook, kSheetName, ReportSheet::Orientation::kLandscape);

    int row = sheet.AddFirmHeaderBand(heading, title, printed.size());
    // Only a run limited to chosen accounts gets the two bands; an empty account list leaves the
    // heading at the row the firm header returned.
    if (!request.accounts.empty()) {
        sheet.AddBand(ReportSheet::Cells(row, 0, last_column),
                      repositories::AccountSelection::ScopeLabel(request.accounts), {.bold = true});
        sheet.AddBand(ReportSheet::Cells(row + 1, 0, last_column), BalantaTable::kPartialBalanceNote, {.italic = true});
        // Two rows hold the bands and the third is left empty before the heading.
        row += 3;
    }

    const int first_data = sheet.AddHeading(row, printed);
    row = first_data;
    for (const BalantaTableLine& line : table.Lines()) {
        // This test has to come first, because a subtotal's row pointer is null and the other
        // branch follows it.
        if (line.IsSubtotal()) {
            // The label spans the label columns, and the values then start at column kLabel.
            sheet.AddBand(ReportSheet::Cells(row, 0, kLabel - 1), BalantaTable::SubtotalLabel(line.account_class),
                          {.bold = true, .horizontal = output::XlsxHorizontalAlignment::Right});
            sheet.SetCells(row, printed, columns.PrintedValues(line, kLabel), kLabel);
            sheet.Style(ReportSheet::Cells(row, kLabel, last_column), output::XlsxStyle{.bold = true});
        } else {
            sheet.SetCells(row, printed, columns.PrintedValues(line));
            if (line.row->is_synthetic_parent) {
                sheet.Style(ReportSheet::Cells(row, 0, last_column), output::XlsxStyle{.bold = true});
            }
        }
        ++row;
    }

    // After the loop the index stands just below the last line, or at first_data when there are no
    // lines.
    const int total_row = row;
    // The grand total is written separately because the table keeps it outside its lines.
    sheet.AddTotalRow(total_row, printed, columns.PrintedValues(table.GrandTotal(), kLabel), kLabel);
    sheet.SetColumnWidths(printed, first_data, total_row);
    // The row above the first data row is the last one of the heading.
    sheet.FreezeHeader(first_data - 1);
}

}  // namespace tallyvane::reports
