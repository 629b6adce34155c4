/*
 * Works out the financial ratios of a period, a Column, which a Result can pair with a prior one.
 * BuildColumn gathers balance sheet figures and monthly books into an Inputs, and Compute turns
 * that into a Column, leaving a ratio unset where its inputs cannot carry it. The Column keeps its
 * Inputs, so WithOpenPeriod can change two of them and run Compute again. Operating amounts are
 * rounded to whole units before they are divided, and the ratios once more at the end. The lists
 * of months built here hold the first day of each month, which the comparisons between them rely
 * on.
 */
#include "core/reports/synthesis/sinteza_ratios.h"

#include <algorithm>
#include <array>

#include "core/common/text.h"
#include "core/reports/synthesis/record_text.h"
#include "core/reports/synthesis/sinteza_comparison.h"

namespace tallyvane::reports {

using common::Decimal;
using common::RoundingMode;
using repositories::BalantaRow;
using repositories::MonthlyPnl;
using std::chrono::year_month;
using std::chrono::year_month_day;

namespace {

// Prefixes of trimmed codes. 7418 and 686 are spelled out further because the rest of 74 and 68
// stays in the operating figures; 786 is missing because OperatingOver treats it apart.
constexpr std::array<std::string_view, 2> kFinancialRevenues = {"76", "7418"};
constexpr std::array<std::string_view, 2> kFinancialExpenses = {"66", "686"};
// 605 is not in the list, so its debits are no material expense. 609 is missing too, as
// MaterialFlow subtracts its credits.
constexpr std::array<std::string_view, 7> kMaterialExpenses = {"601", "602", "603", "604", "606", "607", "608"};
// A balance under one of these at either end of the period sets Inputs::produse, and that blanks
// the days of stock.
constexpr std::array<std::string_view, 3> kProducts = {"33", "34", "354"};

// Halves move away from zero on both sides: 0.5 becomes 1 and -0.5 becomes -1 at no decimals.
Decimal Rounded(const Decimal& value, int decimals) { return value.Round(decimals, RoundingMode::AwayFromZero); }

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

year_month_day First(year_month month) { return month / 1; }
year_month_day FirstOfMonth(year_month_day date) { return date.year() / date.month() / 1; }
year_month_day YearEnd(int year) { return std::chrono::year{year} / std::chrono::December / 31; }

//! The months of [from, to]: from the month of `from` while the month's first day is not after `to`.
std::vector<year_month> MonthsOf(year_month_day from, year_month_day to) {
    // From 15 January to 1 March gives January, February and March. A `to` before the first day of
    // the opening month gives an empty list.
    std::vector<year_month> months;
    for (year_month month = from.year() / from.month(); First(month) <= to; month += std::chrono::months{1}) {
        months.push_back(month);
    }
    return months;
}

//! The months every month list passes over: those before the books begin,
//! and those of the take-over year up to the take-over month, which the
//! take-over note carries in one lump.
bool Skipped(year_month_day month, const std::optional<year_month_day>& data_start,
             const std::optional<year_month_day>& take_over) {
    // Compared with the first day of the starting month, so books that begin on 15 February still
    // have February checked.
    if (data_start && month < FirstOfMonth(*data_start)) return true;
    // With a take-over on 20 March, January to March of that year are passed over and April is the
    // first month checked.
    return take_over && month.year() == take_over->year() && month.month() <= take_over->month();
}

// A stock variation is enough: a month with nothing else does not count as unbooked.
bool HasData(const SintezaComparison::Reader& reader, year_month month) {
    return reader.IsBooked(month) || reader.HasVariatie(month);
}

// Compares whole dates, so both the list and `month` must be first days of months.
bool Contains(std::span<const year_month_day> months, year_month_day month) {
    return std::find(months.begin(), months.end(), month) != months.end();
}

std::string Dates(std::span<const year_month_day> dates) {
    return RecordText::List(dates, [](year_month_day date) { return RecordText::Of(date); });
}

// Unset when the amount is not material or there is no short-term debt to divide by. Current
// assets of 1000 less 200, against debts of 400, give 2.00.
std::optional<Decimal> LiquidityWithout(const SintezaRatios::Inputs& in, const Decimal& amount, bool material) {
    if (!material || in.datorii_scurt <= Decimal(0)) return std::nullopt;
    return Rounded((in.active_circulante - amount) / in.datorii_scurt, 2);
}

// The limit itself counts: with current assets of 1000, an amount of 100 is material and 99 is
// not. Without the test on the current assets, a total of zero or less would make every positive
// amount material.
bool Material(const Decimal& amount, const Decimal& active_circulante) {
    return amount > Decimal(0) && active_circulante > Decimal(0) &&
           amount >= SintezaRatios::MaterialityShare() * active_circulante;
}

}  // namespace

const Decimal& SintezaRatios::MaterialityShare() {
    // Built on the first call, so it does not depend on the order in which static objects of
    // different files are initialised, and the returned reference stays valid.
    static const Decimal share = Decimal::Parse("0.10");
    return share;
}

// ---- records --------------------------------------------------------------------------

int SintezaRatios::Inputs::ZileRotatii() const {
    // With no last posting, or one on the last day or later, all the days of the column count.
    if (!last_posting || !(*last_posting < to)) return zile;
    const int after = static_cast<int>((std::chrono::sys_days{to} - std::chrono::sys_days{*last_posting}).count());
    // For January to March 2025, 90 days, and a last posting on 28 February, 31 days come after it
    // and 90 - 31 = 59 remain.
    const int rest = zile - after;
    // Zero means there is no period to work with; Compute and Annualised both ask for at least one
    // day.
    return rest < 1 ? 0 : rest;
}

std::string SintezaRatios::Inputs::ToString() const {
    return RecordText("Inputs")
        .Add("From", from)
        .Add("To", to)
        .Add("Zile", zile)
        .Add("ZileAn", zile_an)
        .Add("HasOpening", has_opening)
        .Add("ActiveCirculante", active_circulante)
        .Add("ActiveCirculanteOpening", active_circulante_opening)
        .Add("DatoriiScurt", datorii_scurt)
        .Add("DatoriiLung", datorii_lung)
        .Add("CapitaluriProprii", capitaluri_proprii)
        .Add("Stocuri", stocuri)
        .Add("StocuriOpening", stocuri_opening)
        .Add("Avansuri", avansuri)
        .Add("AvansuriOpening", avansuri_opening)
        .Add("Rd05", rd05)
        .Add("Rd05Opening", rd05_opening)
        .Add("Produse", produse)
        .Add("CifraAfaceri", cifra_afaceri)
        .Add("CheltuieliExploatare", cheltuieli_exploatare)
        .Add("RezultatExploatare", rezultat_exploatare)
        .Add("CheltuieliMateriale", cheltuieli_materiale)
        .Add("UnbookedMonths", Dates(unbooked_months))
        .Add("YearUnbooked", year_unbooked)
        .Add("StockUnbookedMonths", Dates(stock_unbooked_months))
        .Add("GoodsUnbookedMonths", Dates(goods_unbooked_months))
        .Add("YearOver", year_over)
        .Add("ZeroOpening", zero_opening)
        .Add("LastPosting", last_posting)
        .Add("OpenMonths", Dates(open_months))
        .Add("Avans542", avans542)
        .Add("Div463", div463)
        .Add("ZileRotatii", ZileRotatii())
        .Str();
}

Decimal SintezaRatios::Column::StocMediu() const { return Average(in.has_opening, in.stocuri_opening, in.stocuri); }

Decimal SintezaRatios::Column::ActiveCirculanteMedii() const {
    return Average(in.has_opening, in.active_circulante_opening, in.active_circulante);
}

// True when the rotations rest on less than a whole year and have been scaled up, as with 90 days
// of 365. Zero days do not count, since no rotations are computed then.
bool SintezaRatios::Column::Annualised() const {
    const int days = in.ZileRotatii();
    return days >= 1 && days < in.zile_an;
}

// All debts as a percentage of equity: (300 + 200) / 400 gives 125.0. With equity at zero or below
// the quotient would fail or turn negative, so there is no figure.
std::optional<Decimal> SintezaRatios::Column::DatoriiTotalePeCapital() const {
    if (in.capitaluri_proprii <= Decimal(0)) return std::nullopt;
    return Rounded((in.datorii_scurt + in.datorii_lung) / in.capitaluri_proprii * Decimal(100), 1);
}

bool SintezaRatios::Column::Material542() const { return Material(in.avans542, in.active_circulante); }

// Takes out the 542 amount alone and leaves 463 in, while LichiditateFara463 does the reverse;
// neither figure shows the effect of both.
std::optional<Decimal> SintezaRatios::Column::LichiditateFara542() const {
    return LiquidityWithout(in, in.avans542, Material542());
}

bool SintezaRatios::Column::Material463() const { return Material(in.div463, in.active_circulante); }

std::optional<Decimal> SintezaRatios::Column::LichiditateFara463() const {
    return LiquidityWithout(in, in.div463, Material463());
}

// Derived values are asked for again through their methods. The two blanked flags are stored
// fields, because the figure they speak of is gone once Compute has blanked it.
std::string SintezaRatios::Column::ToString() const {
    return RecordText("Column")
        .Add("In", in.ToString())
        .Add("Lichiditate", lichiditate)
        .Add("Indatorare", indatorare)
        .Add("RentabilitateResurse", rentabilitate_resurse)
        .Add("RentabilitateVanzari", rentabilitate_vanzari)
        .Add("ZileStoc", zile_stoc)
        .Add("RotatiiActiveCirculante", rotatii_active_circulante)
        .Add("StocMediu", StocMediu())
        .Add("ActiveCirculanteMedii", ActiveCirculanteMedii())
        .Add("Annualised", Annualised())
        .Add("HasOpenMonths", HasOpenMonths())
        .Add("DateShort", DateShort())
        .Add("Open", Open())
        .Add("R5BlankedByOpen", r5_blanked_by_open)
        .Add("HasUnbookedMonths", HasUnbookedMonths())
        .Add("HasStockUnbookedMonths", HasStockUnbookedMonths())
        .Add("R5BlankedByStockMonths", r5_blanked_by_stock_months)
        .Add("EquityNotPositive", EquityNotPositive())
        .Add("DatoriiTotalePeCapital", DatoriiTotalePeCapital())
        .Add("Material542", Material542())
        .Add("LichiditateFara542", LichiditateFara542())
        .Add("Material463", Material463())
        .Add("LichiditateFara463", LichiditateFara463())
        .Str();
}

// Returns copies, the current column first, so changing one does not reach the Result.
std::vector<SintezaRatios::Column> SintezaRatios::Result::Columns() const {
    std::vector<Column> columns{current};
    if (prior) columns.push_back(*prior);
    return columns;
}

// One non-zero stock figure, at either end of either column, is enough. The opening is read only
// with has_opening, as it holds no real balance otherwise.
bool SintezaRatios::Result::ShowsStock() const {
    const auto shows = [](const Column& column) {
        return !column.in.stocuri.IsZero() || (column.in.has_opening && !column.in.stocuri_opening.IsZero());
    };
    return shows(current) || (prior && shows(*prior));
}

// The same test on the stock row before advances are taken out. When that row consists of advances
// alone, this is true and ShowsStock is false.
bool SintezaRatios::Result::Rd05AtAnyDate() const {
    const auto any = [](const Column& column) {
        return !column.in.rd05.IsZero() || (column.in.has_opening && !column.in.rd05_opening.IsZero());
    };
    return any(current) || (prior && any(*prior));
}

std::string SintezaRatios::Result::ToString() const {
    return RecordText("Result")
        .Add("Current", current.ToString())
        .Add("Prior", prior ? prior->ToString() : std::string())
        .Add("Columns", RecordText::List(Columns(), [](const Column& column) { return column.ToString(); }))
        .Add("ShowsStock", ShowsStock())
        .Add("Rd05AtAnyDate", Rd05AtAnyDate())
        .Str();
}

std::string SintezaRatios::Operating::ToString() const {
    return RecordText("Operating")
        .Add("CifraAfaceri", cifra_afaceri)
        .Add("VenituriExploatare", venituri_exploatare)
        .Add("CheltuieliExploatare", cheltuieli_exploatare)
        .Add("CheltuieliMateriale", cheltuieli_materiale)
        .Add("RezultatExploatare", RezultatExploatare())
        .Str();
}

// ---- the ratios -----------------------------------------------------------------------

Decimal SintezaRatios::Average(bool has_opening, const Decimal& opening, const Decimal& closing) {
    // Without an opening the closing figure is returned as it is, unrounded. With one, 100 and 201
    // average 150.5 and give 151.
    if (!has_opening) return closing;
    return Rounded((opening + closing) / Decimal(2), 0);
}

// Each ratio has its own conditions and is left unset when they fail, so one missing figure does
// not take the others with it. A divisor is tested to be above zero before it is used.
SintezaRatios::Column SintezaRatios::Compute(const Inputs& in) {
    const Decimal zero;
    Column column{.in = in};
    // Days of stock and rotations need every month of the column booked.
    const bool gate = !in.year_unbooked && in.zile >= 1 && in.unbooked_months.empty();
    const bool open = column.Open();
    // Looser than `gate` on single unbooked months, but it does not accept an open column.
    const bool profitability = !in.year_unbooked && !open;

    // This ratio and the next read only closing balances, so gaps in the monthly books do not
    // block them. 900 against 600 gives 1.50.
    if (in.datorii_scurt > zero) column.lichiditate = Rounded(in.active_circulante / in.datorii_scurt, 2);
    if (in.capitaluri_proprii > zero) {
        column.indatorare = Rounded(in.datorii_lung / in.capitaluri_proprii * Decimal(100), 1);
    }
    if (profitability && in.cheltuieli_exploatare > zero) {
        column.rentabilitate_resurse = Rounded(in.rezultat_exploatare / in.cheltuieli_exploatare * Decimal(100), 1);
    }
    // A profit or loss larger than the turnover leaves the ratio unset; one equal to it still
    // gives 100.0 or -100.0.
    if (profitability && in.cifra_afaceri > zero && in.rezultat_exploatare.Abs() <= in.cifra_afaceri) {
        column.rentabilitate_vanzari = Rounded(in.rezultat_exploatare / in.cifra_afaceri * Decimal(100), 1);
    }

    const Decimal stoc_mediu = column.StocMediu();
    // Kept in a local first, so the flags below can tell a figure that was blanked from one that
    // could not be computed at all.
    std::optional<Decimal> zile_stoc;
    // A positive average is not enough: an opening of -100 and a closing of 300 average 100, so
    // each end is tested on its own.
    if (gate && !in.produse && in.cheltuieli_materiale > zero && stoc_mediu > zero && in.stocuri >= zero &&
        (!in.has_opening || in.stocuri_opening >= zero)) {
        // An average stock of 500 against material expenses of 3000 over 90 days gives 15 days.
        zile_stoc = Rounded(stoc_mediu / in.cheltuieli_materiale * Decimal(in.zile), 0);
    }
    const bool stock_months = column.HasStockUnbookedMonths();
    if (zile_stoc && !stock_months && !open) column.zile_stoc = zile_stoc;
    // At most one of the two flags is set: when both reasons hold, the unbooked stock months are
    // the one reported.
    column.r5_blanked_by_stock_months = zile_stoc && stock_months;
    column.r5_blanked_by_open = zile_stoc && open && !stock_months;

    // A last posting before the end shortens the days instead of blanking the
    // rotations: they are brought to a whole year through ZileAn / ZileRotatii.
    const int zile_rotatii = in.ZileRotatii();
    const Decimal medii = column.ActiveCirculanteMedii();
    // Asks for open_months and not for `open`, so that a column cut short by its last posting
    // still gets its rotations, over fewer days.
    if (gate && in.open_months.empty() && zile_rotatii >= 1 && in.cifra_afaceri > zero && medii > zero) {
        // Turnover of 90000 on average assets of 60000 in 59 days of a 365-day year: 1.5 x 365 /
        // 59 = 9.28.
        column.rotatii_active_circulante =
            Rounded(in.cifra_afaceri / medii * Decimal(in.zile_an) / Decimal(zile_rotatii), 2);
    }
    return column;
}

// Leaves `result` untouched and returns a new one with the current column computed again; the
// prior column is carried over as it was.
SintezaRatios::Result SintezaRatios::WithOpenPeriod(const Result& result, const std::optional<Date>& last_posting,
                                                    std::span<const Date> open_months) {
    const Inputs& in = result.current.in;
    // The last posting must fall inside the column and before its last day. One before `from` is
    // no cut, and the open months are looked at instead.
    const bool cut = last_posting && in.from <= *last_posting && *last_posting < in.to;
    std::vector<Date> column_months;
    if (!cut) {
        const Date first = FirstOfMonth(in.from);
        for (const Date month : open_months) {
            // Compared from the first day of the opening month, so a month given by its first day
            // is kept even when `from` falls later in it.
            if (first <= month && month <= in.to) column_months.push_back(month);
        }
    }
    if (!cut && column_months.empty()) return result;
    Inputs changed = in;
    // Both fields are written every time, so one of them is always cleared and nothing from an
    // earlier call remains. A cut takes precedence over open months.
    changed.last_posting = cut ? last_posting : std::nullopt;
    changed.open_months = std::move(column_months);
    return Result{Compute(changed), result.prior};
}

// ---- the inputs of a column -----------------------------------------------------------

bool SintezaRatios::StartsAny(std::string_view trimmed_code, std::span<const std::string_view> prefixes) {
    // The code must be trimmed already, as a leading blank would make every prefix miss.
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](std::string_view prefix) { return trimmed_code.starts_with(prefix); });
}

