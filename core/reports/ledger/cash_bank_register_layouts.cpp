// The page and sheet layouts of one cash or bank register.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/common/number_format.h"
#include "core/common/ro_culture.h"
#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/amount_column_fit.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/reports/ledger/cash_bank_day_lines.h"
#include "core/reports/ledger/cash_bank_register_generator.h"
#include "core/repositories/ledger/cash_bank_row.h"
#include "core/repositories/ledger/chart_account.h"

namespace tallyvane::reports {

using repositories::CashBankRow;
using repositories::CashBankRowList;
using repositories::ChartAccount;

namespace {

// The two shadings are applied to PDF rows only; the sheet marks its opener and closer rows by
// bold text and alignment.
constexpr output::PdfColor kOpenerShading = output::PdfColor::FromHex("#E8E8E8");
constexpr output::PdfColor kCloserShading = output::PdfColor::FromHex("#F7F7F7");
// The trailing space matters: both layouts put the formatted balance straight after this label.
constexpr std::string_view kOpeningLabel = "Sold inițial: ";
constexpr std::string_view kSheetName = "Registru";
constexpr std::string_view kPreparedBy = "Întocmit";
constexpr std::string_view kFinancialDepartment = "Compartiment financiar contabil";
// The PDF's document numbers break after the 8th character, then every 4.
constexpr int kDocumentFirstBreak = 8;
constexpr int kDocumentBreakEvery = 4;

using Row = CashBankRow;

// Builds every amount column the same way, right-aligned and in money format, so the callers
// differ only in id, heading, printed width and reader. The reader is a plain function pointer, so
// only a lambda without captures can be passed.
ReportColumn<Row> Money(std::string_view id, std::string_view heading, double pdf_cm, ReportValue (*value)(const Row&),
                        ColumnUse use = ColumnUse::kEverywhere) {
    return {.id = id,
            .heading = heading,
            .width = {.pdf_cm = pdf_cm, .xlsx = 14},
            .alignment = ColumnAlignment::kRight,
            .format = ColumnFormat::kMoney,
            .value = value,
            .use = use};
}

//! A day closer or the total as a line: its amounts where a posting has them.
Row Figures(const common::Decimal& inflow, const common::Decimal& outflow, const common::Decimal& balance) {
    // Borrowing the posting's row type lets closers and the total go through the same column
    // readers as postings, which keeps their amounts under the right headings. The fields not set
    // here keep their defaults, and the currency columns of a foreign register read those
    // defaults.
    return Row{.inflow = inflow, .outflow = outflow, .closing_balance = balance};
}

//! What the made lines of one register's page or sheet read: the fillers
//! hold it, as they run after the layout has returned, while the file is written.
struct MadeLines {
    // The columns and the lines are built once and are const afterwards, so a filler can ask for
    // any line without changing what another call sees.
    MadeLines(std::string_view inflow_label, std::string_view outflow_label, bool foreign, const CashBankRowList& rows,
              const common::Decimal& opening_balance)
        : columns(CashBankRegisterGenerator::Columns(inflow_label, outflow_label, foreign)),
          lines(rows, opening_balance) {}

    //! A day closer's printed amounts, from the first amount column on.
    std::vector<ReportValue> ClosingFigures(const CashBankDayLine& line) const {
        // The balance of the line is carried in closing_balance, so it lands in the "Sold" column.
        // Starting at kLabelColumns leaves out the cells that the merged label covers.
        return columns.PrintedValues(Figures(line.inflow, line.outflow, line.balance),
                                     CashBankRegisterGenerator::kLabelColumns);
    }
    //! The total's printed amounts, from the first amount column on.
    std::vector<ReportValue> TotalFigures() const {
        return columns.PrintedValues(Figures(lines.TotalInflow(), lines.TotalOutflow(), lines.ClosingBalance()),
                                     CashBankRegisterGenerator::kLabelColumns);
    }

