// The synthesis build: its reads, the month loop, the period's
// profit-and-loss basis and the assembly of the model.

#include <algorithm>
#include <ctime>

#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/models/accounting_company_info.h"
#include "core/models/firm_info.h"
#include "core/reports/synthesis/sinteza_builder.h"
#include "core/reports/synthesis/sinteza_reads.h"
#include "core/reports/synthesis/sinteza_repository_reads.h"
#include "core/repositories/ledger/treasury_perimeter.h"
#include "core/repositories/tax/vat_registration_repository.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::AccountMonth;
using repositories::BalantaRow;
using repositories::SintezaPnl;
using repositories::TreasuryPerimeter;
using std::chrono::year_month;
using std::chrono::year_month_day;

namespace {

//! The first day of the month `n` months after the date's (before, for a negative n).
year_month_day AddMonths(year_month_day date, int n) {
    // Works on year and month alone, so a date on the 31st cannot land on a day the target month
    // lacks, and the year carries over: January 2025 less 1 is 1 December 2024.
    return ((date.year() / date.month()) + std::chrono::months{n}) / std::chrono::day{1};
}

year_month_day JanuaryFirst(year_month_day date) { return date.year() / std::chrono::January / 1; }

year_month_day MonthStart(const AccountMonth& row) {
    return std::chrono::year{row.year} / std::chrono::month{static_cast<unsigned>(row.month)} / 1;
}

year_month_day LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own buffer and follows the machine's time zone; tm_year
    // counts from 1900 and tm_mon from 0, so 125 and 5 mean June 2025.
    localtime_r(&now, &local);
    return std::chrono::year{local.tm_year + 1900} / std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
           std::chrono::day{static_cast<unsigned>(local.tm_mday)};
}

//! Debit less credit turnover of the rows that pass the test, or credit less debit when `credit`.
template <class Test>
Decimal Net(std::span<const BalantaRow> rows, Test test, bool credit) {
    Decimal total;
    for (const BalantaRow& row : rows) {
        if (!test(common::Trim(row.account_code))) continue;
        // The side is chosen so the account's usual balance comes out positive: 4427 with debit 10
        // and credit 190 gives 180 when `credit` is set.
        total += credit ? row.credit_turnover - row.debit_turnover : row.debit_turnover - row.credit_turnover;
    }
    return total;
}

//! The amount summed over the rows that pass the test.
template <class Test>
Decimal Sum(std::span<const BalantaRow> rows, Test test, Decimal BalantaRow::*amount) {
    Decimal total;
    for (const BalantaRow& row : rows) {
        if (test(common::Trim(row.account_code))) total += row.*amount;
    }
    return total;
}

// Classes 6 and 7 are the expenses and revenues. Debit and credit are looked at separately, so a
// month whose entries cancel out still counts as having turnover.
bool HasProfitAndLossTurnover(std::span<const BalantaRow> rows) {
    return std::any_of(rows.begin(), rows.end(), [](const BalantaRow& row) {
        const std::string code = common::Trim(row.account_code);
        return (code.starts_with("6") || code.starts_with("7")) &&
               (row.debit_turnover != 0 || row.credit_turnover != 0);
    });
}

}  // namespace

// Counts months on one running index: November 2024 is 24299 and January 2025 is 24301, so the
// span is 3. The days play no part, and a span ending in an earlier month gives 0 or less.
int SintezaBuilder::MonthSpan(year_month_day from, year_month_day to) {
    const int to_index = static_cast<int>(to.year()) * 12 + static_cast<int>(static_cast<unsigned>(to.month()));
    const int from_index = static_cast<int>(from.year()) * 12 + static_cast<int>(static_cast<unsigned>(from.month()));
    return to_index - from_index + 1;
}

year_month_day SintezaBuilder::FirstOfMonth(year_month_day date) { return date.year() / date.month() / 1; }

year_month_day SintezaBuilder::EndOfMonth(year_month_day date) {
    return year_month_day{date.year() / date.month() / std::chrono::last};
}