// Debits on the material accounts less the credits on 609: 1000 on 607 and 50 on 609 give 950.
// Credits on the material accounts themselves are not subtracted.
Decimal SintezaRatios::MaterialFlow(std::span<const BalantaRow> rows) {
    Decimal flow;
    for (const BalantaRow& row : rows) {
        const std::string code = common::Trim(row.account_code);
        if (StartsAny(code, kMaterialExpenses)) flow += row.debit_turnover;
        if (StartsWith(code, "609")) flow -= row.credit_turnover;
    }
    return flow;
}

SintezaRatios::StockPart SintezaRatios::StockParts(std::span<const BalantaRow> rows, bool at_opening) {
    StockPart parts;
    for (const BalantaRow& row : rows) {
        // Parents are passed over so that an amount is not added both there and on its analytic
        // accounts.
        if (row.is_synthetic_parent) continue;
        const std::string code = common::Trim(row.account_code);
        // The opening balance comes from the totals carried over from the prior year, debit less
        // credit: 700 - 200 = 500.
        const Decimal amount =
            at_opening ? row.prior_year_debit_total - row.prior_year_credit_total : row.ClosingBalance();
        if (StartsAny(code, kProducts)) {
            parts.products += amount;
        } else if (StartsWith(code, "4091")) {
            parts.advances += amount;
        }
    }
    // Rounded after the sum, so two balances of 0.4 give 1 and not 0. Products that net to less
    // than half a unit become zero and do not set Inputs::produse.
    return {Rounded(parts.products, 0), Rounded(parts.advances, 0)};
}

