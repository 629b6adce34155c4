#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/data/caen_catalog.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/product_decline.h"
#include "core/reports/tax/registru_evidenta_fiscala_row.h"
#include "core/repositories/tax/registru_evidenta_fiscala_header.h"
#include "core/repositories/tax/unmapped_tax_bucket.h"

namespace tallyvane::data {
class FreeTabLocator;
}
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

class ReportFileWriter;

//! The fiscal register of a firm that keeps single-entry books ("Registru de
//! evidență fiscală (PFA)"): the elements of its net annual income worked
//! out from the income-tax statement of the period, under the source of
//! income (the CAEN code and, from Saga's FreeTab catalogue, its activity).
//! A span other than a calendar year is printed as an interim extract with a
//! notice saying so. Double-entry firms are declined before anything is
//! read: their register is "regfisc", which reads Saga's closings. Shared by
//! every firm and thread of a run; it keeps no state between calls.
class RegistruEvidentaFiscalaGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "regfiscps";
    static constexpr std::string_view kLabel = "Registru de evidență fiscală (PFA)";
    static constexpr std::string_view kTitle = "Registru de evidență fiscală";
    static constexpr std::string_view kFileStem = "RegistruEvidentaFiscala";
    static constexpr std::string_view kSheet = "RegistruEvidentaFiscala";
    static constexpr std::string_view kDoubleEntryNote =
        "Firmă în contabilitate financiară — acest registru de evidență fiscală este formularul contabilității în "
        "partidă simplă (art. 68 Cod fiscal). Pentru firmele în partidă dublă se generează raportul «Registru de "
        "evidență fiscală», care citește închiderile Saga.";
    static constexpr std::string_view kInterimNotice =
        "Registrul de evidență fiscală este un document anual (OMFP 3254/2017, art. 3 alin. (1)). Perioada de mai jos "
        "este mai mică de un an calendaristic, deci acesta este un extras interimar, nu registrul care se depune.";
    static constexpr std::string_view kCaenTableName = "FreeTab\\caen.dbf (nomenclatorul CAEN)";
    static constexpr std::string_view kCaenConsequence = "registrul arată doar codul CAEN, fără descriere";
    static constexpr std::string_view kCaenTablePath = "FreeTab/caen.dbf";
    static constexpr std::string_view kIncomeLabel = "Venit impozabil";
    static constexpr std::string_view kUnmappedWarning =
        "Categorii de operațiuni neclasificate, neincluse în registru: ";
    static constexpr std::string_view kUnmappedHeading = "Categorii neclasificate, neincluse în registru:";

    //! The repository and the writer must outlive the generator; no logger:
    //! the program's own for this type; no locator: the process-wide one.
    RegistruEvidentaFiscalaGenerator(repositories::SituatieImpozitRepository& statements,
                                     const ReportFileWriter& writer, common::Logger logger = nullptr,
                                     data::FreeTabLocator* locator = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The period's label, the CAEN code and its description from the firm's FreeTab catalogue.
    static repositories::RegistruEvidentaFiscalaHeader Header(const ReportRequest& request,
                                                              const repositories::SituatieImpozitData& data,
                                                              data::FreeTabLocator& locator);
    //! The amortisation (only when there is some), the other deductible
    //! expenses, the taxable income, the deductible protocol expenses and the
    //! sponsorship and capped expenses (always 0), numbered from 1.
    static std::vector<RegistruEvidentaFiscalaRow> Lines(const repositories::SituatieImpozitData& data);
    //! The user's note when the CAEN table cannot be read on this computer of
    //! a client-server installation; none otherwise.
    static std::optional<std::string> CaenTableNote(data::CatalogStatus status,
                                                    const std::optional<data::FreeTabLocation>& location);
    //! The interim notice for a span other than a calendar year.
    static std::optional<std::string> FormNotice(std::chrono::year_month_day from, std::chrono::year_month_day to);

    //! Portrait A4: the title band (with the interim notice), the year, the
    //! source of income, the lines and the unclassified categories; no totals
    //! and no signatures.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         const repositories::RegistruEvidentaFiscalaHeader& header,
                         std::span<const RegistruEvidentaFiscalaRow> rows,
                         std::span<const repositories::UnmappedTaxBucket> unmapped);
    static void AddHeaderRow(output::PdfTable& table);
    //! One sheet: the header band, the year, the source of income, the lines
    //! and the unclassified categories.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          const repositories::RegistruEvidentaFiscalaHeader& header,
                          std::span<const RegistruEvidentaFiscalaRow> rows,
                          std::span<const repositories::UnmappedTaxBucket> unmapped);

private:
    //! Logs why a code has no description and returns the user's note, if any.
    std::optional<std::string> CheckCaen(const models::FirmInfo& firm, const std::string& code) const;

    repositories::SituatieImpozitRepository& statements_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
    data::FreeTabLocator& locator_;
};

}  // namespace tallyvane::reports
