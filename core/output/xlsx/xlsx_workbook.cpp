/*
 * Writes the sheets held in memory to a file through libxlsxwriter. Save opens the library's
 * workbook and takes the sheets in turn, with one FormatCache turning style ids into library
 * formats and the writers turning 1-based rows and columns into 0-based ones. If even one sheet
 * streams, the whole workbook is written row by row and the steps for a sheet change order. Check
 * turns library errors into exceptions, and WorkbookHandle then frees the library's workbook.
 */
#include "core/output/xlsx/xlsx_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "core/common/text_case.h"
#include "core/output/xlsx/xlsx_style_table.h"

namespace tallyvane::output {

namespace {

constexpr std::size_t kMaxSheetNameLength = 31;
//! The paper sizes are numbered as the spreadsheet's page setup numbers them; 9 is A4.
constexpr std::uint8_t kPaperA4 = 9;

// Counts the characters of UTF-8 text by skipping continuation bytes, those of the form 10xxxxxx.
// The letter é is 0xC3 0xA9, and 0xA9 & 0xC0 is 0x80, so it counts once; counting bytes would
// refuse a name of 31 such letters.
std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

//! A libxlsxwriter status as an exception naming what was being done.
void Check(lxw_error error, std::string_view what) {
    if (error != LXW_NO_ERROR) {
        throw std::runtime_error(fmt::format("cannot write the workbook ({}): {}", what, lxw_strerror(error)));
    }
}

std::uint8_t ToLibrary(XlsxHorizontalAlignment alignment) {
    switch (alignment) {
        case XlsxHorizontalAlignment::Left: return LXW_ALIGN_LEFT;
        case XlsxHorizontalAlignment::Center: return LXW_ALIGN_CENTER;
        case XlsxHorizontalAlignment::Right: return LXW_ALIGN_RIGHT;
        default: return LXW_ALIGN_NONE;
    }
}

std::uint8_t ToLibrary(XlsxVerticalAlignment alignment) {
    switch (alignment) {
        case XlsxVerticalAlignment::Center: return LXW_ALIGN_VERTICAL_CENTER;
        case XlsxVerticalAlignment::Top: return LXW_ALIGN_VERTICAL_TOP;
        default: return LXW_ALIGN_NONE;
    }
}

}  // namespace

//! The library's formats of one save, made on first use from the style table.
class XlsxWorkbook::FormatCache {
public:
    FormatCache(lxw_workbook* workbook, const XlsxStyleTable& styles)
        : workbook_(workbook), styles_(styles), formats_(styles.Size(), nullptr), made_(styles.Size(), false) {}

    lxw_format* For(std::uint32_t id) {
        // Null stands for the default look in the writers below; the library then uses its own
        // default format.
        if (id == XlsxStyleTable::kDefault) return nullptr;
        // Streamed rows add looks while the workbook is saved.
        if (id >= formats_.size()) {
            // Ids are indexes: with 3 slots, a new id 5 grows both vectors to 6, and the slots
            // between stay unmade until asked for.
            formats_.resize(id + 1, nullptr);
            made_.resize(id + 1, false);
        }
        if (!made_[id]) {
            formats_[id] = Make(styles_.Get(id));
            made_[id] = true;
        }
        return formats_[id];
    }

private:
    // Sets only what differs from the default look, so the literals here must match the initial
    // values in XlsxCellStyle; otherwise a changed default font would never reach the library. The
    // format belongs to the library's workbook and is freed with it.
    lxw_format* Make(const XlsxCellStyle& s) {
        lxw_format* f = workbook_add_format(workbook_);
        if (s.font_name != "Calibri") format_set_font_name(f, s.font_name.c_str());
        if (s.font_size != 11) format_set_font_size(f, s.font_size);
        if (s.bold) format_set_bold(f);
        if (s.italic) format_set_italic(f);
        if (s.font_color) format_set_font_color(f, *s.font_color);
        if (s.fill_color) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, *s.fill_color);
        }
        if (s.horizontal != XlsxHorizontalAlignment::General) format_set_align(f, ToLibrary(s.horizontal));
        // The same call serves both directions: the library tells from the value which one is
        // meant, so the horizontal alignment set above stays in place.
        if (s.vertical != XlsxVerticalAlignment::Bottom) format_set_align(f, ToLibrary(s.vertical));
        if (s.wrap_text) format_set_text_wrap(f);
        if (!s.number_format.empty()) format_set_num_format(f, s.number_format.c_str());
        if (s.border_top) format_set_top(f, LXW_BORDER_THIN);
        if (s.border_bottom) format_set_bottom(f, LXW_BORDER_THIN);
        if (s.border_left) format_set_left(f, LXW_BORDER_THIN);
        if (s.border_right) format_set_right(f, LXW_BORDER_THIN);
        return f;
    }

    lxw_workbook* workbook_;
    const XlsxStyleTable& styles_;
    std::vector<lxw_format*> formats_;
    std::vector<bool> made_;
};