SintezaPnl::StornoMap SintezaBuilder::StornoByAccount(std::span<const AccountMonth> rows) {
    SintezaPnl::StornoMap map;
    for (const AccountMonth& row : rows) map.Add(row.account, row.debit, row.credit);
    return map;
}

std::vector<AccountMonth> SintezaBuilder::TakeOverOutside(std::span<const AccountMonth> rows, year_month_day a,
                                                          year_month_day b) {
    std::vector<AccountMonth> outside;
    for (const AccountMonth& row : rows) {
        const year_month_day d = MonthStart(row);
        // Months are compared by their first day, so the days of a and b do not shut out their own
        // months. For November 2024 to January 2025 a leg of November is returned, as its year
        // began before the span, while one of January 2025 is not, because 1 January lies after
        // the start.
        if (d >= FirstOfMonth(a) && d <= FirstOfMonth(b) && JanuaryFirst(d) < a) outside.push_back(row);
    }
    return outside;
}

bool SintezaBuilder::IsTill(std::string_view code) {
    return TreasuryPerimeter::StartsWithAny(code, TreasuryPerimeter::kCasa);
}

// Takes in the codes IsTill accepts, which lets PutBalanceTiles get the bank's turnover as cash
// less till.
bool SintezaBuilder::IsCash(std::string_view code) {
    return TreasuryPerimeter::StartsWithAny(code, TreasuryPerimeter::kCasa) ||
           TreasuryPerimeter::StartsWithAny(code, TreasuryPerimeter::kBanca);
}

SintezaBuilder::InvoicedSalesTotals SintezaBuilder::InvoicedSales(SintezaReads& reads, year_month_day from,
                                                                  year_month_day to, std::stop_token stop) {
    return reads.IssuedSalesTotals(from, to, stop);
}

InvoicedSalesTotals SintezaReads::IssuedSalesTotals(year_month_day from, year_month_day to, std::stop_token stop) {
    InvoicedSalesTotals totals;
    const auto domestic = IssuedSales(from, to, stop);
    const auto foreign = ExportIssuedSales(from, to, stop);
    for (const auto* list : {&domestic, &foreign}) {
        for (const auto& invoice : *list) {
            totals.net += invoice.net_base;
            totals.discounts += invoice.discount_base;
        }
    }
    return totals;
}

SintezaModel SintezaBuilder::Build(const SintezaRepositories& repositories, const models::FirmInfo& firm,
                                   const models::AccountingCompanyInfo& office, std::string client_name,
                                   year_month_day from, year_month_day to, int months, std::stop_token stop,
                                   repositories::BalanceAggregateCache* cache, connection::FirmConnectionScope* scope,
                                   std::optional<year_month_day> anchor) {
    SintezaRepositoryReads reads(repositories, firm, from, to, cache, scope);
    return Build(reads, firm, office, std::move(client_name), from, to, months, stop, anchor);
}

namespace {

using InvoicedSalesTotals = SintezaBuilder::InvoicedSalesTotals;
using PeriodTotals = SintezaBuilder::PeriodTotals;

//! The period and the chart window it ends, in months.
struct Spans {
    int span = 0;  //!< the calendar months the period touches
    // Set as soon as two calendar months are touched: 31 March to 1 April is enough.
    bool multi = false;
    year_month_day first_month;  //!< the first of the window's first month
    year_month_day last_month;   //!< the first of the period's last month
    bool whole_months = false;   //!< the period starts and ends on a month's bounds
    bool exact_month = false;    //!< the period is one whole month
};

Spans SpansOf(year_month_day from, year_month_day to, int months) {
    Spans spans;
    spans.span = SintezaBuilder::MonthSpan(from, to);
    spans.multi = spans.span > 1;
    spans.last_month = SintezaBuilder::FirstOfMonth(to);
    // The window counts back from the last month, itself included: 12 months ending in June 2025
    // go back 11 and start on 1 July 2024, while 0 or a negative count gives that one month.
    spans.first_month = AddMonths(spans.last_month, -(std::max(1, months) - 1));
    spans.whole_months = from.day() == std::chrono::day{1} && to == SintezaBuilder::EndOfMonth(to);
    spans.exact_month = !spans.multi && spans.whole_months;
    return spans;
}

//! The reversals and take-over legs, read once from the start of the
//! earliest year the build touches, that every month and a period of whole
//! months take theirs from.
struct Legs {
    std::vector<AccountMonth> reversals;
    std::vector<AccountMonth> take_over;

