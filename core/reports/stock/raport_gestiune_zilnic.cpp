/*
 * Prints stock ledgers day by day, as a PDF with one table per ledger and as a workbook with a
 * recap sheet and a sheet of ledger rows. Both flatten a ledger into a LedgerPlan, a list of row
 * kinds with indexes back into its days, and fill row n from a callback. Column widths are settled
 * before those rows are requested. The callbacks share ownership of the plans, but the workbook's
 * also points into the caller's ledgers, which must stay in place until its rows are written.
 */
#include "core/reports/stock/raport_gestiune_zilnic.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_sheet.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/amount_column_fit.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/stock/raport_gestiune_columns.h"
#include "core/reports/stock/raport_gestiune_generator.h"
#include "core/repositories/operations/gestiune_ledger.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::GestiuneDay;
using repositories::GestiuneLedger;
using repositories::GestiuneLedgerRow;

namespace {

constexpr output::PdfColor kCaptionShading = output::PdfColor::FromHex("#D0D0D0");
constexpr output::PdfColor kDayShading = output::PdfColor::FromHex("#E8E8E8");
constexpr output::PdfColor kDayBorder = output::PdfColor::FromHex("#B0B0B0");
constexpr output::PdfColor kDayTotalBorder = output::PdfColor::FromHex("#C8C8C8");
constexpr std::string_view kGrandTotal = "Total general rulaje";
//! What the explanation keeps when the amount columns widen to hold their widest amounts.
constexpr double kExplanationMinCm = 4.0;

//! One printed row of a ledger's table.
struct LedgerItem {
    // Names the rows of a day in the order they print. The PDF draws all five kinds; the workbook
    // drops kColumns, since its sheet has one heading at the top.
    enum class Kind { kDay, kColumns, kMovement, kDayTotal, kSold } kind = Kind::kMovement;
    // Index into LedgerPlan::days, so an item means something only beside the plan that made it.
    // The row index below is read for kMovement alone and stays 0 for the other kinds.
    std::size_t day = 0;
    std::size_t row = 0;  //!< the movement within its day
};

//! A ledger's days and the rows they print as.
struct LedgerPlan {
    std::vector<GestiuneDay> days;
    std::vector<LedgerItem> items;

    // Each day gives four fixed rows plus one per movement: days with 2 and 1 movements give 6 + 5
    // = 11 items. A day without movements still prints its opening value, headings, total and
    // closing value.
    explicit LedgerPlan(const GestiuneLedger& ledger) : days(ledger.Days()) {
        for (std::size_t d = 0; d < days.size(); ++d) {
            items.push_back({LedgerItem::Kind::kDay, d});
            items.push_back({LedgerItem::Kind::kColumns, d});
            for (std::size_t r = 0; r < days[d].rows.size(); ++r) items.push_back({LedgerItem::Kind::kMovement, d, r});
            items.push_back({LedgerItem::Kind::kDayTotal, d});
            items.push_back({LedgerItem::Kind::kSold, d});
        }
    }
};

std::chrono::year_month_day DayOf(const GestiuneDay& day) {
    // Rounds down to the calendar day, dropping the time. Flooring also holds before 1970, where
    // plain truncation would move 18:00 on 31 December 1969 to 1 January 1970.
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(day.date)};
}

//! The ledger table's printed columns and where its labels and amounts go.
struct LedgerLayout {
    // Must stay the first member: the initializers below read it, and members are initialized in
    // declaration order. The positions are looked up by name, so reordering the printed columns
    // moves the labels and amounts with them.
    const ReportColumns<GestiuneLedgerRow>& columns = RaportGestiuneColumns::PdfLedgerRows();
    std::span<const PrintedColumn> printed = columns.Printed();
    int document = static_cast<int>(columns.PrintedIndex("DocumentNumber"));
    int in = static_cast<int>(columns.PrintedIndex("Intrari"));
    int out = static_cast<int>(columns.PrintedIndex("Iesiri"));
};

//! "Gestiune: <name>" across the table.
void AddCaption(output::PdfTable& table, const LedgerLayout& layout, const GestiuneLedger& ledger) {
    output::PdfRow& caption = table.AddRow();
    caption.heading_format = true;
    caption.height_cm = 0.7;
    caption.vertical_alignment = output::PdfVerticalAlignment::kCenter;
    caption.Format().font.bold = true;
    caption.Format().font.size_pt = 10;
    caption.Format().font.color = PdfReport::kHeaderText;
    caption.shading = kCaptionShading;
    // Counts the cells to the right of the first, so four printed columns merge 3.
    caption.Cell(0).SetMergeRight(layout.printed.size() - 1);
    PdfReport::SetCell(caption, 0, "Gestiune: " + ledger.gestiune, output::PdfAlignment::kLeft);
}

