// Sheet two of the synthesis and the "Pe scurt" summary of sheet one: each
// sentence says one thing about the period and is written only when the
// figures it needs are there and say something.

#include <algorithm>

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/ro_culture.h"
#include "core/reports/synthesis/sinteza_builder.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"
#include "core/repositories/tax/tax_threshold.h"

namespace tallyvane::reports {

using common::Decimal;
using namespace std::chrono;

namespace {

// Halves go away from zero: 2500.5 becomes 2501 and -250.5 becomes -251. Working with such whole
// figures keeps sums in line with the amounts a reader sees.
Decimal Rounded(const Decimal& amount) { return amount.Round(0, common::RoundingMode::AwayFromZero); }

int Sign(const Decimal& amount) { return amount > 0 ? 1 : amount < 0 ? -1 : 0; }

std::string Bold(std::string_view text) { return "<b>" + std::string(text) + "</b>"; }

// Wraps the text as it is. Labels taken from the model must be escaped by the caller first.
std::string Line(std::string_view text) { return "<div class=\"ln\">" + std::string(text) + "</div>"; }

//! The whole-lei text with its unit word: "-1 leu", "1.200 lei".
std::string Amount(const Decimal& amount) {
    // The unit word is picked from the rounded text rather than from the amount, so number and
    // word cannot disagree when rounding changes the figure.
    const std::string whole = SintezaHtml::WholeLei(amount);
    return whole + " " + std::string(SintezaHtml::LeiWord(whole));
}

//! "31.12": the day and month of a date.
std::string DayMonth(year_month_day date) { return common::RoCulture::Format(date, "dd.MM"); }

// The title is inserted unescaped and directly before the total, so callers pass it with a
// trailing space. The total is given separately and is not summed from the listed items.
std::string RankCard(std::string_view title, const Decimal& total, std::span<const NamedAmount> items,
                     const std::optional<std::string>& rest_label, const Decimal& rest_sum, std::string_view empty) {
    return fmt::format("<div class=\"card\"><h2>{}<span class=\"tot num\">{}</span></h2>\r\n{}\r\n</div>", title,
                       SintezaHtml::MoneyLei(total), SintezaHtml::Rank(items, rest_label, rest_sum, empty));
}

}  // namespace

std::string SintezaHtml::Sheet2(const SintezaModel& model) {
    // The row for the remaining clients goes when its sum prints as zero, whatever their count:
    // three clients owing 0.4 lei together get no row. Suppliers follow the same rule.
    const std::optional<std::string> clients_rest =
        CountsAsZero(WholeLei(model.alti_clienti_sum))
            ? std::nullopt
            : RestLabel(model.alti_clienti_count, "Încă un client", "clienți");
    const std::optional<std::string> suppliers_rest =
        CountsAsZero(WholeLei(model.alti_furnizori_sum))
            ? std::nullopt
            : RestLabel(model.alti_furnizori_count, "Încă un furnizor", "furnizori");
    const std::string no_balance = NoBalanceText(model);
    // Shared by the card heading and ExpenseBars, so both name the period alike.
    const std::string_view period_word = model.covers_multiple_months ? "perioada curentă" : "luna curentă";

    std::string out = ContinuationHead(model);
    out += "\r\n<div class=\"grid2\">\r\n";
    out += RankCard("Top clienți de încasat ", model.total_de_incasat, model.top_clienti.Items(), clients_rest,
                    model.alti_clienti_sum, no_balance);
    out += "\r\n";
    out += RankCard("Top furnizori de plătit ", model.total_de_platit, model.top_furnizori.Items(), suppliers_rest,
                    model.alti_furnizori_sum, no_balance);
    out += "\r\n</div>\r\n<div class=\"grid2\">\r\n";
    out += fmt::format("<div class=\"card\"><h2>Cheltuieli ({})</h2>\r\n{}\r\n</div>\r\n", period_word,
                       ExpenseBars(model.top_cheltuieli.Items(), period_word));
    out += TvaCard(model);
    out += "\r\n</div>";
    return out;
}

// Each helper returns either finished lines or nothing, so the parts can simply be joined. The
// open-period sentence has to stay first: SalesLine may drop its own sentence because that one has
// already told the reader what is missing.
std::string SintezaHtml::Narrative(const SintezaModel& model) {
    std::string out = OpenPeriodLine(model);
    out += SalesLine(model, SalesChangePhrase(model), LoansPhrase(model));
    out += Line("Mai ai de încasat " + Bold(MoneyLei(model.total_de_incasat)) + " de la clienți și de plătit " +
                Bold(MoneyLei(model.total_de_platit)) + " către furnizori.");
    out += Line("Disponibilul în casă și bancă este " + Bold(MoneyLei(CashOnHand(model))) + ".");
    out += NegativeBalanceLines(model);
    out += PreluareLine(model);
    out += DecontareLine(model);
    out += CashFlowLine(model);
    out += PlafonTvaLine(model);
    out += PlafonMicroLine(model);
    return out;
}

// The phrase brings its own leading space and closes its own bracket, so SalesLine can place it
// right after the amount, and an empty phrase leaves no gap.
std::string SintezaHtml::SalesChangePhrase(const SintezaModel& model) {
    const std::optional<std::int64_t> change = RoundedPct(model.vanzari);
    if (!change) return {};
    const std::string against = "% față de " + Escape(model.prior_period_label) + ")";
    // The cap looks at the rounded percentage: a change of 9.994 gives 999 and is printed, while
    // 9.995 gives 1000 and becomes "peste +999%".
    if (*change > 999) return " (peste +999" + against;
    const std::string_view sign = *change > 0 ? "+" : *change < 0 ? "-" : "";
    // The sign is written apart from the absolute value, so a change that rounds to 0 shows
    // neither plus nor minus.
    return fmt::format(" ({}{}{}", sign, *change < 0 ? -*change : *change, against);
}

std::string SintezaHtml::LoansPhrase(const SintezaModel& model) {
    const std::string whole = WholeLei(model.incasari_din_credite);
    if (CountsAsZero(whole)) return {};
    return ", din care " + Bold(whole + " " + std::string(LeiWord(whole))) + " din credite bancare";
}

// One sentence for each combination of missing sales and missing receipts. The change phrase
// appears only where sales are shown, and the loans phrase only where receipts are.
std::string SintezaHtml::SalesLine(const SintezaModel& model, std::string_view sales_change, std::string_view loans) {
    const bool sales_missing = model.vanzari.missing.has_value();
    const bool receipts_missing = model.incasari.missing.has_value();
    const std::string period = Escape(model.anchor_label);
    if (sales_missing && receipts_missing) {
        // Silence is right only if the open-period line has named both sales and bank. If it named
        // just one of them, the reader would never learn why the other figure is absent, so the
        // sentence below is written.
        if (OpenLineNames(model, RecurringFamily::Sales) && OpenLineNames(model, RecurringFamily::Bank)) return {};
        return Line("În " + period + " vânzările, încasările și plățile nu sunt arătate: nu sunt încă înregistrate.");
    }
    if (sales_missing) {
        return Line(fmt::format("În {} ai încasat {}{}; vânzările nu sunt arătate: nu sunt încă înregistrate.", period,
                                Bold(MoneyLei(model.incasari.value)), loans));
    }
    if (receipts_missing) {
        return Line(fmt::format(
            "În {} ai vândut în valoare de {}{}; încasările și plățile nu sunt arătate: lipsesc extrasele de bancă "
            "{}.",
            period, Bold(MoneyLei(model.vanzari.value)), sales_change, BankGap(model)));
    }
    return Line(fmt::format("În {} ai vândut în valoare de {}{} și ai încasat {}{}.", period,
                            Bold(MoneyLei(model.vanzari.value)), sales_change, Bold(MoneyLei(model.incasari.value)),
                            loans));
}

std::string SintezaHtml::BankGap(const SintezaModel& model) {
    const std::vector<year_month_day> months = model.open ? model.open->BankMonths() : std::vector<year_month_day>{};
    // A single-month report lists each month without statements, as in "din februarie și martie
    // 2025". A longer period gives just the start, "începând cu februarie 2025". The emptiness
    // test also keeps min_element from returning an end iterator that would then be dereferenced.
    if (!model.covers_multiple_months || months.empty()) return "din " + MonthsProse(months);
    const year_month_day earliest = *std::min_element(months.begin(), months.end());
    return "începând cu " + MonthsProse(std::span(&earliest, 1));
}

// Tells whether OpenPeriodLine really printed this family. When the books stop short, that line
// gives a date and no families, so the answer is false even if open months exist.
bool SintezaHtml::OpenLineNames(const SintezaModel& model, RecurringFamily family) {
    if (model.DateShort() || !model.open) return false;
    const std::vector<RecurringFamily> families = model.open->Families();
    // Same cut as in FamilyList: a family in fourth place is hidden behind "și altele" and does
    // not count as named.
    const auto named = families.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(families.size(), 3));
    return std::find(families.begin(), named, family) != named;
}

