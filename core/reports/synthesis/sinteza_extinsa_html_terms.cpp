// The collection and payment term cards: how many days, on average, the
// clients take to pay the firm and the firm takes to pay its suppliers, over
// the last twelve months, with the reason whenever no term can be given.

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/ro_culture.h"
#include "core/common/romanian_numerals.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {

using common::Decimal;
using common::RoCulture;
using common::RomanianNumerals;
using namespace std::chrono;
using NoFigure = ReceivablesAging::NoFigure;

namespace {

// PeriodCard compares the notes with this text by content and swaps in the shorter one when the
// firm is no VAT payer, so ClientTermWords must go on using this very constant.
constexpr std::string_view kClientVatNote =
    "Soldul clienților include TVA, cifra de afaceri nu. Nu sunt incluse facturile de întocmit (418) și avansurile "
    "încasate de la clienți (419).";
// Names the same accounts left out, without the sentence on VAT, which would not fit a firm that
// is no VAT payer.
constexpr std::string_view kClientNoVatNote =
    "Nu sunt incluse facturile de întocmit (418) și avansurile încasate de la clienți (419).";

}  // namespace

// Fragments that PeriodCard fits into fixed Romanian sentences, so their grammar matters: FlowNoun
// comes mid-sentence and starts in lower case, and NotPositive must agree with it in gender and
// number. Notes are printed in this order, one paragraph apiece.
const SintezaExtinsaHtml::PeriodWords SintezaExtinsaHtml::ClientTermWords = {
    .Title = "Termen mediu de încasare",
    .FlowLabel = "Cifra de afaceri netă",
    .FlowNoun = "cifra de afaceri netă",
    .NotPositive = "nu este pozitivă",
    .Account = "sold clienți (cont 411)",
    .BalanceNoun = "soldul clienților",
    .Documents = "facturile emise",
    .Pointer = "Vechimea facturilor neîncasate este în tabelul de mai sus.",
    .Notes = {kClientVatNote,
              "Indicatorul este cel folosit în analiza financiară sub numele de viteza de rotație a debitelor-clienți; "
              "nu este o cifră din situațiile financiare."},
};

// FlowNoun is plural here, hence "nu sunt pozitive". Neither note equals kClientVatNote, so the
// supplier card prints the same notes whether or not the firm pays VAT.
const SintezaExtinsaHtml::PeriodWords SintezaExtinsaHtml::SupplierTermWords = {
    .Title = "Termen mediu de plată",
    .FlowLabel = "Achiziții de la furnizori",
    .FlowNoun = "achizițiile de la furnizori",
    .NotPositive = "nu sunt pozitive",
    .Account = "sold furnizori (cont 401)",
    .BalanceNoun = "soldul furnizorilor",
    .Documents = "facturile primite",
    .Pointer = "Vechimea facturilor neplătite este în tabelul de mai sus.",
    .Notes = {"Achizițiile sunt facturile de la furnizori înregistrate în contul 401, cu TVA, ca și soldul: mărfuri și "
              "materiale, servicii, obiecte de inventar, imobilizări și cheltuieli în avans. Nu sunt incluse "
              "facturile de avans (409), datoriile din contul 404 (furnizori de imobilizări) și sumele trecute prin "
              "401 care nu sunt achiziții, de exemplu banii restituiți de furnizori.",
              "Indicatorul este cel folosit în analiza financiară sub numele de viteza de rotație a "
              "creditelor-furnizori; nu este o cifră din situațiile financiare."},
};

// One month needs its own wording because the general form is plural: 1 gives "ultima lună", 7
// gives "ultimele 7 luni".
std::string SintezaExtinsaHtml::WindowWords(int months) {
    if (months == 1) return "ultima lună";
    return "ultimele " + RomanianNumerals::WithNoun(months, "luni");
}

