#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/repositories/tax/situatie_impozit_detaliata_data.h"

namespace tallyvane::output {
class PdfDocument;
class PdfSection;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
class SituatieImpozitDetaliataRepository;
}

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The detailed income-tax statement ("Situație detaliată impozit") of a
//! single-entry firm for a span: every register entry of the span under its
//! category, each category with its total, then the statement's totals and
//! tax and, when protocol expenses pass their cap or purchases are only
//! partly deductible, the sentence that shows how the totals were reached.
//! It refuses the firms the income-tax statement refuses. Shared by every
//! firm and thread of a run; it keeps no state between calls.
class SituatieImpozitDetaliataGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "impozitDet";
    static constexpr std::string_view kLabel = "Situație detaliată impozit";
    static constexpr std::string_view kTitle = "Situație detaliată impozit";
    static constexpr std::string_view kFileStem = "SituatieImpozitDetaliata";
    static constexpr std::string_view kSheet = "SituatieImpozitDetaliata";
    static constexpr std::string_view kUnmappedWarning =
        "Categorii de operațiuni neclasificate, listate mai sus dar neincluse în totalurile de mai jos: ";
    static constexpr std::string_view kUnmappedHeading =
        "Categorii neclasificate, listate mai sus dar neincluse în totaluri:";

    //! One label and value of the closing block; an absent cell prints nothing.
    struct ClosingCell {
        bool present = false;
        std::string label;
        common::Decimal value;

        bool operator==(const ClosingCell&) const = default;
    };
    using ClosingRow = std::array<ClosingCell, 3>;

    //! Both must outlive the generator; no logger: the program's own for this type.
    SituatieImpozitDetaliataGenerator(repositories::SituatieImpozitDetaliataRepository& details,
                                      const ReportFileWriter& writer, common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! Every section's entries, section after section.
    static std::vector<repositories::SituatieImpozitDetaliataRow> Flatten(
        const repositories::SituatieImpozitDetaliataData& data);
    //! The statement's totals: deductible and non-deductible expenses; the
    //! taxable, non-taxable and net taxable income; the tax.
    static std::array<ClosingRow, 3> ClosingBlock(const repositories::SituatieImpozitData& summary);
    //! How the deductible and non-deductible totals were reached, when the
    //! protocol cap or partly deductible purchases moved amounts between them.
    static std::optional<std::string> MovedLine(const repositories::SituatieImpozitData& summary);

    //! Portrait A4: the title band, the income-tax percentage, the entries
    //! by section, the closing block with its sentence and the warning of the
    //! unclassified categories; no signatures.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         const repositories::SituatieImpozitDetaliataData& data);
    static void AddRateLine(output::PdfSection& section, const common::Decimal& tax_rate_percent);
    static void AddClosingBlock(output::PdfSection& section, const repositories::SituatieImpozitData& summary);
    //! One sheet: the header band, the entries by section, the closing block,
    //! the sentence and the unclassified categories.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          const repositories::SituatieImpozitDetaliataData& data);

private:
    repositories::SituatieImpozitDetaliataRepository& details_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