namespace {

//! Frees the library's workbook without writing it when the save stops half-way.
struct WorkbookHandle {
    lxw_workbook* workbook = nullptr;
    ~WorkbookHandle() {
        if (workbook != nullptr) lxw_workbook_free(workbook);
    }
};

}  // namespace

XlsxWorkbook::XlsxWorkbook() : styles_(std::make_unique<XlsxStyleTable>()) {}
XlsxWorkbook::~XlsxWorkbook() = default;

bool XlsxWorkbook::IsUsableSheetName(std::string_view name) const {
    if (name.empty() || CodePoints(name) > kMaxSheetNameLength) return false;
    if (name.find_first_of("[]:*?/\\") != std::string_view::npos) return false;
    if (name.front() == '\'' || name.back() == '\'') return false;
    for (const auto& sheet : sheets_) {
        if (common::EqualsOrdinalIgnoreCase(sheet->Name(), name)) return false;
    }
    return true;
}

XlsxSheet& XlsxWorkbook::AddSheet(std::string_view name) {
    if (!IsUsableSheetName(name)) {
        throw std::invalid_argument(fmt::format("\"{}\" cannot name a worksheet of this workbook", name));
    }
    // The constructor is private and open to this class as a friend, so std::make_unique could not
    // call it. Each sheet has its own allocation, so references handed out earlier stay valid
    // while sheets_ grows.
    sheets_.push_back(std::unique_ptr<XlsxSheet>(new XlsxSheet(std::string(name), *styles_)));
    return *sheets_.back();
}

// Although const, a save runs the fillers of streamed sheets, which change those sheets and can
// add looks to the style table; const does not reach through the pointers.
void XlsxWorkbook::Save(const std::filesystem::path& path) const {
    const bool streams =
        std::any_of(sheets_.begin(), sheets_.end(), [](const auto& sheet) { return sheet->Streams(); });
    lxw_workbook_options options{};
    // Row by row, each row leaving memory once written: the library then takes
    // rows in order only, which WriteInRowOrder keeps to.
    options.constant_memory = streams ? LXW_TRUE : LXW_FALSE;
    options.use_zip64 = LXW_TRUE;  // large registers pass the 4 GB marks of plain zip inside
    WorkbookHandle handle;
    handle.workbook = workbook_new_opt(path.c_str(), &options);
    if (handle.workbook == nullptr) throw std::runtime_error("cannot create the workbook " + path.string());
    lxw_workbook* workbook = handle.workbook;

    lxw_doc_properties properties{};
    // The library's fields are non-const pointers, but it copies the strings and does not write to
    // them.
    properties.author = const_cast<char*>(properties_.author.c_str());
    properties.comments = const_cast<char*>(properties_.comments.c_str());
    Check(workbook_set_properties(workbook, &properties), "document properties");

    // Formats belong to one library workbook, so the cache lives for one save and serves all its
    // sheets.
    FormatCache formats(workbook, *styles_);
    for (const auto& owned : sheets_) {
        XlsxSheet& sheet = *owned;
        lxw_worksheet* ws = workbook_add_worksheet(workbook, sheet.name_.c_str());
        if (ws == nullptr) throw std::runtime_error("cannot add the worksheet " + sheet.name_);
        if (streams) {
            // Saved a row at a time, the library takes no range over rows
            // already written: the filter is declared before the rows.
            WriteAutoFilter(ws, sheet);
            WriteInRowOrder(ws, sheet, formats);
            // Widths come after the rows here: those fitted to streamed rows are known only once
            // the last row has been made.
            WriteColumnWidths(ws, sheet);
        } else {
            WriteColumnWidths(ws, sheet);
            // Merges first: the library fills a merge with blanks, which the
            // cells written below then replace with their own values and looks.
            WriteMerges(ws, sheet, formats);
            WriteCells(ws, sheet, formats);
            WriteAutoFilter(ws, sheet);
        }
        WritePageSetup(ws, sheet);
    }
    lxw_workbook* closing = handle.workbook;
    // workbook_close frees the workbook even when it fails, so the handle must let go first, or
    // its destructor would free it a second time.
    handle.workbook = nullptr;
    const lxw_error error = workbook_close(closing);
    if (error != LXW_NO_ERROR) {
        throw std::runtime_error(fmt::format("cannot write the workbook {}: {}", path.string(), lxw_strerror(error)));
    }
}

