#include "core/output/pdf/pdf_layout.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "core/common/operation_canceled.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_text_engine.h"

namespace tallyvane::output {

namespace {

//! Slack for comparing laid-out heights with the page, points.
constexpr double kEpsilon = 0.01;

//! The stop token is looked at after this many measured blocks or rows.
constexpr int kStopCheckInterval = 64;

//! Paragraph formatting with every choice made, lengths in points.
struct ParagraphStyle {
    PdfFace face;
    PdfAlignment alignment = PdfAlignment::kLeft;
    double space_before = 0;
    double space_after = 0;
    std::optional<PdfBorder> top_border;
    double top_border_distance = 0;
    bool page_break_before = false;
    bool keep_with_next = false;
    bool keep_with_previous = false;
    bool keep_together = false;

    //! Height above the text taken by the rule and its gap.
    double RuleHeight() const { return top_border ? top_border->width_pt + top_border_distance : 0; }
};

ParagraphStyle ToStyle(const PdfParagraphFormat& format) {
    ParagraphStyle style;
    style.face = PdfFace::Of(format.font);
    style.alignment = format.alignment.value_or(PdfAlignment::kLeft);
    style.space_before = CmToPoints(format.space_before_cm.value_or(0));
    style.space_after = CmToPoints(format.space_after_cm.value_or(0));
    style.top_border = format.top_border;
    style.top_border_distance = CmToPoints(format.top_border_distance_cm.value_or(0));
    style.page_break_before = format.page_break_before.value_or(false);
    style.keep_with_next = format.keep_with_next.value_or(false);
    style.keep_with_previous = format.keep_with_previous.value_or(false);
    style.keep_together = format.keep_together.value_or(false);
    return style;
}

double VerticalShare(PdfVerticalAlignment alignment) {
    switch (alignment) {
        case PdfVerticalAlignment::kCenter: return 0.5;
        case PdfVerticalAlignment::kBottom: return 1.0;
        case PdfVerticalAlignment::kTop: break;
    }
    return 0.0;
}

void SetColor(cairo_t* cr, PdfColor color) {
    cairo_set_source_rgb(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0);
}

void StrokeLine(cairo_t* cr, const PdfBorder& border, double x1, double y1, double x2, double y2) {
    if (border.width_pt <= 0) return;
    SetColor(cr, border.color);
    cairo_set_line_width(cr, border.width_pt);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

//! An unbreakable piece of a section's body: some lines of a paragraph or
//! some rows of a table that must stay on one page.
struct Atom {
    enum class Kind : std::uint8_t { kLines, kRows };
    Kind kind = Kind::kLines;
    bool keep_with_next = false;
    bool keep_with_previous = false;  //!< stays on the page of the atom before it
    bool break_before = false;
    bool table_start = false;  //!< the first rows of a table: no heading rows to repeat above them
    bool blank = false;        //!< a line that shows nothing: never worth a page of its own
    double before = 0;         //!< space above, may be negative
    double height = 0;
    double after = 0;
    int source = 0;  //!< index of the paragraph or table in the layout's lists
    int first = 0;   //!< first line or row
    int end = 0;     //!< one past the last line or row
};

//! What a page shows: lines of a paragraph or rows of a table at a height.
struct Placement {
    Atom::Kind kind = Atom::Kind::kLines;
    int source = 0;
    int first = 0;
    int end = 0;
    double y = 0;  //!< top, points below the page's top edge
};

//! A page of a flow section with what it shows, or a page drawn directly.
struct Page {
    const PdfSection* section = nullptr;
    std::vector<Placement> placements;
    const PdfPage* drawn = nullptr;
};

//! A body paragraph with its resolved style.
struct BodyParagraph {
    const PdfParagraph* paragraph = nullptr;
    ParagraphStyle style;
};

//! A table with its rows measured.
struct MeasuredTable {
    const PdfTable* table = nullptr;
    std::vector<double> column_x;  //!< left edge of every column and the right edge of the last, points
    std::vector<double> heights;   //!< height of every row, points
    //! The rows whose cells merged down or whose rows kept with them take
    //! rows below onto their page, each with one past the last row taken;
    //! and the rows that start a page. In row order, and few, so that a long
    //! register keeps little for them; kept from measuring, so that
    //! pagination makes a row made on demand once.
    std::vector<std::pair<int, int>> joins;
    std::vector<int> breaks;
    int heading_rows = 0;  //!< the rows repeated at the top of every page
    double heading_height = 0;

    //! One past the last row that must share row `row`'s page.
    int JoinedUntil(int row) const {
        auto found = std::lower_bound(joins.begin(), joins.end(), std::pair{row, 0});
        return found != joins.end() && found->first == row ? found->second : row + 1;
    }
    bool BreaksBefore(int row) const { return std::binary_search(breaks.begin(), breaks.end(), row); }

    double RowsHeight(int first, int end) const {
        double sum = 0;
        for (int r = first; r < end; ++r) sum += heights[static_cast<std::size_t>(r)];
        return sum;
    }
};

//! A cell that is drawn (not covered by a merged neighbour), with its extent.
struct CellSpan {
    int row = 0;
    int column = 0;
    int last_column = 0;
    int last_row = 0;
};

//! Walks the cells of rows first .. end - 1 that are drawn, in row order,
//! skipping those that a cell to their left or above covers. Merges that
//! start above `first` do not reach into the range. Each row goes to
//! `start_row` before its cells go to `visit`.
template <typename StartRow, typename Visit>
void ForEachRowAndDrawnCell(const PdfTable& table, int first, int end, StartRow start_row, Visit visit) {
    int columns = table.ColumnCount();
    std::vector<int> covered_until(static_cast<std::size_t>(columns), first - 1);
    for (int r = first; r < end; ++r) {
        const PdfRow& row = table.Row(r);
        start_row(r, row);
        for (int c = 0; c < columns; ++c) {
            if (covered_until[static_cast<std::size_t>(c)] >= r) continue;
            const PdfCell& cell = row.Cell(c);
            CellSpan span{r, c, std::min(c + cell.MergeRight(), columns - 1), std::min(r + cell.MergeDown(), end - 1)};
            for (int k = c; k <= span.last_column; ++k) covered_until[static_cast<std::size_t>(k)] = span.last_row;
            visit(row, cell, span);
            c = span.last_column;
        }
    }
}

template <typename Visit>
void ForEachDrawnCell(const PdfTable& table, int first, int end, Visit visit) {
    ForEachRowAndDrawnCell(
        table, first, end, [](int, const PdfRow&) {}, visit);
}

//! Line segments along rows and columns, joined where they touch.
class GridLines {
public:
    void AddHorizontal(double y, double x1, double x2) { Add(horizontal_, y, x1, x2); }
    void AddVertical(double x, double y1, double y2) { Add(vertical_, x, y1, y2); }

    void AddToPath(cairo_t* cr) {
        ForEachJoined(horizontal_, [cr](double y, double x1, double x2) {
            cairo_move_to(cr, x1, y);
            cairo_line_to(cr, x2, y);
        });
        ForEachJoined(vertical_, [cr](double x, double y1, double y2) {
            cairo_move_to(cr, x, y1);
            cairo_line_to(cr, x, y2);
        });
    }

private:
    //! A segment along a line, the line's position in thousandths of a
    //! point, so that edges computed along different paths still meet.
    struct Segment {
        long long at = 0;
        double from = 0;
        double to = 0;
    };

    static void Add(std::vector<Segment>& lines, double at, double from, double to) {
        lines.push_back({std::llround(at * 1000), std::min(from, to), std::max(from, to)});
    }

    //! Calls `emit` with each line's position and its segments joined where
    //! they touch, lines and segments in ascending order.
    template <typename Emit>
    static void ForEachJoined(std::vector<Segment>& lines, Emit emit) {
        std::sort(lines.begin(), lines.end(), [](const Segment& a, const Segment& b) {
            return std::tie(a.at, a.from, a.to) < std::tie(b.at, b.from, b.to);
        });
        for (std::size_t i = 0; i < lines.size();) {
            const long long at = lines[i].at;
            double from = lines[i].from;
            double to = lines[i].to;
            for (++i; i < lines.size() && lines[i].at == at; ++i) {
                if (lines[i].from <= to + kEpsilon) {
                    to = std::max(to, lines[i].to);
                } else {
                    emit(at / 1000.0, from, to);
                    from = lines[i].from;
                    to = lines[i].to;
                }
            }
            emit(at / 1000.0, from, to);
        }
    }

    std::vector<Segment> horizontal_;
    std::vector<Segment> vertical_;
};

}  // namespace

struct PdfLayout::Impl {
    const PdfDocument& document;
    PdfTextEngine& engine;
    PdfParagraphFormat normal;

