#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/reports/closing/dashboard_file.h"
#include "core/reports/framework/report_value.h"

namespace tallyvane::reports {

class ReportSheet;

//! What the cross-firm dashboards share: a titled sheet of one header row
//! and a line per row, the CSV twin of the same cells, and writing both
//! through temporary files into the run root.
class DashboardSheet {
public:
    //! One row's cells, in the headers' order: texts stay text, counts numbers.
    using Cells = std::function<std::vector<ReportValue>(std::size_t index)>;

    struct Layout {
        std::string_view sheet;
        std::string_view title;  //!< row 1, merged over every column
        std::span<const std::string_view> headers;
        std::vector<double> widths;
        std::optional<std::size_t> wrapped_column;  //!< a column (from 0) that wraps its text
        bool landscape = false;
        //! Writes what follows the rows (a total, a definition) from `row`, the
        //! first free row; the auto-filter stays over the header and the rows.
        std::function<void(const ReportSheet& sheet, int row)> after;
    };

    //! The workbook, then the CSV, each through ReplaceableFile; a failure of
    //! one is in its outcome and does not stop the other.
    static std::array<DashboardFile, 2> WriteBoth(
        const std::filesystem::path& workbook, const std::filesystem::path& csv,
        const std::function<void(const std::filesystem::path&)>& write_workbook,
        const std::function<void(const std::filesystem::path&)>& write_csv);
    //! A stamped workbook of one sheet: the title on the report blue in bold
    //! white 13 pt, the headers, a line per row from row 3, the widths, an
    //! auto-filter when there are rows, the panes frozen under the headers.
    static void WriteXlsx(const std::filesystem::path& path, const Layout& layout, std::size_t count,
                          const Cells& cells);
    //! UTF-8 with a byte-order mark, ';' between fields, CR LF after every
    //! line: the headers, then a line per row, written as every report's CSV.
    static void WriteCsv(const std::filesystem::path& path, std::span<const std::string_view> headers,
                         std::size_t count, const Cells& cells);
};

}  // namespace tallyvane::reports
