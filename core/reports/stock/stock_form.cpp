/*
 * Lays printed stock forms, whose parts have different column widths, into a single PDF table. The
 * constructor splits the table at every column edge that occurs in some grid, and a grid's column
 * is then a run of merged table columns. The StockForm functions do not draw: they return or
 * append row functions, which run later against the table and a row of the document. AddTo joins
 * the two, counting the rows of every form first and filling a row when the document asks for it.
 * Rows that must stay on one page are chained through keep_with.
 */
#include "core/reports/stock/stock_form.h"

#include <algorithm>
#include <utility>

#include "core/common/number_format.h"
#include "core/common/text.h"
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/reports/framework/pdf_report.h"

namespace tallyvane::reports {

// Widths 2 and 3 in one grid and 1 and 4 in another give edges at 1, 2 and 5, so the table gets
// columns of 1, 1 and 3. The first grid's columns are then table columns 0 to 1 and 2, the
// second's 0 and 1 to 2.
StockFormTable::StockFormTable(std::vector<std::vector<double>> grids) {
    // The edges of every grid, from the left, as one sorted list; edges closer
    // than a hundredth of a millimetre are one edge (sums of the same widths).
    constexpr double kSame = 0.001;
    std::vector<std::vector<double>> ends(grids.size());
    std::vector<double> edges;
    for (std::size_t g = 0; g < grids.size(); ++g) {
        double at = 0;
        for (const double width : grids[g]) {
            at += width;
            ends[g].push_back(at);
            edges.push_back(at);
        }
    }
    std::sort(edges.begin(), edges.end());
    std::vector<double> merged;
    for (const double edge : edges) {
        // The distance is measured from the last edge kept, not from the last one seen, so a
        // series of tiny steps cannot drift into one edge.
        if (merged.empty() || edge - merged.back() > kSame) merged.push_back(edge);
    }
    const auto index_of = [&](double edge) {
        // An edge that was merged away lies up to kSame above the one kept in its place. Searching
        // from that much lower finds the kept one instead of the next edge to the right.
        const auto at = std::lower_bound(merged.begin(), merged.end(), edge - kSame);
        return static_cast<int>(at - merged.begin());
    };
    double left = 0;
    for (const double edge : merged) {
        widths_.push_back(edge - left);
        left = edge;
    }
    for (const std::vector<double>& grid_ends : ends) {
        std::vector<Span> spans;
        int first = 0;
        for (const double end : grid_ends) {
            const int last = index_of(end);
            // `more` counts the table columns merged to the right of the first, so 0 means a
            // column that needs no merging.
            spans.push_back({.first = first, .more = last - first});
            first = last + 1;
        }
        grids_.push_back(std::move(spans));
    }
}

// Merges the row's cells into the grid's columns. It must run before Join, because it would set
// the joined cell back to the width of its first column.
void StockFormTable::Lay(output::PdfRow& row, std::size_t grid) const {
    for (const Span& span : grids_.at(grid)) {
        if (span.more > 0) row.Cell(span.first).SetMergeRight(span.more);
    }
}

// The column is one of the grid, not of the table. A grid or column that does not exist throws
// from at(), a negative one included, since the cast makes it huge.
output::PdfCell& StockFormTable::Cell(output::PdfRow& row, std::size_t grid, int column) const {
    return row.Cell(grids_.at(grid).at(static_cast<std::size_t>(column)).first);
}

// Merges grid columns first to last, both included, into one cell. In the constructor's example,
// joining 0 and 1 of the second grid gives 1 + 1 - 0 = 2 further columns, the whole table.
output::PdfCell& StockFormTable::Join(output::PdfRow& row, std::size_t grid, int first, int last) const {
    const std::vector<Span>& spans = grids_.at(grid);
    const Span& from = spans.at(static_cast<std::size_t>(first));
    const Span& to = spans.at(static_cast<std::size_t>(last));
    output::PdfCell& cell = row.Cell(from.first);
    cell.SetMergeRight(to.first + to.more - from.first);
    return cell;
}

void StockFormTable::SetCells(output::PdfRow& row, std::size_t grid, std::span<const PrintedColumn> columns,
                              std::span<const ReportValue> values) const {
    Lay(row, grid);
    // Stops at the shorter of the two lists, so columns without a value stay empty.
    for (std::size_t c = 0; c < columns.size() && c < values.size(); ++c) {
        Cell(row, grid, static_cast<int>(c))
            .AddParagraph(PdfReport::CellText(columns[c], values[c]))
            .SetAlignment(PdfReport::AlignmentOf(columns[c]));
    }
}

// One cell across the whole table and without grid lines, for text between the tables of a form. A
// table of one column has nothing to merge.
output::PdfCell& StockFormTable::Line(output::PdfRow& row) const {
    row.no_grid = true;
    output::PdfCell& cell = row.Cell(0);
    if (widths_.size() > 1) cell.SetMergeRight(static_cast<int>(widths_.size()) - 1);
    return cell;
}

void StockFormTable::AddTo(output::PdfSection& section, std::shared_ptr<const StockFormTable> table, std::size_t count,
                           Form form) {
    // Where each form starts is counted once; a form's rows are made again
    // when its rows are asked for, the last one's kept at hand.
    std::vector<int> starts;
    starts.reserve(count + 1);
    starts.push_back(0);
    for (std::size_t i = 0; i < count; ++i) starts.push_back(starts.back() + static_cast<int>(form(i).size()));
    struct Made {
        // The largest index stands for no form yet, so the first row asked for always makes its
        // form.
        std::size_t form = static_cast<std::size_t>(-1);
        Rows rows;
    };
    // Shared, so that copies of the row function work on one cache. Rows asked for in order make
    // each form once; jumping between forms makes them anew.
    auto made = std::make_shared<Made>();
    output::PdfTable& rows = PdfReport::AddTable(section, table->widths_);
    // Read before the call below, because `starts` is moved into the row function there.
    const int total = starts.back();
    rows.MakeRows(total,
                  [table, made, form = std::move(form), starts = std::move(starts)](int index, output::PdfRow& row) {
                      // The first start beyond the index belongs to the next form, so one step
                      // back is the form that holds the row. A form without rows shares its start
                      // with the next and is passed over.
                      const auto after = std::upper_bound(starts.begin(), starts.end(), index);
                      const auto which = static_cast<std::size_t>(after - starts.begin() - 1);
                      if (made->form != which) {
                          made->rows = form(which);
                          made->form = which;
                      }
                      const int line = index - starts[which];
                      made->rows.at(static_cast<std::size_t>(line))(*table, row);
                      if (line == 0 && which > 0) row.page_break_before = true;
                  });
}

// A missing quantity prints as an empty cell, which keeps it apart from a quantity of zero.
// UnitPrice treats a missing price the same way.
std::string StockForm::Quantity(const std::optional<common::Decimal>& quantity) {
    return quantity ? common::FormatNumber(*quantity, 3) : std::string();
}

std::string StockForm::UnitPrice(const std::optional<common::Decimal>& price) {
    return price ? common::FormatNumber(*price, 4) : std::string();
}

// A name of blanks counts as missing and leaves the dots to sign on.
std::string StockForm::Signatory(const std::optional<std::string>& name, std::string_view dots) {
    return name && !common::IsBlank(*name) ? common::Trim(*name) : std::string(dots);
}

StockFormTable::Row StockForm::TextLine(std::string text, TextStyle style) {
    return [text = std::move(text), style](const StockFormTable& table, output::PdfRow& row) {
        output::PdfParagraph& paragraph = table.Line(row).AddParagraph(text);
        output::PdfParagraphFormat& format = paragraph.Format();
        format.font.size_pt = style.size_pt;
        if (style.bold) format.font.bold = true;
        if (style.grey) format.font.color = PdfReport::kSecondaryText;
        // Size and alignment are always set, while the other properties are touched only when
        // asked for, so that otherwise the paragraph keeps what it inherits.
        format.alignment = style.alignment;
        if (style.space_before_cm > 0) format.space_before_cm = style.space_before_cm;
        if (style.space_after_cm > 0) format.space_after_cm = style.space_after_cm;
        if (style.keep_with_next) row.keep_with = 1;
    };
}

StockFormTable::Row StockForm::Gap(double space_after_cm, bool keep_with_next) {
    return [=](const StockFormTable& table, output::PdfRow& row) {
        table.Line(row).AddParagraph().Format().space_after_cm = space_after_cm;
        if (keep_with_next) row.keep_with = 1;
    };
}

// The look is a plain function pointer, so it can be null but cannot capture values. It runs after
// the merging and before the texts, and more texts than the grid has columns throw.
StockFormTable::Row StockForm::CellsRow(std::size_t grid, std::vector<std::string> texts, output::PdfAlignment first,
                                        output::PdfAlignment rest, void (*look)(output::PdfRow& row)) {
    return [=, texts = std::move(texts)](const StockFormTable& table, output::PdfRow& row) {
        table.Lay(row, grid);
        if (look != nullptr) look(row);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            table.Cell(row, grid, static_cast<int>(i)).AddParagraph(texts[i]).SetAlignment(i == 0 ? first : rest);
        }
    };
}

