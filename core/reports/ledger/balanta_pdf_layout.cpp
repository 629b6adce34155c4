/*
 * Draws the trial balance into a PDF section, from the title to the signatures. BalantaTable turns
 * the rows into lines with subtotals and a grand total, and BalantaColumns says which values of a
 * line are printed and where. Both are given the same layout, so headings and amounts agree. The
 * order of the steps matters: the font is set before any column is fitted, and the amount columns
 * are fitted only once all rows are in the table.
 */
#include "core/reports/ledger/balanta_pdf_layout.h"

#include <string>
#include <vector>

#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/reports/framework/amount_column_fit.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/ledger/balanta_columns.h"
#include "core/reports/ledger/balanta_table.h"
#include "core/reports/ledger/ledger_options.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/balanta_row.h"

namespace tallyvane::reports {

namespace {

constexpr output::PdfColor kSubtotalShading = output::PdfColor::FromHex("#F7F7F7");
constexpr output::PdfColor kSubtotalTopBorder = output::PdfColor::FromHex("#C8C8C8");
//! The smaller font that fits the ten amount columns of a five-group layout.
constexpr double kFiveGroupFontPt = 8;
//! The name column keeps room for a few words per line.
constexpr double kNameMinCm = 3.0;

}  // namespace

output::PdfSection& BalantaPdfLayout::Render(output::PdfDocument& document, std::string_view title,
                                             const ReportHeading& heading, const ReportRequest& request,
                                             std::span<const repositories::BalantaRow> display_rows,
                                             const models::ReportSignatures& signatures,
                                             std::optional<std::span<const repositories::BalantaRow>> totals_rows) {
    // The layout comes from the request's options and is used for the lines and the columns alike;
    // taking it from two sources could put amounts under the wrong headings.
    const repositories::BalantaLayout layout = LedgerOptions::From(request.options).balanta_layout;
    const BalantaTable table_lines(display_rows, totals_rows, layout);

    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, false, heading);
    PdfReport::AddTitleBand(section, title, heading);
    if (!request.accounts.empty()) {
        output::PdfParagraph& label =
            section.AddParagraph(repositories::AccountSelection::ScopeLabel(request.accounts));
        label.Format().font.size_pt = 9;
        label.Format().font.bold = true;
        label.Format().space_after_cm = 0.05;
        output::PdfParagraph& note = section.AddParagraph(std::string(BalantaTable::kPartialBalanceNote));
        note.Format().font.size_pt = 8;
        note.Format().font.color = PdfReport::kSecondaryText;
        note.Format().space_after_cm = 0.2;
    }

    const ReportColumns<BalantaTableLine>& columns = BalantaColumns::For(layout);
    const auto printed = columns.Printed();
    output::PdfTable& table = PdfReport::AddTable(section, printed);
    // Set before the fitting below, which depends on the text size: the code 4111.00001 needs more
    // than 1.7 cm at 9 pt but fits at 8 pt.
    if (table_lines.GroupCount() == 5) table.format.font.size_pt = kFiveGroupFontPt;

    constexpr int kLabel = BalantaColumns::kLabelColumns;
    // An account code never breaks inside: its column widens from the name's.
    std::vector<PdfReport::UnbrokenText> codes;
    for (const BalantaTableLine& line : table_lines.Lines()) {
        // A subtotal has no row to read a code from. The flag beside the code is true for parents,
        // the lines set in bold below.
        if (!line.IsSubtotal()) codes.push_back({line.row->account_code, line.row->is_synthetic_parent});
    }
    // The table keeps its width: what the code column gains the name column loses, with kNameMinCm
    // as the limit.
    PdfReport::FitColumnToTexts(table, static_cast<int>(columns.PrintedIndex("AccountCode")),
                                static_cast<int>(columns.PrintedIndex("AccountName")), kNameMinCm, codes);
    // Whatever holds the accounts' signatures stays with the grand total.
    table.keep_with_next = true;

    for (const BalantaTableLine& line : table_lines.Lines()) {
        output::PdfRow& row = table.AddRow();
        if (line.IsSubtotal()) {
            row.Format().font.bold = true;
            row.shading = kSubtotalShading;
            row.top_border = output::PdfBorder{0.5, kSubtotalTopBorder};
            // Merging counts the extra cells, so the 1 given here makes the label cover both the
            // code and the name.
            row.Cell(0).SetMergeRight(kLabel - 1);
            PdfReport::SetCell(row, 0, BalantaTable::SubtotalLabel(line.account_class), output::PdfAlignment::kRight);
            // The values are taken and set from the first amount column on, which leaves the
            // merged label alone.
            PdfReport::SetCells(row, printed, columns.PrintedValues(line, kLabel), kLabel);
        } else {
            // Only lines that are not subtotals get here, so the row pointer can be followed.
            if (line.row->is_synthetic_parent) {
                row.Format().font.bold = true;
                // A parent never ends a page without the first account under it.
                row.keep_with = 1;
            }
            PdfReport::SetCells(row, printed, columns.PrintedValues(line));
        }
    }
    // The grand total carries the line above it along: a page never holds the totals alone.
    table.Row(table.RowCount() - 1).keep_with = 1;
    // Added after the line above it was marked, since that mark goes to whichever row is last at
    // the time, and before the amounts are fitted, so that the totals' own width counts.
    PdfReport::AddTotalRow(table, printed, columns.PrintedValues(table_lines.GrandTotal(), kLabel), kLabel);
    // No amount breaks either: the amounts' columns widen from the name too.
    AmountColumnFit::FitTable(table, printed, static_cast<int>(columns.PrintedIndex("AccountName")), kNameMinCm);

    // The firm must be set in the heading. A missing administrator or accountant gives an empty
    // name, and the signature line is still printed.
    const std::string administrator = heading.firm->administrator_name.value_or("");
    const std::string accountant = heading.ResolveAccountant(signatures.line1).value_or("");
    PdfReport::AddSignatureBlock(section, {PdfSignatory{std::string(kManagerSignatory), administrator},
                                           PdfSignatory{std::string(kAccountantSignatory), accountant}});
    return section;
}

// Forwards to BalantaTable, so the class used here is the one the subtotals are grouped by.
char32_t BalantaPdfLayout::ClassOf(std::string_view account_code) { return BalantaTable::ClassOf(account_code); }

}  // namespace tallyvane::reports