// Each balance is rounded before adding, so the total matches the two printed figures: 10.50 and
// 20.50 show as 11 and 21 and give 32, not 31.
Decimal SintezaHtml::CashOnHand(const SintezaModel& model) {
    return Rounded(model.disponibil_casa.value) + Rounded(model.disponibil_banca.value);
}

// The test is on the printed figure, so -0.49 raises no line. Bank and cash are judged separately
// and both lines may appear; an overdraft can explain the first, nothing real explains the second.
std::string SintezaHtml::NegativeBalanceLines(const SintezaModel& model) {
    std::string out;
    if (CountsAsNegative(WholeLei(model.disponibil_banca.value))) {
        out += Line("Soldul conturilor bancare este negativ (" + Amount(model.disponibil_banca.value) +
                    "): poate fi un descoperit de cont sau o înregistrare de verificat în contul 512.");
    }
    if (CountsAsNegative(WholeLei(model.disponibil_casa.value))) {
        out += Line("Soldul casei este negativ (" + Amount(model.disponibil_casa.value) +
                    "), ceea ce nu este posibil în realitate: este o înregistrare de verificat în contul 531.");
    }
    return out;
}

std::string SintezaHtml::PreluareLine(const SintezaModel& model) {
    const Decimal taken = Rounded(model.preluare_disponibil);
    // For zero this yields "scăzut", which does no harm because both paths below return before the
    // verb is used.
    const std::string_view verb = taken > 0 ? "crescut" : "scăzut";
    // The verb carries the direction, so the amount is printed without its sign.
    const std::string whole = WholeLei(taken.Abs());
    const std::string amount = whole + " " + std::string(LeiWord(whole));

    // With a cut-off date the line is written even if no cash moved, since the reader must still
    // know that these months exist only in the take-over note. Without a date, a zero amount means
    // there is nothing to say.
    if (model.preluare_rulaje_pana) {
        std::string_view subject = "Încasările și plățile";
        // Sales are mentioned only when a figure up to the take-over exists. 5000 gives
        // "veniturile"; 0.2, which prints as zero, gives "vânzările".
        if (model.vanzari_pana_la_preluare) {
            subject = SintezaBuilder::Prints(*model.vanzari_pana_la_preluare) ? "Încasările, plățile și veniturile"
                                                                              : "Încasările, plățile și vânzările";
        }
        const std::string lead = fmt::format("{} din 01.01–{} sunt doar în nota de preluare (891)", subject,
                                             DayMonth(*model.preluare_rulaje_pana));
        if (taken == 0) return Line(lead + ".");
        return Line(fmt::format("{}, care a {} disponibilul cu {}.", lead, verb, Bold(amount)));
    }
    if (taken == 0) return {};
    return Line(
        fmt::format("Nota de preluare a soldurilor (cont 891) a {} disponibilul cu {}, {} în încasări și plăți.", verb,
                    Bold(amount), whole == "1" ? "care nu este inclus" : "care nu sunt incluși"));
}