    std::vector<Page> pages;
    std::vector<BodyParagraph> paragraphs;
    std::vector<MeasuredTable> tables;
    //! The tables of the sections' footers, measured once: their rows measure
    //! the same on every page, as a page field measures as one digit.
    std::map<const PdfTable*, MeasuredTable> footer_tables;

    Impl(const PdfDocument& document_in, PdfTextEngine& engine_in) : document(document_in), engine(engine_in) {
        const PdfParagraphFormat* found = document.FindStyle("Normal");
        if (found != nullptr) normal = *found;
    }

    // ---- formatting ------------------------------------------------------

    //! "Normal", then the paragraph's named style, then the enclosing levels
    //! (table, column, row, cell), then the paragraph's own alignment and format.
    ParagraphStyle Resolve(const PdfParagraph& paragraph, const PdfParagraphFormat* enclosing) const {
        PdfParagraphFormat format = normal;
        const std::string& name = paragraph.Style();
        if (name != "Normal") {
            const PdfParagraphFormat* style = document.FindStyle(name);
            if (style == nullptr) throw std::invalid_argument(fmt::format("Unknown paragraph style \"{}\".", name));
            format.Apply(*style);
        }
        if (enclosing != nullptr) format.Apply(*enclosing);
        if (auto alignment = paragraph.Alignment()) format.alignment = alignment;
        if (const PdfParagraphFormat* own = paragraph.FormatOrNull()) format.Apply(*own);
        return ToStyle(format);
    }

