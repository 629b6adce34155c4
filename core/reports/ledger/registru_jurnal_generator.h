#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/product_decline.h"
#include "core/reports/framework/report_columns.h"
#include "core/repositories/ledger/registru_jurnal_row.h"

namespace tallyvane::models {
struct FirmInfo;
struct ReportSignatures;
}  // namespace tallyvane::models
namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
class RegistruJurnalRepository;
class SignaturesRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class RegistruJurnalLines;
class ReportFileWriter;

//! The journal register ("Registru Jurnal") of a double-entry firm: every
//! ledger line of the period in journal order, a subtotal after each day, a
//! grand total and the journal signatures. Lines on an off-balance-sheet
//! account (classes 8 and 9) are left out when the user has turned off the
//! setting that includes them, and the result says how many. The lines are
//! read once, as they arrive, into a spool that every format reads back, so
//! the longest register takes a fixed amount of memory. Keeps no state
//! between calls.
class RegistruJurnalGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "rj";
    static constexpr std::string_view kLabel = "Registru Jurnal";
    static constexpr std::string_view kTitle = "Registru Jurnal";
    static constexpr std::string_view kFileStem = "RegistruJurnal";
    static constexpr std::string_view kSheetName = "RegistruJurnal";
    static constexpr std::string_view kSignatureCode = "REG";
    static constexpr std::string_view kDeclineNote =
        "Firmă în partidă simplă — registrul-jurnal este formularul contabilității în partidă dublă. Firmele în "
        "partidă simplă țin Registrul-jurnal de încasări și plăți, care este un formular diferit.";
    static constexpr std::string_view kOmittedOne =
        "Un rând cu un cont din afara bilanțului (clasele 8 și 9) pe debit sau pe credit nu a intrat în registru.";
    static constexpr std::string_view kOmittedManyTail =
        " cu conturi din afara bilanțului (clasele 8 și 9) pe debit sau pe credit nu au intrat în registru.";
    static constexpr std::string_view kOmissionSetting =
        "Bifa „Inclusiv operații cu conturi din afara bilanțului” nu este pusă (Setări › General › "
        "Registrul-jurnal).";
    //! The printed columns before the amounts: a subtotal's or the total's label spans them.
    static constexpr std::size_t kLabelColumns = 5;

    //! Every service must outlive the generator; no logger: the program's own for this type.
    RegistruJurnalGenerator(repositories::RegistruJurnalRepository& journal,
                            repositories::SignaturesRepository& signatures, const ReportFileWriter& writer,
                            common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The register's columns: the line's members for the files (the entry
    //! type only there), the printed table in its own order.
    static const ReportColumns<repositories::RegistruJurnalRow>& Columns();

    //! Whether the line stays when off-balance-sheet lines are left out: both
    //! accounts, trimmed, start with neither "8" nor "9" (a blank account never counts).
    static bool IsOnBalanceSheet(const repositories::RegistruJurnalRow& line);
    //! The lines that stay when off-balance-sheet lines are left out, in order.
    static std::vector<repositories::RegistruJurnalRow> WithoutOffBalanceSheet(
        std::span<const repositories::RegistruJurnalRow> lines);
    //! The Romanian note on `count` omitted lines; none below 1.
    static std::optional<std::string> ComposeOmissionNote(std::int64_t count);
    //! "Subtotal 04.03.2024".
    static std::string DaySubtotalLabel(std::chrono::year_month_day day);

    //! Portrait A4: the title band, the table with a subtotal after each day
    //! and the total, the journal signature block.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading, const RegistruJurnalLines& lines,
                         const models::ReportSignatures& signatures);
    //! The sheet "RegistruJurnal", its body streamed from the spool.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          const RegistruJurnalLines& lines);

private:
    repositories::RegistruJurnalRepository& journal_;
    repositories::SignaturesRepository& signatures_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