// Explains why cash and bank moved by a different sum than the cash flow, and speaks only when the
// movement on 5125/581 accounts for the difference. Without receipts or either opening balance the
// comparison cannot be made.
std::string SintezaHtml::DecontareLine(const SintezaModel& model) {
    if (model.incasari.missing || !model.disponibil_casa.prior || !model.disponibil_banca.prior) return {};
    if (Rounded(model.preluare_decontare) != 0) return {};

    const Decimal taken = Rounded(model.preluare_disponibil);
    const Decimal opening = Rounded(*model.disponibil_casa.prior) + Rounded(*model.disponibil_banca.prior);
    // The take-over is removed so that the change covers ordinary movements alone: 10500 - 9500 -
    // 100 = 900. Against a flow of 700 that leaves a gap of 200.
    const Decimal change = CashOnHand(model) - opening - taken;
    const Decimal& flow = model.flux_numerar.value;
    const Decimal gap = change - flow;
    // The sign is turned because money leaving settlement arrives in the bank: a delta of -200 on
    // 5125/581 should match a gap of +200.
    const Decimal settled = Rounded(-model.decontare_delta);
    // Several separately rounded amounts enter the gap, so an exact match cannot be required. A
    // take-over adds one more of them and widens the margin from 3 to 4 lei.
    const Decimal tolerance(taken != 0 ? 4 : 3);
    if (gap == 0 || settled == 0 || Sign(gap) != Sign(settled) || (gap - settled).Abs() > tolerance) return {};

    const std::string gap_whole = WholeLei(gap.Abs());
    const std::string gap_text = gap_whole + " " + std::string(LeiWord(gap_whole));
    // True when cash stood still or moved opposite to the flow. If change is zero, flow cannot be,
    // because a zero gap has already returned; the choice between "plus" and "minus" is therefore
    // always meaningful here.
    const bool against = change == 0 || (flow != 0 && Sign(change) != Sign(flow));

    std::string change_words = "nu s-a modificat";
    if (change > 0) change_words = "a crescut cu " + Bold(MoneyLei(change));
    if (change < 0) change_words = "a scăzut cu " + Bold(MoneyLei(-change));

    // "Mai mult" compares sizes, not signed values. A change of -1000 against a flow of -800 has a
    // gap of -200, the same sign as the change, and so reads as more.
    const std::string comparison =
        against
            ? fmt::format(", deși fluxul este {} de {}", flow > 0 ? "un plus" : "un minus", MoneyLei(flow.Abs()))
            : fmt::format(", cu {} {} decât fluxul", gap_text, Sign(gap) == Sign(change) ? "mai mult" : "mai puțin");

    std::string cause;
    if (gap > 0) {
        // The money was in settlement on the eve of the period. Going through sys_days makes the
        // step back cross month and year ends: 1 March 2025 gives 28.02, 1 January gives 31.12.
        const year_month_day start = model.period_from ? *model.period_from : model.to.year() / model.to.month() / 1;
        cause = "sume în decontare (5125/581) la " + DayMonth(year_month_day{sys_days{start} - days{1}}) +
                " au intrat în bancă";
    } else {
        cause = gap_text + " încasați au rămas în decontare (5125/581)";
    }
    return Line(fmt::format("{} {}{}: {}.", taken == 0 ? "Disponibilul" : "În afara notei de preluare, disponibilul",
                            change_words, comparison, cause));
}