    //! The format that a table's column, a row and a cell give the cell's paragraphs.
    static PdfParagraphFormat CellFormat(const PdfTable& table, const PdfRow& row, const PdfCell& cell, int column) {
        PdfParagraphFormat format = table.format;
        format.Apply(table.Column(column).format);
        if (const PdfParagraphFormat* row_format = row.FormatOrNull()) format.Apply(*row_format);
        if (const PdfParagraphFormat* cell_format = cell.FormatOrNull()) format.Apply(*cell_format);
        return format;
    }

    // ---- cells -----------------------------------------------------------

    //! Lays out a cell's paragraphs (at least one line, even for an empty
    //! cell) and returns their height. With `fields`, each laid-out paragraph
    //! goes to `use` with its style and offset below the cell's top padding,
    //! ready to draw; without, the paragraphs are only measured.
    template <typename Use>
    double LayOutCell(const PdfTable& table, const PdfRow& row, const PdfCell& cell, int column, double text_width,
                      const PdfFieldValues* fields, Use use) const {
        PdfParagraphFormat enclosing = CellFormat(table, row, cell, column);
        double height = 0;
        if (cell.Paragraphs().empty()) {
            PdfParagraph empty;
            return engine.LineHeight(Resolve(empty, &enclosing).face);
        }
        for (const auto& paragraph : cell.Paragraphs()) {
            ParagraphStyle style = Resolve(*paragraph, &enclosing);
            height += style.space_before + style.RuleHeight();
            PdfTextBlock block = fields != nullptr
                                     ? engine.LayOut(*paragraph, style.face, style.alignment, text_width, *fields)
                                     : engine.Measure(*paragraph, style.face, style.alignment, text_width);
            double offset = height;
            height += block.Height() + style.space_after;
            use(style, std::move(block), offset);
        }
        return height;
    }

    double TopPadding(const PdfTable& table, const PdfRow& row) const {
        return CmToPoints(row.top_padding_cm.value_or(table.top_padding_cm));
    }

    MeasuredTable MeasureTable(const PdfTable& table, std::stop_token stop) const {
        MeasuredTable measured;
        measured.table = &table;
        measured.column_x.push_back(0);
        for (int c = 0; c < table.ColumnCount(); ++c) {
            measured.column_x.push_back(measured.column_x.back() + CmToPoints(table.Column(c).width_cm));
        }
        int rows = table.RowCount();
        measured.heights.assign(static_cast<std::size_t>(rows), 0);
        // A cell merged down needs its rows together to be tall enough; the
        // last of them grows when they are not.
        struct Spanning {
            int first_row;
            int last_row;
            double height;
        };
        std::vector<Spanning> spanning;
        double left = CmToPoints(table.left_padding_cm);
        double right = CmToPoints(table.right_padding_cm);
        double bottom = CmToPoints(table.bottom_padding_cm);
        // Everything pagination asks of a row is taken here, in the one pass
        // that makes it: a row made on demand is not made again until drawn.
        const auto start_row = [&](int r, const PdfRow& row) {
            if (r % kStopCheckInterval == 0) common::ThrowIfStopRequested(stop);
            const auto at = static_cast<std::size_t>(r);
            measured.heights[at] = CmToPoints(row.height_cm);
            int joined = r + 1 + row.keep_with;
            for (int c = 0; c < row.CellCount(); ++c) joined = std::max(joined, r + 1 + row.Cell(c).MergeDown());
            if (joined > r + 1) measured.joins.emplace_back(r, joined);
            if (row.page_break_before) measured.breaks.push_back(r);
            if (r == measured.heading_rows && row.heading_format) ++measured.heading_rows;
        };
        ForEachRowAndDrawnCell(
            table, 0, rows, start_row, [&](const PdfRow& row, const PdfCell& cell, const CellSpan& span) {
                double width = measured.column_x[static_cast<std::size_t>(span.last_column + 1)] -
                               measured.column_x[static_cast<std::size_t>(span.column)];
                double content = TopPadding(table, row) + bottom +
                                 LayOutCell(table, row, cell, span.column, width - left - right, nullptr,
                                            [](const ParagraphStyle&, PdfTextBlock&&, double) {});
                if (span.last_row == span.row) {
                    double& height = measured.heights[static_cast<std::size_t>(span.row)];
                    height = std::max(height, content);
                } else {
                    spanning.push_back({span.row, span.last_row, content});
                }
            });
        std::stable_sort(spanning.begin(), spanning.end(),
                         [](const Spanning& a, const Spanning& b) { return a.last_row < b.last_row; });
        for (const Spanning& span : spanning) {
            double have = measured.RowsHeight(span.first_row, span.last_row + 1);
            if (span.height > have) measured.heights[static_cast<std::size_t>(span.last_row)] += span.height - have;
        }
        measured.heading_height = measured.RowsHeight(0, measured.heading_rows);
        return measured;
    }