// Balances of opposite sign offset each other before rounding: 300 and -100 leave 200.
Decimal SintezaRatios::ClosingNet(std::span<const BalantaRow> rows, std::string_view prefix) {
    Decimal net;
    for (const BalantaRow& row : rows) {
        if (!row.is_synthetic_parent && StartsWith(common::Trim(row.account_code), prefix)) net += row.ClosingBalance();
    }
    return Rounded(net, 0);
}

SintezaRatios::Operating SintezaRatios::OperatingOver(const MonthlyPnl& pnl, std::span<const year_month> months) {
    const SintezaComparison::Reader reader(pnl);
    const SintezaComparison::Figures figures = reader.FiguresOf(months);
    Operating operating;
    // Has to come before min_element, whose result on an empty list must not be dereferenced.
    if (months.empty()) return operating;
    // The earliest month is searched for, so the caller need not sort the list.
    const Date start = First(*std::min_element(months.begin(), months.end()));
    Decimal materiale, venituri_financiare, cheltuieli_financiare, reluari_786;
    for (const year_month month : months) {
        const std::vector<BalantaRow> rows = reader.RowsFrom(month, start);
        materiale += MaterialFlow(rows);
        for (const BalantaRow& row : rows) {
            const std::string code = common::Trim(row.account_code);
            // Tested ahead of the financial revenues and summed apart, since it is added back to
            // the expenses below. With 200 on 686 and 50 on 786, the total expenses hold 150 of
            // it; 150 - 200 + 50 leaves nothing in the operating ones.
            if (StartsWith(code, "786")) {
                reluari_786 += row.credit_turnover;
            } else if (StartsAny(code, kFinancialRevenues)) {
                venituri_financiare += row.credit_turnover;
            }
            if (StartsAny(code, kFinancialExpenses)) cheltuieli_financiare += row.debit_turnover;
        }
    }
    operating.cifra_afaceri = Rounded(figures.cifra_afaceri, 0);
    operating.venituri_exploatare = Rounded(figures.venituri - venituri_financiare, 0);
    // The reversals of financial provisions (786) were netted out of the
    // expenses with the other reversals; with the financial expenses out of
    // the operating ones they go back in.
    operating.cheltuieli_exploatare = Rounded(figures.cheltuieli - cheltuieli_financiare + reluari_786, 0);
    operating.cheltuieli_materiale = Rounded(materiale, 0);
    return operating;
}

