#pragma once

#include <chrono>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/common/decimal.h"
#include "core/output/pdf/pdf_document.h"
#include "core/reports/framework/report_columns.h"

namespace tallyvane::models {
struct AccountingCompanyInfo;
struct FirmInfo;
struct ReportSignatures;
}  // namespace tallyvane::models

namespace tallyvane::reports {

struct ReportHeading;

//! One signature line: its caption and the person's name; a blank name
//! prints a dotted line to sign on.
struct PdfSignatory {
    std::string title;
    std::string name;
};

//! An amount for one column of a total row.
struct PdfTotalAmount {
    int column = 0;
    common::Decimal amount;
};

//! The shared look of every PDF register: page and styles, footer with page
//! numbers, firm title band, tables with heading, zebra and total rows,
//! money texts and signature blocks. Generators fill a PdfDocument through
//! these operations; the file writer renders it. Every measure here is part
//! of that common look. All operations work only on what they are given.
class PdfReport {
public:
    static constexpr output::PdfColor kHeaderShading = output::PdfColor::FromHex("#E8E8E8");
    static constexpr output::PdfColor kHeaderText = output::PdfColor::FromHex("#1F1F1F");
    static constexpr output::PdfColor kZebraShading = output::PdfColor::FromHex("#F7F7F7");
    static constexpr output::PdfColor kTotalShading = output::PdfColor::FromHex("#D0D0D0");
    static constexpr output::PdfColor kTableBorder = output::PdfColor::FromHex("#C8C8C8");
    static constexpr output::PdfColor kTotalTopBorder = output::PdfColor::FromHex("#B0B0B0");
    static constexpr output::PdfColor kFooterRule = output::PdfColor::FromHex("#C8C8C8");
    static constexpr output::PdfColor kSecondaryText = output::PdfColor::FromHex("#595959");
    static constexpr output::PdfColor kWarningText = output::PdfColor::FromHex("#C0392B");
    //! Heights of the two heading rows of a table whose columns are grouped.
    //! The body text's size, the "Normal" style's.
    static constexpr double kBodyFontPt = 9;
    static constexpr double kGroupHeadingHeightCm = 0.55;
    static constexpr double kColumnHeadingHeightCm = 0.5;
    //! A table's last rows that one page holds together when its last row is
    //! a total: the total and the two rows above it.
    static constexpr int kRowsKeptWithTotal = 3;

    // ---- page and styles ----------------------------------------------------

    //! Styles "Normal" (Calibri 9), "Heading1" (bold 14, #1F1F1F) and
    //! "Heading2" (bold 11); a new A4 section in the orientation with 1.2 cm
    //! margins (bottom 2.6 cm when the heading names an accounting office,
    //! else 1.8 cm) and its footer. Returns the section.
    static output::PdfSection& ApplyDefaultStyles(output::PdfDocument& document, output::PdfOrientation orientation,
                                                  bool brand_footer, const ReportHeading& heading);
    //! The section's footer: the page numbers, with the accounting office's
    //! name, ids, address and contact when the heading has one, or the
    //! "Generat cu Tallyvane v..." line when `brand_footer` asks for it.
    static void AddFooter(output::PdfSection& section, output::PdfOrientation orientation, bool brand_footer,
                          const ReportHeading& heading);
    //! Appends "Pagina <page> / <pages>".
    static void AddPageNumberFields(output::PdfParagraph& paragraph);
    //! "Generat cu" and a link to the product's site on the left, the page numbers on the right.
    static void AddBrandedPageFooter(output::PdfBlocks& footer, output::PdfOrientation orientation);
    //! A trimmed 8 pt grey line in the cell; nothing for blank text.
    static void AddFooterLine(output::PdfCell& cell, std::string_view text);
    //! "CIF <tax id>" and the registry number, the non-blank ones joined by " / ".
    static std::string BuildIdLine(const models::AccountingCompanyInfo& office);
    //! "Tel: <phone>" and the e-mail address, the non-blank ones joined by "  ·  ".
    static std::string BuildContactLine(const models::AccountingCompanyInfo& office);