    //! Where the cells of rows first .. end - 1 of a measured table lie, the top of `first` at y.
    struct RowGeometry {
        const MeasuredTable& measured;
        int first = 0;
        double x = 0;
        std::vector<double> row_y;  //!< the top of each row, and the bottom of the last

        RowGeometry(const MeasuredTable& table, int first_row, int end, double left, double top)
            : measured(table), first(first_row), x(left), row_y{top} {
            for (int r = first; r < end; ++r) {
                row_y.push_back(row_y.back() + measured.heights[static_cast<std::size_t>(r)]);
            }
        }

        PdfRect Box(const CellSpan& span) const {
            PdfRect box;
            box.x = x + measured.column_x[static_cast<std::size_t>(span.column)];
            box.width = measured.column_x[static_cast<std::size_t>(span.last_column + 1)] -
                        measured.column_x[static_cast<std::size_t>(span.column)];
            box.y = row_y[static_cast<std::size_t>(span.row - first)];
            box.height = row_y[static_cast<std::size_t>(span.last_row + 1 - first)] - box.y;
            return box;
        }
    };

    //! Draws rows first .. end - 1 of a measured table with the top of `first` at y:
    //! shading first, then text, then lines, so no fill covers a neighbour's line.
    void DrawRows(cairo_t* cr, const MeasuredTable& measured, int first, int end, double x, double y,
                  const PdfFieldValues& fields) const {
        const RowGeometry geometry(measured, first, end, x, y);
        FillShading(cr, geometry, end);
        DrawCellTexts(cr, geometry, end, fields);
        StrokeGrid(cr, geometry, end);
        StrokeRowBorders(cr, geometry, end);
    }

    //! The cells' shading. Neighbouring cells of one colour become one
    //! rectangle, and rectangles of one colour share a path: fewer, larger fills.
    static void FillShading(cairo_t* cr, const RowGeometry& geometry, int end) {
        std::optional<PdfColor> path_color;
        std::optional<PdfRect> pending;
        auto flush_rectangle = [&] {
            if (pending) cairo_rectangle(cr, pending->x, pending->y, pending->width, pending->height);
            pending.reset();
        };
        auto fill_path = [&] {
            flush_rectangle();
            if (!path_color) return;
            SetColor(cr, *path_color);
            cairo_fill(cr);
            path_color.reset();
        };
        ForEachDrawnCell(*geometry.measured.table, geometry.first, end,
                         [&](const PdfRow& row, const PdfCell& cell, const CellSpan& span) {
                             std::optional<PdfColor> shading = cell.Shading() ? cell.Shading() : row.shading;
                             if (!shading) return;
                             if (path_color != shading) fill_path();
                             path_color = shading;
                             const PdfRect box = geometry.Box(span);
                             if (pending && pending->y == box.y && pending->height == box.height &&
                                 std::abs(pending->x + pending->width - box.x) < kEpsilon) {
                                 pending->width = box.x + box.width - pending->x;
                                 return;
                             }
                             flush_rectangle();
                             pending = box;
                         });
        fill_path();
    }

