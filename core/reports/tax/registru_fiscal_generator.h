#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/product_decline.h"
#include "core/repositories/tax/fiscal_register.h"

namespace tallyvane::output {
class PdfDocument;
class PdfSection;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
class InchidereFiscalaRepository;
struct ProfitTaxSummary;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The fiscal register of a double-entry firm that pays profit tax
//! ("Registru de evidență fiscală"), as Saga computed it at its latest
//! profit-tax closing of the year up to the period's month: the closing's
//! account lines grouped into expenses, revenues and other accounts, each
//! with its totals, then the profit-tax summary and two signatures. It
//! prints Saga's figures as they are stored and works out only the summary.
//! A micro-enterprise and a database without Saga's closing table are
//! declined without a folder; a firm without a closing gets a register
//! that says so. Shared by every firm and thread of a run.
class RegistruFiscalGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "regfisc";
    static constexpr std::string_view kLabel = "Registru de evidență fiscală";
    static constexpr std::string_view kTitle = "Registru de evidență fiscală";
    static constexpr std::string_view kFileStem = "RegistruEvidentaFiscala";
    static constexpr std::string_view kSheet = "RegistruEvidentaFiscala";
    static constexpr std::string_view kNoClosing =
        "Firma nu are nicio închidere de impozit pe profit înregistrată în anul selectat, la sau înainte de luna "
        "cerută. Registrul se completează din Saga, la Operații → Închidere; până atunci nu există date de raportat.";
    static constexpr std::string_view kNoRows = "Închiderea nu a produs niciun rând de venituri sau cheltuieli.";
    static constexpr std::string_view kMicroNote =
        "Firmă micro (SOCIET.MICRO = 1) — registrul de evidență fiscală se întocmește doar de plătitorii de impozit "
        "pe profit.";
    static constexpr std::string_view kSingleEntryNote =
        "Firmă în partidă simplă — baza de date nu conține tabela INCH_CV, în care Saga scrie închiderile de impozit "
        "pe profit, deci nu există registru de completat. Registrul de evidență fiscală în partidă simplă este un "
        "formular diferit și se generează din raportul «Registru de evidență fiscală (PFA)».";
    static constexpr std::string_view kAdministratorSignatory = "Conducătorul unității";
    static constexpr std::string_view kAccountantSignatory = "Întocmit (financiar-contabil)";

    //! The closing's lines of one kind of account, with the label of their total.
    struct FiscalSection {
        std::string title;
        std::string total_label;
        std::vector<repositories::RegistruFiscalRow> rows;

        bool operator==(const FiscalSection&) const = default;
    };

    //! One cell of the summary under the register: a label and its amount,
    //! or nothing.
    struct FooterCell {
        std::optional<std::string> label;
        bool bold = false;
        common::Decimal amount;

        bool operator==(const FooterCell&) const = default;
    };
    using FooterLine = std::array<FooterCell, 3>;

    //! Both must outlive the generator; no logger: the program's own for this type.
    RegistruFiscalGenerator(repositories::InchidereFiscalaRepository& closings, const ReportFileWriter& writer,
                            common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! Why the register does not apply: a micro-enterprise, or no closing
    //! table (single-entry books); none for a register with or without a closing.
    static std::optional<ProductDecline> DeclineFor(repositories::FiscalRegisterAvailability availability);
    //! The closing's month and year: "iunie 2024".
    static std::string ClosingLabel(const repositories::FiscalRegister& reg);
    //! Expenses (6), revenues (7) and the other accounts, in register
    //! order, each only when it has lines.
    static std::vector<FiscalSection> Sections(std::span<const repositories::RegistruFiscalRow> rows);
    //! The four lines of three cells of the summary.
    static std::array<FooterLine, 4> FooterLines(const repositories::ProfitTaxSummary& summary);

    //! Portrait A4: title band, the closing's date, the sections, the
    //! summary and the signatures; without a closing, only the notice.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         const repositories::FiscalRegister& reg);
    //! One sheet: the header band, the closing's date, the sections and the
    //! summary (also for a closing without lines).
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          const repositories::FiscalRegister& reg);
    //! The summary table without borders under the sections.
    static void AddFooterBlock(output::PdfSection& section, const repositories::ProfitTaxSummary& summary);

private:
    repositories::InchidereFiscalaRepository& closings_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