    // ---- title band ---------------------------------------------------------

    //! The job's heading: firm name, ids and contact line, the title,
    //! "Perioada: dd.MM.yyyy – dd.MM.yyyy", the Saga Web snapshot provenance,
    //! the staleness warning and the report's own `extra_warning`.
    static void AddTitleBand(output::PdfSection& section, std::string_view title, const ReportHeading& heading,
                             std::string_view extra_warning = {});
    //! For a firm imported from a Saga Web backup: where its data comes from
    //! and, when the backup is too early for the period, the caution.
    //! The first page's letterhead: a cell as wide as the page leaves beside the
    //! signature stamp's corner and as tall as the stamp reaches down.
    static output::PdfCell& AddLetterheadBand(output::PdfSection& section);
    static void AddSnapshotProvenance(output::PdfSection& section, const models::FirmInfo& firm,
                                      std::chrono::year_month_day period_end);

    // ---- tables -------------------------------------------------------------

    //! The printed columns' table: their widths, the heading repeated on every
    //! page (AddHeaderRow's one row, or the two rows of AddGroupedHeading when
    //! columns are grouped) and each column's alignment.
    static output::PdfTable& AddTable(output::PdfSection& section, std::span<const PrintedColumn> columns);

    //! A text of a cell whose column must hold it on one line, and whether the cell is bold.
    struct UnbrokenText {
        std::string_view text;
        bool bold = false;
    };
    //! Makes column `column` hold every text on one line, so a code never
    //! breaks inside: the column widens by what the widest text lacks,
    //! taken from column `donor` (a name, which wraps at its blanks) as long
    //! as the donor keeps `donor_min_cm`; what the donor cannot give, the
    //! whole table's body size gives up instead (FitColumnsToTexts).
    static void FitColumnToTexts(output::PdfTable& table, int column, int donor, double donor_min_cm,
                                 std::span<const UnbrokenText> texts);
    //! A column whose texts must each stay on one line (figures, codes).
    struct UnbrokenColumn {
        int column = 0;
        std::span<const UnbrokenText> texts;
    };
    //! A text column that may give up more room by wrapping its texts at
    //! their blanks: it keeps its widest words (at the body size) and
    //! `keep_cm` whatever the size (its heading's widest word), so no word of
    //! it breaks either.
    struct WrappingColumn {
        int column = 0;
        std::span<const UnbrokenText> words;
        double keep_cm = 0;
    };
    //! Makes every column of `fitted` hold its texts on one line. What they
    //! lack comes from `donor` as long as it keeps `donor_min_cm`, then from
    //! the wrapping columns, each giving in proportion to what it can spare.
    //! Only when even that is not enough does the table's body take a
    //! smaller size, in half points, at which everything fits: a table keeps
    //! one size for its figures and its texts.
    static void FitColumnsToTexts(output::PdfTable& table, std::span<const UnbrokenColumn> fitted, int donor,
                                  double donor_min_cm, std::span<const WrappingColumn> wrapping = {});
    //! How the two heading rows of grouped columns are set: the registers'
    //! 10 pt rows of fixed height, or the compact 8 pt rows of the VAT journals
    //! that grow with headings wrapped in narrow columns.
    enum class GroupedHeadingSize { kRegister, kCompact };
    //! Two heading rows (0.55 and 0.5 cm, or as high as their text when compact):
    //! a group's heading over its columns' own headings; a column without a
    //! group has its heading over both rows.
    static void AddGroupedHeading(output::PdfTable& table, std::span<const PrintedColumn> columns,
                                  GroupedHeadingSize size = GroupedHeadingSize::kRegister);
    //! Cells `first` to the last of the row from the values, each as its column prints it.
    static void SetCells(output::PdfRow& row, std::span<const PrintedColumn> columns,
                         std::span<const ReportValue> values, std::size_t first = 0);
    //! A value as its column prints it: money "1.234,50", counts "1.234",
    //! rates "4,9750", dates "dd.MM.yyyy", a set flag as its mark, text as it
    //! is, nothing for an empty value.
    static std::string CellText(const PrintedColumn& column, const ReportValue& value);
    //! A total row: the label ("TOTAL") right-aligned over the first
    //! `label_span` columns, then the values from there on.
    static output::PdfRow& AddTotalRow(output::PdfTable& table, std::span<const PrintedColumn> columns,
                                       std::span<const ReportValue> values, int label_span,
                                       std::string_view label = "TOTAL");