std::string SintezaExtinsaHtml::Days(const Decimal& days) {
    // Rounding comes before the choice of noun, so the noun follows the number that is printed:
    // 1.4 becomes 1 and reads "1 zi", while 1.5 goes away from zero to 2 and reads "2 zile".
    const std::int64_t n = days.Round(0, common::RoundingMode::AwayFromZero).ToInt64();
    // The term is a figure beside others ("1 zi", "12 zile"), so one day keeps its digit.
    if (n == 1) return "1 zi";
    // WithNoun adds the "de" that Romanian asks for after some numbers: 12 gives "12 zile", 30
    // gives "30 de zile", 101 gives "101 zile".
    return RomanianNumerals::WithNoun(n, "zile");
}

// An empty `days` prints a dash while the sub line still shows the balance, so a withheld term
// keeps its basis in view. Both texts go into the markup as they are, so callers must pass them
// ready for HTML.
std::string SintezaExtinsaHtml::DsoFig(std::string_view caption, const std::optional<Decimal>& days,
                                       std::string_view sub_line) {
    return fmt::format(
        "<div class=\"fig\"><div class=\"k\">{}</div><div class=\"v num\">{}</div><div class=\"u\">{}</div></div>",
        caption, days ? Days(*days) : std::string("–"), sub_line);
}

std::string SintezaExtinsaHtml::BeforeFirstPostingSentence(std::optional<year_month_day> take_over,
                                                           year_month_day as_of) {
    // A take-over dated after `as_of` does not explain the window, so the text then names the end
    // date. With a take-over on 30.09.2024 and an end on 31.12.2024 it names 30.09.2024.
    if (take_over && *take_over <= as_of)
        return "Termenul nu se calculează: până la " + RoCulture::ShortDate(*take_over) +
               ", veniturile și cheltuielile firmei sunt doar în nota de preluare (cont 891), nu în înregistrări "
               "lunare.";
    return "Termenul nu se calculează: până la " + RoCulture::ShortDate(as_of) +
           ", contabilitatea nu are venituri și cheltuieli înregistrate.";
}

// Expects at least one month, as the sentence is built around the list. Noun and verb follow the
// count: "Luna noiembrie 2024 nu are", but "Lunile martie 2024 și aprilie 2024 nu au".
std::string SintezaExtinsaHtml::UnbookedPeriodSentence(std::span<const year_month_day> months, bool year_over) {
    std::vector<std::string> worded;
    for (const year_month_day month : months) worded.push_back(MonthYear(month));
    std::string out = worded.size() == 1 ? "Luna " + worded.front() + " nu are" : "Lunile " + JoinRo(worded) + " nu au";
    // While the year still runs the months may yet be booked, so the sentence says "not yet".
    if (!year_over) out += " încă";
    return out + " venituri și cheltuieli înregistrate, așa că termenul nu este arătat.";
}

std::string SintezaExtinsaHtml::DsoBlock(const SintezaModel& model) {
    // Without collection data the result is an empty string, not a card full of dashes.
    if (!model.collection) return {};
    // An empty list's aging card holds its sentence, not the table the card would point to.
    return PeriodCard(model, *model.collection, ClientTermWords, model.open_items && !model.open_items->empty());
}