    //! Each cell's paragraphs inside its padding, placed by its vertical alignment.
    void DrawCellTexts(cairo_t* cr, const RowGeometry& geometry, int end, const PdfFieldValues& fields) const {
        const PdfTable& table = *geometry.measured.table;
        double pad_left = CmToPoints(table.left_padding_cm);
        double pad_right = CmToPoints(table.right_padding_cm);
        double pad_bottom = CmToPoints(table.bottom_padding_cm);
        ForEachDrawnCell(table, geometry.first, end, [&](const PdfRow& row, const PdfCell& cell, const CellSpan& span) {
            if (cell.Paragraphs().empty()) return;
            const PdfRect box = geometry.Box(span);
            double text_width = box.width - pad_left - pad_right;
            struct Laid {
                ParagraphStyle style;
                PdfTextBlock block;
                double offset;
            };
            std::vector<Laid> laid;
            double content = LayOutCell(table, row, cell, span.column, text_width, &fields,
                                        [&](const ParagraphStyle& style, PdfTextBlock&& block, double offset) {
                                            laid.push_back({style, std::move(block), offset});
                                        });
            double pad_top = TopPadding(table, row);
            double free_space = box.height - pad_top - pad_bottom - content;
            double shift =
                std::max(0.0, free_space) * VerticalShare(cell.VerticalAlignment().value_or(row.vertical_alignment));
            for (const Laid& item : laid) {
                double text_top = box.y + pad_top + shift + item.offset;
                DrawRule(cr, item.style, box.x + pad_left, text_top, text_width);
                item.block.Draw(cr, box.x + pad_left, text_top, 0, item.block.LineCount());
            }
        });
    }

    //! The cells' outlines as grid lines: an edge two cells share is drawn
    //! once, and edges in line join into one segment.
    static void StrokeGrid(cairo_t* cr, const RowGeometry& geometry, int end) {
        const PdfTable& table = *geometry.measured.table;
        if (!table.borders || table.borders->width_pt <= 0) return;
        GridLines lines;
        ForEachDrawnCell(table, geometry.first, end, [&](const PdfRow& row, const PdfCell&, const CellSpan& span) {
            if (row.no_grid) return;
            const PdfRect box = geometry.Box(span);
            lines.AddHorizontal(box.y, box.x, box.x + box.width);
            lines.AddHorizontal(box.y + box.height, box.x, box.x + box.width);
            lines.AddVertical(box.x, box.y, box.y + box.height);
            lines.AddVertical(box.x + box.width, box.y, box.y + box.height);
        });
        lines.AddToPath(cr);
        SetColor(cr, table.borders->color);
        cairo_set_line_width(cr, table.borders->width_pt);
        cairo_stroke(cr);
    }

    //! A row's own top border, over the line the table gives it.
    static void StrokeRowBorders(cairo_t* cr, const RowGeometry& geometry, int end) {
        ForEachDrawnCell(*geometry.measured.table, geometry.first, end,
                         [&](const PdfRow& row, const PdfCell&, const CellSpan& span) {
                             if (!row.top_border) return;
                             const PdfRect box = geometry.Box(span);
                             StrokeLine(cr, *row.top_border, box.x, box.y, box.x + box.width, box.y);
                         });
    }

    //! The rule above a paragraph that has a top border.
    static void DrawRule(cairo_t* cr, const ParagraphStyle& style, double x, double text_top, double width) {
        if (!style.top_border) return;
        double y = text_top - style.top_border_distance - style.top_border->width_pt / 2;
        StrokeLine(cr, *style.top_border, x, y, x + width, y);
    }

    // ---- first pass --------------------------------------------------------

    double UsableWidth(const PdfSection& section) const { return CmToPoints(section.page_setup.UsableWidthCm()); }

    //! Atoms measured and not yet placed. A section's atoms go to the pages
    //! as they are measured, a chain of atoms kept together once it is whole,
    //! so a body of any length holds only a few of them at once.
    struct AtomQueue {
        std::vector<Atom> atoms;
        bool break_next = false;  //!< a page break came before the next atom

        void Push(Atom atom) {
            if (break_next) atom.break_before = true;
            break_next = false;
            atoms.push_back(atom);
        }
    };

    //! Measures a section's body into atoms, handing them to `place` a few at a time.
    template <typename Place>
    void MeasureBody(const PdfSection& section, AtomQueue& queue, Place place, std::stop_token stop) {
        double width = UsableWidth(section);
        int counter = 0;
        for (const PdfBlock& block : section.Blocks()) {
            if (++counter % kStopCheckInterval == 0) common::ThrowIfStopRequested(stop);
            if (std::holds_alternative<PdfPageBreak>(block)) {
                queue.break_next = true;
                continue;
            }
            if (const auto* paragraph = std::get_if<std::unique_ptr<PdfParagraph>>(&block)) {
                AddParagraphAtoms(**paragraph, width, queue);
            } else {
                AddTableAtoms(*std::get<std::unique_ptr<PdfTable>>(block), queue, place, stop);
            }
            place(false);
        }
        place(true);
    }

