#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/output/xlsx/xlsx_sheet.h"

// The library's handles, declared here only so the phases of Save can name them.
struct lxw_worksheet;

namespace tallyvane::output {

class XlsxStyleTable;

//! An Office Open XML workbook built in memory and written in one go by
//! Save. Report layouts, the run status matrix and the dashboards draw their
//! sheets on it; the workbook kit (XlsxReport) gives them a common look. A
//! workbook with a streamed sheet (XlsxSheet::StreamRows) is written row by
//! row in the library's constant-memory mode.
class XlsxWorkbook {
public:
    //! Document properties shown by the spreadsheet program.
    struct Properties {
        std::string author;
        std::string comments;
    };

    XlsxWorkbook();
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    //! Adds a sheet at the end. The name must be 1 to 31 characters, without
    //! [ ] : * ? / \, not begin or end with an apostrophe, and differ (letter
    //! case ignored) from every other sheet's; std::invalid_argument otherwise.
    XlsxSheet& AddSheet(std::string_view name);
    std::size_t SheetCount() const { return sheets_.size(); }
    XlsxSheet& Sheet(std::size_t index) { return *sheets_.at(index); }

    Properties& DocumentProperties() { return properties_; }

    //! Writes the workbook to the path, replacing a file there. Throws
    //! std::runtime_error when the file cannot be written.
    void Save(const std::filesystem::path& path) const;

    //! Whether the name can be given to a new sheet of this workbook.
    bool IsUsableSheetName(std::string_view name) const;

private:
    class FormatCache;

    // The phases of Save, for each sheet in this order.
    static void WriteColumnWidths(lxw_worksheet* ws, const XlsxSheet& sheet);
    static void WriteMerges(lxw_worksheet* ws, const XlsxSheet& sheet, FormatCache& formats);
    static void WriteCells(lxw_worksheet* ws, const XlsxSheet& sheet, FormatCache& formats);
    //! The filter, frozen panes, printed header rows, orientation and paper.
    static void WriteAutoFilter(lxw_worksheet* ws, const XlsxSheet& sheet);
    static void WritePageSetup(lxw_worksheet* ws, const XlsxSheet& sheet);
    //! For the constant-memory mode: every row in order, each row's merges
    //! just before its cells, the streamed rows made as they come.
    static void WriteInRowOrder(lxw_worksheet* ws, XlsxSheet& sheet, FormatCache& formats);
    //! One row's height and cells (row numbers from 1).
    static void WriteRow(lxw_worksheet* ws, const XlsxSheet& sheet, int row, const XlsxSheet::RowData& data,
                         FormatCache& formats);

    std::unique_ptr<XlsxStyleTable> styles_;
    std::vector<std::unique_ptr<XlsxSheet>> sheets_;
    Properties properties_;
};

}  // namespace tallyvane::output