std::string SintezaHtml::CashFlowLine(const SintezaModel& model) {
    if (model.incasari.missing) return {};
    const Decimal& flow = model.flux_numerar.value;
    std::string words;
    // A flow that rounds to zero is neither a plus nor a minus. The remark about no receipts and
    // payments needs both of those and the take-over to print as zero too; otherwise it would deny
    // movements shown elsewhere.
    if (Rounded(flow.Abs()) == 0) {
        words = Bold("0 lei");
        if (CountsAsZero(WholeLei(model.incasari.value)) && CountsAsZero(WholeLei(model.plati.value)) &&
            Rounded(model.preluare_disponibil) == 0)
            words += ", fără încasări și plăți înregistrate";
    } else if (flow < 0) {
        words = "un minus de " + Bold(MoneyLei(flow.Abs()));
    } else {
        words = "un plus de " + Bold(MoneyLei(flow));
    }
    return Line(
        fmt::format("Fluxul de numerar al {}: {}.", model.covers_multiple_months ? "perioadei" : "lunii", words));
}

std::string SintezaHtml::PlafonTvaLine(const SintezaModel& model) {
    const std::optional<repositories::TaxThreshold> ceiling = VatCeiling(model);
    if (!ceiling) return {};
    const Decimal gap = PrintedGap(model.cifra_afaceri_tva_cumulat, ceiling->Amount());
    std::string rest;
    // Three wordings for over, under and level. The negative gap is turned round so the room left
    // prints as a positive amount: 300.000 against 395.000 leaves 95.000 lei.
    if (gap > 0) {
        rest = ", peste plafonul de " + Bold(MoneyLei(ceiling->Amount())) + " pe an cu " + Bold(MoneyLei(gap)) + ".";
    } else if (gap < 0) {
        rest = ", iar plafonul este " + Bold(MoneyLei(ceiling->Amount())) + " pe an — mai ai " + Bold(MoneyLei(-gap)) +
               ".";
    } else {
        rest = ", iar plafonul este " + Bold(MoneyLei(ceiling->Amount())) + " pe an.";
    }
    return Line("Cifra de afaceri pentru TVA este " + Bold(MoneyLei(model.cifra_afaceri_tva_cumulat)) + rest);
}

std::string SintezaHtml::PlafonMicroLine(const SintezaModel& model) {
    const std::optional<repositories::TaxThreshold> ceiling = MicroCeiling(model);
    if (!ceiling) return {};
    // Negated so that a positive value is the room left. At or above the ceiling the sentence
    // simply ends after the ceiling amount, unlike the VAT line, which also states the excess.
    const Decimal room = -PrintedGap(model.cifra_afaceri_cumulat, ceiling->Amount());
    std::string text = "Cifra de afaceri contabilă este " + Bold(MoneyLei(model.cifra_afaceri_cumulat)) +
                       ", iar plafonul pentru microîntreprinderi este " + Bold(MoneyLei(ceiling->Amount())) + " pe an";
    if (room > 0) text += " — mai ai " + Bold(MoneyLei(room));
    return Line(text + ".");
}

}  // namespace tallyvane::reports