    const ReportColumns<Row> columns;
    const CashBankDayLines lines;
};

}  // namespace

ReportColumns<Row> CashBankRegisterGenerator::Columns(std::string_view inflow_label, std::string_view outflow_label,
                                                      bool foreign) {
    std::vector<ReportColumn<Row>> columns = {
        {.id = "LineNumber",
         .heading = "Nr",
         .width = {.pdf_cm = 0.9, .xlsx = 6},
         .alignment = ColumnAlignment::kCenter,
         .format = ColumnFormat::kCount,
         .value = [](const Row& r) -> ReportValue { return r.line_number; }},
        {.id = "DocumentNumber",
         .heading = "Document",
         .width = {.pdf_cm = 2.3, .xlsx = 12},
         .value = [](const Row& r) -> ReportValue { return r.document_number; }},
        {.id = "Date",
         .heading = "Data",
         .width = {.pdf_cm = 2.1, .xlsx = 12},
         .format = ColumnFormat::kDate,
         .value = [](const Row& r) -> ReportValue { return r.date; }},
        {.id = "Description",
         .heading = "Explicație",
         .width = {.pdf_cm = foreign ? 7.6 : 4.7, .xlsx = 30, .xlsx_fit_max = 70},
         .value = [](const Row& r) -> ReportValue { return r.description; }},
        {.id = "CounterpartAccount",
         .heading = "Cont",
         .width = {.pdf_cm = 1.8, .xlsx = 12},
         .value = [](const Row& r) -> ReportValue { return r.counterpart_account; }},
        Money("Inflow", inflow_label, 2.25, [](const Row& r) -> ReportValue { return r.inflow; }),
        Money("Outflow", outflow_label, 2.25, [](const Row& r) -> ReportValue { return r.outflow; }),
        Money(
            "OpeningBalance", "Sold inițial", 0, [](const Row& r) -> ReportValue { return r.opening_balance; },
            ColumnUse::kFiles),
        Money("ClosingBalance", "Sold", 2.3, [](const Row& r) -> ReportValue { return r.closing_balance; }),
        Money("CurrencyAmount", "Sumă valută", 2.5, [](const Row& r) -> ReportValue { return r.currency_amount; }),
        {.id = "ExchangeRate",
         .heading = "Curs",
         .width = {.pdf_cm = 1.8, .xlsx = 12},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kRate,
         .value = [](const Row& r) -> ReportValue { return r.exchange_rate; }},
        {.id = "Currency",
         .heading = "Valută",
         .width = {.pdf_cm = 1.5, .xlsx = 8},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const Row& r) -> ReportValue { return r.currency; }},
        {.id = "HasCurrencyLeg",
         .heading = "Operațiune în valută",
         .value = [](const Row& r) -> ReportValue { return r.HasCurrencyLeg(); },
         .use = ColumnUse::kFiles},
    };
    // The five descriptive ids must stay ahead of Inflow, and kLabelColumns must match their
    // number, because closers and the total merge or skip that many cells before their amounts.
    // The order here is not the declared one: Date comes before DocumentNumber, and Description
    // comes last of the five.
    std::vector<std::string_view> printed = {"LineNumber",  "Date",   "DocumentNumber", "CounterpartAccount",
                                             "Description", "Inflow", "Outflow",        "ClosingBalance"};
    // Adding at the end takes the list from 8 to 11 ids without moving the label columns or the
    // first amount column.
    if (foreign) printed.insert(printed.end(), {"Currency", "ExchangeRate", "CurrencyAmount"});
    return ReportColumns<Row>(std::move(columns), {ColumnGroup{.ids = std::move(printed)}});
}