//! Every amount on one line, the values of millions too.
void FitAmounts(output::PdfTable& table, const LedgerLayout& layout, const LedgerPlan& plan,
                const GestiuneLedger& ledger) {
    AmountColumnFit fit(layout.printed.size());
    const auto in_at = static_cast<std::size_t>(layout.in);
    const auto out_at = static_cast<std::size_t>(layout.out);
    // Measures the same texts the rows will show, because the rows are not drawn yet. An amount
    // added to a drawing function has to be added here too, or its column may be too narrow for
    // it.
    for (const GestiuneDay& day : plan.days) {
        for (const GestiuneLedgerRow& movement : day.rows)
            fit.Add(layout.printed, layout.columns.PrintedValues(movement));
        fit.AddText(in_at, PdfReport::Money(day.Intrari()));
        fit.AddText(out_at, PdfReport::Money(day.Iesiri()));
        // Opening and closing values are measured against the issues' column, where
        // SetLabelAndAmount prints them. The flag is set for the amounts of bold rows; the day
        // totals above are drawn in regular weight and go without it.
        fit.AddText(out_at, PdfReport::Money(day.sold_initial), true);
        fit.AddText(out_at, PdfReport::Money(day.SoldFinal()), true);
    }
    fit.AddText(in_at, PdfReport::Money(ledger.Intrari()), true);
    fit.AddText(out_at, PdfReport::Money(ledger.Iesiri()), true);
    fit.Fit(table, static_cast<int>(layout.columns.PrintedIndex("Description")), kExplanationMinCm);
}

//! The label in the receipts' column, the amount in the issues'.
void SetLabelAndAmount(output::PdfRow& row, const LedgerLayout& layout, const std::string& label,
                       const Decimal& amount) {
    PdfReport::SetCell(row, layout.in, label, output::PdfAlignment::kRight);
    PdfReport::SetCell(row, layout.out, PdfReport::Money(amount), output::PdfAlignment::kRight);
}

//! The receipts and the issues under their columns, `label` under the document number.
void SetTotals(output::PdfRow& row, const LedgerLayout& layout, const std::string& label, const Decimal& in,
               const Decimal& out) {
    PdfReport::SetCell(row, layout.document, label, output::PdfAlignment::kCenter);
    PdfReport::SetCell(row, layout.in, PdfReport::Money(in), output::PdfAlignment::kRight);
    PdfReport::SetCell(row, layout.out, PdfReport::Money(out), output::PdfAlignment::kRight);
}

void DrawDay(output::PdfRow& row, const LedgerLayout& layout, const GestiuneDay& day) {
    row.Format().font.bold = true;
    row.shading = kDayShading;
    row.top_border = output::PdfBorder{0.75, kDayBorder};
    PdfReport::SetCell(row, 0, "Data  " + PdfReport::CellText({.format = ColumnFormat::kDate}, DayOf(day)),
                       output::PdfAlignment::kLeft);
    SetLabelAndAmount(row, layout, "Sold inițial", day.sold_initial);
    row.keep_with = 2;  // with its column headings and its first document
}

// Repeated under each day's heading row. Any alignment other than right is printed as left.
void DrawColumnHeadings(output::PdfRow& row, const LedgerLayout& layout) {
    row.Format().font.color = PdfReport::kSecondaryText;
    for (std::size_t i = 0; i < layout.printed.size(); ++i) {
        PdfReport::SetCell(row, static_cast<int>(i), std::string(layout.printed[i].heading),
                           layout.printed[i].alignment == ColumnAlignment::kRight ? output::PdfAlignment::kRight
                                                                                  : output::PdfAlignment::kLeft);
    }
}

void DrawMovement(output::PdfRow& row, const LedgerLayout& layout, const GestiuneDay& day, std::size_t at) {
    const GestiuneLedgerRow& movement = day.rows[at];
    std::vector<ReportValue> values = layout.columns.PrintedValues(movement);
    // Replaces the column's plain value with the wrapped number before the cells are written. A
    // movement without a number is wrapped as empty text.
    values[static_cast<std::size_t>(layout.document)] =
        PdfReport::WrapDocNumber(movement.document_number.value_or(""), 8, 4);
    PdfReport::SetCells(row, layout.printed, values);
    // A day's last document goes with the day's total and closing value.
    if (at + 1 == day.rows.size()) row.keep_with = 2;
}

