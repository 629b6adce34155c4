#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/number_format.h"
#include "core/common/text.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/amount_column_fit.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_columns.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/reports/stock/gestiune_groups.h"

namespace tallyvane::reports {

struct ReportHeading;

//! The shared layout of the listings by article (supplies, sales): one table
//! whose lines run warehouse by warehouse, each block under its caption and
//! closed by its subtotal of the value without VAT, then a general total. The
//! PDF and the workbook print the same sequence of rows, each through its own
//! print order of the report's one column spec; both are made row by row as
//! the file is written, so a year of lines takes the memory of a few rows.
//!
//! The columns it knows by id: "Date", "DocumentNumber", "ProductName",
//! "Quantity", "UnitPrice", "Value" and, when printed, "VatRate".
class TradeListing {
public:
    //! One row of the table, in print order.
    template <class Row>
    struct Item {
        enum class Kind { kHeading, kLine, kSubtotal, kGrandTotal } kind = Kind::kLine;
        const Row* line = nullptr;
        std::string label;      //!< the heading's caption or the subtotal's label
        common::Decimal value;  //!< a subtotal's sum
    };

    //! One section of the table: a warehouse block, or the purchases that do
    //! not go into stock.
    template <class Row>
    struct Section {
        std::string caption;
        bool heading = true;  //!< false: the lines follow without the caption's row
        std::vector<const Row*> rows;
        std::string subtotal_label;
        //! A subtotal printed before the section's heading (what came before it).
        std::optional<std::pair<std::string, common::Decimal>> lead;
    };

    static constexpr std::string_view kBlockSubtotal = "Total pe gestiune:";
    static constexpr std::string_view kGrandTotal = "Total general:";
    static constexpr double kFontPt = 8;
    static constexpr double kNotePt = 6.5;
    static constexpr std::string_view kQuantityFormat = "#,##0.000";

    //! The warehouse blocks of the rows, by trimmed warehouse code.
    template <class Row>
    static std::vector<GestiuneGroups::Block<const Row*>> Blocks(std::span<const Row* const> rows) {
        const std::vector<const Row*> all(rows.begin(), rows.end());
        return GestiuneGroups::Split<const Row*>(
            all, [](const Row* const& r) { return r->warehouse_code; },
            [](const Row* const& r) { return r->warehouse; });
    }

    //! The number of documents among the rows: Saga numbers those in lei and
    //! those in a foreign currency apart, so a lei document and a currency
    //! document that share an id are two.
    template <class Row>
    static std::int32_t DocumentCount(std::span<const Row> rows) {
        std::set<std::pair<bool, std::int32_t>> documents;
        for (const Row& row : rows) documents.emplace(row.in_currency, row.document_id);
        return static_cast<std::int32_t>(documents.size());
    }

    //! The sum of the lines' value without VAT.
    template <class Row>
    static common::Decimal ValueOf(std::span<const Row* const> rows) {
        common::Decimal sum;
        for (const Row* row : rows) sum += row->value;
        return sum;
    }

    //! The rate rounded to a whole percent, halves away from zero: 19 gives
    //! "19%", 9.5 gives "10%".
    static std::string Percent(const common::Decimal& rate) { return common::FormatNumber(rate, 0) + "%"; }

    //! The table's rows: each section's lead, heading, lines and subtotal,
    //! then the general total of every line.
    template <class Row>
    static std::vector<Item<Row>> Lay(const std::vector<Section<Row>>& sections, const common::Decimal& grand_total) {
        using K = typename Item<Row>::Kind;
        std::vector<Item<Row>> items;
        for (const Section<Row>& section : sections) {
            if (section.lead) items.push_back({K::kSubtotal, nullptr, section.lead->first, section.lead->second});
            if (section.heading) items.push_back({K::kHeading, nullptr, section.caption, {}});
            for (const Row* line : section.rows) items.push_back({K::kLine, line, {}, {}});
            items.push_back({K::kSubtotal, nullptr, section.subtotal_label, ValueOf<Row>(section.rows)});
        }
        items.push_back({K::kGrandTotal, nullptr, std::string(kGrandTotal), grand_total});
        return items;
    }

