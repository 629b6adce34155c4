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
struct CentralizatorRow;
class StatSalariiRepository;
class SignaturesRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;
struct PayrollSheetFigures;

//! The payroll summary ("Centralizator salarii") of one firm and month:
//! every employee on the month's sheets, whatever the contract, on one line
//! from the realised gross to what is left to pay, the totals, the company
//! contributions of the sheets and the signatures. A month without payroll
//! is skipped when the run skips empty payroll months. Shared by every firm
//! and thread of a run; it keeps no state between calls.
class CentralizatorSalariiGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "centsal";
    static constexpr std::string_view kLabel = "Centralizator salarii";
    static constexpr std::string_view kTitle = "Centralizator salarii — ";
    static constexpr std::string_view kFileStem = "Centralizator";
    static constexpr std::string_view kSheetName = "Centralizator";
    static constexpr std::string_view kEmptyNote = "Niciun salariu calculat în această lună.";
    static constexpr std::string_view kNothingPrinted = "Nu există calcule salariale pentru luna selectată.";

    //! The repositories and the writer must outlive the generator; no logger:
    //! the program's own for this type.
    CentralizatorSalariiGenerator(repositories::StatSalariiRepository& payroll,
                                  repositories::SignaturesRepository& signatures, const ReportFileWriter& writer,
                                  common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! Landscape A4: the lines with the CNP under each name, the total, the
    //! contributions and the signatures; a sentence alone for an empty month.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const repositories::CentralizatorRow> lines, const PayrollSheetFigures& figures,
                         const models::ReportSignatures& signatures);
    //! Sheet "Centralizator": the lines without the CNP, the total and the
    //! contributions (none for an empty month).
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          std::span<const repositories::CentralizatorRow> lines, const PayrollSheetFigures& figures);

private:
    repositories::StatSalariiRepository& payroll_;
    repositories::SignaturesRepository& signatures_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
