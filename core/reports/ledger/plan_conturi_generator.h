#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/ledger/plan_conturi_row.h"

namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct ChartAccount;
class ChartOfAccountsRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The chart of accounts ("Plan de conturi") of a double-entry firm: every
//! account of Saga's chart with its name, type, grade and blocked state,
//! under a heading per account class with the class's statutory name,
//! followed by the number of accounts and a legend of the abbreviations.
//! Reads no ledger data and no signature lines. Shared by every firm and
//! thread of a run; it keeps no state between calls.
class PlanConturiGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "plancont";
    static constexpr std::string_view kLabel = "Plan de conturi";
    static constexpr std::string_view kTitle = "Plan de conturi";
    static constexpr std::string_view kFileStem = "PlanConturi";
    static constexpr std::string_view kSheetName = "Plan de conturi";
    static constexpr std::string_view kBlockedMark = PlanConturiRow::kBlockedMark;
    static constexpr std::string_view kOtherAccounts = "Alte conturi";
    static constexpr std::string_view kLegend =
        "Tip: A = activ · P = pasiv · B = bifuncțional.   Grad: sintetic gr. I (3 cifre) · gr. II (4 cifre) · "
        "analitic.   Stare: „Blocat” = cont blocat în Saga.";
    static constexpr std::string_view kEmptyChart = "Planul de conturi este gol pentru firma selectată.";

    //! Both must outlive the generator; no logger: the program's own for this type.
    PlanConturiGenerator(repositories::ChartOfAccountsRepository& chart, const ReportFileWriter& writer,
                         common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The register's rows in the chart's order: codes trimmed, the empty
    //! code and the placeholder "%" left out, blocked accounts kept.
    static std::vector<PlanConturiRow> BuildRows(std::span<const repositories::ChartAccount> accounts);
    //! The grade of a code by its number of digits: 1 "Clasă", 2 "Grupă",
    //! 3 "Sintetic gr. I", 4 "Sintetic gr. II"; "Analitic" for any other
    //! number of digits and for a code holding anything but digits.
    static std::string_view GradOf(std::string_view code);
    //! The account class: the value of the trimmed code's first character
    //! when that is a decimal digit; none otherwise.
    static std::optional<int> ClassOf(std::string_view code);
    //! "Clasa 4 — Conturi de terți (57)", or "Alte conturi (3)" for no class
    //! or one without a statutory name (class 0).
    static std::string ClassHeader(std::optional<int> account_class, int count);
    //! "Total: 57 conturi".
    static std::string TotalLabel(std::size_t count);

    //! Portrait A4 PDF: title band, the grouped table with zebra rows, the
    //! total and the legend; for an empty chart only the message.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const PlanConturiRow> rows);
    //! The sheet "Plan de conturi"; an empty chart still gets the headings,
    //! the total and the legend.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          std::span<const PlanConturiRow> rows);

private:
    repositories::ChartOfAccountsRepository& chart_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