    //! The PDF table of the items under the PDF's print order, in 8 pt:
    //! headings and subtotals shaded, the label of a total over the columns
    //! before "Quantity", its sum under "Value"; a line's note under its name
    //! in small grey type, long document numbers given places to break.
    template <class Row>
    static void BuildPdfTable(output::PdfSection& section, const ReportColumns<Row>& columns,
                              std::shared_ptr<const std::vector<Item<Row>>> items) {
        const auto printed = columns.Printed();
        const int last = printed.size() - 1;
        const std::size_t value_column = columns.PrintedIndex("Value");
        const int label_span = static_cast<int>(columns.PrintedIndex("Quantity"));
        output::PdfTable& table = PdfReport::AddTable(section, printed);
        table.Row(0).Format().font.size_pt = kFontPt;
        table.format.font.size_pt = kFontPt;  // what the amounts are measured at
        FitAmounts(table, columns, *items);
        const auto body = static_cast<int>(items->size()) - 1;  // the general total is stored after them
        table.MakeRows(body, [=, &columns](int index, output::PdfRow& row) {
            const Item<Row>& item = (*items)[static_cast<std::size_t>(index)];
            row.Format().font.size_pt = kFontPt;
            switch (item.kind) {
                case Item<Row>::Kind::kHeading:
                    row.Format().font.bold = true;
                    row.shading = PdfReport::kZebraShading;
                    row.Cell(0).SetMergeRight(last);
                    PdfReport::SetCell(row, 0, item.label, output::PdfAlignment::kLeft);
                    row.keep_with = 1;  // never a caption alone at a page's end
                    return;
                case Item<Row>::Kind::kSubtotal:
                case Item<Row>::Kind::kGrandTotal: {
                    row.Format().font.bold = true;
                    row.shading = PdfReport::kZebraShading;
                    row.top_border = output::PdfBorder{0.5, PdfReport::kTableBorder};
                    row.Cell(0).SetMergeRight(label_span - 1);
                    PdfReport::SetCell(row, 0, item.label, output::PdfAlignment::kRight);
                    PdfReport::SetCell(row, static_cast<int>(value_column), PdfReport::Money(item.value),
                                       output::PdfAlignment::kRight);
                    return;
                }
                case Item<Row>::Kind::kLine: break;
            }
            const Row& line = *item.line;
            std::vector<ReportValue> values = columns.PrintedValues(line);
            values[columns.PrintedIndex("DocumentNumber")] =
                PdfReport::WrapDocNumber(line.document_number.value_or(""), 8, 4);
            values[columns.PrintedIndex("Quantity")] = common::FormatNumber(line.quantity, 3);
            for (std::size_t i = 0; i < printed.size(); ++i) {
                if (printed[i].id == "VatRate") values[i] = Percent(line.vat_rate);
            }
            PdfReport::SetCells(row, printed, values);
            if (line.line_note && !common::IsBlank(*line.line_note)) {
                output::PdfParagraph& note =
                    row.Cell(static_cast<int>(columns.PrintedIndex("ProductName"))).AddParagraph(*line.line_note);
                note.Format().font.size_pt = kNotePt;
                note.Format().font.color = PdfReport::kSecondaryText;
            }
            // A block's last line goes with its subtotal at a page break.
            if (static_cast<std::size_t>(index) + 1 < items->size() &&
                (*items)[static_cast<std::size_t>(index) + 1].kind != Item<Row>::Kind::kLine) {
                row.keep_with = 1;
            }
        });
        const Item<Row>& total = items->back();
        std::vector<ReportValue> values(printed.size());
        values[value_column] = total.value;
        output::PdfRow& row = PdfReport::AddTotalRow(table, printed, values, label_span, total.label);
        row.Format().font.size_pt = kFontPt;
    }