    void AddParagraphAtoms(const PdfParagraph& paragraph, double width, AtomQueue& queue) {
        BodyParagraph body{&paragraph, Resolve(paragraph, nullptr)};
        PdfTextBlock block = engine.Measure(paragraph, body.style.face, body.style.alignment, width);
        int source = static_cast<int>(paragraphs.size());
        for (int line = 0; line < block.LineCount(); ++line) {
            Atom atom;
            atom.kind = Atom::Kind::kLines;
            atom.source = source;
            atom.first = line;
            atom.end = line + 1;
            atom.height = block.LineHeight(line);
            atom.blank = block.LineIsBlank(line);
            atom.keep_with_next = body.style.keep_together;
            if (line == 0) {
                atom.before = body.style.space_before + body.style.RuleHeight();
                atom.break_before = body.style.page_break_before;
                atom.keep_with_previous = body.style.keep_with_previous;
            }
            if (line + 1 == block.LineCount()) {
                atom.after = body.style.space_after;
                atom.keep_with_next = body.style.keep_with_next;
            }
            queue.Push(atom);
        }
        paragraphs.push_back(std::move(body));
    }

    template <typename Place>
    void AddTableAtoms(const PdfTable& table, AtomQueue& queue, Place place, std::stop_token stop) {
        if (table.RowCount() == 0 || table.ColumnCount() == 0) return;
        int source = static_cast<int>(tables.size());
        tables.push_back(MeasureTable(table, stop));
        const MeasuredTable& measured = tables.back();
        int rows = table.RowCount();
        // Rows joined by a cell merged down, or by a row kept with the next
        // ones, form a group that one page holds. The heading rows go with
        // the first group, so a table never starts with headings alone.
        int first = 0;
        bool table_start = true;
        while (first < rows) {
            int end = table_start ? measured.heading_rows + 1 : first + 1;
            for (int r = first; r < end && r < rows; ++r) {
                end = std::max(end, measured.JoinedUntil(r));
            }
            if (end > rows - table.keep_end_rows) end = rows;
            end = std::min(end, rows);
            // A row that starts a page ends the group before it.
            for (int r = first + 1; r < end; ++r) {
                if (measured.BreaksBefore(r)) {
                    end = r;
                    break;
                }
            }
            Atom atom;
            atom.kind = Atom::Kind::kRows;
            atom.source = source;
            atom.first = first;
            atom.end = end;
            atom.height = measured.RowsHeight(first, end);
            atom.table_start = table_start;
            atom.break_before = measured.BreaksBefore(first);
            atom.keep_with_next = end == rows && table.keep_with_next;
            queue.Push(atom);
            if (queue.atoms.size() >= static_cast<std::size_t>(kStopCheckInterval)) place(false);
            table_start = false;
            first = end;
        }
    }