std::vector<SintezaRatios::Date> SintezaRatios::UnbookedMonths(const MonthlyPnl& pnl, Date from, Date to,
                                                               const std::optional<Date>& data_start,
                                                               const std::optional<Date>& take_over) {
    const SintezaComparison::Reader reader(pnl);
    std::vector<Date> months;
    for (const year_month month : MonthsOf(from, to)) {
        // A month the books do not cover is left out before the reader is asked, so it is not
        // reported as a gap.
        if (!Skipped(First(month), data_start, take_over) && !HasData(reader, month)) months.push_back(First(month));
    }
    return months;
}

// Finds months that have bookings but no net material expense, once the books have begun to cost
// stock.
std::vector<SintezaRatios::Date> SintezaRatios::StockUnbookedMonths(const MonthlyPnl& pnl, Date from, Date to,
                                                                    const std::optional<Date>& data_start,
                                                                    const std::optional<Date>& take_over,
                                                                    std::span<const Date> unbooked) {
    std::vector<Date> months;
    // Without a first stock cost there is no habit to measure a month against.
    if (!pnl.first_stock_cost) return months;
    const SintezaComparison::Reader reader(pnl);
    for (const year_month month : MonthsOf(from, to)) {
        const Date first = First(month);
        // Months in `unbooked` are not reported a second time. The month of the first cost is
        // exempt unless that cost fell before it: with a first cost on 10 February, March is the
        // first month checked.
        if (Skipped(first, data_start, take_over) || Contains(unbooked, first) || !(*pnl.first_stock_cost < first)) {
            continue;
        }
        if (MaterialFlow(reader.NettedRows(month)).IsZero()) months.push_back(first);
    }
    return months;
}

