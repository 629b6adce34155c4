// The dividends card of the extended synthesis: what was declared, paid out
// in advance, taxed and paid this year against the same span of last year,
// with the warnings the company law asks for.

#include <array>

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/ro_culture.h"
#include "core/reports/closing/rules/closing_balance_math.h"
#include "core/reports/closing/rules/closing_check_context.h"
#include "core/reports/closing/rules/net_asset_rule.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {

using common::Decimal;
using common::RoCulture;
using namespace std::chrono;

namespace {

// An amount that would show as zero lei becomes a dash, so 0.40 prints "–" while -120 prints as
// signed money. The test is SintezaDividends::Printed, which also decides below which rows and
// warnings appear, so a row kept for its amount does not show two dashes.
std::string Amount(const Decimal& amount) {
    return SintezaDividends::Printed(amount) ? SintezaExtinsaHtml::SignedMoney(amount) : std::string("–");
}

// Builds one table row, this year's figure before last year's, in the order of the two header
// cells from DividendsHead. The class and the label go in unescaped, which holds while they come
// from the constant table below. An empty class leaves the attribute out altogether.
std::string Row(std::string_view row_class, std::string_view label, const Decimal& current, const Decimal& prior) {
    return fmt::format("<tr{}><td>{}</td><td class=\"num\">{}</td><td class=\"num\">{}</td></tr>\r\n",
                       row_class.empty() ? std::string() : fmt::format(" class=\"{}\"", row_class), label,
                       Amount(current), Amount(prior));
}

int YearOf(year_month_day date) { return static_cast<int>(date.year()); }

using Figures = SintezaDividends::Figures;

//! One line of the dividends table; `optional` lines print only when either year's amount does.
struct DividendsLine {
    // Empty for an ordinary row; "sub" picks up the italic, indented style that the extended style
    // sheet gives to .dv rows.
    std::string_view row_class;
    std::string_view label;
    // A pointer to member, so that one loop can read the same figure from both the current and the
    // prior year.
    Decimal Figures::*amount;
    bool optional;
};

// Table order is print order, and the "din care" line has to stay right under the declared
// dividends it is a part of. The count must match the entries: a larger one would add a line with
// a null member pointer, which DividendsRows would then follow.
constexpr std::array<DividendsLine, 6> kDividendsLines{{
    {"", "Dividende declarate din profitul anilor precedenți", &Figures::declarate, false},
    {"sub", "din care regularizate cu dividendele interimare (cont 463)", &Figures::din_care_regularizate, true},
    {"", "Dividende interimare repartizate în cursul anului", &Figures::interimare, false},
    {"", "Impozit pe dividende înregistrat", &Figures::impozit, false},
    {"", "Dividende plătite", &Figures::platite, false},
    {"", "Dividende lăsate la dispoziția societății (cont 455)", &Figures::lasate_la_dispozitie, true},
}};

// Used once a regularisation has been booked this year, when the remainder is money to be
// returned; before that InterimAlerts prints PriorInterimPendingSentence instead.
constexpr std::string_view kRegularisedUncovered =
    "Regularizarea a fost înregistrată în acest an, iar această sumă a rămas neacoperită; potrivit Legii 31/1990, "
    "art. 67 alin. (2²), se restituie în 60 de zile de la aprobarea situațiilor financiare anuale.";
// Unlike the other texts this one is a finished block with its own wrapper, so NetAssetAlert
// returns it as it stands. It quotes the heading of another block of the report, and the two
// wordings have to stay the same.
constexpr std::string_view kNetAssetAlert =
    "<div class=\"alert\"><p>Activul net este sub jumătate din capitalul social subscris (vezi „Capitaluri proprii "
    "(activ net)”). Legea 31/1990 permite dividende din profitul anului curent numai după reîntregirea activului "
    "net, dacă situația rezultă din situațiile financiare anuale aprobate (art. 69¹ alin. (2)), și nu permite "
    "dividende interimare dacă rezultă din situațiile financiare interimare aprobate (art. 69¹ alin. "
    "(3)).</p></div>\r\n";
// Carries its own paragraph tags but no surrounding div; DividendsNotes opens and closes that, so
// further paragraphs can be appended.
constexpr std::string_view kDividendsNote =
    "<p>Dividendele declarate sunt sumele înregistrate în contul 457 din rezultatul reportat (117) sau din "
    "repartizarea profitului (129), sau direct în contul 463, la regularizarea dividendelor interimare. Dividendele "
    "interimare sunt cele repartizate în cursul anului, în contul 463 (OMFP 1802/2014 pct. 423¹). Dividendele "
    "plătite sunt plățile din conturile de dividende (457, 456) prin bancă, casă, avansuri de trezorerie (542) sau "
    "compensare (461).</p><p>Impozitul este cel înregistrat în contabilitate la repartizarea dividendelor. Legea îl "
    "reține la plata dividendelor, iar pentru dividendele distribuite și neplătite până la sfârșitul anului în care "
    "s-a aprobat distribuirea îl face datorat până la 25 ianuarie a anului următor (Codul fiscal, art. 97 alin. (7)). "
    "De aceea poate să difere de impozitul declarat în D100 pentru aceeași perioadă.</p>";
constexpr std::string_view kLeftAtDisposalNote =
    "<p>Dividendele lăsate la dispoziția societății (cont 455) nu sunt incluse la cele plătite: ele rămân datorate "
    "asociaților.</p>";

// The same condition under which the optional 455 row is printed, either year being enough, so the
// note and the row appear together.
bool LeftAtDisposal(const SintezaDividends::Result& d) {
    return SintezaDividends::Printed(d.current.lasate_la_dispozitie) ||
           SintezaDividends::Printed(d.prior.lasate_la_dispozitie);
}

//! The period's trial balance as the closing checks read it; none without one.
std::optional<ClosingCheckContext> ClosingContextOf(const SintezaModel& model) {
    // Both are needed: period_from is dereferenced below, and without rows there are no balances
    // to check. The caller then goes on without a 117 balance and without the net asset warning.
    if (model.period_rows.empty() || !model.period_from) return std::nullopt;
    std::optional<ClosingCheckContext> context;
    context.emplace();
    // The span begins at period_from rather than at model.from, because the rows copied below are
    // the period's own.
    context->from = *model.period_from;
    context->to = model.to;
    context->balanta.assign(model.period_rows.begin(), model.period_rows.end());
    return context;
}

//! The card's heading, with the spans compared, and the table's head.
std::string DividendsHead(const SintezaDividends::Result& d, std::string_view current_label,
                          std::string_view prior_label) {
    using H = SintezaExtinsaHtml;
    // StartsLater tells whether the books begin inside a span. The dereferences of data_start
    // below rely on its being true only when that date is set.
    const bool current_later = H::StartsLater(d.from, d.to, d.data_start);
    const bool prior_later = H::StartsLater(d.prior_from, d.prior_to, d.data_start);
    // With books that start on 10 March 2025 and a span of January to June, the phrase becomes "de
    // la 1 martie 2025"; otherwise the span is described as starting on 1 January.
    const std::string span_phrase =
        current_later ? fmt::format("de la {} {}", H::FirstOfMonth(*d.data_start), YearOf(*d.data_start))
                      : std::string("de la 1 ianuarie");
    // If either span is cut short, the columns no longer cover the same months, so the prior one
    // is named by its label, such as "ian–iun 2024". Only two full spans may be called the same
    // period of the year before.
    const std::string comparison_phrase =
        current_later || prior_later ? ", comparativ cu perioada " + std::string(prior_label)
                                     : fmt::format(", comparativ cu aceeași perioadă din {}", YearOf(d.to) - 1);
    // Leaves the card's div, the table and its tbody open: DividendsRows closes the table and
    // DividendsBlock closes the card.
    return "<div class=\"card dv\">\r\n" +
           fmt::format("<h2>Distribuiri către asociați<span class=\"tot\">{}{}</span></h2>\r\n", span_phrase,
                       comparison_phrase) +
           "<table>" + H::FigureColumns(2) +
           fmt::format("<thead><tr><th>Lei</th><th>{}</th><th>{}</th></tr></thead>\r\n<tbody>\r\n", current_label,
                       prior_label);
}

std::string DividendsRows(const SintezaDividends::Result& d) {
    std::string out;
    for (const DividendsLine& line : kDividendsLines) {
        // Member access binds tighter than the pointer-to-member operator, so this reads the field
        // named by line.amount out of d.current.
        const Decimal& current = d.current.*line.amount;
        const Decimal& prior = d.prior.*line.amount;
        // One printable year keeps an optional line: nothing this year and 300 last year gives a
        // dash beside 300. Lines that are not optional print even as two dashes, so the table body
        // is never empty.
        if (line.optional && !SintezaDividends::Printed(current) && !SintezaDividends::Printed(prior)) continue;
        out += Row(line.row_class, line.label, current, prior);
    }
    return out + "</tbody></table>\r\n";
}

//! The interim dividends above the legal limit, and last year's still to regularise.
std::string InterimAlerts(const SintezaDividends::Result& d, const std::optional<Decimal>& sold_117) {
    using H = SintezaExtinsaHtml;
    const int year = YearOf(d.to);
    std::string out;
    // The part of the interim dividends above the limit. With 10.000 lei distributed, a net result
    // of 4.000 and 3.000 on account 117 it is 3.000; without a 117 balance it is 6.000.
    const Decimal uncovered = d.Neacoperite(sold_117);
    if (SintezaDividends::Printed(uncovered))
        out += "<div class=\"alert\"><p><b>" + H::UncoveredLine(uncovered, year) + "</b></p><p>" +
               H::UncoveredSentence(d.Sold463Current(), d.net_result_ytd, sold_117, year, d.to) + "</p></div>\r\n";
    // Last year's balance is judged apart from this year's excess, so the card can show both
    // blocks, this year's first.
    if (!SintezaDividends::Printed(d.sold_463_prev)) return out;
    // A regularisation booked this year makes last year's remainder a warning; until then it is
    // merely pending and gets the milder info block. Both name year - 1, the year the dividends
    // were distributed in.
    if (d.RegularisedThisYear())
        return out + "<div class=\"alert\"><p><b>" + H::PriorInterimLine(d.sold_463_prev, year - 1) + "</b></p><p>" +
               std::string(kRegularisedUncovered) + "</p></div>\r\n";
    return out + "<div class=\"info\"><p><b>" + H::PriorInterimLine(d.sold_463_prev, year - 1) + "</b></p><p>" +
           H::PriorInterimPendingSentence(year - 1) + "</p></div>\r\n";
}

//! The law's bar on dividends while the net assets are below half the subscribed capital.
std::string NetAssetAlert(const std::optional<ClosingCheckContext>& context) {
    if (!context) return {};
    const NetAssetFigures net_assets = NetAssetRule::Compute(*context);
    // Both tests must pass, so a trial balance without subscribed capital raises no warning.
    // Capital of 10.000 lei and a carried loss of 8.000 leave net assets of 2.000, under the half
    // of 5.000, and the warning prints.
    if (!NetAssetRule::BelowThreshold(net_assets) || !NetAssetRule::HasCapital(net_assets)) return {};
    return std::string(kNetAssetAlert);
}

std::string DividendsNotes(const SintezaDividends::Result& d) {
    std::string out = "<div class=\"note\">" + std::string(kDividendsNote);
    if (LeftAtDisposal(d)) out += kLeftAtDisposalNote;
    // Only the current year's excluded amount is explained; the prior year's is not mentioned.
    if (SintezaDividends::Printed(d.current.excluse))
        out += "<p>" + SintezaExtinsaHtml::ExcludedSentence(d.current.excluse) + "</p>";
    return out + "</div>\r\n";
}

}  // namespace