    //! The reversals booked in the months from a's to b's.
    SintezaPnl::StornoMap StornoOver(year_month_day a, year_month_day b) const {
        std::vector<AccountMonth> selected;
        for (const AccountMonth& row : reversals) {
            const year_month_day d = MonthStart(row);
            // `a` must be the first of a month, or the rows of its own month fall out; `b` may be
            // any day of the last month. The callers keep to this by passing month starts and 1
            // January.
            if (d >= a && d <= b) selected.push_back(row);
        }
        return SintezaBuilder::StornoByAccount(selected);
    }

    SintezaPnl::StornoMap TakeOverOver(year_month_day a, year_month_day b) const {
        return SintezaBuilder::StornoByAccount(SintezaBuilder::TakeOverOutside(take_over, a, b));
    }

    //! The profit-and-loss basis of the months from a's to b's.
    std::vector<BalantaRow> Pnl(const std::vector<BalantaRow>& rows, year_month_day a, year_month_day b) const {
        // Netted gets two sets of reversals, the span's own and those since 1 January of its first
        // year, which is why the legs must be read from a January. The take-over legs come off the
        // netted rows.
        return SintezaPnl::LessTakeOver(SintezaPnl::Netted(rows, StornoOver(a, b), StornoOver(JanuaryFirst(a), b)),
                                        TakeOverOver(a, b));
    }
};

Legs ReadLegs(SintezaReads& reads, year_month_day year_start, year_month_day to, std::stop_token stop) {
    Legs legs;
    legs.reversals = reads.Storno(year_start, to, stop);
    legs.take_over = reads.TakeOver(year_start, to, stop);
    return legs;
}

//! What one month of the window reads, in the order of its reads.
struct MonthReads {
    std::vector<BalantaRow> tb;
    InvoicedSalesTotals sales;
    repositories::FluxTrezorerie flow;
    repositories::VariatieStocuri variation;
};

MonthReads ReadMonth(SintezaReads& reads, year_month_day m, std::stop_token stop) {
    // A month of the chart is read to its last day even when the period stops earlier: with a
    // period ending on 15 June the June point still covers 1 to 30 June.
    const year_month_day m_end = SintezaBuilder::EndOfMonth(m);
    MonthReads month;
    month.tb = reads.TrialBalance(m, m_end, stop);
    month.sales = SintezaBuilder::InvoicedSales(reads, m, m_end, stop);
    month.flow = reads.Treasury(m, m_end, stop);
    month.variation = reads.StockVariation(m, m_end, stop);
    return month;
}

MonthPoint MonthPointOf(year_month_day m, const MonthReads& month, std::span<const BalantaRow> pnl, const Legs& legs) {
    MonthPoint point{};
    point.year = static_cast<int>(m.year());
    point.month = static_cast<int>(static_cast<unsigned>(m.month()));
    point.label = SintezaBuilder::ShortMonthLabel(m);
    point.vanzari = month.sales.net;
    point.incasari = month.flow.incasari;
    point.plati = month.flow.plati;
    point.flux_numerar = month.flow.incasari - month.flow.plati;
    // VAT comes from the raw trial balance: 4427 grows on credit and 4426 on debit, so each is
    // netted towards its own side.
    point.tva_colectata = Net(
        month.tb, [](const std::string& c) { return c.starts_with("4427"); }, true);
    point.tva_deductibila = Net(
        month.tb, [](const std::string& c) { return c.starts_with("4426"); }, false);
    point.cifra_afaceri = SintezaPnl::CifraAfaceri(pnl);
    // The profit figures take the stock variation that matches their reach: `anual` here and
    // `perioada` for the month's own profit.
    point.profit_contabil = SintezaPnl::ProfitContabil(pnl, month.variation.anual);
    point.cifra_afaceri_luna = SintezaPnl::CifraAfaceriLuna(pnl);
    point.profit_contabil_luna = SintezaPnl::ProfitContabilLuna(pnl, month.variation.perioada);
    point.incasari_din_credite = month.flow.incasari_din_credite;
    // A month is unposted when its stock variation is 0 and no account of class 6 or 7 moved once
    // take-over legs are dropped, so a March holding nothing but such legs counts as unposted. For
    // January nothing is dropped: TakeOverOutside returns no legs of the year for a span that
    // starts on 1 January.
    point.unposted = month.variation.perioada == 0 &&
                     !HasProfitAndLossTurnover(SintezaPnl::LessTakeOver(month.tb, legs.TakeOverOver(m, m)));
    return point;
}

//! The period's reads and its profit-and-loss basis.
struct PeriodBasis {
    // The trial balance as read, which the balance tiles and VAT use; `pnl` is the same span after
    // reversals and take-over legs are handled.
    std::vector<BalantaRow> rows;
    std::vector<BalantaRow> pnl;
    InvoicedSalesTotals sales;
    repositories::VariatieStocuri variation;
    repositories::FluxTrezorerie flow;
};

struct MonthSeries {
    std::vector<MonthPoint> points;
    std::optional<PeriodBasis> period;  //!< when the period is the window's last month, whose reads serve it
};

MonthSeries ReadMonths(SintezaReads& reads, const Spans& spans, const Legs& legs, std::stop_token stop) {
    MonthSeries series;
    for (year_month_day m = spans.first_month; m <= spans.last_month; m = AddMonths(m, 1)) {
        MonthReads month = ReadMonth(reads, m, stop);
        std::vector<BalantaRow> pnl = legs.Pnl(month.tb, m, m);
        // The point is made before the moves below, which empty month.tb and pnl.
        series.points.push_back(MonthPointOf(m, month, pnl, legs));
        // Only a period of one whole month covers what the loop has read: 1 to 30 June reuses
        // June, 1 to 20 June does not and goes to ReadPeriod.
        if (spans.exact_month && m == spans.last_month) {
            series.period = PeriodBasis{std::move(month.tb), std::move(pnl), month.sales, month.variation, month.flow};
        }
    }
    return series;
}

//! The basis of a span that cuts through a month, from its own reversals and legs.
std::vector<BalantaRow> CutSpanPnl(SintezaReads& reads, const std::vector<BalantaRow>& rows, year_month_day from,
                                   year_month_day to, std::stop_token stop) {
    // The legs read up front hold whole months and cannot be split at a day, so a span such as 10
    // March to 20 April reads its own, once for the span and once from 1 January.
    const auto in_span = reads.Storno(from, to, stop);
    const auto in_year = reads.Storno(JanuaryFirst(from), to, stop);
    const auto legs = reads.TakeOver(from, to, stop);
    // Same steps as Legs::Pnl. A span from 10 January drops that year's take-over legs, since the
    // year began before it; one from 1 January would keep them.
    return SintezaPnl::LessTakeOver(
        SintezaPnl::Netted(rows, SintezaBuilder::StornoByAccount(in_span), SintezaBuilder::StornoByAccount(in_year)),
        SintezaBuilder::StornoByAccount(SintezaBuilder::TakeOverOutside(legs, from, to)));
}

//! The period's own reads, where the month loop did not make them.
PeriodBasis ReadPeriod(SintezaReads& reads, year_month_day from, year_month_day to, const Spans& spans,
                       const Legs& legs, std::stop_token stop) {
    PeriodBasis period;
    period.rows = reads.TrialBalance(from, to, stop);
    period.sales = SintezaBuilder::InvoicedSales(reads, from, to, stop);
    period.variation = reads.StockVariation(from, to, stop);
    period.flow = reads.Treasury(from, to, stop);
    // Whole months are served from the legs in memory. `from` is then the first of a month, as
    // StornoOver needs; a cut span pays three more reads.
    period.pnl = spans.whole_months ? legs.Pnl(period.rows, from, spans.last_month)
                                    : CutSpanPnl(reads, period.rows, from, to, stop);
    return period;
}

//! What was invoiced in the year before its turnover was taken over.
std::optional<Decimal> SalesBeforeTakeOver(SintezaReads& reads, const repositories::FluxTrezorerie& flow,
                                           std::stop_token stop) {
    // Without a take-over date there is nothing to read and the model's figure stays empty; with
    // one of 30 April, the invoices of 1 January to 30 April are totalled.
    if (!flow.preluare_rulaje_pana) return std::nullopt;
    const year_month_day d = *flow.preluare_rulaje_pana;
    return SintezaBuilder::InvoicedSales(reads, JanuaryFirst(d), d, stop).net;
}

//! The window's trial balance, for the balances at the period's end (the
//! period's own when both are the same span).
std::vector<BalantaRow> ReadWindowRows(SintezaReads& reads, const Spans& spans, year_month_day from, year_month_day to,
                                       const PeriodBasis& period, std::stop_token stop) {
    // Both spans end on `to`, so an equal start means equal rows and a copy spares the read. A
    // June period with a 12-month window differs and is read again from 1 July of the year before.
    return spans.first_month == from ? period.rows : reads.TrialBalance(spans.first_month, to, stop);
}

struct Partners {
    std::vector<NamedAmount> clients;
    std::vector<NamedAmount> suppliers;
};

Partners ReadPartners(SintezaReads& reads, year_month_day from, year_month_day to, std::stop_token stop) {
    Partners partners;
    partners.clients =
        SintezaBuilder::PartnerList(reads.PartnerBalances(from, to, repositories::PartnerSide::Client, stop));
    partners.suppliers =
        SintezaBuilder::PartnerList(reads.PartnerBalances(from, to, repositories::PartnerSide::Supplier, stop));
    return partners;
}

struct VatStanding {
    repositories::VatLegs legs;
    repositories::VatRegistration registration;
    bool payer = false;
};

VatStanding ReadVat(SintezaReads& reads, year_month_day from, year_month_day to, std::stop_token stop) {
    VatStanding vat;
    vat.legs = reads.VatLegs(from, to, stop);
    // Judged on the last day of the period, so a change of registration within it counts with its
    // final state.
    vat.registration = reads.VatRegistrationOn(to, stop);
    vat.payer = repositories::VatRegistrationRepository::IsVatPayer(vat.registration);
    return vat;
}

std::optional<SintezaOpenPeriod::Result> ReadOpenPeriod(SintezaReads& reads, year_month_day from, year_month_day to,
                                                        std::optional<year_month_day> anchor, std::stop_token stop) {
    const repositories::RecurringEntries entries = reads.RecurringEntries(anchor.value_or(LocalToday()), 5, stop);
    return SintezaOpenPeriod::Detect(entries, from, to);
}

//! The client's fiscal code: the firm's own, else the one in its company record.
std::optional<std::string> ReadClientCif(SintezaReads& reads, const models::FirmInfo& firm, std::stop_token stop) {
    // The extra read is made only when the firm's own code is blank. Neither code is checked here;
    // ClientIdLine leaves out one that PrintableCif rejects.
    if (!common::IsBlank(firm.cif)) return firm.cif;
    return reads.SocietCif(stop);
}

void PutIdentity(SintezaModel& model, const models::FirmInfo& firm, const models::AccountingCompanyInfo& office,
                 std::string client_name, const std::optional<std::string>& client_cif, year_month_day from,
                 year_month_day to) {
    const std::string office_name = common::Trim(office.name);
    model.cabinet_name = office_name.empty() ? "Cabinet contabil" : office_name;
    model.cabinet_sub = SintezaBuilder::CabinetSubLine(office.cif, office.registry_number, office.phone, office.email);
    model.client_name = std::move(client_name);
    model.client_id = SintezaBuilder::ClientIdLine(client_cif, firm.registry_number, firm.CapitalSocialText());
    model.client_contact = firm.LetterheadContactLine();
    model.settings_capital = firm.capital_social;
    // These anchor fields follow the end of the period, not the `anchor` day passed to Build,
    // which serves the open-period search.
    model.anchor_year = static_cast<int>(to.year());
    model.anchor_month = static_cast<int>(static_cast<unsigned>(to.month()));
    model.anchor_label = SintezaBuilder::PeriodLabel(from, to);
    model.prior_period_label = SintezaBuilder::PriorPeriodLabel(from, to);
    model.from = from;
    model.to = to;
    model.period_from = from;
}

Kpi Tile(std::string label, Decimal value, std::optional<Decimal> prior_value, std::string sub) {
    // The change may be absent while the prior figure stays: against a prior of 0 the tile has no
    // change but still carries the 0. 120 against 100 gives 0.2.
    const std::optional<Decimal> delta = SintezaBuilder::Delta(value, prior_value);
    return Kpi{std::move(label), value, delta, std::move(sub), prior_value, std::nullopt};
}

//! Sales, receipts, payments and cash flow against the comparison period's.
void PutFlowTiles(SintezaModel& model, std::span<const MonthPoint> points, const PeriodBasis& period,
                  const Spans& spans, bool vat_payer, year_month_day from) {
    // Needs as many chart months before the period as the period touches: January to June 2025 in
    // a 12-month window has July to December 2024, in a 6-month window it has none and the tiles
    // go without comparison.
    const std::optional<PeriodTotals> prior =
        SintezaBuilder::PriorPeriodTotals(points, SintezaBuilder::FirstOfMonth(from), spans.span);
    const auto prior_of = [&](Decimal PeriodTotals::*member) -> std::optional<Decimal> {
        return prior ? std::optional<Decimal>((*prior).*member) : std::nullopt;
    };
    const Decimal receipts = period.flow.incasari;
    const Decimal payments = period.flow.plati;
    model.vanzari = Tile("Vânzări", period.sales.net, prior_of(&PeriodTotals::vanzari),
                         SintezaBuilder::VanzariSub(spans.multi, vat_payer, period.sales.discounts));
    model.incasari =
        Tile("Încasări", receipts, prior_of(&PeriodTotals::incasari),
             SintezaBuilder::IncasariSub(period.flow.incasari_din_credite, period.flow.incasari_prin_decontare));
    model.plati = Tile("Plăți", payments, prior_of(&PeriodTotals::plati), "casă + bancă, fără viramente");
    // Built from the rounded amounts so the three tiles agree with each other: receipts of 100.50
    // and payments of 50.40 round to 101 and 50, and the flow is 51, not 50.
    model.flux_numerar = Tile("Flux de numerar", SintezaBuilder::PrintedFlux(receipts, payments),
                              prior_of(&PeriodTotals::flux_numerar), "încasări - plăți");
}

//! Cash in hand and at the bank at the period's end, against the balances at
//! its start: the end balances less the period's turnover.
void PutBalanceTiles(SintezaModel& model, std::span<const BalantaRow> period, std::span<const BalantaRow> window_rows,
                     year_month_day to) {
    const auto is_cash = [](const std::string& c) { return SintezaBuilder::IsCash(c); };
    const auto is_till = [](const std::string& c) { return SintezaBuilder::IsTill(c); };
    const Decimal cash_debit = Sum(period, is_cash, &BalantaRow::debit_turnover);
    const Decimal cash_credit = Sum(period, is_cash, &BalantaRow::credit_turnover);
    const Decimal till_debit = Sum(period, is_till, &BalantaRow::debit_turnover);
    const Decimal till_credit = Sum(period, is_till, &BalantaRow::credit_turnover);
    // The end balances come from the window's rows and the turnover from the period's; both must
    // end on `to`, or the start balances below would be off.
    const Decimal cash_end = SintezaBuilder::DisponibilCasa(window_rows);
    const Decimal bank_end = SintezaBuilder::DisponibilBanca(window_rows);
    // Walks back from the end: a balance of 500 after 300 in and 200 out began at 400.
    const Decimal cash_start = cash_end - till_debit + till_credit;
    // The bank's turnover is all cash less the till: debits of 900 with 300 in the till leave 600
    // for the bank. This holds because IsCash covers each till code.
    const Decimal bank_start = bank_end - (cash_debit - till_debit) + (cash_credit - till_credit);
    model.disponibil_casa = Tile("Disponibil casă", cash_end, cash_start, SintezaBuilder::DisponibilCasaSub(to));
    model.disponibil_banca =
        Tile("Disponibil bancă", bank_end, bank_start, "sold la " + common::RoCulture::Format(to, "dd.MM"));
}

Decimal Total(std::span<const NamedAmount> lines) {
    Decimal total;
    for (const NamedAmount& line : lines) total += line.amount;
    return total;
}

void PutPartners(SintezaModel& model, const Partners& partners) {
    auto [top_clients, other_clients] = SintezaBuilder::TopAndRest(partners.clients);
    auto [top_suppliers, other_suppliers] = SintezaBuilder::TopAndRest(partners.suppliers);
    // Summed over the full list, so it equals the top lines plus the sum of the others.
    model.total_de_incasat = Total(partners.clients);
    model.alti_clienti_count = static_cast<int>(other_clients.size());
    model.alti_clienti_sum = Total(other_clients);
    model.top_clienti = SharedList<NamedAmount>(std::move(top_clients));
    model.total_de_platit = Total(partners.suppliers);
    model.alti_furnizori_count = static_cast<int>(other_suppliers.size());
    model.alti_furnizori_sum = Total(other_suppliers);
    model.top_furnizori = SharedList<NamedAmount>(std::move(top_suppliers));
}

void PutVat(SintezaModel& model, const VatStanding& vat, std::span<const BalantaRow> period) {
    model.tva_colectata = vat.legs.Colectata();
    model.tva_deductibila = vat.legs.Deductibila();
    model.tva_luna_net = vat.legs.Luna();
    // FinalNet is debit positive, so the signs are turned to show VAT owed as positive: 4423 with
    // a credit of 500 gives 500, 4424 with a debit of 200 gives -200.
    model.tva_sold = -SintezaBuilder::FinalNetSum(period, "4423") - SintezaBuilder::FinalNetSum(period, "4424");
    model.is_vat_payer = vat.payer;
    model.is_quarterly_vat = vat.registration == repositories::VatRegistration::Trimestrial;
    model.tva_decont_de_plata = vat.legs.payable;
    model.tva_decont_de_recuperat = vat.legs.recoverable;
    model.tva4423_debit = std::max(Decimal(), SintezaBuilder::FinalNetSum(period, "4423"));
    model.tva4424_debit = std::max(Decimal(), SintezaBuilder::FinalNetSum(period, "4424"));
}

//! What the associates and, among them, the affiliates (4511) owe the firm or lent it.
void PutAssociates(SintezaModel& model, std::span<const BalantaRow> window_rows) {
    const std::vector<BalantaRow> associates = SintezaBuilder::AssociateRows(window_rows);
    std::vector<BalantaRow> affiliates;
    for (const BalantaRow& row : associates) {
        // The affiliates are a part of the associates, so their amounts are contained in the
        // associates' figures and must not be added to them.
        if (common::Trim(row.account_code).starts_with("4511")) affiliates.push_back(row);
    }
    // Rows are judged one by one, so a credit of 300 and a debit of 200 on two accounts give 300
    // lent and 200 owed, not a net 100.
    model.creditare_societate = SintezaBuilder::CreditareSocietate(associates);
    model.creante_asociati = SintezaBuilder::CreanteAsociati(associates);
    model.creditare_afiliate = SintezaBuilder::CreditareSocietate(affiliates);
    model.creante_afiliate = SintezaBuilder::CreanteAsociati(affiliates);
}

//! The year-to-date figures, the top expenses and the period's rows and take-over figures.
void PutPeriodBasis(SintezaModel& model, PeriodBasis period, std::optional<Decimal> sales_before_take_over) {
    // The rows are still in `period` here; the lists at the end move them out, so whatever reads
    // pnl must stay above.
    model.top_cheltuieli = SharedList<NamedAmount>(SintezaBuilder::TopCheltuieli(period.pnl, 6));
    model.cifra_afaceri_cumulat = SintezaPnl::CifraAfaceri(period.pnl);
    model.profit_contabil_cumulat = SintezaPnl::ProfitContabil(period.pnl, period.variation.anual);
    model.cifra_afaceri_tva_cumulat = SintezaPnl::CifraAfaceriTva(period.pnl);
    model.incasari_din_credite = period.flow.incasari_din_credite;
    model.decontare_delta = period.flow.decontare_delta;
    model.preluare_disponibil = period.flow.preluare_disponibil;
    model.preluare_decontare = period.flow.preluare_decontare;
    model.preluare_rulaje_pana = period.flow.preluare_rulaje_pana;
    model.vanzari_pana_la_preluare = sales_before_take_over;
    model.period_rows = SharedList<BalantaRow>(std::move(period.rows));
    model.pnl_rows = SharedList<BalantaRow>(std::move(period.pnl));
}

}  // namespace