// Clients and suppliers share this card; `words` carries the wording that differs. `aging_above`
// says whether a table of unpaid invoices stands above, which the pointer sentence refers to.
std::string SintezaExtinsaHtml::PeriodCard(const SintezaModel& model, const ReceivablesAging::Dso& dso,
                                           const PeriodWords& words, bool aging_above) {
    const std::string window = WindowWords(dso.months);
    const std::string as_of = RoCulture::ShortDate(dso.to);
    // Steers three places below: what the flow figure shows, whether the formula is printed and
    // which reason is given.
    const NoFigure why = dso.Why();
    const std::string span_days = Days(Decimal(dso.Days()));

    std::string out = fmt::format("<div class=\"card dso\">\r\n<h2>{}</h2>\r\n<div class=\"figs\">", words.Title);
    out += DsoFig("Pe soldul mediu", dso.OnAverage(), "sold mediu: " + SintezaHtml::MoneyLei(dso.Average()));
    out += DsoFig("Pe soldul la " + as_of, dso.OnClosing(), "sold final: " + SintezaHtml::MoneyLei(dso.closing));
    out += fmt::format("<div class=\"fig\"><div class=\"k\">{}</div>", words.FlowLabel);
    if (why == NoFigure::BeforeFirstPosting)
        out += "<div class=\"v num\">–</div><div class=\"u\">fără înregistrări lunare</div></div>";
    else
        out +=
            fmt::format("<div class=\"v num\">{}</div><div class=\"u\">{} – {}: {}</div></div>",
                        SintezaHtml::MoneyLei(dso.turnover), RoCulture::ShortDate(dso.window_start), as_of, span_days);
    out += "</div>\r\n<div class=\"note\">";

    // Before the first posting there is no flow to divide by, so the formula paragraph is left
    // out.
    if (why != NoFigure::BeforeFirstPosting) {
        out += fmt::format("<p>Termen = {} ÷ {} pe {} × {}. Sold mediu = (sold la {} {} + sold la {} {}) ÷ 2.",
                           words.Account, words.FlowNoun, window, dso.Days(), RoCulture::ShortDate(dso.OpeningDate()),
                           SintezaHtml::MoneyLei(dso.opening), as_of, SintezaHtml::MoneyLei(dso.closing));
        // A window under 12 months explains why it is short. A full one explains why it reaches
        // beyond the report, unless the report's own period starts with the window, when that
        // sentence would be untrue; an unset period_from still gets it.
        if (dso.months < 12)
            out += " Firma are înregistrări lunare din " + MonthYear(dso.window_start) +
                   ", așa că termenul se calculează pe " + window + ".";
        else if (!(model.period_from && *model.period_from == dso.window_start))
            out += fmt::format(
                " Termenul se calculează pe ultimele 12 luni, nu doar pe {} raportului, ca să nu depindă de {} într-o "
                "lună.",
                model.covers_multiple_months ? "perioada" : "luna", words.Documents);
        out += "</p>";
    }

    // Stays empty when both terms are shown, and then no reason paragraph is printed.
    std::string reason;
    switch (why) {
        case NoFigure::NoFlow:
            reason = fmt::format("Termenul nu se calculează: {} pe {} {}.", words.FlowNoun, window, words.NotPositive);
            break;
        case NoFigure::Unbooked: reason = UnbookedPeriodSentence(dso.unbooked_months, dso.year_over); break;
        case NoFigure::BeforeFirstPosting: reason = BeforeFirstPostingSentence(dso.take_over, dso.to); break;
        case NoFigure::None:
            // NoFigure::None still leaves each term to its own bound. Both are tested first, or a
            // card with two dashes would explain the average alone. With balances 3000 and 100 on
            // a flow of 1000, the average 1550 is over and the closing 100 is not, so the second
            // branch speaks.
            if (dso.AverageOverBound() && dso.ClosingOverBound())
                reason = fmt::format(
                    "Termenul nu se arată: {} este mai mare decât {} pe {}, deci ar depăși {}, adică toată perioada de "
                    "calcul.",
                    words.BalanceNoun, words.FlowNoun, window, span_days);
            else if (dso.AverageOverBound())
                reason = fmt::format(
                    "Pe soldul mediu, termenul nu se arată: soldul mediu este mai mare decât {} pe {}, deci ar depăși "
                    "{}, adică toată perioada de calcul.",
                    words.FlowNoun, window, span_days);
            else if (dso.ClosingOverBound())
                reason = fmt::format(
                    "Pe soldul la {}, termenul nu se arată: soldul final este mai mare decât {} pe {}, deci ar depăși "
                    "{}, adică toată perioada de calcul.",
                    as_of, words.FlowNoun, window, span_days);
            break;
    }
    if (!reason.empty()) {
        // The age of the invoices helps explain a balance larger than the flow, not a missing flow
        // or missing postings, so the pointer follows the over-bound reasons alone.
        if (aging_above && why == NoFigure::None) reason += " " + std::string(words.Pointer);
        out += "<p>" + reason + "</p>";
    }

    // For a firm that is no VAT payer the VAT note is replaced in place, so the order of the notes
    // holds.
    for (const std::string_view note : words.Notes)
        out += "<p>" + std::string(note == kClientVatNote && !model.is_vat_payer ? kClientNoVatNote : note) + "</p>";
    out += "</div>\r\n</div>\r\n";
    return out;
}

}  // namespace tallyvane::reports
