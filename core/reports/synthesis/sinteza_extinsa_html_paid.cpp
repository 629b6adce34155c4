// The paid-taxes card of the taxes sheet: what the firm paid to the state
// budget in each month since 1 January against the same months a year
// earlier, as bars and in a table, with what counts as paid and a warning
// where a clearing account distributed more than was paid into it.

#include <algorithm>

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/ro_culture.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_html.h"

namespace tallyvane::reports {

using common::Decimal;
using common::RoCulture;
using namespace std::chrono;

namespace {

// Goes into the card as it stands, without escaping, so it has to stay free of HTML special
// characters. Both forms of the card print it, and the test of a year without payments spells it
// out in full, so a change of wording has to be made there too.
constexpr std::string_view kDefinition =
    "Plătit înseamnă suma stinsă din contul obligației prin bancă sau casă (conturile 5121, 5124, 5311, 5314 și "
    "avansurile de trezorerie 542) ori prin repartizarea unei plăți în contul unic sau a unei popriri (conturile 473 "
    "și 4482), minus sumele primite înapoi; o plată prin contul unic apare în luna în care a fost repartizată în "
    "contabilitate. Nu sunt incluse compensarea cu TVA de recuperat, sumele anulate, mutările între conturile de "
    "impozite și plățile făcute de o altă persoană în numele firmei.";

// Meant for amounts before rounding: 0.30 counts, although it prints as 0. Months of 100 and -100
// count as well, although their sum is zero. An empty span gives false.
bool AnyNonZero(std::span<const Decimal> amounts) {
    return std::any_of(amounts.begin(), amounts.end(), [](const Decimal& amount) { return !amount.IsZero(); });
}

Decimal Sum(std::span<const Decimal> amounts) {
    Decimal total;
    for (const Decimal& amount : amounts) total += amount;
    return total;
}

// Expects amounts that are already rounded, because the total is the sum of the cells as printed:
// 1.000, 1 and 1 give 1.002. The label is not escaped.
std::string Row(std::string_view label, std::span<const Decimal> rounded) {
    std::string out = fmt::format("<tr><td>{}</td>", label);
    for (const Decimal& amount : rounded)
        out += "<td class=\"num\">" + SintezaExtinsaHtml::SignedMoney(amount) + "</td>";
    out += "<td class=\"num\"><b>" + SintezaExtinsaHtml::SignedMoney(Sum(rounded)) + "</b></td></tr>\r\n";
    return out;
}

//! The warning on a clearing account left with a credit balance by distributions above its payments.
std::string Guard(std::string_view account, const Decimal& balance, const Decimal& paid_through, year_month_day to) {
    // A credit balance is negative here. The warning needs both a credit and something paid
    // through the account, since its text speaks of a part of those payments.
    if (balance.Sign() >= 0 || paid_through.Sign() <= 0) return {};
    const std::string credit = SintezaHtml::WholeLei(-balance);
    // Under half a leu paid through the account would read "din cei 0 lei plătiți": nothing worth a warning.
    const std::string paid = SintezaHtml::WholeLei(paid_through);
    // Compares the printed text, not the amounts: a balance of -0.40 passes the check of signs but
    // prints as 0, and the sentence would then name a credit of 0 lei.
    if (credit == "0" || paid == "0") return {};
    return "<p>" + SintezaExtinsaHtml::ClearingCredit(account, to, credit, paid, static_cast<int>(to.year())) + "</p>";
}

}  // namespace

// `month_index` counts from 0, so 0 with 2025 gives "ian 25". The double remainder keeps the year
// between 0 and 99 even if it is negative, and the padding turns 2005 into "05".
std::string SintezaExtinsaHtml::PaidMonthLabel(int year, int month_index) {
    return fmt::format("{} {:02}", ShortMonthNames.at(static_cast<std::size_t>(month_index)), (year % 100 + 100) % 100);
}

std::string SintezaExtinsaHtml::NoPaid(std::string_view span) {
    return fmt::format("Nicio plată înregistrată în {}.", span);
}

std::string SintezaExtinsaHtml::NoPaidTakeOver(std::string_view span, year_month_day take_over) {
    return fmt::format(
        "Nicio plată înregistrată pe luni în {}: plățile până la {} sunt doar în nota de preluare (cont 891).", span,
        RoCulture::ShortDate(take_over));
}

std::string SintezaExtinsaHtml::PaidTakeOver(year_month_day take_over) {
    return fmt::format("Plățile până la {} sunt doar în nota de preluare (cont 891), nu în lunile din tabel.",
                       RoCulture::ShortDate(take_over));
}

std::string SintezaExtinsaHtml::NoPrior(std::string_view span) {
    return fmt::format("Nu există plăți înregistrate în {}, deci nu există termen de comparație.", span);
}

std::string SintezaExtinsaHtml::ClearingCredit(std::string_view account, year_month_day date, std::string_view credit,
                                               std::string_view paid, int year) {
    // Article, noun and participle change together in Romanian, so the whole phrase is chosen at
    // once: "cel 1 leu plătit" but "cei 2.500 lei plătiți". Both amounts arrive as formatted text.
    const std::string paid_part = SintezaHtml::LeiWord(paid) == "leu" ? fmt::format("cel {} leu plătit", paid)
                                                                      : fmt::format("cei {} lei plătiți", paid);
    return fmt::format(
        "Contul {0} are la {1} sold creditor de {2} {3}: prin el s-au repartizat pe obligații sume mai mari decât "
        "plățile înregistrate în el, deci din {4} în {5} prin repartizare din contul {0} o parte poate să nu fi fost "
        "plătită efectiv.",
        account, RoCulture::ShortDate(date), credit, SintezaHtml::LeiWord(credit), paid_part, year);
}

// Takes the months as consecutive from January, so the position in `paid_months` is also the
// column's month. The year comes from `taxes.to`.
std::string SintezaExtinsaHtml::PaidCard(const SintezaTaxes::Result& taxes) {
    const int year = static_cast<int>(taxes.to.year());
    const std::string span = SpanLabel(taxes.to.year() / January / 1, taxes.to);
    // The months are rounded together so that they add up to the rounded total: 1000.5, 0.5 and
    // 0.5 become 1000, 1 and 1, matching 1001.5 rounded to 1002. Heading and table both use these
    // values and so agree.
    const std::vector<Decimal> current = RoundOnce(taxes.paid_months);
    const std::vector<Decimal> prior = RoundOnce(taxes.paid_prior_months);
    const Decimal total = Sum(current);

    std::string out = "<div class=\"card\">\r\n<h2>Obligații fiscale plătite · " + span + "<span class=\"tot num\">" +
                      SignedMoney(total) + " " + std::string(SintezaHtml::LeiWord(SintezaHtml::WholeLei(total))) +
                      "</span></h2>\r\n";
    // Looks at the unrounded months, so a year with only 0.30 lei paid still gets its chart and
    // table under a heading of 0 lei. Returning here also skips the comparison with last year and
    // the clearing account warnings.
    if (!AnyNonZero(taxes.paid_months)) {
        const std::string none =
            taxes.taken_over_through ? NoPaidTakeOver(span, *taxes.taken_over_through) : NoPaid(span);
        return out + "<div class=\"note\"><p>" + none + "</p><p>" + std::string(kDefinition) +
               "</p></div>\r\n</div>\r\n";
    }
    const bool with_prior = AnyNonZero(taxes.paid_prior_months);

    out += PaidChart(taxes) + "\r\n";
    out += fmt::format("<div class=\"legend\"><span><i style=\"background:var(--navy)\"></i>Plătit {}</span>", year);
    if (with_prior)
        out += fmt::format(
            "<span><i style=\"background:var(--muted);height:2px;border-radius:0\"></i>Plătit {}, aceeași lună"
            "</span>",
            year - 1);
    out += "</div>\r\n<table class=\"mt\"><tr><th>Lei</th>";
    for (std::size_t i = 0; i < current.size(); ++i)
        out += "<th>" + PaidMonthLabel(year, static_cast<int>(i)) + "</th>";
    out += "<th>Total</th></tr>\r\n" + Row(fmt::format("Plătit {}", year), current);
    if (with_prior) out += Row(fmt::format("Plătit {}", year - 1), prior);
    out += "</table>\r\n<div class=\"note\">";
    if (!with_prior) {
        // Takes the last day of the same month a year earlier instead of the same day: for 29
        // February 2024 that is 28 February 2023, where the same day would not exist.
        const year_month_day prior_end{(taxes.to.year() - years{1}) / taxes.to.month() / last};
        out += "<p>" + NoPrior(SpanLabel(prior_end.year() / January / 1, prior_end)) + "</p>";
    }
    if (taxes.taken_over_through) out += "<p>" + PaidTakeOver(*taxes.taken_over_through) + "</p>";
    out += "<p>" + std::string(kDefinition) + "</p>";
    // Guard returns an empty string when there is nothing to warn about, so both calls can be
    // appended without a check.
    out += Guard("473", taxes.balance_473, taxes.paid_via_473_ytd, taxes.to);
    out += Guard("4482", taxes.balance_4482, taxes.paid_via_4482_ytd, taxes.to);
    out += "</div>\r\n</div>\r\n";
    return out;
}

}  // namespace tallyvane::reports
