#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/synthesis/sinteza_repository_reads.h"

namespace tallyvane::reports {

//! The standard financial synthesis ("Sinteză financiară (raport client)") of
//! a double-entry firm: two A4 sheets of HTML with the headline tiles, the
//! summary in sentences, the profit-and-loss card, the monthly charts, the
//! clients and suppliers still to settle and the VAT card, printed to a PDF
//! beside it. It ignores the run's file formats: a page a browser could not
//! print stays as HTML with a warning. Shared by every firm and thread of a
//! run; it keeps nothing between calls.
class SintezaFinanciaraGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "sinteza";
    static constexpr std::string_view kLabel = "Sinteză financiară (raport client)";
    static constexpr std::string_view kFileStem = "Sinteza financiara";
    //! Why a single-entry firm gets no synthesis, and where its month shows instead.
    static constexpr std::string_view kSingleEntryNote =
        "Firmă în partidă simplă — sinteza se sprijină pe conturile de venituri și cheltuieli (clasele 7 și 6), pe "
        "care contabilitatea în partidă simplă nu le ține, așa că vânzările, cifra de afaceri și profitul ar ieși 0 "
        "pentru o firmă care a facturat. Luna unui PFA se vede în «Registru încasări și plăți» și în «Situație "
        "impozit».";

    //! The repositories must outlive the generator; no logger: the program's own for this type.
    SintezaFinanciaraGenerator(const repositories::TrialBalanceRepository& trial_balance,
                               const repositories::PartnerBalanceRepository& partner_balances,
                               const repositories::FacturiVanzareRepository& sales,
                               const repositories::VatRegistrationRepository& vat_registration,
                               const repositories::VariatieStocuriRepository& stock_variation,
                               const repositories::FluxTrezorerieRepository& treasury,
                               const repositories::TaxRegimeRepository& tax_regime,
                               const repositories::MonthlyPnlRepository& monthly_pnl, common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The success line's figures: "2 file(s) (+PDF)", "1 file(s) (HTML only)".
    static std::string Figures(std::size_t files, bool printed);

private:
    SintezaRepositories repositories_;
    common::Logger logger_;
    //! Today's local date: the report's date.
    std::function<std::chrono::year_month_day()> clock_;
};

}  // namespace tallyvane::reports
