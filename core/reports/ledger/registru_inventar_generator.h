#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/ledger/registru_inventar_row.h"

namespace tallyvane::output {
class PdfDocument;
class PdfSection;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct BalantaRow;
class ChartOfAccountsRepository;
class TrialBalanceRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The inventory register ("Registrul-inventar") of a double-entry firm:
//! its assets, liabilities and equity at the period's last day, one line per
//! synthetic account of classes 1 to 5 that moved in the year or carries a
//! balance, valued from the books (inventory value equal to book value, no
//! valuation differences; their cause is left for the inventory commission).
//! Reads the trial balance through the firm's shared aggregates, never the
//! run's account filter. Keeps no state between calls.
class RegistruInventarGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "reginv";
    static constexpr std::string_view kLabel = "Registrul-inventar";
    static constexpr std::string_view kTitle = "Registrul-inventar";
    static constexpr std::string_view kFileStem = "RegistrulInventar";
    static constexpr std::string_view kSheetName = "RegistrulInventar";
    static constexpr std::string_view kEmptyRegister =
        "Nu există conturi din clasele 1–5 cu rulaj în anul selectat sau cu sold la data raportării.";
    static constexpr std::string_view kValuationNote =
        "Valorile de inventar sunt preluate din contabilitate: valoarea contabilă este egală cu valoarea de "
        "inventar, iar diferențele din evaluare sunt zero. Eventualele diferențe constatate la inventarierea "
        "faptică se completează de comisia de inventariere.";
    static constexpr std::string_view kAdministrator = "Administrator";
    static constexpr std::string_view kAccountant = "Întocmit (financiar-contabil)";

    //! Both repositories and the writer must outlive the generator; no logger: the program's own for this type.
    RegistruInventarGenerator(repositories::TrialBalanceRepository& balances,
                              repositories::ChartOfAccountsRepository& chart, const ReportFileWriter& writer,
                              common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! A code of classes 1 to 5: not empty and starting with "1" to "5".
    static bool IsInventoriedClass(std::string_view code);
    //! The register's lines from synthetic trial-balance rows: acceptable
    //! codes of classes 1 to 5 with turnover in the year or a closing
    //! balance, ordered by code, valued at the closing balance without sign
    //! and numbered from 1.
    static std::vector<RegistruInventarRow> Build(std::span<const repositories::BalantaRow> rows);
    //! "Situația elementelor ... la data de 31.03.2024".
    static std::string SubtitleFor(std::chrono::year_month_day date);
    //! "Conturi sintetice din clasele 1–5, cu rulaj în anul 2024 sau ...".
    static std::string ScopeNoteFor(int year);

    //! Portrait A4: title band, subtitle, the table under its two heading
    //! rows, the notes and the signatures; only the empty-register text when
    //! there are no lines.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const RegistruInventarRow> rows);
    //! The sheet "RegistrulInventar"; no signatures.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          std::span<const RegistruInventarRow> rows);

private:
    static void AddNotes(output::PdfSection& section, const ReportHeading& heading);

    repositories::TrialBalanceRepository& balances_;
    repositories::ChartOfAccountsRepository& chart_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
