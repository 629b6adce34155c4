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
    return ((date.year() / date.month()) + std::chrono::months{n}) / std::chrono::day{1};
}

year_month_day JanuaryFirst(year_month_day date) { return date.year() / std::chrono::January / 1; }

year_month_day MonthStart(const AccountMonth& row) {
    return std::chrono::year{row.year} / std::chrono::month{static_cast<unsigned>(row.month)} / 1;
}

year_month_day LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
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

bool HasProfitAndLossTurnover(std::span<const BalantaRow> rows) {
    return std::any_of(rows.begin(), rows.end(), [](const BalantaRow& row) {
        const std::string code = common::Trim(row.account_code);
        return (code.starts_with("6") || code.starts_with("7")) &&
               (row.debit_turnover != 0 || row.credit_turnover != 0);
    });
}

}  // namespace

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
        if (d >= FirstOfMonth(a) && d <= FirstOfMonth(b) && JanuaryFirst(d) < a) outside.push_back(row);
    }
    return outside;
}

bool SintezaBuilder::IsTill(std::string_view code) {
    return TreasuryPerimeter::StartsWithAny(code, TreasuryPerimeter::kCasa);
}

bool SintezaBuilder::IsCash(std::string_view code) {
    return TreasuryPerimeter::StartsWithAny(code, TreasuryPerimeter::kCasa) ||
           TreasuryPerimeter::StartsWithAny(code, TreasuryPerimeter::kBanca);
}