StockFormTable::Row StockForm::HeadingRow(std::size_t grid, std::vector<std::string> captions) {
    return CellsRow(grid, std::move(captions), output::PdfAlignment::kCenter, output::PdfAlignment::kCenter,
                    [](output::PdfRow& row) {
                        row.height_cm = 0.65;
                        row.vertical_alignment = output::PdfVerticalAlignment::kCenter;
                        row.Format().font.bold = true;
                        row.Format().font.size_pt = 10;
                        row.Format().font.color = PdfReport::kHeaderText;
                        row.shading = PdfReport::kHeaderShading;
                        row.keep_with = 1;
                    });
}

// The label fills the columns before the first amount: amounts at 5 and 7 put "Total:" across 0 to
// 4 and leave 6 empty. The list must therefore not be empty, its leftmost column must come first,
// and that column must be at least 1.
StockFormTable::Row StockForm::TotalRow(std::size_t grid, std::vector<std::pair<int, common::Decimal>> amounts) {
    return [grid, amounts = std::move(amounts)](const StockFormTable& table, output::PdfRow& row) {
        PdfReport::StyleTotalRow(row);
        table.Lay(row, grid);
        table.Join(row, grid, 0, amounts.front().first - 1)
            .AddParagraph("Total:")
            .SetAlignment(output::PdfAlignment::kRight);
        for (const auto& [column, sum] : amounts) {
            table.Cell(row, grid, column)
                .AddParagraph(PdfReport::Money(sum))
                .SetAlignment(output::PdfAlignment::kRight);
        }
        // Ties the total to the row after it, which is how the signatures stay on its page.
        row.keep_with = 1;
    };
}

