#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"
#include "core/reports/synthesis/receivables_aging.h"
#include "core/reports/synthesis/shared_list.h"
#include "core/reports/synthesis/shared_set.h"
#include "core/reports/synthesis/sinteza_balance_sheet.h"
#include "core/reports/synthesis/sinteza_comparison.h"
#include "core/reports/synthesis/sinteza_dividends.h"
#include "core/reports/synthesis/sinteza_open_period.h"
#include "core/reports/synthesis/sinteza_performance.h"
#include "core/reports/synthesis/sinteza_ratios.h"
#include "core/reports/synthesis/sinteza_taxes.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/open_item_row.h"
#include "core/repositories/tax/tax_regime.h"

namespace tallyvane::reports {

//! One month of the synthesis's chart series. Amounts in lei, unrounded.
struct MonthPoint {
    int year = 0;
    int month = 0;                         //!< 1 to 12
    std::string label;                     //!< "mar 25": short month name, a blank, two-digit year
    common::Decimal vanzari;               //!< net value of the sales invoices issued in the month
    common::Decimal incasari;              //!< the month's receipts
    common::Decimal plati;                 //!< the month's payments
    common::Decimal flux_numerar;          //!< receipts less payments
    common::Decimal tva_colectata;         //!< credits less debits of 4427 in the month
    common::Decimal tva_deductibila;       //!< debits less credits of 4426 in the month
    common::Decimal cifra_afaceri;         //!< turnover from 1 January to the month's end
    common::Decimal profit_contabil;       //!< accounting profit from 1 January to the month's end
    common::Decimal cifra_afaceri_luna;    //!< turnover of the month alone
    common::Decimal profit_contabil_luna;  //!< accounting profit of the month alone
    bool unclosed = false;                 //!< one of the period's open months
    common::Decimal incasari_din_credite;  //!< the part of the receipts drawn from loans
    bool unposted = false;                 //!< nothing posted on its revenue and expense accounts; not printed

    //! The month's margin in percent: none while the month is open, without
    //! turnover, or when the result is larger than the turnover either way.
    std::optional<common::Decimal> MarjaPct() const;
    //! Receipts less those drawn from loans.
    common::Decimal IncasariFaraCredite() const;

    std::string ToString() const;
    bool operator==(const MonthPoint&) const = default;
};

//! One headline tile of the synthesis.
struct Kpi {
    std::string label;                         //!< "Vânzări"
    common::Decimal value;                     //!< the period's figure
    std::optional<common::Decimal> delta_pct;  //!< change against `prior` as a fraction (0.25 is +25 %)
    std::string sub;                           //!< the line under the figure
    std::optional<common::Decimal> prior;      //!< the comparison figure
    std::optional<std::string> missing;        //!< why the figure is not complete yet

    std::string ToString() const;
    bool operator==(const Kpi&) const = default;
};

//! One line of a top list: a partner or an expense group.
struct NamedAmount {
    std::string name;
    common::Decimal amount;
    std::optional<std::string> code;  //!< the synthetic account of an expense line; none for partners