// One plain column for the labels, then `count` columns of class "v", which the extended style
// sheet sets to a fixed width in the .dv and .rt cards. The count must equal the figure cells in
// each row.
std::string SintezaExtinsaHtml::FigureColumns(int count) {
    std::string out = "<colgroup><col>";
    for (int i = 0; i < count; ++i) out += "<col class=\"v\">";
    return out + "</colgroup>";
}

std::string SintezaExtinsaHtml::UncoveredLine(const Decimal& amount, int year) {
    return fmt::format("Dividende interimare peste limita legală a anului {}: {}", year, SintezaHtml::MoneyLei(amount));
}

std::string SintezaExtinsaHtml::NetResultClause(const Decimal& net_result) {
    // The Printed test keeps a result such as -0.40 from being called a loss. For a real loss the
    // word carries the sign, so -2000 reads "o pierdere de 2.000 lei".
    if (SintezaDividends::Printed(net_result) && net_result.IsNegative())
        return "rezultatul net de la începutul anului, o pierdere de " + SintezaHtml::MoneyLei(-net_result);
    return "rezultatul net de la începutul anului, " + SintezaHtml::MoneyLei(net_result);
}

// The clause brings its own leading comma because it is set directly after NetResultClause. It is
// empty when the balance is absent or too small to print, such as 0.3, so the sentence then closes
// without naming account 117.
std::string SintezaExtinsaHtml::CeilingSold117Clause(const std::optional<Decimal>& sold_117) {
    if (!sold_117 || !SintezaDividends::Printed(*sold_117)) return {};
    if (sold_117->Sign() > 0) return ", plus profitul reportat (cont 117) de " + SintezaHtml::MoneyLei(*sold_117);
    return ", minus pierderea reportată (cont 117) de " + SintezaHtml::MoneyLei(-*sold_117);
}