void DrawDayTotal(output::PdfRow& row, const LedgerLayout& layout, const GestiuneDay& day) {
    row.top_border = output::PdfBorder{0.5, kDayTotalBorder};
    SetTotals(row, layout, "Total", day.Intrari(), day.Iesiri());
    // Closes the chain that keeps a short day together. With one document, the day row holds the
    // next two rows, the document holds the total and the closing value, and the total holds the
    // closing value, so all five rows are linked.
    row.keep_with = 1;
}

void DrawSold(output::PdfRow& row, const LedgerLayout& layout, const GestiuneDay& day) {
    row.Format().font.bold = true;
    SetLabelAndAmount(row, layout, "Sold final", day.SoldFinal());
}

// The item must come from this same plan, since its indexes are used unchecked. The switch names
// every kind, so a new one needs a case here and in the workbook's callback.
void DrawItem(output::PdfRow& row, const LedgerLayout& layout, const LedgerPlan& plan, const LedgerItem& item) {
    const GestiuneDay& day = plan.days[item.day];
    switch (item.kind) {
        case LedgerItem::Kind::kDay: return DrawDay(row, layout, day);
        case LedgerItem::Kind::kColumns: return DrawColumnHeadings(row, layout);
        case LedgerItem::Kind::kMovement: return DrawMovement(row, layout, day, item.row);
        case LedgerItem::Kind::kDayTotal: return DrawDayTotal(row, layout, day);
        case LedgerItem::Kind::kSold: return DrawSold(row, layout, day);
    }
}

void AddLedgerTable(output::PdfSection& section, const GestiuneLedger& ledger) {
    const LedgerLayout layout;
    // One width per printed column, in their order; a change to the columns of PdfLedgerRows needs
    // a matching change here. FitAmounts then adjusts these starting widths.
    output::PdfTable& table = PdfReport::AddTable(section, std::vector<double>{8.6, 3.6, 3.2, 3.2});
    AddCaption(table, layout, ledger);
    auto plan = std::make_shared<const LedgerPlan>(ledger);
    FitAmounts(table, layout, *plan, ledger);
    // The callback owns a share of the plan, so the days it reads live as long as it does. The
    // copied layout still refers to the original column set rather than holding its own.
    table.MakeRows(static_cast<int>(plan->items.size()), [plan, layout](int number, output::PdfRow& row) {
        DrawItem(row, layout, *plan, plan->items[static_cast<std::size_t>(number)]);
    });
    // Added after the planned rows so that it closes the table. The amounts come from the ledger
    // itself and are not summed up while drawing, so they do not depend on which rows have been
    // drawn.
    SetTotals(PdfReport::AddTotalRow(table), layout, std::string(kGrandTotal), ledger.Intrari(), ledger.Iesiri());
}

//! The printed row of a label and amounts in the ledger sheet: the text in
//! the explanation's column, the amounts under receipts and issues.
void Label(const ReportSheet& sheet, const ReportColumns<GestiuneLedgerRow>& columns, int row, std::string_view text,
           std::optional<Decimal> intrari, std::optional<Decimal> iesiri, bool bold) {
    const auto printed = columns.Printed();
    // One slot per printed column; those not assigned below keep the default value.
    std::vector<ReportValue> values(printed.size());
    values[columns.PrintedIndex("Description")] = text;
    // Tests whether an amount was passed, not whether it is zero: a zero total is still written,
    // while std::nullopt leaves the column at its default.
    if (intrari) values[columns.PrintedIndex("Intrari")] = *intrari;
    if (iesiri) values[columns.PrintedIndex("Iesiri")] = *iesiri;
    sheet.SetCells(row, printed, values);
    if (bold) sheet.Style(ReportSheet::Cells(row, 0, printed.size() - 1), {.bold = true});
}

}  // namespace

void RaportGestiuneZilnic::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                    std::span<const GestiuneLedger> ledgers, bool has_warehouses) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);
    // The title band is already in place, so an empty report still has its heading and one
    // sentence. The flag tells a lack of movements from a lack of warehouses.
    if (ledgers.empty()) {
        section.AddParagraph(std::string(has_warehouses ? kNoMovements : kNoWarehouses));
        return;
    }
    for (std::size_t i = 0; i < ledgers.size(); ++i) {
        // The break is set on an extra paragraph between tables, so the first ledger stays under
        // the title band and each later one starts a new page.
        if (i > 0) section.AddParagraph().Format().page_break_before = true;
        AddLedgerTable(section, ledgers[i]);
    }
}