    std::string ToString() const;
    bool operator==(const NamedAmount&) const = default;
};

//! The financial synthesis of one firm and one period: everything the two
//! synthesis documents print, made by SintezaBuilder and handed on as one
//! value. Never changed once handed on: a caller that adds to it copies it.
//! Amounts are in lei and unrounded. Lists and sets are shared by copies and
//! compare as the same list or not.
//!
//! The analyses of the extended synthesis (open invoices and the terms of
//! clients and suppliers, performance, comparison, balance sheet, dividends,
//! taxes, ratios) are set by the extended report on its copy; in the
//! two-page synthesis they are absent or empty.
struct SintezaModel {
    std::string cabinet_name;    //!< the accounting office, or "Cabinet contabil"
    std::string cabinet_sub;     //!< the office's identity line
    std::string client_name;     //!< the client firm's name as the caller gives it
    std::string client_id;       //!< the client's identity line
    std::string client_contact;  //!< the firm's letterhead contact line
    int anchor_year = 0;         //!< year of the period's last day
    int anchor_month = 0;        //!< month of the period's last day
    std::string anchor_label;    //!< the period's name ("martie 2025")
    std::chrono::year_month_day from;
    std::chrono::year_month_day to;
    SharedList<MonthPoint> months;  //!< the chart series, oldest first, ending with the month of `to`
    Kpi vanzari;
    Kpi incasari;
    Kpi plati;
    Kpi flux_numerar;
    Kpi disponibil_casa;
    Kpi disponibil_banca;
    SharedList<NamedAmount> top_clienti;  //!< at most three largest client balances
    common::Decimal total_de_incasat;     //!< all positive client balances
    int alti_clienti_count = 0;           //!< positive client balances after the top lines
    common::Decimal alti_clienti_sum;
    SharedList<NamedAmount> top_furnizori;
    common::Decimal total_de_platit;
    int alti_furnizori_count = 0;
    common::Decimal alti_furnizori_sum;
    SharedList<NamedAmount> top_cheltuieli;  //!< at most six largest expense groups by synthetic account
    common::Decimal tva_colectata;           //!< collected VAT of the period
    common::Decimal tva_deductibila;         //!< deductible VAT of the period
    common::Decimal tva_luna_net;            //!< the period's VAT position
    common::Decimal tva_sold;                //!< VAT payable (4423) less VAT to recover (4424) at `to`
    bool is_vat_payer = false;
    bool is_quarterly_vat = false;
    common::Decimal cifra_afaceri_cumulat;    //!< turnover from 1 January to `to`
    common::Decimal profit_contabil_cumulat;  //!< accounting profit from 1 January to `to`
    bool covers_multiple_months = false;
    std::string prior_period_label;  //!< "luna trecută", …
    common::Decimal tva_decont_de_plata;
    common::Decimal tva_decont_de_recuperat;
    common::Decimal creditare_societate;        //!< credit balances of 4511 and 4551, as a positive amount
    common::Decimal creante_asociati;           //!< debit balances of the same accounts
    common::Decimal cifra_afaceri_tva_cumulat;  //!< turnover plus the movement of customer advances
    repositories::TaxRegime regime = repositories::TaxRegime::Unknown;
    SharedList<repositories::BalantaRow> period_rows;  //!< the period's trial balance
    std::optional<std::chrono::year_month_day> period_from;
    //! The period's trial balance with reversals netted and take-over legs
    //! removed: what the profit-and-loss figures are taken over.
    SharedList<repositories::BalantaRow> pnl_rows;
    common::Decimal incasari_din_credite;
    common::Decimal decontare_delta;
    common::Decimal preluare_disponibil;
    common::Decimal preluare_decontare;
    std::optional<std::chrono::year_month_day> preluare_rulaje_pana;
    std::optional<std::chrono::year_month_day> last_posting;  //!< within the period
    std::optional<std::chrono::year_month_day> generated_on;  //!< set by the caller
    //! The open client invoices at `to`: none when they were not read, an
    //! empty list when no invoice is open.
    std::optional<SharedList<repositories::OpenItemRow>> open_items;
    std::optional<ReceivablesAging::Dso> collection;        //!< the clients' collection term
    std::optional<common::Decimal> settings_capital;        //!< registered capital from the company record
    std::optional<SintezaPerformance::Result> performance;  //!< twelve-month performance
    //! The open supplier invoices at `to`, told apart in the same way.
    std::optional<SharedList<repositories::OpenItemRow>> payables;
    std::optional<ReceivablesAging::Dso> payment;              //!< the suppliers' payment term
    std::optional<SintezaComparison::Result> comparison;       //!< prior-year comparison
    std::optional<SintezaBalanceSheet::Result> balance_sheet;  //!< balance sheet by account formulas
    std::optional<SintezaDividends::Result> dividends;
    std::optional<SintezaTaxes::Result> taxes;
    std::optional<SintezaRatios::Result> ratios;                  //!< financial ratios
    std::optional<std::chrono::local_seconds> snapshot_taken_at;  //!< set by the caller for a Saga Web firm
    std::optional<SintezaOpenPeriod::Result> open;
    common::Decimal tva4423_debit;       //!< debit balance of 4423 at `to`, where a credit one is expected
    common::Decimal tva4424_debit;       //!< debit balance of 4424 at `to`
    common::Decimal creditare_afiliate;  //!< credit balances of 4511 only
    common::Decimal creante_afiliate;    //!< debit balances of 4511 only
    //! Net sales invoiced from 1 January of the take-over's year to the
    //! take-over day; none without turnover taken over. Not printed.
    std::optional<common::Decimal> vanzari_pana_la_preluare;
    //! Client invoices that are take-over balances (dated the take-over day),
    //! counted in the receivables aging's note. Not printed.
    SharedSet<std::int32_t> preluare_facturi_clienti;
    //! The same for supplier invoices. Not printed.
    SharedSet<std::int32_t> preluare_facturi_furnizori;
    //! The taxes up to the last month before missing bank statements, when the extended report needs them.
    std::optional<SintezaTaxes::Result> taxes_before_bank_gap;

    //! The books stop before the period's end.
    bool DateShort() const { return last_posting && *last_posting < to; }
    //! The period is not closed: the books stop short or some month is open.
    bool PeriodOpen() const { return DateShort() || open.has_value(); }

    std::string ToString() const;
    bool operator==(const SintezaModel&) const = default;
};

}  // namespace tallyvane::reports
