#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/product_decline.h"
#include "core/reports/tax/situatie_impozit_row.h"
#include "core/repositories/tax/unmapped_tax_bucket.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::output {
class PdfDocument;
class PdfSection;
class PdfTable;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
class SituatieImpozitRepository;
struct SituatieImpozitData;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportSheet;

class ReportFileWriter;

//! The income-tax statement ("Situație impozit") of a firm that keeps
//! single-entry books, for a span: nine numbered lines from the deductible
//! expenses down to the tax, with the protocol expenses split at their cap,
//! and apart the operation-type categories it does not know. Double-entry
//! firms are declined before anything is read: their income tax comes from
//! the profit-and-loss account and the D101 return. Shared by every firm and
//! thread of a run; it keeps no state between calls.
class SituatieImpozitGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "impozit";
    static constexpr std::string_view kLabel = "Situație impozit";
    static constexpr std::string_view kTitle = "Situație impozit";
    static constexpr std::string_view kFileStem = "SituatieImpozit";
    static constexpr std::string_view kSheet = "SituatieImpozit";
    static constexpr std::string_view kDoubleEntryNote =
        "Firmă în contabilitate financiară — situația impozitului pe venit este formularul contabilității în partidă "
        "simplă. Firmele care țin contabilitate în partidă dublă determină impozitul prin declarația D101, pe baza "
        "contului de profit și pierdere.";
    static constexpr std::string_view kTaxRateCaption = "Procent impozit pe venit";
    static constexpr std::string_view kAmortisationCaption = "din care amortizare deductibilă";
    static constexpr std::string_view kTaxLabel = "Impozit";
    static constexpr std::string_view kUnmappedWarning = "Categorii de operațiuni neclasificate, neincluse în calcul: ";
    static constexpr std::string_view kUnmappedHeading = "Categorii neclasificate, neincluse în calcul:";

    //! Both must outlive the generator; no logger: the program's own for this type.
    SituatieImpozitGenerator(repositories::SituatieImpozitRepository& statements, const ReportFileWriter& writer,
                             common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The nine statement lines, in order.
    static std::vector<SituatieImpozitRow> Lines(const repositories::SituatieImpozitData& data);
    //! 1 January to 31 December of one year.
    static bool IsFullCalendarYear(std::chrono::year_month_day from, std::chrono::year_month_day to);
    //! "2024" for a calendar year, else "01.01.2024 – 30.06.2024".
    static std::string PeriodLabel(std::chrono::year_month_day from, std::chrono::year_month_day to);
    //! A percentage as "0.##" in ro-RO: "10", "2,5".
    static std::string Percent(const common::Decimal& percent);
    //! The unclassified categories as one text: "Altele 4,00; Altele 5,00".
    static std::string UnmappedText(std::span<const repositories::UnmappedTaxBucket> unmapped);
    //! The sum of the unclassified categories' amounts.
    static common::Decimal UnmappedTotal(std::span<const repositories::UnmappedTaxBucket> unmapped);
    //! Their categories joined with ", ", as the log names them.
    static std::string UnmappedTips(std::span<const repositories::UnmappedTaxBucket> unmapped);

    //! Portrait A4: the letterhead, the table of the nine lines without a
    //! heading (the deductibility captions under line 1) and the warning of
    //! the unclassified categories; no signatures.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         const repositories::SituatieImpozitData& data, std::span<const SituatieImpozitRow> rows);
    //! The firm's name, the title, the span, the income-tax percentage, the
    //! Saga Web provenance and the staleness warning.
    static void AddLetterhead(output::PdfSection& section, const ReportHeading& heading,
                              const repositories::SituatieImpozitData& data);
    //! The captions of the three deductibility columns, as a row of the table.
    static void AddCappedHeader(output::PdfTable& table);
    //! The red paragraph that lists the unclassified categories after `lead`; nothing without them.
    static void AddUnmappedWarning(output::PdfSection& section, std::string_view lead,
                                   std::span<const repositories::UnmappedTaxBucket> unmapped);
    //! The unclassified categories on a sheet from `row` on: the heading in
    //! bold, then each category with its amount in the next column. Returns
    //! the row below them.
    static int AddUnmappedRows(const ReportSheet& sheet, int row, std::size_t column, std::string_view heading,
                               std::span<const repositories::UnmappedTaxBucket> unmapped);
    //! One sheet: the header band, the headings, the percentage and the
    //! amortisation, the nine lines and the unclassified categories.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          const repositories::SituatieImpozitData& data, std::span<const SituatieImpozitRow> rows);

private:
    repositories::SituatieImpozitRepository& statements_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