SintezaBuilder::InvoicedSalesTotals SintezaBuilder::InvoicedSales(SintezaReads& reads, year_month_day from,
                                                                  year_month_day to, std::stop_token stop) {
    InvoicedSalesTotals totals;
    const auto domestic = reads.IssuedSales(from, to, stop);
    const auto foreign = reads.ExportIssuedSales(from, to, stop);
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

SintezaModel SintezaBuilder::Build(SintezaReads& reads, const models::FirmInfo& firm,
                                   const models::AccountingCompanyInfo& office, std::string client_name,
                                   year_month_day from, year_month_day to, int months, std::stop_token stop,
                                   std::optional<year_month_day> anchor) {
    // 1. The spans.
    const int span = MonthSpan(from, to);
    const bool multi = span > 1;
    const year_month_day last_month = FirstOfMonth(to);
    const year_month_day first_month = AddMonths(last_month, -(std::max(1, months) - 1));
    const bool whole_months = from.day() == std::chrono::day{1} && to == EndOfMonth(to);
    const bool exact_month = !multi && whole_months;

    // 2. The reversals and take-over legs every month and the period take theirs from.
    const year_month_day year_start = JanuaryFirst(std::min(first_month, from));
    const std::vector<AccountMonth> reversals = reads.Storno(year_start, EndOfMonth(to), stop);
    const std::vector<AccountMonth> take_over = reads.TakeOver(year_start, EndOfMonth(to), stop);
    const auto storno_over = [&](year_month_day a, year_month_day b) {
        std::vector<AccountMonth> selected;
        for (const AccountMonth& row : reversals) {
            const year_month_day d = MonthStart(row);
            if (d >= a && d <= b) selected.push_back(row);
        }
        return StornoByAccount(selected);
    };
    const auto take_over_over = [&](year_month_day a, year_month_day b) {
        return StornoByAccount(TakeOverOutside(take_over, a, b));
    };

    // 3. The month points.
    std::vector<MonthPoint> points;
    std::optional<std::vector<BalantaRow>> period_rows;
    std::optional<std::vector<BalantaRow>> pnl_rows;
    std::optional<InvoicedSalesTotals> period_sales;
    std::optional<repositories::VariatieStocuri> period_variation;
    std::optional<repositories::FluxTrezorerie> period_flow;
    for (year_month_day m = first_month; m <= last_month; m = AddMonths(m, 1)) {
        const year_month_day m_end = EndOfMonth(m);
        std::vector<BalantaRow> tb = reads.TrialBalance(m, m_end, stop);
        const InvoicedSalesTotals sales = InvoicedSales(reads, m, m_end, stop);
        const repositories::FluxTrezorerie flow = reads.Treasury(m, m_end, stop);
        const repositories::VariatieStocuri variation = reads.StockVariation(m, m_end, stop);
        const SintezaPnl::StornoMap legs = take_over_over(m, m);
        std::vector<BalantaRow> pnl =
            SintezaPnl::LessTakeOver(SintezaPnl::Netted(tb, storno_over(m, m), storno_over(JanuaryFirst(m), m)), legs);

        MonthPoint& point = points.emplace_back();
        point.year = static_cast<int>(m.year());
        point.month = static_cast<int>(static_cast<unsigned>(m.month()));
        point.label = std::string(ShortMonthNames()[static_cast<std::size_t>(point.month - 1)]) + " " +
                      common::RoCulture::Format(m, "yy");
        point.vanzari = sales.net;
        point.incasari = flow.incasari;
        point.plati = flow.plati;
        point.flux_numerar = flow.incasari - flow.plati;
        point.tva_colectata = Net(
            tb, [](const std::string& c) { return c.starts_with("4427"); }, true);
        point.tva_deductibila = Net(
            tb, [](const std::string& c) { return c.starts_with("4426"); }, false);
        point.cifra_afaceri = SintezaPnl::CifraAfaceri(pnl);
        point.profit_contabil = SintezaPnl::ProfitContabil(pnl, variation.anual);
        point.cifra_afaceri_luna = SintezaPnl::CifraAfaceriLuna(pnl);
        point.profit_contabil_luna = SintezaPnl::ProfitContabilLuna(pnl, variation.perioada);
        point.incasari_din_credite = flow.incasari_din_credite;
        point.unposted = variation.perioada == 0 && !HasProfitAndLossTurnover(SintezaPnl::LessTakeOver(tb, legs));

        if (exact_month && m == last_month) {  // the period is this month: its reads serve it
            period_rows = std::move(tb);
            pnl_rows = std::move(pnl);
            period_sales = sales;
            period_variation = variation;
            period_flow = flow;
        }
    }

    // 4. The period's own reads, where the month loop did not make them.
    if (!period_rows) period_rows = reads.TrialBalance(from, to, stop);
    if (!period_sales) period_sales = InvoicedSales(reads, from, to, stop);
    if (!period_variation) period_variation = reads.StockVariation(from, to, stop);
    if (!period_flow) period_flow = reads.Treasury(from, to, stop);

    // 5. The period's profit-and-loss basis.
    if (!pnl_rows) {
        if (whole_months) {
            pnl_rows = SintezaPnl::LessTakeOver(SintezaPnl::Netted(*period_rows, storno_over(from, last_month),
                                                                   storno_over(JanuaryFirst(from), last_month)),
                                                take_over_over(from, last_month));
        } else {  // a span that cuts through a month reads its own reversals and legs
            const auto in_span = reads.Storno(from, to, stop);
            const auto in_year = reads.Storno(JanuaryFirst(from), to, stop);
            const auto legs = reads.TakeOver(from, to, stop);
            pnl_rows = SintezaPnl::LessTakeOver(
                SintezaPnl::Netted(*period_rows, StornoByAccount(in_span), StornoByAccount(in_year)),
                StornoByAccount(TakeOverOutside(legs, from, to)));
        }
    }

    // 6. The treasury figures of the period.
    const Decimal receipts = period_flow->incasari;
    const Decimal payments = period_flow->plati;

    // 7. What was invoiced before the turnover was taken over.
    std::optional<Decimal> sales_before_take_over;
    if (period_flow->preluare_rulaje_pana) {
        const year_month_day d = *period_flow->preluare_rulaje_pana;
        sales_before_take_over = InvoicedSales(reads, JanuaryFirst(d), d, stop).net;
    }

    // 8. Cash and bank turnover of the period, for the balances at its start.
    const std::span<const BalantaRow> period(*period_rows);
    const auto is_cash = [](const std::string& c) { return IsCash(c); };
    const auto is_till = [](const std::string& c) { return IsTill(c); };
    const Decimal cash_debit = Sum(period, is_cash, &BalantaRow::debit_turnover);
    const Decimal cash_credit = Sum(period, is_cash, &BalantaRow::credit_turnover);
    const Decimal till_debit = Sum(period, is_till, &BalantaRow::debit_turnover);
    const Decimal till_credit = Sum(period, is_till, &BalantaRow::credit_turnover);

    // 9. The comparison period.
    const std::optional<PeriodTotals> prior = PriorPeriodTotals(points, FirstOfMonth(from), span);

    // 10. The balances at the period's end, from the window's trial balance
    //     (the period's own when both are the same span).
    const std::vector<BalantaRow> window_rows =
        first_month == from ? *period_rows : reads.TrialBalance(first_month, to, stop);
    const std::vector<BalantaRow> associates = AssociateRows(window_rows);
    std::vector<BalantaRow> affiliates;
    for (const BalantaRow& row : associates) {
        if (common::Trim(row.account_code).starts_with("4511")) affiliates.push_back(row);
    }

    // 11. Clients and suppliers.
    const auto clients = PartnerList(reads.PartnerBalances(from, to, repositories::PartnerSide::Client, stop));
    const auto suppliers = PartnerList(reads.PartnerBalances(from, to, repositories::PartnerSide::Supplier, stop));
    auto [top_clients, other_clients] = TopAndRest(clients);
    auto [top_suppliers, other_suppliers] = TopAndRest(suppliers);
    const auto sum = [](std::span<const NamedAmount> lines) {
        Decimal total;
        for (const NamedAmount& line : lines) total += line.amount;
        return total;
    };

    // 12. Where the money went.
    std::vector<NamedAmount> top_expenses = TopCheltuieli(*pnl_rows, 6);

    // 13. VAT.
    const repositories::VatLegs vat = reads.VatLegs(from, to, stop);
    const repositories::VatRegistration registration = reads.VatRegistrationOn(to, stop);
    const bool vat_payer = repositories::VatRegistrationRepository::IsVatPayer(registration);

    // 14, 15, 16. Regime, last posting, open period.
    const repositories::TaxRegime regime = reads.Regime(stop);
    const std::optional<year_month_day> last_posting = reads.LastPosting(from, to, stop);
    const repositories::RecurringEntries entries = reads.RecurringEntries(anchor.value_or(LocalToday()), 5, stop);
    const std::optional<SintezaOpenPeriod::Result> finding = SintezaOpenPeriod::Detect(entries, from, to);

    // 17. Identity.
    std::optional<std::string> client_cif;
    if (!common::IsBlank(firm.cif)) {
        client_cif = firm.cif;
    } else {
        client_cif = reads.SocietCif(stop);
    }
    const std::string office_name = common::Trim(office.name);

    // 19. The tiles.
    const auto prior_of = [&](Decimal PeriodTotals::*member) -> std::optional<Decimal> {
        return prior ? std::optional<Decimal>((*prior).*member) : std::nullopt;
    };
    const auto tile = [](std::string label, Decimal value, std::optional<Decimal> prior_value, std::string sub) {
        return Kpi{std::move(label), value, Delta(value, prior_value), std::move(sub), prior_value, std::nullopt};
    };
    const Decimal cash_end = DisponibilCasa(window_rows);
    const Decimal bank_end = DisponibilBanca(window_rows);
    const Decimal cash_start = cash_end - till_debit + till_credit;
    const Decimal bank_start = bank_end - (cash_debit - till_debit) + (cash_credit - till_credit);

    SintezaModel model;
    model.cabinet_name = office_name.empty() ? "Cabinet contabil" : office_name;
    model.cabinet_sub = CabinetSubLine(office.cif, office.registry_number, office.phone, office.email);
    model.client_name = std::move(client_name);
    model.client_id = ClientIdLine(client_cif, firm.registry_number, firm.CapitalSocialText());
    model.client_contact = firm.LetterheadContactLine();
    model.anchor_year = static_cast<int>(to.year());
    model.anchor_month = static_cast<int>(static_cast<unsigned>(to.month()));
    model.anchor_label = PeriodLabel(from, to);
    model.from = from;
    model.to = to;
    model.months = SharedList<MonthPoint>(std::move(points));
    model.vanzari = tile("Vânzări", period_sales->net, prior_of(&PeriodTotals::vanzari),
                         VanzariSub(multi, vat_payer, period_sales->discounts));
    model.incasari = tile("Încasări", receipts, prior_of(&PeriodTotals::incasari),
                          IncasariSub(period_flow->incasari_din_credite, period_flow->incasari_prin_decontare));
    model.plati = tile("Plăți", payments, prior_of(&PeriodTotals::plati), "casă + bancă, fără viramente");
    model.flux_numerar = tile("Flux de numerar", PrintedFlux(receipts, payments), prior_of(&PeriodTotals::flux_numerar),
                              "încasări - plăți");
    model.disponibil_casa = tile("Disponibil casă", cash_end, cash_start, DisponibilCasaSub(to));
    model.disponibil_banca =
        tile("Disponibil bancă", bank_end, bank_start, "sold la " + common::RoCulture::Format(to, "dd.MM"));
    model.total_de_incasat = sum(clients);
    model.alti_clienti_count = static_cast<int>(other_clients.size());
    model.alti_clienti_sum = sum(other_clients);
    model.top_clienti = SharedList<NamedAmount>(std::move(top_clients));
    model.total_de_platit = sum(suppliers);
    model.alti_furnizori_count = static_cast<int>(other_suppliers.size());
    model.alti_furnizori_sum = sum(other_suppliers);
    model.top_furnizori = SharedList<NamedAmount>(std::move(top_suppliers));
    model.top_cheltuieli = SharedList<NamedAmount>(std::move(top_expenses));
    model.tva_colectata = vat.Colectata();
    model.tva_deductibila = vat.Deductibila();
    model.tva_luna_net = vat.Luna();
    model.tva_sold = -FinalNetSum(period, "4423") - FinalNetSum(period, "4424");
    model.is_vat_payer = vat_payer;
    model.is_quarterly_vat = registration == repositories::VatRegistration::Trimestrial;
    // 20. Year to date.
    model.cifra_afaceri_cumulat = SintezaPnl::CifraAfaceri(*pnl_rows);
    model.profit_contabil_cumulat = SintezaPnl::ProfitContabil(*pnl_rows, period_variation->anual);
    model.covers_multiple_months = multi;
    model.prior_period_label = PriorPeriodLabel(from, to);
    model.tva_decont_de_plata = vat.payable;
    model.tva_decont_de_recuperat = vat.recoverable;
    model.creditare_societate = CreditareSocietate(associates);
    model.creante_asociati = CreanteAsociati(associates);
    model.cifra_afaceri_tva_cumulat = SintezaPnl::CifraAfaceriTva(*pnl_rows);
    model.regime = regime;
    model.period_rows = SharedList<BalantaRow>(std::move(*period_rows));
    model.period_from = from;
    model.pnl_rows = SharedList<BalantaRow>(std::move(*pnl_rows));
    model.incasari_din_credite = period_flow->incasari_din_credite;
    model.decontare_delta = period_flow->decontare_delta;
    model.preluare_disponibil = period_flow->preluare_disponibil;
    model.preluare_decontare = period_flow->preluare_decontare;
    model.preluare_rulaje_pana = period_flow->preluare_rulaje_pana;
    model.last_posting = last_posting;
    model.settings_capital = firm.capital_social;
    model.tva4423_debit = std::max(Decimal(), FinalNetSum(model.period_rows.Items(), "4423"));
    model.tva4424_debit = std::max(Decimal(), FinalNetSum(model.period_rows.Items(), "4424"));
    model.creditare_afiliate = CreditareSocietate(affiliates);
    model.creante_afiliate = CreanteAsociati(affiliates);
    model.vanzari_pana_la_preluare = sales_before_take_over;

    // 22. What the open period leaves out.
    return WithOpenPeriod(model, finding);
}

}  // namespace tallyvane::reports