void XlsxWorkbook::WriteColumnWidths(lxw_worksheet* ws, const XlsxSheet& sheet) {
    for (std::size_t c = 0; c < sheet.column_widths_.size(); ++c) {
        // Index 0 is the first column, as in the library; a negative width means the default and
        // is not passed on.
        if (sheet.column_widths_[c] >= 0) {
            Check(worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                       sheet.column_widths_[c], nullptr),
                  "column width");
        }
    }
}

void XlsxWorkbook::WriteMerges(lxw_worksheet* ws, const XlsxSheet& sheet, FormatCache& formats) {
    for (const XlsxRange& m : sheet.merges_) {
        const XlsxSheet::Cell* top_left = sheet.Find(m.first_row, m.first_column);
        // B2:D2 is row 2, columns 2 to 4, and is passed as row 1, columns 1 to 3. The format is
        // that of the top-left cell, or the default when Find has no such cell. The library
        // refuses a range of a single cell, which ends the save here.
        Check(worksheet_merge_range(ws, m.first_row - 1, static_cast<lxw_col_t>(m.first_column - 1), m.last_row - 1,
                                    static_cast<lxw_col_t>(m.last_column - 1), "",
                                    top_left != nullptr ? formats.For(top_left->style) : nullptr),
              "merged range");
    }
}

void XlsxWorkbook::WriteCells(lxw_worksheet* ws, const XlsxSheet& sheet, FormatCache& formats) {
    for (std::size_t r = 0; r < sheet.rows_.size(); ++r)
        WriteRow(ws, sheet, static_cast<int>(r) + 1, sheet.rows_[r], formats);
}

void XlsxWorkbook::WriteRow(lxw_worksheet* ws, const XlsxSheet& sheet, int row, const XlsxSheet::RowData& data,
                            FormatCache& formats) {
    const auto row_number = static_cast<lxw_row_t>(row - 1);
    // In constant-memory mode a row is closed once a later one begins, so its height has to be set
    // along with its cells. A negative height leaves the default.
    if (data.height >= 0) Check(worksheet_set_row(ws, row_number, data.height, nullptr), "row height");
    for (std::size_t c = 0; c < data.cells.size(); ++c) {
        const XlsxSheet::Cell& cell = data.cells[c];
        const auto col = static_cast<lxw_col_t>(c);
        lxw_format* format = nullptr;
        switch (cell.kind) {
            case XlsxSheet::Kind::Absent: continue;
            case XlsxSheet::Kind::Blank:
                format = formats.For(cell.style);
                // A blank cell in the default look would show nothing, so it is not written.
                if (format != nullptr) Check(worksheet_write_blank(ws, row_number, col, format), "cell");
                continue;
            case XlsxSheet::Kind::Text:
                format = formats.For(cell.style);
                // Empty text is written like a blank cell: its look is kept, but no string is
                // stored.
                if (cell.text_size == 0) {
                    if (format != nullptr) Check(worksheet_write_blank(ws, row_number, col, format), "cell");
                } else {
                    // The library reads up to the NUL that ends the text in texts_. Cells hold
                    // offsets because the buffer can move as it grows; the pointer is formed here
                    // and used at once.
                    Check(worksheet_write_string(ws, row_number, col, sheet.texts_.data() + cell.text_offset, format),
                          "text cell");
                }
                continue;
            case XlsxSheet::Kind::Number:
                // Dates, times and time spans are plain numbers by now; the number format of their
                // look makes them readable.
                Check(worksheet_write_number(ws, row_number, col, cell.number, formats.For(cell.style)), "number cell");
                continue;
            case XlsxSheet::Kind::Bool:
                Check(worksheet_write_boolean(ws, row_number, col, cell.flag ? 1 : 0, formats.For(cell.style)),
                      "boolean cell");
                continue;
        }
    }
}