    //! Lays a section's atoms out on pages as they are measured.
    void PaginateSection(const PdfSection& section, std::stop_token stop) {
        const PdfPageSetup& setup = section.page_setup;
        const double top = CmToPoints(setup.top_margin_cm);
        const double bottom = CmToPoints(setup.PageHeightCm() - setup.bottom_margin_cm);
        double y = top;
        bool has_content = false;  // something besides repeated heading rows

        auto new_page = [&] {
            pages.push_back(Page{&section, {}});
            y = top;
            has_content = false;
        };
        auto heading_above = [&](const Atom& atom) {
            return atom.kind == Atom::Kind::kRows && !atom.table_start
                       ? tables[static_cast<std::size_t>(atom.source)].heading_height
                       : 0.0;
        };
        auto place = [&](const Atom& atom) {
            if (has_content && y + atom.before + atom.height > bottom + kEpsilon) {
                // Blank lines past the bottom (those closing a signature block) end with the page.
                if (atom.blank) return;
                new_page();
            }
            std::vector<Placement>& placements = pages.back().placements;
            if (placements.empty() && heading_above(atom) > 0) {
                placements.push_back(
                    {Atom::Kind::kRows, atom.source, 0, tables[static_cast<std::size_t>(atom.source)].heading_rows, y});
                y += heading_above(atom);
            }
            y += atom.before;
            Placement* last = placements.empty() ? nullptr : &placements.back();
            if (last != nullptr && last->kind == atom.kind && last->source == atom.source && last->end == atom.first &&
                atom.kind == Atom::Kind::kRows) {
                last->end = atom.end;
            } else {
                placements.push_back({atom.kind, atom.source, atom.first, atom.end, y});
            }
            y += atom.height + atom.after;
            has_content = true;
        };

        // Places the queued atoms; a chain still open at the queue's end
        // waits for the atoms that close it, unless the body is over.
        AtomQueue queue;
        auto place_queued = [&](bool body_over) {
            std::vector<Atom>& atoms = queue.atoms;
            std::size_t i = 0;
            while (i < atoms.size()) {
                common::ThrowIfStopRequested(stop);
                // A chain of atoms kept together moves to the next page whole,
                // unless it would not fit even on an empty page.
                std::size_t j = i;
                const auto joined = [&atoms](std::size_t k) {
                    return (atoms[k].keep_with_next || atoms[k + 1].keep_with_previous) && !atoms[k + 1].break_before;
                };
                while (j + 1 < atoms.size() && joined(j)) ++j;
                // The chain at the queue's end may still grow: the next atom may keep with it.
                if (!body_over && j + 1 == atoms.size()) break;
                if (atoms[i].break_before && has_content) new_page();
                // Blank lines at the chain's end need no room: they are dropped at the page's bottom.
                std::size_t shown = j;
                while (shown > i && atoms[shown].blank) --shown;
                double chain = 0;
                for (std::size_t k = i; k <= shown; ++k)
                    chain += atoms[k].before + atoms[k].height + (k < shown ? atoms[k].after : 0);
                if (has_content && y + chain > bottom + kEpsilon &&
                    top + heading_above(atoms[i]) + chain <= bottom + kEpsilon) {
                    new_page();
                }
                for (std::size_t k = i; k <= j; ++k) place(atoms[k]);
                i = j + 1;
            }
            atoms.erase(atoms.begin(), atoms.begin() + static_cast<std::ptrdiff_t>(i));
        };

        new_page();
        MeasureBody(section, queue, place_queued, stop);
    }

    // ---- second pass -------------------------------------------------------

    void DrawBody(cairo_t* cr, const Page& page, const PdfFieldValues& fields) const {
        const PdfPageSetup& setup = page.section->page_setup;
        double x = CmToPoints(setup.left_margin_cm);
        double width = UsableWidth(*page.section);
        for (const Placement& placement : page.placements) {
            if (placement.kind == Atom::Kind::kRows) {
                DrawRows(cr, tables[static_cast<std::size_t>(placement.source)], placement.first, placement.end, x,
                         placement.y, fields);
                continue;
            }
            const BodyParagraph& body = paragraphs[static_cast<std::size_t>(placement.source)];
            PdfTextBlock block = engine.LayOut(*body.paragraph, body.style.face, body.style.alignment, width, fields);
            if (placement.first == 0) DrawRule(cr, body.style, x, placement.y, width);
            block.Draw(cr, x, placement.y, placement.first, placement.end - placement.first);
        }
    }

    //! Replays a directly drawn page.
    void DrawOperations(cairo_t* cr, const PdfPage& page) const {
        using Kind = PdfPage::Operation::Kind;
        cairo_save(cr);
        for (const PdfPage::Operation& op : page.Operations()) {
            const PdfRect& r = op.rect;
            switch (op.kind) {
                case Kind::kTranslate: cairo_translate(cr, r.x, r.y); break;
                case Kind::kLine:
                    StrokeLine(cr, PdfBorder{op.pen.width_pt, op.pen.color}, r.x, r.y, r.x + r.width, r.y + r.height);
                    break;
                case Kind::kRectangle:
                case Kind::kEllipse:
                    if (op.pen.width_pt <= 0) break;
                    if (op.kind == Kind::kRectangle) {
                        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
                    } else if (r.width > 0 && r.height > 0) {
                        // Drawn text leaves a current point; the arc must not join it.
                        cairo_new_path(cr);
                        cairo_save(cr);
                        cairo_translate(cr, r.x + r.width / 2, r.y + r.height / 2);
                        cairo_scale(cr, r.width / 2, r.height / 2);
                        cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
                        cairo_restore(cr);
                    }
                    SetColor(cr, op.pen.color);
                    cairo_set_line_width(cr, op.pen.width_pt);
                    cairo_stroke(cr);
                    break;
                case Kind::kFill:
                    SetColor(cr, op.pen.color);
                    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
                    cairo_fill(cr);
                    break;
                case Kind::kText:
                case Kind::kCenteredText: {
                    PdfTextBlock block = engine.LayOut(op.text, PdfFace::Of(op.font));
                    double x = r.x;
                    double y = r.y;
                    if (op.kind == Kind::kCenteredText) {
                        x += (r.width - block.Width()) / 2;
                        y += (r.height - block.Height()) / 2;
                    }
                    block.Draw(cr, x, y, 0, block.LineCount());
                    break;
                }
            }
        }
        cairo_restore(cr);
    }