std::vector<SintezaRatios::Date> SintezaRatios::GoodsUnbookedMonths(const MonthlyPnl& pnl, Date from, Date to,
                                                                    const std::optional<Date>& data_start,
                                                                    const std::optional<Date>& take_over,
                                                                    std::span<const Date> unbooked,
                                                                    std::span<const Date> stock_unbooked) {
    // Goods cost is looked up in a set of months and not worked out from the rows, unlike the
    // material flow above.
    const auto costed = [&](year_month month) { return pnl.goods_cost_months.contains(month); };
    const year_month end = to.year() / to.month();
    std::optional<year_month> last;
    // Takes the latest costed month among the last three, counted back from the month of `to`.
    for (int back = 0; back <= 2 && !last; ++back) {
        if (costed(end - std::chrono::months{back})) last = end - std::chrono::months{back};
    }
    std::vector<Date> months;
    // Only a regular run of three costed months makes a month without goods cost suspect.
    if (!last || !costed(*last - std::chrono::months{1}) || !costed(*last - std::chrono::months{2})) return months;
    // With November, December and January costed and `to` in March, February and March are
    // candidates. When the month of `to` is costed itself, the loop does not run.
    for (year_month month = *last + std::chrono::months{1}; month <= end; month += std::chrono::months{1}) {
        const Date first = First(month);
        // The costed run may lie before `from`, but only months of the column are reported.
        if (first < FirstOfMonth(from) || Skipped(first, data_start, take_over)) continue;
        // Keeps a month in one list only; the two earlier lists take precedence.
        if (Contains(unbooked, first) || Contains(stock_unbooked, first)) continue;
        months.push_back(first);
    }
    return months;
}

