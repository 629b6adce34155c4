#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"

namespace tallyvane::models {
struct ReportSignatures;
}
namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct StatSalariiRow;
class StatSalariiRepository;
class SignaturesRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;
struct PayrollSheetFigures;

class ReportFileWriter;

//! The payroll state ("Stat de plată — salariați permanenți") of one firm
//! and month: each permanent employee's hours, pay, leave, contributions,
//! deductions and what is left to pay, as Saga's payroll computed them, with
//! their totals, the company contributions of the month's sheets and the
//! signatures. A month without permanent staff is skipped when the run skips
//! empty payroll months. Shared by every firm and thread of a run; it keeps
//! no state between calls.
class StatSalariiGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "statsal";
    static constexpr std::string_view kLabel = "Stat salarii";
    static constexpr std::string_view kTitle = "Stat de plată — salariați permanenți — ";
    static constexpr std::string_view kFileStem = "StatSalarii";
    static constexpr std::string_view kSheetName = "Salarii";
    static constexpr std::string_view kEmptyNote = "Niciun salariat permanent cu salariu calculat în această lună.";

    //! The repositories and the writer must outlive the generator; no logger:
    //! the program's own for this type.
    StatSalariiGenerator(repositories::StatSalariiRepository& payroll, repositories::SignaturesRepository& signatures,
                         const ReportFileWriter& writer, common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! Landscape A4: the month's working hours and payment day, one row per
    //! employee of up to three stacked lines in thirteen columns, the totals,
    //! the contributions of the month's sheets and the signatures.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const repositories::StatSalariiRow> rows, const PayrollSheetFigures& month,
                         const models::ReportSignatures& signatures);
    //! Sheet "Salarii": one column per figure, the totals and the contributions.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          std::span<const repositories::StatSalariiRow> rows, const PayrollSheetFigures& month);

private:
    repositories::StatSalariiRepository& payroll_;
    repositories::SignaturesRepository& signatures_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
