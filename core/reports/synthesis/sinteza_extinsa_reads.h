#pragma once

#include <chrono>
#include <stop_token>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/balance_sheet_formula_repository.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/dividends_repository.h"
#include "core/repositories/ledger/monthly_pnl.h"
#include "core/repositories/ledger/open_item_row.h"
#include "core/repositories/ledger/result_on_121.h"
#include "core/repositories/tax/state_obligations_repository.h"

namespace tallyvane::reports {

//! What the extended synthesis reads of one firm's books beyond the model
//! both syntheses share, each read for a span or a day. The firm, its
//! connection scope and its aggregate cache are the implementation's;
//! SintezaExtinsaRepositoryReads answers from Saga's database through the
//! repositories. Spans include both days. A read that fails throws.
class SintezaExtinsaReads {
public:
    virtual ~SintezaExtinsaReads() = default;

    //! The monthly profit and loss of the whole months from the month of `from` to the month of `to`.
    virtual repositories::MonthlyPnl Monthly(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                             std::stop_token stop) = 0;
    //! The legs on the dividend and associates' accounts dated up to `to`.
    virtual std::vector<repositories::DividendsRepository::Leg> DividendLegs(std::chrono::year_month_day to,
                                                                             std::stop_token stop) = 0;
    //! Saga's balance-sheet formulas and the chart of accounts with each account's function.
    virtual repositories::BalanceSheetFormulaRepository::Data Formulas(std::stop_token stop) = 0;
    //! The result standing on 121 at the day.
    virtual repositories::ResultOn121 Result121(std::chrono::year_month_day date, std::stop_token stop) = 0;
    //! The trial balance of the span, without account filter.
    virtual std::vector<repositories::BalantaRow> TrialBalance(std::chrono::year_month_day from,
                                                               std::chrono::year_month_day to,
                                                               std::stop_token stop) = 0;
    //! What the firm bought from its suppliers in the span.
    virtual common::Decimal Purchases(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                      std::stop_token stop) = 0;
    //! The client invoices due and not collected at the day.
    virtual std::vector<repositories::OpenItemRow> OpenItems(std::chrono::year_month_day as_of,
                                                             std::stop_token stop) = 0;
    //! The supplier invoices due and not paid at the day.
    virtual std::vector<repositories::OpenItemRow> Payables(std::chrono::year_month_day as_of,
                                                            std::stop_token stop) = 0;
    //! Whether the state obligations can be read at all: without them the report shows no taxes.
    virtual bool HasStateObligations() const = 0;
    //! The obligations to the state budget up to the day; only when HasStateObligations.
    virtual repositories::StateObligationsRepository::Data StateObligations(std::chrono::year_month_day as_of,
                                                                            std::stop_token stop) = 0;
};

}  // namespace tallyvane::reports