// Both ends count, so 1 January to 31 March 2025 is 90 days.
int SintezaRatios::Days(Date from, Date to, const std::optional<Date>& data_start) {
    Date start = from;
    // Books that begin on 10 February are counted from 1 February, which makes 59 days to 31 March
    // 2025.
    if (data_start && from < *data_start) start = FirstOfMonth(*data_start);
    // Zero days close the gate in Compute, so days of stock and rotations stay unset.
    if (to < start) return 0;
    return static_cast<int>((std::chrono::sys_days{to} - std::chrono::sys_days{start}).count()) + 1;
}

// A posting dated after 31 December shows that the books have moved on; one on that very day does
// not. A closed year is over in any case.
bool SintezaRatios::YearOver(const MonthlyPnl& pnl, int year) {
    return (pnl.last_posting && YearEnd(year) < *pnl.last_posting) || pnl.years_closed.contains(year);
}

bool SintezaRatios::StartsFromZero(const MonthlyPnl& pnl, Date from, Date to) {
    const int year = static_cast<int>(from.year());
    // For a column in 2025 a first posting on 3 February 2025 passes, while one on 30 December
    // 2024 means an opening existed.
    if (!pnl.first_any_posting || !(YearEnd(year - 1) < *pnl.first_any_posting)) return false;
    // A take-over leg dated up to `to` brings in balances from elsewhere, so the opening cannot be
    // taken as zero; a later one does not matter.
    return !pnl.first_any_take_over_leg || to < *pnl.first_any_take_over_leg;
}

