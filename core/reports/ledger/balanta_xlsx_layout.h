#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tallyvane::output {
class XlsxWorkbook;
}
namespace tallyvane::repositories {
struct BalantaRow;
}

namespace tallyvane::reports {

struct ReportHeading;
struct ReportRequest;

//! The trial balance as the workbook sheet "Balanta": firm header band, the
//! selection label and partial-balance note of a filtered run, a two-row
//! heading, one line per display row (parent rows bold), a subtotal after
//! each account class and the grand total, amounts as numbers in the money
//! format, landscape on A4.
class BalantaXlsxLayout {
public:
    static constexpr std::string_view kSheetName = "Balanta";

    //! Adds the sheet of the job's heading and the request's layout and
    //! account filter to `workbook`; `totals_rows` as for BalantaTable.
    static void Render(output::XlsxWorkbook& workbook, std::string_view title, const ReportHeading& heading,
                       const ReportRequest& request, std::span<const repositories::BalantaRow> display_rows,
                       std::optional<std::span<const repositories::BalantaRow>> totals_rows);
};

}  // namespace tallyvane::reports
