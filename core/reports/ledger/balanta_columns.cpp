#include "core/reports/ledger/balanta_columns.h"

#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/balanta_totals.h"

namespace tallyvane::reports {

using repositories::BalantaLayout;
using repositories::BalantaRow;
using repositories::BalantaTotals;

namespace {

constexpr std::string_view kSumePrecedente[] = {"Sume precedente", "Rulaje perioadă", "Sume totale", "Solduri finale"};
constexpr std::string_view kSolduriInitiale[] = {"Solduri inițiale", "Rulaje precedente", "Rulaje curente",
                                                 "Total rulaje", "Solduri finale"};
constexpr std::string_view kSolduriInitialeAn[] = {"Solduri inițiale an", "Rulaje perioadă", "Sume totale",
                                                   "Solduri finale"};
constexpr std::string_view kSolduriInitialeSumeTotale[] = {"Solduri inițiale", "Rulaje precedente", "Rulaje curente",
                                                           "Sume totale", "Solduri finale"};

}  // namespace

std::span<const std::string_view> BalantaColumns::GroupLabels(BalantaLayout layout) {
    switch (layout) {
        case BalantaLayout::SolduriInitiale: return kSolduriInitiale;
        case BalantaLayout::SolduriInitialeAn: return kSolduriInitialeAn;
        case BalantaLayout::SolduriInitialeSumeTotale: return kSolduriInitialeSumeTotale;
        case BalantaLayout::SumePrecedente:
        default: return kSumePrecedente;
    }
}

std::vector<common::Decimal> BalantaColumns::Values(const BalantaRow& row, BalantaLayout layout) {
    const auto closing = BalantaTotals::SplitByFunction(row.ClosingBalance(), row.account_type);
    const common::Decimal total_debit = row.PrecedingSumDebit() + row.debit_turnover;
    const common::Decimal total_credit = row.PrecedingSumCredit() + row.credit_turnover;
    switch (layout) {
        case BalantaLayout::SolduriInitiale:
            return {row.BroughtForwardDebit(),
                    row.BroughtForwardCredit(),
                    row.CurrentYearBeforePeriodDebit(),
                    row.CurrentYearBeforePeriodCredit(),
                    row.debit_turnover,
                    row.credit_turnover,
                    row.current_year_debit_total,
                    row.current_year_credit_total,
                    closing.debit,
                    closing.credit};
        case BalantaLayout::SolduriInitialeAn:
            return {row.BroughtForwardDebit(),
                    row.BroughtForwardCredit(),
                    row.debit_turnover,
                    row.credit_turnover,
                    total_debit,
                    total_credit,
                    closing.debit,
                    closing.credit};
        case BalantaLayout::SolduriInitialeSumeTotale:
            return {row.BroughtForwardDebit(),
                    row.BroughtForwardCredit(),
                    row.CurrentYearBeforePeriodDebit(),
                    row.CurrentYearBeforePeriodCredit(),
                    row.debit_turnover,
                    row.credit_turnover,
                    total_debit,
                    total_credit,
                    closing.debit,
                    closing.credit};
        case BalantaLayout::SumePrecedente:
        default:
            return {row.PrecedingSumDebit(),
                    row.PrecedingSumCredit(),
                    row.debit_turnover,
                    row.credit_turnover,
                    total_debit,
                    total_credit,
                    closing.debit,
                    closing.credit};
    }
}

std::vector<common::Decimal> BalantaColumns::Values(const BalantaTotals& t, BalantaLayout layout) {
    switch (layout) {
        case BalantaLayout::SolduriInitiale:
            return {t.sold_ini_d, t.sold_ini_c, t.rul_prec_d, t.rul_prec_c, t.rul_d,
                    t.rul_c,      t.rul_an_d,   t.rul_an_c,   t.fin_d,      t.fin_c};
        case BalantaLayout::SolduriInitialeAn:
            return {t.sold_ini_d, t.sold_ini_c, t.rul_d, t.rul_c, t.tot_d, t.tot_c, t.fin_d, t.fin_c};
        case BalantaLayout::SolduriInitialeSumeTotale:
            return {t.sold_ini_d, t.sold_ini_c, t.rul_prec_d, t.rul_prec_c, t.rul_d,
                    t.rul_c,      t.tot_d,      t.tot_c,      t.fin_d,      t.fin_c};
        case BalantaLayout::SumePrecedente:
        default: return {t.ini_d, t.ini_c, t.rul_d, t.rul_c, t.tot_d, t.tot_c, t.fin_d, t.fin_c};
    }
}

}  // namespace tallyvane::reports
