#pragma once

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/reports/synthesis/invoiced_sales_totals.h"
#include "core/repositories/ledger/account_month.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/flux_trezorerie.h"
#include "core/repositories/ledger/partner_balance_row.h"
#include "core/repositories/ledger/partner_side.h"
#include "core/repositories/ledger/recurring_entries.h"
#include "core/repositories/ledger/variatie_stocuri.h"
#include "core/repositories/ledger/vat_legs.h"
#include "core/repositories/tax/factura_vanzare_row.h"
#include "core/repositories/tax/tax_regime.h"
#include "core/repositories/tax/vat_registration.h"

namespace tallyvane::reports {

//! What the synthesis reads of one firm's books, each read for a span or a
//! day. The firm, its connection scope and its aggregate cache are the
//! implementation's; SintezaRepositoryReads answers from Saga's database
//! through the repositories, a test from memory. Spans include both days.
//! A read that fails throws; only the readers that stand for an optional
//! figure give their default instead, as their repositories do.
class SintezaReads {
public:
    virtual ~SintezaReads() = default;

    //! The trial balance of the span, in account-code order, without synthetic-parent lines.
    virtual std::vector<repositories::BalantaRow> TrialBalance(std::chrono::year_month_day from,
                                                               std::chrono::year_month_day to,
                                                               std::stop_token stop) = 0;
    //! The client or supplier balances of the span, with the analytic accounts
    //! that have postings but no partner record.
    virtual std::vector<repositories::PartnerBalanceRow> PartnerBalances(std::chrono::year_month_day from,
                                                                         std::chrono::year_month_day to,
                                                                         repositories::PartnerSide side,
                                                                         std::stop_token stop) = 0;
    //! The domestic sales invoices issued in the span, revenue lines only.
    virtual std::vector<repositories::FacturaVanzareRow> IssuedSales(std::chrono::year_month_day from,
                                                                     std::chrono::year_month_day to,
                                                                     std::stop_token stop) = 0;
    //! The same in a foreign currency.
    virtual std::vector<repositories::FacturaVanzareRow> ExportIssuedSales(std::chrono::year_month_day from,
                                                                           std::chrono::year_month_day to,
                                                                           std::stop_token stop) = 0;
    //! What the invoices of both lists above sum to over the span.
    virtual InvoicedSalesTotals IssuedSalesTotals(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                                  std::stop_token stop);
    //! The VAT registration on the day.
    virtual repositories::VatRegistration VatRegistrationOn(std::chrono::year_month_day date, std::stop_token stop) = 0;
    //! The stock variation of the span and of its year to date.
    virtual repositories::VariatieStocuri StockVariation(std::chrono::year_month_day from,
                                                         std::chrono::year_month_day to, std::stop_token stop) = 0;
    //! Receipts, payments and the take-over figures of the span.
    virtual repositories::FluxTrezorerie Treasury(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                                  std::stop_token stop) = 0;
    //! The firm's income-tax regime.
    virtual repositories::TaxRegime Regime(std::stop_token stop) = 0;
    //! The fiscal code stored in the firm's own company record.
    virtual std::optional<std::string> SocietCif(std::stop_token stop) = 0;
    //! The reversals on class 6 and 7 accounts per account and month.
    virtual std::vector<repositories::AccountMonth> Storno(std::chrono::year_month_day from,
                                                           std::chrono::year_month_day to, std::stop_token stop) = 0;
    //! The class 6 and 7 legs against 891 per account and month.
    virtual std::vector<repositories::AccountMonth> TakeOver(std::chrono::year_month_day from,
                                                             std::chrono::year_month_day to, std::stop_token stop) = 0;
    //! The VAT closing legs of the span.
    virtual repositories::VatLegs VatLegs(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                          std::stop_token stop) = 0;
    //! The last posting with both accounts filled in the span.
    virtual std::optional<std::chrono::year_month_day> LastPosting(std::chrono::year_month_day from,
                                                                   std::chrono::year_month_day to,
                                                                   std::stop_token stop) = 0;
    //! The recurring-entry profile of the last `months` months of the ledger up to `anchor`.
    virtual repositories::RecurringEntries RecurringEntries(std::chrono::year_month_day anchor, int months,
                                                            std::stop_token stop) = 0;
};

}  // namespace tallyvane::reports