// Sets the page from top to bottom: title, warning for a blocked account, opening balance, table,
// total and signatures. The table body is only registered here; its filler runs later and
// therefore owns a share of the made lines.
void CashBankRegisterGenerator::BuildPdf(output::PdfDocument& document, std::string_view title,
                                         const ChartAccount& account, const common::Decimal& opening_balance,
                                         std::string_view inflow_label, std::string_view outflow_label,
                                         const ReportHeading& heading, const CashBankRowList& rows,
                                         const std::optional<models::ReportSignatures>& signatures) {
    // One flag picks both the column set and the page orientation. They have to agree, since the
    // foreign columns are laid out for the wider page.
    const bool foreign = IsForeignCurrencyRegister(account, rows);
    const auto made = std::make_shared<const MadeLines>(inflow_label, outflow_label, foreign, rows, opening_balance);
    const ReportColumns<Row>& columns = made->columns;
    const auto printed = columns.Printed();
    output::PdfSection& section = PdfReport::ApplyDefaultStyles(
        document, foreign ? output::PdfOrientation::kLandscape : output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, TitleText(title, account), heading);
    if (account.is_blocked) {
        output::PdfParagraph& warning = section.AddParagraph(std::string(kBlockedWarning));
        warning.Format().font.bold = true;
        warning.Format().font.color = PdfReport::kWarningText;
        warning.Format().font.size_pt = 9;
        warning.Format().space_after_cm = 0.2;
    }
    output::PdfParagraph& opening = section.AddParagraph();
    opening.AddFormattedText(std::string(kOpeningLabel), output::PdfFont{.bold = true});
    opening.AddText(PdfReport::Money(opening_balance));
    opening.Format().space_after_cm = 0.2;

    output::PdfTable& table = PdfReport::AddTable(section, printed);
    // Looked up by id, as the position in the printed list differs from the declared one. The
    // filler captures the plain index by value.
    const std::size_t document_column = columns.PrintedIndex("DocumentNumber");
    // The body is made as the pages are laid out and drawn, never held whole.
    table.MakeRows(static_cast<int>(made->lines.Count()), [made, document_column](int index, output::PdfRow& row) {
        // Fetched again for each row, because the list of the enclosing function is gone by the
        // time the filler runs.
        const auto printed = made->columns.Printed();
        const CashBankDayLine line = made->lines.At(static_cast<std::size_t>(index));
        // Only a posting has its row read; openers and closers use the label, and closers also the
        // amounts held by the line itself.
        switch (line.kind) {
            case CashBankDayLine::Kind::kPosting: {
                std::vector<ReportValue> values = made->columns.PrintedValues(*line.row);
                // Replaces the plain number before the cells are set. An 18-character number is
                // split into pieces of 8, 4, 4 and 2 characters, and a missing number becomes
                // empty text.
                values[document_column] = PdfReport::WrapDocNumber(line.row->document_number.value_or(""),
                                                                   kDocumentFirstBreak, kDocumentBreakEvery);
                PdfReport::SetCells(row, printed, values);
                break;
            }
            case CashBankDayLine::Kind::kOpener:
                row.Format().font.bold = true;
                row.shading = kOpenerShading;
                // The count is of further cells to the right, hence the minus one: with 8 printed
                // columns, cell 0 takes in 7 more and the label spans the whole row.
                row.Cell(0).SetMergeRight(static_cast<int>(printed.size()) - 1);
                PdfReport::SetCell(row, 0, line.Label(), output::PdfAlignment::kLeft);
                break;
            case CashBankDayLine::Kind::kCloser:
                row.Format().font.bold = true;
                row.shading = kCloserShading;
                // The merge stops just before the first amount column, so the figures set below
                // from kLabelColumns on keep their own cells.
                row.Cell(0).SetMergeRight(static_cast<int>(kLabelColumns) - 1);
                PdfReport::SetCell(row, 0, line.Label(), output::PdfAlignment::kRight);
                PdfReport::SetCells(row, printed, made->ClosingFigures(line), kLabelColumns);
                break;
        }
    });
    PdfReport::AddTotalRow(table, printed, made->TotalFigures(), static_cast<int>(kLabelColumns));
    // No amount breaks: the amounts' columns widen from the explanation.
    constexpr double kDescriptionMinCm = 3.0;
    // The description may give up width only down to the minimum: at most 1.7 cm of its 4.7 on a
    // local register, or 4.6 of its 7.6 on a foreign one.
    AmountColumnFit::FitTable(table, printed, static_cast<int>(columns.PrintedIndex("Description")), kDescriptionMinCm);

    if (signatures) {
        // A missing name leaves empty text beside its caption, so both signatories appear whenever
        // signatures are given. Only the first name goes through the heading's accountant lookup.
        PdfReport::AddSignatureBlock(
            section, {PdfSignatory{std::string(kPreparedBy), heading.ResolveAccountant(signatures->line1).value_or("")},
                      PdfSignatory{std::string(kFinancialDepartment), signatures->line2.value_or("")}});
    }
}