void RaportGestiuneZilnic::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                     std::span<const GestiuneLedger> ledgers) {
    {
        // The recap is built even without ledgers, so the workbook has at least this sheet. The
        // enclosing block lets the ledger sheet below reuse the same local names.
        const std::vector<GestiuneLedgerSummary> summaries = RaportGestiuneGenerator::Summaries(ledgers);
        const auto& columns = RaportGestiuneColumns::Summaries();
        const auto printed = columns.Printed();
        const ReportSheet sheet = ReportSheet::Add(workbook, kRecapSheet);
        const int band = sheet.AddFirmHeaderBand(heading, kTitle, printed.size());
        const int first = sheet.AddHeading(band, printed);
        int row = first;
        for (const GestiuneLedgerSummary& summary : summaries) {
            sheet.SetCells(row++, printed, columns.PrintedValues(summary));
        }
        // After the loop row is one past the last summary: 3 summaries from row 6 leave it at 9,
        // and the range is 6 to 8. With none, the end is first - 1, an empty range.
        sheet.SetColumnWidths(printed, first, row - 1);
        sheet.FreezeHeader(first - 1);
    }
    if (ledgers.empty()) return;

    const auto& columns = RaportGestiuneColumns::LedgerRows();
    const auto printed = columns.Printed();
    const ReportSheet sheet = ReportSheet::Add(workbook, kLedgerSheet);
    const int band = sheet.AddFirmHeaderBand(heading, kTitle, printed.size());
    const int first = sheet.AddHeading(band, printed);
    // Every ledger's days, one printed row each, then its grand total.
    struct Item {
        // Points into the caller's span and does not own the ledger, unlike the plan beside it.
        const GestiuneLedger* ledger;
        std::shared_ptr<const LedgerPlan> plan;
        std::size_t index;  //!< into plan->items; past its end: the grand total
    };
    auto items = std::make_shared<std::vector<Item>>();
    for (const GestiuneLedger& ledger : ledgers) {
        auto plan = std::make_shared<const LedgerPlan>(ledger);
        // Runs one step past the plan's end on purpose; that extra index stands for the grand
        // total.
        for (std::size_t i = 0; i <= plan->items.size(); ++i) {
            // The bounds test must come first, because the extra index has no item to read. A
            // ledger with 11 items over two days loses 2 heading rows and gains the total, giving
            // 10 sheet rows.
            if (i < plan->items.size() && plan->items[i].kind == LedgerItem::Kind::kColumns) continue;
            items->push_back({&ledger, plan, i});
        }
    }
    const auto count = static_cast<int>(items->size());
    // The row count is known before any row is written, so the range can be given now: 10 rows
    // from row 6 end at 6 + 10 - 1 = 15.
    sheet.SetColumnWidths(printed, first, first + count - 1);
    sheet.FreezeHeader(first - 1);
    const std::size_t ledger_column = columns.PrintedIndex("Gestiune");
    const std::size_t date_column = columns.PrintedIndex("Date");
    // The index counts items from 0, while row is the position on the sheet. Copying the shared
    // pointer keeps the item list alive without copying the list.
    sheet.StreamRows(first, count, [sheet, &columns, printed, items, ledger_column, date_column](int index, int row) {
        const Item& at = (*items)[static_cast<std::size_t>(index)];
        // Has to be handled before the lookup below, which would read past the end of the plan's
        // items.
        if (at.index == at.plan->items.size()) {
            Label(sheet, columns, row, kGrandTotal, at.ledger->Intrari(), at.ledger->Iesiri(), true);
            return;
        }
        const LedgerItem& item = at.plan->items[at.index];
        const GestiuneDay& day = at.plan->days[item.day];
        switch (item.kind) {
            // Written out here instead of through Label because this row also carries the ledger's
            // name and the date. The opening value goes under the issues, as in the PDF.
            case LedgerItem::Kind::kDay: {
                std::vector<ReportValue> values(printed.size());
                values[ledger_column] = at.ledger->gestiune;
                values[date_column] = DayOf(day);
                values[columns.PrintedIndex("Description")] = "Sold inițial";
                values[columns.PrintedIndex("Iesiri")] = day.sold_initial;
                sheet.SetCells(row, printed, values);
                sheet.Style(ReportSheet::Cells(row, 0, printed.size() - 1), {.bold = true});
                return;
            }
            case LedgerItem::Kind::kMovement:
                sheet.SetCells(row, printed, columns.PrintedValues(day.rows[item.row]));
                return;
            case LedgerItem::Kind::kDayTotal:
                Label(sheet, columns, row, "Total", day.Intrari(), day.Iesiri(), true);
                return;
            case LedgerItem::Kind::kSold:
                // A closing value is one amount, so the receipts' column gets none.
                Label(sheet, columns, row, "Sold final", std::nullopt, day.SoldFinal(), true);
                return;
            // Not reached, since these items were skipped when the list was built; the case keeps
            // the switch complete.
            case LedgerItem::Kind::kColumns: return;
        }
    });
}

}  // namespace tallyvane::reports