std::string SintezaExtinsaHtml::UncoveredSentence(const Decimal& current_463, const Decimal& net_result,
                                                  const std::optional<Decimal>& sold_117, int year, year_month_day to) {
    // Each term is rounded before the addition so that the limit adds up from whole lei: 4.000,50
    // and 3.000,50 give 4.001 + 3.001 = 7.002, while rounding their sum would give 7.001.
    const auto whole = [](const Decimal& value) { return value.Round(0, common::RoundingMode::AwayFromZero); };
    const Decimal limit = whole(net_result) + whole(sold_117.value_or(Decimal()));
    // A loss can push the sum below zero, but a limit cannot be negative: a result of -2000 with
    // no 117 balance reads "limita este 0 lei".
    const std::string limit_text =
        limit.Sign() <= 0 ? std::string("limita este 0 lei") : "limita este de " + SintezaHtml::MoneyLei(limit);
    // The arguments follow the placeholders: year, 463 balance, date, limit, then the two clauses
    // that explain it. The last two placeholders touch because the second clause may be empty.
    return fmt::format(
        "Dividendele interimare repartizate în {} și încă neregularizate ({}, cont 463) depășesc limita din Legea "
        "contabilității (Legea 82/1991, art. 19 alin. (3¹)): profitul net realizat, plus profiturile reportate și "
        "sumele retrase din rezerve în acest scop, din care se scad pierderile reportate și sumele constituite ca "
        "rezerve legale sau statutare. Calculată din contabilitate la {}, {}: {}{}. Rezervele și rezultatul anului "
        "precedent încă neînchis în contul 121 nu sunt luate în calcul. Diferențele se regularizează la aprobarea "
        "situațiilor financiare anuale; dividendele plătite în plus se restituie în 60 de zile de la aprobare (Legea "
        "82/1991, art. 19 alin. (3²); Legea 31/1990, art. 67 alin. (2²)).",
        year, SintezaHtml::MoneyLei(current_463), RoCulture::ShortDate(to), limit_text, NetResultClause(net_result),
        CeilingSold117Clause(sold_117));
}

