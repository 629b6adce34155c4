#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/period_year_month.h"
#include "core/reports/framework/report_value.h"

namespace tallyvane::models {
struct ReportSignatures;
}
namespace tallyvane::output {
class PdfSection;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::reports {

struct ReportHeading;

class ReportSheet;

struct PayrollSheetFigures;
struct PrintedColumn;
struct ReportRequest;

//! What the payroll state and summary print alike: the month in their
//! titles, the company-contributions band under the employees and the
//! signatures of Saga's payroll report ("STAT_").
class PayrollLayout {
public:
    //! Saga's report code of the payroll sheet's signature lines.
    static constexpr std::string_view kSignatureCode = "STAT_";

    //! The month a report is for: that of its span's first day.
    static models::PeriodYearMonth MonthOf(std::chrono::year_month_day first_day);
    //! `prefix` followed by that month in Romanian: "Pontaj — martie 2025".
    static std::string MonthTitle(std::string_view prefix, std::chrono::year_month_day first_day);

    //! The band's lines after its label: the CAM with its base and rate, the
    //! construction CAM when above zero, the CAS and CASS differences when
    //! either is not zero (`gap` between the two).
    static std::vector<std::string> ContributionLines(const PayrollSheetFigures& figures, std::string_view gap);
    //! The PDF band: "Contribuții societate" in bold, then its lines, 9 pt.
    static void AddContributions(output::PdfSection& section, const PayrollSheetFigures& figures);
    //! The workbook band: the labelled CAM line, then the others, one per
    //! line (three blanks between the differences).
    static std::vector<std::string> WorkbookContributionLines(const PayrollSheetFigures& figures);
    //! One line of the workbook band at `row`: bold, merged over the sheet's first six columns.
    static void AddWorkbookBandLine(const ReportSheet& sheet, int row, std::string_view text);
    //! The workbook sheet of a list of employees: landscape A4, the firm band
    //! under the month's title, the heading of `printed` frozen above the rows;
    //! then, made as the workbook is saved, the `count` employees (`line` gives
    //! the printed values of one), the total row ("TOTAL" over the columns
    //! before `label_span`) and, after a blank row, the `contributions` band.
    //! `line` and what it reads must live until the workbook is saved.
    static void AddEmployeeSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                 std::string_view sheet_name, std::string_view title,
                                 std::span<const PrintedColumn> printed, int count,
                                 std::function<ReportValueList(int index)> line, ReportValueList totals,
                                 std::size_t label_span, std::vector<std::string> contributions);

    //! The unit's head (Saga's first line, else the firm's administrator), the
    //! head of accounting and whoever prepared it (the accountant rule of the
    //! request's heading over Saga's second and third lines).
    static void AddSignatures(output::PdfSection& section, const ReportHeading& heading,
                              const models::ReportSignatures& signatures);
};

}  // namespace tallyvane::reports
