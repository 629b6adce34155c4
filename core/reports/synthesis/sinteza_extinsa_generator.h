#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/synthesis/sinteza_extinsa_repository_reads.h"
#include "core/reports/synthesis/sinteza_model.h"
#include "core/reports/synthesis/sinteza_repository_reads.h"

namespace tallyvane::reports {

//! The extended financial synthesis ("Sinteza Financiară Extinsă (raport
//! client)") of a double-entry firm: the standard synthesis's model
//! completed with the twelve months of performance, the comparison with the
//! year before, the balance sheet with the ratios of this year and the last,
//! the collection and payment terms, the open client and supplier invoices,
//! the dividends and the taxes, rendered as the office-branded pages of
//! SintezaExtinsaHtml and printed to a PDF beside the HTML. Shared by every
//! firm and thread of a run; it keeps nothing between calls.
class SintezaExtinsaGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "sinteza-ext";
    static constexpr std::string_view kLabel = "Sinteza Financiară Extinsă (raport client)";
    static constexpr std::string_view kFileStem = "Sinteza financiara extinsa";

    //! The repositories must outlive the generator; `state_obligations` may be
    //! none (no taxes then). No logger: the program's own for this type.
    SintezaExtinsaGenerator(
        const repositories::TrialBalanceRepository& trial_balance,
        const repositories::PartnerBalanceRepository& partner_balances,
        const repositories::FacturiVanzareRepository& sales,
        const repositories::VatRegistrationRepository& vat_registration,
        const repositories::VariatieStocuriRepository& stock_variation,
        const repositories::FluxTrezorerieRepository& treasury, const repositories::TaxRegimeRepository& tax_regime,
        const repositories::OpenItemsRepository& open_items, const repositories::MonthlyPnlRepository& monthly_pnl,
        const repositories::OpenPayablesRepository& open_payables,
        const repositories::BalanceSheetFormulaRepository& formulas, const repositories::DividendsRepository& dividends,
        const repositories::StateObligationsRepository* state_obligations, common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The model completed with the analyses only the extended report shows,
    //! read through `reads` in a fixed order (each read's dates follow from
    //! the reads before it). A period longer than twelve months gets no
    //! comparison with the year before. Catches nothing.
    static SintezaModel Extend(const SintezaModel& model, const ReportRequest& request, SintezaExtinsaReads& reads,
                               std::stop_token stop);
    //! The ratios of the year of the request's end and, when the balance sheet
    //! has a prior column, of the year before; `sheet` is the balance sheet
    //! over the period's rows as computed, before the year's results are set.
    static SintezaRatios::Result Ratios(const ReportRequest& request, std::span<const repositories::BalantaRow> rows,
                                        std::chrono::year_month_day period_from,
                                        const SintezaBalanceSheet::Result& sheet,
                                        const repositories::BalanceSheetFormulaRepository::Data& formulas,
                                        const repositories::MonthlyPnl& months, SintezaExtinsaReads& reads,
                                        std::stop_token stop);

private:
    SintezaRepositories model_repositories_;
    SintezaExtinsaRepositories repositories_;
    common::Logger logger_;
    //! Today's local date: the report's date.
    std::function<std::chrono::year_month_day()> clock_;
};

}  // namespace tallyvane::reports