    //! A table with one left-aligned column per width and thin grey lines.
    static output::PdfTable& AddTable(output::PdfSection& section, std::span<const double> widths_cm);
    static output::PdfTable& AddTable(output::PdfSection& section, std::initializer_list<double> widths_cm);
    //! A heading row (repeated on every page) with the titles centred, bold 10 pt, on grey.
    static output::PdfRow& AddHeaderRow(output::PdfTable& table, std::span<const std::string> titles);
    static output::PdfRow& AddHeaderRow(output::PdfTable& table, std::initializer_list<std::string_view> titles);
    //! A paragraph with the text and alignment in the row's cell.
    static void SetCell(output::PdfRow& row, int index, std::string text, output::PdfAlignment alignment);
    //! Shades every second row (the 2nd, 4th ...) of rows first_row .. first_row + count - 1.
    static void ApplyZebra(output::PdfTable& table, int first_row, int count);
    //! The same for one row at `position` (from 0) of its run: a table whose
    //! rows are made on demand shades each as it is made.
    static void ApplyZebra(output::PdfRow& row, int position);
    //! An empty total row: 0.55 cm, bold, darker grey, a stronger line on top.
    //! The table's last kRowsKeptWithTotal rows then stay on one page.
    static output::PdfRow& AddTotalRow(output::PdfTable& table);
    //! A row made to look as a total row (a row made on demand gets it so).
    static void StyleTotalRow(output::PdfRow& row);
    //! A total row with "TOTAL" in the first cell merged over `merge_right`
    //! further cells and each amount as Money in its column, right aligned.
    static output::PdfRow& AddTotalRow(output::PdfTable& table, int merge_right,
                                       std::span<const PdfTotalAmount> amounts);
    static output::PdfRow& AddTotalRow(output::PdfTable& table, int merge_right,
                                       std::initializer_list<PdfTotalAmount> amounts);
    //! "N2" in "ro-RO": 1.234,50; -7,00; 0,00.
    static std::string Money(const common::Decimal& amount);
    //! Marks a legend, a note or a warning under a table to stand whole on the
    //! page of the table's end, never on a page of its own.
    static output::PdfParagraph& KeepWithTableEnd(output::PdfParagraph& paragraph);
    //! Break opportunities (U+200B) in a long document number: after
    //! character `first_chunk`, then after every `every` further characters.
    static std::string WrapDocNumber(std::string_view text, int first_chunk, int every);

    // ---- signatures ---------------------------------------------------------

    //! The signatories one below the other: caption, three spaces, the name in
    //! bold or a dotted line, an empty line between them. The block stays on
    //! the page of what comes before it (a table's end, a legend).
    static void AddSignatureBlock(output::PdfSection& section, std::span<const PdfSignatory> signatories);
    static void AddSignatureBlock(output::PdfSection& section, std::initializer_list<PdfSignatory> signatories);
    //! "Întocmit" (the accountant the heading resolves from the first signature
    //! line) and "Verificat" (the second line).
    static void AddJournalSignatureBlock(output::PdfSection& section, const models::ReportSignatures& signatures,
                                         const ReportHeading& heading);

    //! How a column's cells are aligned.
    static output::PdfAlignment AlignmentOf(const PrintedColumn& column);
};

}  // namespace tallyvane::reports