void XlsxWorkbook::WriteInRowOrder(lxw_worksheet* ws, XlsxSheet& sheet, FormatCache& formats) {
    const auto write_merges = [&](const std::vector<XlsxRange>& merges) {
        for (const XlsxRange& m : merges) {
            const XlsxSheet::Cell* top_left = sheet.Find(m.first_row, m.first_column);
            Check(worksheet_merge_range(ws, m.first_row - 1, static_cast<lxw_col_t>(m.first_column - 1), m.last_row - 1,
                                        static_cast<lxw_col_t>(m.last_column - 1), "",
                                        top_left != nullptr ? formats.For(top_left->style) : nullptr),
                  "merged range");
        }
    };
    // Merges are grouped by row number, which counts from 1: three held rows need four slots, and
    // slot 0 stays empty.
    std::vector<std::vector<XlsxRange>> merges_by_row(sheet.rows_.size() + 1);
    for (const XlsxRange& m : sheet.merges_) {
        // A merge over several rows would write into rows after its first before that row is done.
        if (m.first_row != m.last_row) throw std::logic_error("a workbook written row by row cannot merge across rows");
        merges_by_row.at(static_cast<std::size_t>(m.first_row)).push_back(m);
    }
    for (std::size_t r = 1; r <= sheet.rows_.size(); ++r) {
        write_merges(merges_by_row[r]);
        WriteRow(ws, sheet, static_cast<int>(r), sheet.rows_[r - 1], formats);
    }
    // A sheet without streamed rows ends here; it came this way because another sheet of the
    // workbook streams.
    if (!sheet.Streams()) return;
    for (int index = 0; index < sheet.stream_count_; ++index) {
        // Held rows lie above the streamed ones, so row numbers keep rising, as the library needs
        // in this mode. The row is written inside the callback, before the next index is made, so
        // only one streamed row is in memory at a time.
        sheet.MakeStreamedRow(index,
                              [&](int row, const XlsxSheet::RowData& data, const std::vector<XlsxRange>& merges) {
                                  write_merges(merges);
                                  WriteRow(ws, sheet, row, data, formats);
                              });
    }
    // This needs every streamed row made, and must come before WriteColumnWidths, which Save calls
    // next.
    sheet.FinishFits();
}

void XlsxWorkbook::WriteAutoFilter(lxw_worksheet* ws, const XlsxSheet& sheet) {
    if (!sheet.auto_filter_) return;
    const XlsxRange& f = *sheet.auto_filter_;
    Check(worksheet_autofilter(ws, f.first_row - 1, static_cast<lxw_col_t>(f.first_column - 1), f.last_row - 1,
                               static_cast<lxw_col_t>(f.last_column - 1)),
          "filter");
}

void XlsxWorkbook::WritePageSetup(lxw_worksheet* ws, const XlsxSheet& sheet) {
    if (sheet.frozen_rows_ > 0 || sheet.frozen_columns_ > 0) {
        // These are counts, not positions, so nothing is subtracted: one frozen row passes 1, the
        // 0-based index of the first row that scrolls.
        worksheet_freeze_panes(ws, sheet.frozen_rows_, static_cast<lxw_col_t>(sheet.frozen_columns_));
    }
    if (sheet.repeat_rows_) {
        // The pair holds row numbers, unlike the counts above, so rows 1 to 2 become 0 to 1.
        Check(worksheet_repeat_rows(ws, sheet.repeat_rows_->first - 1, sheet.repeat_rows_->second - 1),
              "printed header rows");
    }
    if (sheet.landscape_) worksheet_set_landscape(ws);
    if (sheet.paper_a4_) worksheet_set_paper(ws, kPaperA4);
}

}  // namespace tallyvane::output
