#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_columns.h"
#include "core/reports/stock/imobilizare_recon_row.h"

namespace tallyvane::output {
class PdfDocument;
class PdfSection;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct DeferredAccountRow;
struct ImobilizareRow;
class FiseDeContRepository;
class InchideriRepository;
class PvrRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The fixed-asset report ("imob"): the ledger balances of the fixed-asset
//! accounts (20x, 21x, 28x) as the account sheets give them, Saga's
//! fixed-asset register as of the period's last day grouped by asset
//! account, and their reconciliation account by account. Saga keeps one
//! state per asset, that of its last fixed-asset closing, so the
//! reconciliation is shown only when that closing is known and the period
//! does not end before it; otherwise a note says why. Never declined.
//! Shared by every firm and thread of a run; it keeps no state between calls.
class ImobilizariGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "imob";
    static constexpr std::string_view kLabel = "Situație imobilizări";
    static constexpr std::string_view kFileStem = "Imobilizari";
    static constexpr std::string_view kPdfTitle = "Situație imobilizări — registru și solduri balanță";
    static constexpr std::string_view kNothing =
        "Nicio imobilizare în registru și niciun sold pe conturile 20x / 21x / 28x în perioada selectată.";
    static constexpr std::string_view kNoBalances = "Fără solduri pe conturile 20x / 21x / 28x în perioada selectată.";
    static constexpr std::string_view kEmptyRegister = "Nicio imobilizare în registru la data selectată.";
    static constexpr std::string_view kValoare = "Valoare";
    static constexpr std::string_view kAmortizare = "Amortizare";

    //! The accounts of the balance view: every code starting with one of them.
    static const std::vector<std::string>& AccountPrefixes();

    //! Whether the register, which holds the state of the last fixed-asset
    //! closing, may be compared with the ledger at the period's end, and the
    //! texts that say what the register shows and why a comparison is left out.
    class RegisterValidity {
    public:
        RegisterValidity(std::optional<std::chrono::year_month_day> close_date, std::chrono::year_month_day period_end)
            : close_date_(close_date), period_end_(period_end) {}

        //! The last day of the last month with a fixed-asset closing; none
        //! when Saga has none or it could not be read.
        std::optional<std::chrono::year_month_day> CloseDate() const { return close_date_; }
        std::chrono::year_month_day PeriodEnd() const { return period_end_; }
        //! The period ends strictly before the closing.
        bool PrecedesClose() const { return close_date_ && period_end_ < *close_date_; }
        bool CanReconcile() const { return close_date_ && !PrecedesClose(); }
        //! The caption above the register.
        std::string AsOfCaption() const;
        //! The note shown instead of the reconciliation.
        std::string SuppressionNote() const;

    private:
        std::optional<std::chrono::year_month_day> close_date_;
        std::chrono::year_month_day period_end_;
    };

    //! The repositories and the writer must outlive the generator; no logger:
    //! the program's own for this type.
    ImobilizariGenerator(repositories::FiseDeContRepository& sheets, repositories::PvrRepository& register_,
                         repositories::InchideriRepository& closings, const ReportFileWriter& writer,
                         common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The fixed-asset closing date, or none when it cannot be read (logged
    //! as a warning: the reconciliation is then left out, not estimated).
    //! Only a cancellation propagates.
    std::optional<std::chrono::year_month_day> ReadCloseDate(const ReportRequest& request, std::stop_token stop) const;

    //! The register's ten members (CSV, JSON and the "Registru" sheet).
    static const ReportColumns<repositories::ImobilizareRow>& RegisterColumns();
    //! The register as the page prints it: seven columns.
    static const ReportColumns<repositories::ImobilizareRow>& PdfRegisterColumns();
    //! The reconciliation's six members (JSON, the PDF and the "Reconciliere" sheet).
    static const ReportColumns<ImobilizareReconRow>& ReconColumns();

    //! The register's totals per asset account ("Valoare" against the
    //! closing debit), then per depreciation account ("Amortizare" against
    //! the closing credit), each in the accounts' character order; empty
    //! when the validity does not allow the comparison.
    static std::vector<ImobilizareReconRow> BuildReconciliation(
        std::span<const repositories::DeferredAccountRow> balances,
        std::span<const repositories::ImobilizareRow> register_lines, const RegisterValidity& validity);

    //! Portrait A4: the balances, the register by account, the reconciliation or its note.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const repositories::DeferredAccountRow> balances,
                         std::span<const repositories::ImobilizareRow> register_lines,
                         std::span<const ImobilizareReconRow> reconciliation, const RegisterValidity& validity);
    //! Sheets "Solduri", "Registru" and "Reconciliere".
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          std::span<const repositories::DeferredAccountRow> balances,
                          std::span<const repositories::ImobilizareRow> register_lines,
                          std::span<const ImobilizareReconRow> reconciliation, const RegisterValidity& validity);

private:
    repositories::FiseDeContRepository& sheets_;
    repositories::PvrRepository& register_;
    repositories::InchideriRepository& closings_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