SintezaBalanceSheet::Column SintezaRatios::ZeroColumn(Date date) {
    SintezaBalanceSheet::Column column;
    column.at = date;
    // Only the date and the result of the year are set; the other amounts keep the defaults of
    // Column.
    column.rezultat_exercitiu = Decimal(0);
    return column;
}

// Runs in a fixed order: the opening is settled first because the advances, products and averages
// depend on it, then the lists of months, each of which needs the ones before it.
SintezaRatios::Column SintezaRatios::BuildColumn(Date from, Date to, const Balances& current,
                                                 const std::optional<Balances>& opening, bool stock_row_reads_4091,
                                                 const MonthlyPnl& pnl, bool year_unbooked) {
    const std::vector<year_month> months = MonthsOf(from, to);
    const Operating operating = OperatingOver(pnl, months);
    // The same start goes to the month lists and to Days, so the days counted and the months
    // checked agree.
    const std::optional<Date> data_start = SintezaComparison::DataStartOf(pnl.first_posting, pnl.take_over);

    // Books that begin inside the year from nothing open the year at zero.
    std::optional<Balances> start = opening;
    // An opening that was passed in takes precedence, even if the books would also qualify as
    // starting from nothing.
    const bool zero_opening = !opening && StartsFromZero(pnl, from, to);
    // Dated 31 December of the year before, with empty parts, so opening products and advances are
    // zero.
    if (zero_opening) start = Balances{ZeroColumn(YearEnd(static_cast<int>(from.year()) - 1)), {}};

    // Advances are subtracted only when the stock row contains them: 1000 with 200 of advances
    // leaves 800. Otherwise they would be taken from a figure that never held them.
    const Decimal end_advances = stock_row_reads_4091 ? current.parts.advances : Decimal(0);
    const Decimal opening_advances = stock_row_reads_4091 && start ? start->parts.advances : Decimal(0);
    const std::vector<Date> unbooked = UnbookedMonths(pnl, from, to, data_start, pnl.take_over);
    const std::vector<Date> stock_unbooked = StockUnbookedMonths(pnl, from, to, data_start, pnl.take_over, unbooked);

    const SintezaBalanceSheet::Column& c = current.column;
    Inputs in;
    in.from = from;
    in.to = to;
    in.zile = Days(from, to, data_start);
    in.zile_an = to.year().is_leap() ? 366 : 365;
    // True for a zero opening as well, so a closing stock of 800 then averages 400 and not 800.
    in.has_opening = start.has_value();
    in.active_circulante = c.active_circulante;
    in.datorii_scurt = c.datorii_scurt;
    in.datorii_lung = c.datorii_lung;
    in.capitaluri_proprii = Rounded(c.capitaluri_proprii, 0);
    in.stocuri = c.stocuri - end_advances;
    in.avansuri = end_advances;
    in.avansuri_opening = opening_advances;
    // Keeps the stock row as the balance sheet has it, advances included, beside the reduced
    // `stocuri`.
    in.rd05 = c.stocuri;
    // Products at one end are enough, since the average stock would include them.
    in.produse = !current.parts.products.IsZero() || (start && !start->parts.products.IsZero());
    if (start) {
        in.active_circulante_opening = start->column.active_circulante;
        in.stocuri_opening = start->column.stocuri - opening_advances;
        in.rd05_opening = start->column.stocuri;
    }
    in.cifra_afaceri = operating.cifra_afaceri;
    in.cheltuieli_exploatare = operating.cheltuieli_exploatare;
    in.rezultat_exploatare = operating.RezultatExploatare();
    in.cheltuieli_materiale = operating.cheltuieli_materiale;
    in.unbooked_months = unbooked;
    in.year_unbooked = year_unbooked;
    in.stock_unbooked_months = stock_unbooked;
    in.goods_unbooked_months = GoodsUnbookedMonths(pnl, from, to, data_start, pnl.take_over, unbooked, stock_unbooked);
    in.year_over = YearOver(pnl, static_cast<int>(to.year()));
    in.zero_opening = zero_opening;
    return Compute(in);
}

}  // namespace tallyvane::reports