StockFormTable::Row StockForm::HeadingRow(std::size_t grid, std::span<const PrintedColumn> columns) {
    std::vector<std::string> headings;
    for (const PrintedColumn& column : columns) headings.emplace_back(column.heading);
    return HeadingRow(grid, std::move(headings));
}

// Heading, values and gap are each tied to the next row, so a form's head does not stay behind at
// the foot of a page without what follows it.
void StockForm::AddFormHead(StockFormTable::Rows& rows, std::size_t grid, std::vector<std::string> captions,
                            std::vector<std::string> texts) {
    rows.push_back(HeadingRow(grid, std::move(captions)));
    rows.push_back(CellsRow(grid, std::move(texts), output::PdfAlignment::kCenter, output::PdfAlignment::kLeft,
                            [](output::PdfRow& row) { row.keep_with = 1; }));
    rows.push_back(Gap(0.1, true));
}

void StockForm::AddFirmIdentity(StockFormTable::Rows& rows, const models::FirmInfo& firm) {
    rows.push_back(TextLine(common::TrimEnd(firm.name),
                            {.size_pt = 10, .bold = true, .space_after_cm = 0.05, .keep_with_next = true}));
    std::string ids = "CIF " + firm.cif;
    // The registry number follows the CIF after a slash; when it is missing or blank the slash
    // goes too, leaving for example "CIF RO1".
    if (firm.registry_number && !common::IsBlank(*firm.registry_number)) ids += " / " + *firm.registry_number;
    rows.push_back(
        TextLine(std::move(ids), {.size_pt = 8.5, .grey = true, .space_after_cm = 0.2, .keep_with_next = true}));
}

void StockForm::AddSignatureTable(StockFormTable::Rows& rows, std::size_t grid,
                                  std::initializer_list<std::string_view> captions, std::vector<std::string> names,
                                  double names_height_cm) {
    rows.push_back(Gap(0.15, true));
    // The captions are copied into strings because the row is filled when the document is drawn,
    // after the caller's list is gone.
    rows.push_back(CellsRow(grid, std::vector<std::string>(captions.begin(), captions.end()),
                            output::PdfAlignment::kCenter, output::PdfAlignment::kCenter, [](output::PdfRow& row) {
                                row.Format().font.bold = true;
                                row.Format().font.size_pt = 9;
                                row.shading = PdfReport::kHeaderShading;
                                row.keep_with = 1;
                            }));
    // The row of names ends the chain: it is not tied to the next row, which would belong to the
    // next form.
    StockFormTable::Row signed_row =
        CellsRow(grid, std::move(names), output::PdfAlignment::kCenter, output::PdfAlignment::kCenter,
                 [](output::PdfRow& row) { row.vertical_alignment = output::PdfVerticalAlignment::kCenter; });
    // The height varies with the caller and the look cannot capture it, so this wrapper fills the
    // row first and then sets the height.
    rows.push_back(
        [signed_row = std::move(signed_row), names_height_cm](const StockFormTable& table, output::PdfRow& row) {
            signed_row(table, row);
            row.height_cm = names_height_cm;
        });
}

}  // namespace tallyvane::reports