// Follows the order of the printed page, with bands in place of paragraphs and no signature block.
// As in the PDF, the lines are produced by a callback that outlives this call.
void CashBankRegisterGenerator::BuildXlsx(output::XlsxWorkbook& workbook, std::string_view title,
                                          const ChartAccount& account, const common::Decimal& opening_balance,
                                          std::string_view inflow_label, std::string_view outflow_label,
                                          const ReportHeading& heading, const CashBankRowList& rows) {
    using output::XlsxHorizontalAlignment;
    using output::XlsxStyle;
    const bool foreign = IsForeignCurrencyRegister(account, rows);
    const auto made = std::make_shared<const MadeLines>(inflow_label, outflow_label, foreign, rows, opening_balance);
    const auto printed = made->columns.Printed();
    // Zero-based index of the last printed column, 7 or 10, used as the inclusive right edge of
    // the bands.
    const std::size_t last = printed.size() - 1;
    const ReportSheet sheet = ReportSheet::Add(
        workbook, kSheetName, foreign ? ReportSheet::Orientation::kLandscape : ReportSheet::Orientation::kPortrait);

    int row = sheet.AddFirmHeaderBand(heading, TitleText(title, account), printed.size());
    // Each call takes the current row and moves on by one, so the optional warning shifts
    // everything below it. If the firm header ends with row 4 free, the heading falls on row 5, or
    // on row 6 for a blocked account.
    const auto band = [&](std::string_view text, const XlsxStyle& look) {
        sheet.AddBand(ReportSheet::Cells(row++, 0, last), text, look);
    };
    if (account.is_blocked) {
        band(kBlockedWarning,
             {.bold = true, .font_color = XlsxReport::kWarningText, .horizontal = XlsxHorizontalAlignment::Left});
    }
    band(std::string(kOpeningLabel) + common::FormatNumber(opening_balance, 2),
         {.bold = true, .horizontal = XlsxHorizontalAlignment::Left});

    const int header = row;
    const int first_line = sheet.AddHeading(header, printed);
    const auto count = static_cast<int>(made->lines.Count());
    // The range reaches the total's row: with first_line 7 and 10 lines, the lines take rows 7 to
    // 16 and the total row 17.
    sheet.SetColumnWidths(printed, first_line, first_line + count);
    sheet.FreezeHeader(header);
    // The lines and the total are written one at a time as the workbook is saved.
    sheet.StreamRows(first_line, count + 1, [sheet, made, count, last](int index, int at) {
        const auto printed = made->columns.Printed();
        // The extra row past the lines is the total. This test must come before the lookup below,
        // because count is not a valid line index; with no lines at all, index 0 is already the
        // total.
        if (index == count) {
            sheet.AddTotalRow(at, printed, made->TotalFigures(), kLabelColumns);
            return;
        }
        const CashBankDayLine line = made->lines.At(static_cast<std::size_t>(index));
        if (line.kind == CashBankDayLine::Kind::kPosting) {
            // The document number goes in unbroken here, unlike on the printed page.
            sheet.SetCells(at, printed, made->columns.PrintedValues(*line.row));
            return;
        }
        const bool opener = line.kind == CashBankDayLine::Kind::kOpener;
        // An opener's band covers the full width, while a closer's ends at the last label column
        // to leave room for its amounts.
        sheet.AddBand(
            ReportSheet::Cells(at, 0, opener ? last : kLabelColumns - 1), line.Label(),
            {.bold = true, .horizontal = opener ? XlsxHorizontalAlignment::Left : XlsxHorizontalAlignment::Right});
        if (!opener) {
            sheet.SetCells(at, printed, made->ClosingFigures(line), kLabelColumns);
            // The band's bold reaches only the label cells, so the amounts of a closer get theirs
            // separately.
            sheet.Style(ReportSheet::Cells(at, kLabelColumns, last), {.bold = true});
        }
    });
}

}  // namespace tallyvane::reports