// The year is that of the distribution, so InterimAlerts passes the one before the report's.
std::string SintezaExtinsaHtml::PriorInterimLine(const Decimal& amount, int year) {
    return fmt::format("Dividende interimare din {} încă neregularizate (cont 463): {}", year,
                       SintezaHtml::MoneyLei(amount));
}

std::string SintezaExtinsaHtml::PriorInterimPendingSentence(int year) {
    return fmt::format(
        "Se regularizează pe seama dividendelor aprobate prin situațiile financiare anuale ale anului {} (OMFP "
        "1802/2014 pct. 423²).",
        year);
}

std::string SintezaExtinsaHtml::ExcludedSentence(const Decimal& amount) {
    const std::string money = SintezaHtml::MoneyLei(amount);
    // The participle agrees with the noun that ends the formatted amount: "1 leu înregistrat" but
    // "2 lei înregistrați". This depends on MoneyLei ending with the unit.
    return "Nu sunt incluse la dividendele declarate " + money + " " +
           (money.ends_with("leu") ? "înregistrat" : "înregistrați") +
           " în creditul contului 457 pe seama altor conturi decât rezultatul reportat sau repartizarea profitului "
           "(de exemplu cheltuieli sau imobilizări).";
}

std::string SintezaExtinsaHtml::DividendsBlock(const SintezaModel& model) {
    // Returns an empty string, not an empty card, when there is nothing to show; Render uses that
    // to decide whether the page is needed. Payments of 0.40 alone do not bring up the card.
    if (!model.dividends || !model.dividends->HasAny()) return {};
    const SintezaDividends::Result& d = *model.dividends;
    const std::optional<ClosingCheckContext> context = ClosingContextOf(model);
    std::optional<Decimal> sold_117;
    // Net credit, so a carried profit is positive and a carried loss negative. It stays unset
    // without a trial balance, which the texts treat as zero.
    if (context) sold_117 = ClosingBalanceMath::NetCreditByPrefix(*context, "117");
    const std::string current_label = BookedSpanLabel(d.from, d.to, d.data_start);
    const std::string prior_label = BookedSpanLabel(d.prior_from, d.prior_to, d.data_start);
    // The order matters for the markup as well: the head opens the card and the table, the rows
    // close the table, and the last tag closes the card around the warnings and notes.
    return DividendsHead(d, current_label, prior_label) + DividendsRows(d) + InterimAlerts(d, sold_117) +
           NetAssetAlert(context) + DividendsNotes(d) + "</div>\r\n";
}

}  // namespace tallyvane::reports