    //! What the article's name keeps when the amount columns widen.
    static constexpr double kNameMinCm = 2.5;

    //! Every amount of the table on one line, a markup of thousands of percent
    //! too: the columns take what they lack from the article's name.
    template <class Row>
    static void FitAmounts(output::PdfTable& table, const ReportColumns<Row>& columns,
                           const std::vector<Item<Row>>& items) {
        const auto printed = columns.Printed();
        const std::size_t value_column = columns.PrintedIndex("Value");
        const std::size_t quantity_column = columns.PrintedIndex("Quantity");
        AmountColumnFit fit(printed.size());
        for (const Item<Row>& item : items) {
            if (item.kind == Item<Row>::Kind::kLine) {
                fit.Add(printed, columns.PrintedValues(*item.line));
                fit.AddText(quantity_column, common::FormatNumber(item.line->quantity, 3));
            } else if (item.kind != Item<Row>::Kind::kHeading) {
                fit.AddText(value_column, PdfReport::Money(item.value), true);
            }
        }
        fit.Fit(table, static_cast<int>(columns.PrintedIndex("ProductName")), kNameMinCm);
    }

    //! The workbook's sheet of the items under the workbook's print order:
    //! landscape A4, the firm's band, the heading row, then the items made as
    //! the workbook is saved, the general total in the total look.
    template <class Row>
    static void BuildSheet(output::XlsxWorkbook& workbook, std::string_view sheet_name, const ReportHeading& heading,
                           std::string_view title, const ReportColumns<Row>& columns,
                           std::shared_ptr<const std::vector<Item<Row>>> items) {
        const auto printed = columns.Printed();
        const std::size_t last = printed.size() - 1;
        const std::size_t value_column = columns.PrintedIndex("Value");
        const std::size_t quantity_column = columns.PrintedIndex("Quantity");
        const ReportSheet sheet = ReportSheet::Add(workbook, sheet_name, ReportSheet::Orientation::kLandscape);
        const int header = sheet.AddFirmHeaderBand(heading, title, printed.size());
        const int first = sheet.AddHeading(header, printed);
        const auto count = static_cast<int>(items->size());
        sheet.SetColumnWidths(printed, first, first + count - 1);
        sheet.FreezeHeader(header);
        const output::XlsxStyle money{.number_format = std::string(XlsxReport::kMoneyFormat)};
        sheet.StreamRows(first, count, [=, &columns](int index, int row) {
            const Item<Row>& item = (*items)[static_cast<std::size_t>(index)];
            switch (item.kind) {
                case Item<Row>::Kind::kHeading: {
                    sheet.AddBand(ReportSheet::Cells(row, 0, last), item.label,
                                  {.bold = true, .fill_color = XlsxReport::kHeaderFill});
                    return;
                }
                case Item<Row>::Kind::kSubtotal: {
                    sheet.AddBand(ReportSheet::Cells(row, 0, quantity_column - 1), item.label,
                                  {.horizontal = output::XlsxHorizontalAlignment::Right});
                    sheet.SetValue(row, value_column, item.value);
                    sheet.Style(ReportSheet::Cell(row, value_column), money);
                    sheet.Style(ReportSheet::Cells(row, 0, last), {.bold = true});
                    return;
                }
                case Item<Row>::Kind::kGrandTotal: {
                    std::vector<ReportValue> values(printed.size());
                    values[value_column] = item.value;
                    sheet.AddTotalRow(row, printed, values, quantity_column, item.label);
                    return;
                }
                case Item<Row>::Kind::kLine: break;
            }
            sheet.SetCells(row, printed, columns.PrintedValues(*item.line));
            sheet.Style(ReportSheet::Cell(row, quantity_column), {.number_format = std::string(kQuantityFormat)});
        });
    }
};

}  // namespace tallyvane::reports
