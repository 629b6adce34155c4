// The twelve-month performance card of the extended synthesis (revenues and
// expenses of each month as bars and in a table, beside last year's revenues)
// and the expense categories of the year to date against the year before.

#include <algorithm>

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/ro_culture.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {

using common::Decimal;
using common::RoCulture;
using namespace std::chrono;
using Month = SintezaPerformance::Month;

namespace {

// Written where an amount or a variation is withheld. Cell prints the same sign for an absent
// value, so withheld and absent look alike in the tables.
constexpr std::string_view kDash = "–";

// Begins with a space because both cards append it right after the full stop of an unfinished
// paragraph.
constexpr std::string_view kReversals =
    " Reluările de provizioane și ajustări și veniturile din creanțe reactivate (754, 7812-7814, 7818, 786) sunt "
    "scăzute din cheltuieli, ca în contul de profit și pierdere.";

// Brings an amount to the whole lei shown to the reader, so that comparisons agree with the
// printed figures: 999.50 becomes 1000 and 0.4 becomes 0.
Decimal Whole(const Decimal& value) { return value.Round(0, common::RoundingMode::AwayFromZero); }

//! One row of the twelve-month table; the label is a fixed text. A row whose
//! months are all absent totals to a dash whatever the total.
std::string Row(std::string_view label, std::span<const std::optional<Decimal>> values,
                const std::optional<Decimal>& total, std::string_view row_class) {
    std::string out = row_class.empty() ? std::string("<tr>") : fmt::format("<tr class=\"{}\">", row_class);
    // The label goes in without escaping. Text that comes from data would have to pass through
    // SintezaHtml::Escape first, as the month labels do.
    out += fmt::format("<td>{}</td>", label);
    for (const std::optional<Decimal>& value : values)
        out += "<td class=\"num\">" + SintezaExtinsaHtml::Cell(value) + "</td>";
    // The callers' sums start at zero, so without this check a row of absent months would end in 0
    // as if something had been booked.
    const bool any = std::any_of(values.begin(), values.end(), [](const auto& value) { return value.has_value(); });
    out += "<td class=\"num\"><b>" + SintezaExtinsaHtml::Cell(any ? total : std::nullopt) + "</b></td></tr>\r\n";
    return out;
}

//! The months' values of a month with data; absent for the others.
std::vector<std::optional<Decimal>> OfBooked(std::span<const Month> months, Decimal (*value)(const Month&)) {
    std::vector<std::optional<Decimal>> values;
    // Only has_data decides between a value and a dash: a booked month with a zero amount still
    // prints 0. The accessor is a plain function pointer, so the lambdas passed here cannot
    // capture anything.
    for (const Month& month : months) values.push_back(month.has_data ? std::optional(value(month)) : std::nullopt);
    return values;
}

//! The first and last day of the month one year before the date's.
year_month_day FirstYearEarlier(year_month_day date) { return (date.year() - years{1}) / date.month() / 1; }
// The day is dropped and the month's last day is looked up in the earlier year, so leap years come
// out right: 28.02.2025 gives 29.02.2024. The span is therefore taken as whole months.
year_month_day PriorEnd(year_month_day date) { return year_month_day{(date.year() - years{1}) / date.month() / last}; }

}  // namespace

// Tells whether turnover exceeds total revenues in a booked month or over all the months, compared
// in whole lei. Turnover 1000.40 against 999.40 is above (1000 > 999); against 999.50 it is not,
// as both round to 1000.
bool SintezaExtinsaHtml::CaAboveRevenue(const SintezaPerformance::Result& performance) {
    Decimal turnover;
    Decimal revenues;
    for (const Month& month : performance.months) {
        if (month.has_data && Whole(month.cifra_afaceri) > Whole(month.venituri)) return true;
        // The sums take in months without data too, because the Total column is summed the same
        // way.
        turnover += month.cifra_afaceri;
        revenues += month.venituri;
    }
    // Rounding comes after adding, so the totals can differ where no month does: two months of
    // 100.4 against 100.0 each round to equal, but 200.8 rounds to 201 against 200.
    return Whole(turnover) > Whole(revenues);
}

// All or nothing: one missing month makes the total absent, because a partial sum beside full-year
// figures would read as a real drop or rise.
std::optional<Decimal> SintezaExtinsaHtml::PriorYearTotal(std::span<const std::optional<Decimal>> values) {
    // Without this, an empty list would fall through the loop and return a total of zero.
    if (values.empty()) return std::nullopt;
    Decimal total;
    for (const std::optional<Decimal>& value : values) {
        if (!value) return std::nullopt;
        total += *value;
    }
    return total;
}

// Returns a full sentence without a leading space, which the caller adds. The start is fixed at 1
// January and the year shows only in the end date, as in 01.01–31.03.2025.
std::string SintezaExtinsaHtml::TakeOverMonthsSentence(year_month_day take_over) {
    return "Rulajele din 01.01–" + RoCulture::ShortDate(take_over) +
           ", preluate cumulat prin nota de preluare (cont 891), nu sunt în tabel: nu pot fi împărțite pe luni și "
           "apar doar în cifrele de la 1 ianuarie.";
}

// Adds up the months once, then uses those sums for the headline and the Total column, so the two
// cannot disagree. The optional texts depend on has_tax, ca_above, the reversals flag and the
// take-over date.
std::string SintezaExtinsaHtml::TwelveMonthsCard(const SintezaPerformance::Result& performance) {
    const std::span<const Month> months = performance.months;
    Decimal revenues;
    Decimal expenses;
    Decimal tax;
    Decimal turnover;
    for (const Month& month : months) {
        // has_data is not checked here. The totals equal the sum of the cells shown as long as
        // months without data hold zero amounts.
        revenues += month.venituri;
        expenses += month.cheltuieli;
        tax += month.impozit;
        turnover += month.cifra_afaceri;
    }
    // Looks at each month rather than at the sum: a tax of 400 reversed by -400 in another month
    // adds up to zero but still needs its rows.
    const bool has_tax = std::any_of(months.begin(), months.end(), [](const Month& m) { return !m.impozit.IsZero(); });
    const bool ca_above = CaAboveRevenue(performance);

    std::string total;
    // The headline gives way to text only when there is a take-over date and no monthly turnover.
    // With monthly turnover the result is shown, and the take-over sentence still appears in the
    // note.
    if (!performance.take_over_unsplit || performance.has_monthly_turnover) {
        const Decimal net = revenues - expenses - tax;
        total = std::string(has_tax ? "rezultat după impozit" : "rezultat") + ": " + SignedMoney(net) + " " +
                std::string(SintezaHtml::LeiWord(SintezaHtml::WholeLei(net)));
    } else {
        total = "fără înregistrări lunare, doar nota de preluare";
    }

    std::string out = "<div class=\"card\">\r\n<h2>Venituri și cheltuieli · ultimele 12 luni<span class=\"tot num\">" +
                      total + "</span></h2>\r\n" + TwelveMonthsChart(months) + "\r\n";
    out +=
        "<div class=\"legend\"><span><i style=\"background:var(--navy)\"></i>Venituri totale</span>"
        "<span><i style=\"background:var(--gold)\"></i>Cheltuieli</span>"
        "<span><i style=\"background:var(--muted);height:2px;border-radius:0\"></i>Venituri totale, aceeași lună "
        "anul trecut</span><span>pe lună, nu cumulat</span></div>\r\n";

    out += "<table class=\"mt\"><tr><th>Lei</th>";
    for (const Month& month : months) out += "<th>" + SintezaHtml::Escape(month.label) + "</th>";
    out += "<th>Total</th></tr>\r\n";
    out += Row("Venituri totale", OfBooked(months, [](const Month& m) { return m.venituri; }), revenues, "");
    // "din care" says that turnover is a part of the row above. That is untrue once turnover is
    // the larger, so both the wording and the "sub" style are dropped.
    out += Row(ca_above ? "Cifra de afaceri netă" : "din care: cifra de afaceri netă",
               OfBooked(months, [](const Month& m) { return m.cifra_afaceri; }), turnover, ca_above ? "" : "sub");
    out += Row("Cheltuieli", OfBooked(months, [](const Month& m) { return m.cheltuieli; }), expenses, "");
    if (has_tax) {
        // The per-month cells come from the Month methods, while the total is worked out from the
        // sums above. With revenues 12000, expenses 7200 and tax 400, the totals are 4800 before
        // tax and 4400 after.
        out += Row("Rezultat înainte de impozit", OfBooked(months, [](const Month& m) { return m.Rezultat(); }),
                   revenues - expenses, "");
        out +=
            Row("Impozit pe profit sau pe venit", OfBooked(months, [](const Month& m) { return m.impozit; }), tax, "");
        out += Row("Rezultat după impozit", OfBooked(months, [](const Month& m) { return m.RezultatNet(); }),
                   revenues - expenses - tax, "");
    } else {
        out += Row("Rezultat", OfBooked(months, [](const Month& m) { return m.Rezultat(); }), revenues - expenses, "");
    }
    std::vector<std::optional<Decimal>> prior;
    // Not filtered through OfBooked: a month with nothing booked this year can still have revenues
    // from last year to show.
    for (const Month& month : months) prior.push_back(month.venituri_an_trecut);
    out += Row("Venituri totale an trecut", prior, PriorYearTotal(prior), "");
    out += "</table>\r\n";

    out +=
        "<div class=\"note\"><p>Venituri totale: conturile de venituri (clasa 7), fără 794 și fără reluările de "
        "provizioane și ajustări, scăzute din cheltuieli. Variația stocurilor este inclusă; cifra de afaceri netă "
        "este partea din vânzări (conturile 701-708 și 7411, fără reducerile acordate, 709). Cheltuieli: conturile "
        "de cheltuieli (clasa 6), fără impozitul pe profit sau pe venit (grupa 69), minus aceste reluări. Sumele "
        "sunt ale fiecărei luni, din rulajele conturilor, minus stornările înregistrate în partea opusă, fără "
        "închiderea lunară în contul 121.";
    // The paragraph is still open here. Each optional sentence brings its own leading space, and
    // the closing tag follows after the last of them.
    if (ca_above)
        out +=
            " În lunile în care cifra de afaceri netă este mai mare decât veniturile totale, celelalte venituri sunt "
            "negative: de exemplu variația stocurilor (contul 711), când stocurile de produse scad, sau o stornare "
            "în roșu.";
    if (performance.reversals_twelve_months) out += kReversals;
    if (performance.take_over_unsplit) out += " " + TakeOverMonthsSentence(*performance.take_over_unsplit);
    out += "</p>";
    if (has_tax)
        out +=
            "<p>Impozitul pe profit sau pe venit (grupa 69, fără contul 794) este pe un rând separat, ca în contul de "
            "profit și pierdere (OMFP 1802/2014): nu este o cheltuială a activității, iar în contabilitate se "
            "înregistrează la sfârșit de trimestru sau de an, deci apare numai în acele luni. Rezultatul după "
            "impozit este venituri - cheltuieli cu toate conturile, ca în restul raportului.</p>";
    out += "</div>\r\n</div>\r\n";
    return out;
}

std::string SintezaExtinsaHtml::CategoriesBlock(const SintezaPerformance::Result& performance,
                                                const std::optional<std::string>& open_note) {
    return "<div class=\"pc\">" + CategoriesCard(performance, open_note) + "</div>\r\n";
}

// Gives the reason why percentages are withheld, or nothing when they may be shown. CategoriesCard
// prints the sentence as it stands.
std::optional<std::string> SintezaExtinsaHtml::CategoriesOpenNote(const SintezaModel& model) {
    // Tested before the open months, so the posting date wins when both apply. Reading
    // last_posting relies on DateShort() being true only when that date is set.
    if (model.DateShort())
        return "Variația nu este arătată: înregistrări până la " + RoCulture::ShortDate(*model.last_posting) + ".";
    if (model.open) return "Variația nu este arătată: " + SintezaHtml::NotClosedSubject(*model.open, false) + ".";
    return std::nullopt;
}

std::string SintezaExtinsaHtml::CategoriesCard(const SintezaPerformance::Result& performance,
                                               const std::optional<std::string>& open_note) {
    const std::string label = SpanLabel(performance.ytd_from, performance.ytd_to);
    const std::string prior_label = SpanLabel(FirstYearEarlier(performance.ytd_from), PriorEnd(performance.ytd_to));
    const Decimal current_total = performance.CategoriesCurrent();
    const Decimal prior_total = performance.CategoriesPrior();
    const bool compared = performance.PriorCompared();
    // An open period withholds only the percentages; last year's amounts stay visible. Without a
    // comparable year both columns turn to dashes.
    const bool variations = compared && !open_note;

    std::string out = "<div class=\"card\">\r\n<h2>Cheltuieli pe categorii · " + label + "<span class=\"tot num\">" +
                      SintezaHtml::MoneyLei(current_total) + "</span></h2>\r\n";
    // Returns early and closes both the note and the card itself, since the closing tags at the
    // end are not reached.
    if (performance.categories.empty())
        return out + "<div class=\"note\"><p>Nicio cheltuială înregistrată în " + label + ".</p></div>\r\n</div>\r\n";

    out += fmt::format(
        "<table class=\"cat\"><tr><th>Categorie</th><th>{}</th><th>% din total</th><th>{}</th><th>Variație</th>"
        "</tr>\r\n",
        label, prior_label);
    for (const SintezaPerformance::Category& category : performance.categories) {
        // Skips rows that would show 0 in both years, such as 0.4 and -0.3. An amount in either
        // year that rounds to 1 leu or more keeps the row.
        if (Whole(category.current).IsZero() && Whole(category.prior).IsZero()) continue;
        out += fmt::format(
            "<tr><td>{} <small>({})</small></td><td class=\"num\">{}</td><td class=\"num\">{}</td><td "
            "class=\"num\">{}</td><td class=\"num\">{}</td></tr>\r\n",
            SintezaHtml::Escape(category.name), SintezaHtml::Escape(category.code), SignedMoney(category.current),
            Share(category.current, current_total), compared ? SignedMoney(category.prior) : std::string(kDash),
            variations ? AmountVariation(category.current, category.prior) : std::string(kDash));
    }
    out += fmt::format(
        "<tr class=\"t\"><td>Total cheltuieli</td><td class=\"num\">{}</td><td class=\"num\">100%</td><td "
        "class=\"num\">{}</td><td class=\"num\">{}</td></tr>\r\n",
        Cell(current_total), compared ? Cell(prior_total) : std::string(kDash),
        variations ? AmountVariation(current_total, prior_total) : std::string(kDash));
    // Tax in either year is enough for the row. Its share cell stays empty because the tax is
    // outside the total that the percentages refer to, and its variation is a dash in every case.
    const bool tax_row = !performance.impozit_ytd.IsZero() || !performance.impozit_prior_ytd.IsZero();
    if (tax_row)
        out += fmt::format(
            "<tr><td>Impozit pe profit sau pe venit <small>(69)</small></td><td class=\"num\">{}</td><td "
            "class=\"num\"></td><td class=\"num\">{}</td><td class=\"num\">–</td></tr>\r\n",
            Cell(performance.impozit_ytd), compared ? Cell(performance.impozit_prior_ytd) : std::string(kDash));
    out += "</table>\r\n<div class=\"note\">";

    // A year without postings also leaves the comparison off, so it is tested first; otherwise the
    // reader would get the reason from prior_why instead. When the years are compared, neither
    // paragraph is written.
    if (!performance.has_prior_ytd)
        out += "<p>Nu există înregistrări în contabilitate pentru " + prior_label +
               ", deci nu există termen de comparație.</p>";
    else if (!compared)
        out += "<p>" +
               NoComparisonSentence(performance.prior_why,
                                    SpanProse(FirstYearEarlier(performance.ytd_from), PriorEnd(performance.ytd_to)),
                                    performance.data_start, performance.take_over, performance.first_posting, false) +
               "</p>";

    out += "<p>Categoriile sunt grupele de conturi de cheltuieli din planul de conturi (OMFP 1802/2014).";
    // The open note takes the place of the sentence on when percentages appear, as none are shown
    // then.
    out +=
        open_note ? " " + *open_note : std::string(" Variația în procente apare numai când ambele sume sunt pozitive.");
    if (performance.reversals_ytd) out += kReversals;
    out += "</p>";
    if (tax_row)
        out +=
            "<p>Impozitul pe profit sau pe venit nu intră în total și nu se compară cu anul trecut: se înregistrează "
            "la sfârșit de trimestru sau de an, deci suma depinde de luna în care a fost contabilizat.</p>";
    out += "</div>\r\n</div>\r\n";
    return out;
}

}  // namespace tallyvane::reports
