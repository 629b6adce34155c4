#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"

namespace tallyvane::output {
class PdfDocument;
class PdfSection;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
class DiferenteCursRepository;
struct DiferenteCursRow;
class RevaluationRegister;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The statement of exchange-rate differences ("Situație diferențe de curs
//! valutar") of a double-entry firm for a period: the month-end revaluations
//! of currency balances that Saga saved, month by month with month totals
//! and a general total, and apart from them (a PDF section and a worksheet
//! of their own) the differences posted on 665 and 765 at the settlement of
//! currency documents, never added to the revaluation total. It warns about
//! balances Saga could not validate and says what is missing when Saga saved
//! no revaluation. A database without Saga's revaluation table gets no
//! statement: the job is skipped and no folder is made. Shared by every firm
//! and thread of a run; it keeps no state between calls.
class DiferenteCursGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "difcurs";
    static constexpr std::string_view kLabel = "Situație diferențe de curs valutar";
    static constexpr std::string_view kTitle = "Situație diferențe de curs valutar";
    static constexpr std::string_view kFileStem = "SituatieDiferenteCurs";
    static constexpr std::string_view kRevaluationSheet = "DiferenteCurs";
    static constexpr std::string_view kSettlementSheet = "Decontare";
    static constexpr std::string_view kSettlementTitle = "Diferențe de curs înregistrate în contabilitate";

    static constexpr std::string_view kNothingToReport =
        "Nu există diferențe de curs de raportat pentru perioada selectată: Saga nu are nicio reevaluare salvată, iar "
        "în contabilitate nu este înregistrată nicio diferență de curs pe conturile 665 sau 765. Reevaluarea se obține "
        "din Saga, la Operații → Închidere → Diferențe de curs valutar, unde se introduce cursul de închidere.";
    static constexpr std::string_view kLedgerOnly =
        "Saga nu are nicio reevaluare salvată pentru perioada selectată. Reevaluarea lunară a elementelor monetare în "
        "valută, la cursul de închidere, este obligatorie (OMFP 1802/2014) și se obține din Saga, la Operații → "
        "Închidere → Diferențe de curs valutar. Mai jos sunt diferențele de curs pe care firma le are înregistrate în "
        "contabilitate.";
    //! Appended to kLedgerOnly in the workbook, whose notes are on their own sheet.
    static constexpr std::string_view kSeeSettlementSheet = " Vezi fila „Decontare”.";
    static constexpr std::string_view kSourcePdf =
        "Solduri și diferențe preluate din reevaluarea salvată în Saga, la cursul de închidere folosit acolo.";
    static constexpr std::string_view kSourceXlsx = "Solduri și diferențe preluate din reevaluarea salvată în Saga.";
    static constexpr std::string_view kLegendPdf =
        "Tip: A = activ · P = pasiv · B = bifuncțional.   Diferență pozitivă = cheltuială din diferențe de curs; "
        "negativă = venit.";
    static constexpr std::string_view kLegendXlsx =
        "Tip: A = activ, P = pasiv, B = bifuncțional. Diferență pozitivă = cheltuială din diferențe de curs; negativă "
        "= venit.";
    static constexpr std::string_view kSettlementNote =
        "Diferențe de curs constatate la decontare, înregistrate direct pe 665 / 765 la plata sau încasarea "
        "documentelor în valută. Nu sunt reevaluare — nu au sold, curs de închidere sau sold recalculat — și nu se "
        "adună cu totalul reevaluării. Notele generate de reevaluarea salvată în Saga și închiderea lunară a "
        "conturilor 665 și 765 pe 121 sunt excluse.";
    static constexpr std::string_view kSettlementTotal = "Total diferențe la decontare";
    //! Why a double-entry firm whose database has no revaluation table gets no statement.
    static constexpr std::string_view kNoRevaluationTable =
        "Baza de date a firmei nu conține tabela DC, în care Saga scrie reevaluarea soldurilor în valută, deci nu "
        "există situație de raportat.";
    //! The same for a single-entry firm, whose Saga keeps no such table.
    static constexpr std::string_view kSingleEntry =
        "Firmă în partidă simplă — baza de date nu conține tabela DC, în care Saga scrie reevaluarea soldurilor în "
        "valută, deci nu există situație de raportat.";
    static constexpr std::string_view kAdministratorSignatory = "Conducătorul unității";
    static constexpr std::string_view kAccountantSignatory = "Întocmit";

    //! Both must outlive the generator; no logger: the program's own for this type.
    DiferenteCursGenerator(repositories::DiferenteCursRepository& differences, const ReportFileWriter& writer,
                           common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The red warning about the rows Saga could not validate: their accounts
    //! once each, in order of first appearance.
    static std::string UnvalidatedNote(std::span<const repositories::DiferenteCursRow> rows);
    //! "ianuarie 2024".
    static std::string MonthLabel(int year, int month);
    //! A rate with four decimals ("4,9750"); empty when absent.
    static std::string Rate(const std::optional<common::Decimal>& rate);
    //! What the success log line says of the register.
    static std::string Summary(const repositories::RevaluationRegister& reg);

    //! Landscape A4: the title band, then the revaluation (or the text saying
    //! why there is none), the legend, the settlement section and the signatures.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         const repositories::RevaluationRegister& reg);
    //! The sheet "DiferenteCurs" and, when there are settlement notes, the sheet "Decontare".
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          const repositories::RevaluationRegister& reg);

private:
    repositories::DiferenteCursRepository& differences_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
