#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/ledger/account_names.h"
#include "core/reports/tax/cont_profit_pierdere_recap_row.h"

namespace tallyvane::output {
class PdfDocument;
class PdfSection;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct ChartAccount;
class ChartOfAccountsRepository;
struct DeferredAccountRow;
struct DeferredMovementRow;
class FiseDeContRepository;
struct FiseDeContResult;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The ledger of the profit-and-loss account 121 ("Cont profit și
//! pierdere") of a double-entry firm: its opening balance, turnover,
//! closing balance and the result it stands for; the amounts closed onto
//! 121 summed by correspondent account, as expenses, revenues and the other
//! accounts (the distribution of the result); and every movement with its
//! running balance. Saga's compound notes are unfolded onto their real
//! correspondent accounts. Single-entry firms are declined before anything
//! is read. Shared by every firm and thread of a run.
class ContProfitPierdereGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "cpp";
    static constexpr std::string_view kLabel = "Cont profit și pierdere";
    static constexpr std::string_view kTitle = "Cont profit și pierdere";
    static constexpr std::string_view kFileStem = "ContProfitSiPierdere";
    static constexpr std::string_view kAccount = "121";
    static constexpr std::string_view kSubtitle = "Cartea mare a contului 121 — rezultatul exercițiului";
    static constexpr std::string_view kNothing =
        "Contul 121 nu are sold și nicio mișcare în perioada selectată. Rezultatul se formează la închiderea lunii, "
        "în Saga (Operații → Închidere).";
    static constexpr std::string_view kClosingNote =
        "Articolele contabile compuse sunt desfășurate pe conturile corespondente reale. Fișa de cont afișează "
        "aceleași sume grupate pe notă, cu contul corespondent «%» — totalurile celor două rapoarte coincid.";
    static constexpr std::string_view kSingleEntryNote =
        "Firmă în partidă simplă — contul de profit și pierdere se întocmește din clasele 6 și 7, pe care "
        "contabilitatea în partidă simplă nu le ține. Rezultatul unui PFA este venitul net, calculat în «Situație "
        "impozit».";
    static constexpr std::string_view kRecapSheet = "ContProfitPierdere";
    static constexpr std::string_view kMovementSheet = "Miscari";

    //! Recap rows of one kind of correspondent account, with the label of their total.
    struct RecapSection {
        std::string title;
        std::string total_label;
        std::vector<ContProfitPierdereRecapRow> rows;

        bool operator==(const RecapSection&) const = default;
    };

    //! All must outlive the generator; no logger: the program's own for this type.
    ContProfitPierdereGenerator(repositories::FiseDeContRepository& sheets,
                                repositories::ChartOfAccountsRepository& chart, const ReportFileWriter& writer,
                                common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The chart's trimmed names by trimmed code, codes compared ignoring case.
    static AccountNames Names(std::span<const repositories::ChartAccount> chart);
    //! The trimmed name of the trimmed code; empty when the chart has none.
    static std::string NameOf(const AccountNames& names, const std::optional<std::string>& code);
    //! The movements summed by trimmed correspondent (exact comparison), in
    //! ordinal code order; movements without a correspondent are left out.
    static std::vector<ContProfitPierdereRecapRow> Recap(std::span<const repositories::DeferredMovementRow> movements,
                                                         const AccountNames& names);
    //! Expenses (6), revenues (7) and the other accounts, each only when it has rows.
    static std::vector<RecapSection> RecapSections(std::span<const ContProfitPierdereRecapRow> recap);

    //! Landscape A4: title band, subtitle, then the schedule, the recap, the
    //! movements and the closing note; for an empty schedule only the notice.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         const repositories::FiseDeContResult& sheet, std::span<const ContProfitPierdereRecapRow> recap,
                         const AccountNames& names);
    //! The recap sheet always, the movement sheet when there is a schedule.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          const repositories::FiseDeContResult& sheet,
                          std::span<const ContProfitPierdereRecapRow> recap, const AccountNames& names);

private:
    repositories::FiseDeContRepository& sheets_;
    repositories::ChartOfAccountsRepository& chart_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
