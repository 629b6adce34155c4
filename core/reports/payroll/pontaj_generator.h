#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/common/text_case.h"
#include "core/output/pdf/pdf_format.h"
#include "core/reports/framework/i_report_generator.h"

namespace tallyvane::output {
class PdfDocument;
class PdfRow;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct ConcediuRow;
struct PontajRow;
class ConcediiRepository;
class PontajRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The timesheet ("Pontaj") of one firm and month: Saga's timesheet as a
//! grid, a line per employee and a column per day with the hours worked,
//! weekends shaded and the weekdays a medical leave covers marked "CM", each
//! line's totals and a line of totals per day. A landscape PDF with five
//! totals and a legend, a workbook with all eighteen of Saga's monthly
//! totals, the JSON payload and the CSV. A month without a timesheet is
//! skipped when the run skips empty payroll months. Shared by every firm and
//! thread of a run; it keeps no state between calls.
class PontajGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "pontaj";
    static constexpr std::string_view kLabel = "Pontaj";
    static constexpr std::string_view kTitle = "Pontaj — ";
    static constexpr std::string_view kFileStem = "Pontaj";
    static constexpr std::string_view kSheetName = "Pontaj";
    static constexpr std::string_view kEmptyNote = "Niciun pontaj înregistrat în această lună.";
    static constexpr std::string_view kNothingPrinted = "Niciun pontaj înregistrat pentru această lună.";
    static constexpr std::string_view kMedicalLeaveMark = "CM";
    static constexpr output::PdfColor kWeekendShading = output::PdfColor::FromHex("#EEF2F7");

    //! One flag per day of the month, by employee code (letter case ignored).
    using LeaveDays = std::map<std::string, std::vector<bool>, common::OrdinalIgnoreCaseLess>;

    //! The repositories and the writer must outlive the generator; no logger:
    //! the program's own for this type.
    PontajGenerator(repositories::PontajRepository& timesheets, repositories::ConcediiRepository& leaves,
                    const ReportFileWriter& writer, common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! Landscape A4: the title, the grid made as the pages are drawn, its
    //! total line and the legend; a sentence alone for an empty month. The
    //! rows and leaves must outlive the document.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const repositories::PontajRow> rows,
                         std::span<const repositories::ConcediuRow> leaves);
    //! Sheet "Pontaj": the seven texts, a column per day and Saga's eighteen
    //! totals, then the line of totals; streamed as the workbook is saved.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          std::span<const repositories::PontajRow> rows);

    //! A Saturday or a Sunday; public holidays are working days here.
    static bool IsWeekend(std::int32_t year, std::int32_t month, std::int32_t day);
    //! The weekdays of the month each employee's medical leaves cover; every
    //! leave counts, whatever its kind or payer, and only its days inside the month.
    static LeaveDays MedicalLeaveDays(std::span<const repositories::ConcediuRow> leaves, std::int32_t year,
                                      std::int32_t month);
    //! A heading cell of the grid: the text, bold, 6.5 pt, in the alignment.
    static void HeadCell(output::PdfRow& row, int index, std::string_view text, output::PdfAlignment alignment);

private:
    repositories::PontajRepository& timesheets_;
    repositories::ConcediiRepository& leaves_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