SintezaModel SintezaBuilder::Build(SintezaReads& reads, const models::FirmInfo& firm,
                                   const models::AccountingCompanyInfo& office, std::string client_name,
                                   year_month_day from, year_month_day to, int months, std::stop_token stop,
                                   std::optional<year_month_day> anchor) {
    const Spans spans = SpansOf(from, to, months);
    // Starts in January of the earlier of window and period: a 12-month window ending June 2025
    // starts in July 2024 and needs legs from 1 January 2024. It runs to the month's end because
    // the chart's last month is read whole.
    const Legs legs = ReadLegs(reads, JanuaryFirst(std::min(spans.first_month, from)), EndOfMonth(to), stop);
    MonthSeries series = ReadMonths(reads, spans, legs, stop);
    // Moved out of the series when the loop already read the same span, which spares a second read
    // and keeps tile and chart point on the same rows.
    PeriodBasis period = series.period ? std::move(*series.period) : ReadPeriod(reads, from, to, spans, legs, stop);
    const std::optional<Decimal> sales_before_take_over = SalesBeforeTakeOver(reads, period.flow, stop);
    const std::vector<BalantaRow> window_rows = ReadWindowRows(reads, spans, from, to, period, stop);
    const Partners partners = ReadPartners(reads, from, to, stop);
    const VatStanding vat = ReadVat(reads, from, to, stop);
    const repositories::TaxRegime regime = reads.Regime(stop);
    const std::optional<year_month_day> last_posting = reads.LastPosting(from, to, stop);
    const std::optional<SintezaOpenPeriod::Result> finding = ReadOpenPeriod(reads, from, to, anchor, stop);
    const std::optional<std::string> client_cif = ReadClientCif(reads, firm, stop);

    // Filling starts after the last read, so a failed or cancelled read leaves no half-built
    // model.
    SintezaModel model;
    PutIdentity(model, firm, office, std::move(client_name), client_cif, from, to);
    model.covers_multiple_months = spans.multi;
    model.regime = regime;
    model.last_posting = last_posting;
    // Reads the chart points for the comparison, so it must run before they are moved into the
    // model.
    PutFlowTiles(model, series.points, period, spans, vat.payer, from);
    PutBalanceTiles(model, period.rows, window_rows, to);
    model.months = SharedList<MonthPoint>(std::move(series.points));
    PutPartners(model, partners);
    PutVat(model, vat, period.rows);
    PutAssociates(model, window_rows);
    // Takes the period over, so it follows PutFlowTiles, PutBalanceTiles and PutVat, which still
    // need its rows and flow.
    PutPeriodBasis(model, std::move(period), sales_before_take_over);
    // Comes last because it rewrites the finished tiles and chart points and reads the last
    // posting and period end set above.
    return WithOpenPeriod(model, finding);
}

}  // namespace tallyvane::reports