    //! Draws the section's footer with its bottom `footer_distance` above the page's bottom edge.
    void DrawFooter(cairo_t* cr, const PdfSection& section, const PdfFieldValues& fields) const {
        const PdfBlocks& footer = section.Footer();
        if (footer.Empty()) return;
        const PdfPageSetup& setup = section.page_setup;
        double x = CmToPoints(setup.left_margin_cm);
        double width = UsableWidth(section);

        struct Item {
            const PdfParagraph* paragraph = nullptr;
            ParagraphStyle style;
            std::optional<PdfTextBlock> block;
            const MeasuredTable* table = nullptr;
            double before = 0;
            double height = 0;
            double after = 0;
        };
        std::vector<Item> items;
        double total = 0;
        for (const PdfBlock& block : footer.Blocks()) {
            Item item;
            if (const auto* paragraph = std::get_if<std::unique_ptr<PdfParagraph>>(&block)) {
                item.paragraph = paragraph->get();
                item.style = Resolve(**paragraph, nullptr);
                item.block = engine.LayOut(**paragraph, item.style.face, item.style.alignment, width, fields);
                item.before = item.style.space_before + item.style.RuleHeight();
                item.height = item.block->Height();
                item.after = item.style.space_after;
            } else if (const auto* table = std::get_if<std::unique_ptr<PdfTable>>(&block)) {
                item.table = &footer_tables.at(table->get());
                item.height = item.table->RowsHeight(0, (*table)->RowCount());
            } else {
                continue;
            }
            total += item.before + item.height + item.after;
            items.push_back(std::move(item));
        }
        double y = CmToPoints(setup.PageHeightCm() - setup.footer_distance_cm) - total;
        for (const Item& item : items) {
            y += item.before;
            if (item.block) {
                DrawRule(cr, item.style, x, y, width);
                item.block->Draw(cr, x, y, 0, item.block->LineCount());
            } else {
                DrawRows(cr, *item.table, 0, item.table->table->RowCount(), x, y, fields);
            }
            y += item.height + item.after;
        }
    }
};

PdfLayout::PdfLayout(const PdfDocument& document, PdfTextEngine& engine)
    : impl_(std::make_unique<Impl>(document, engine)) {}

PdfLayout::~PdfLayout() = default;

void PdfLayout::Paginate(std::stop_token stop) {
    impl_->pages.clear();
    impl_->paragraphs.clear();
    impl_->tables.clear();
    impl_->footer_tables.clear();
    for (const PdfPart& part : impl_->document.Parts()) {
        if (const auto* section = std::get_if<std::unique_ptr<PdfSection>>(&part)) {
            for (const PdfBlock& block : (*section)->Footer().Blocks()) {
                if (const auto* table = std::get_if<std::unique_ptr<PdfTable>>(&block)) {
                    impl_->footer_tables.emplace(table->get(), impl_->MeasureTable(**table, stop));
                }
            }
            impl_->PaginateSection(**section, stop);
        } else {
            impl_->pages.push_back(Page{nullptr, {}, std::get<std::unique_ptr<PdfPage>>(part).get()});
        }
    }
}

int PdfLayout::PageCount() const noexcept { return static_cast<int>(impl_->pages.size()); }

double PdfLayout::PageWidthPt(int page) const {
    const Page& laid = impl_->pages.at(static_cast<std::size_t>(page));
    return laid.drawn != nullptr ? laid.drawn->WidthPt() : CmToPoints(laid.section->page_setup.PageWidthCm());
}

double PdfLayout::PageHeightPt(int page) const {
    const Page& laid = impl_->pages.at(static_cast<std::size_t>(page));
    return laid.drawn != nullptr ? laid.drawn->HeightPt() : CmToPoints(laid.section->page_setup.PageHeightCm());
}

void PdfLayout::DrawPage(cairo_t* cr, int page) const {
    const Page& laid = impl_->pages.at(static_cast<std::size_t>(page));
    if (laid.drawn != nullptr) {
        impl_->DrawOperations(cr, *laid.drawn);
        return;
    }
    PdfFieldValues fields{page + 1, PageCount()};
    impl_->DrawBody(cr, laid, fields);
    impl_->DrawFooter(cr, *laid.section, fields);
}

}  // namespace tallyvane::output
