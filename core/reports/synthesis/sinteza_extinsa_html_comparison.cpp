// The prior-year comparison card of the extended synthesis: the period, and
// the year to date, beside the same months one year earlier, with notes that
// say how the figures are built and why a span cannot be compared.

#include <algorithm>
#include <set>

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
using Why = SintezaComparison::NoComparison;

namespace {

// Turns a computed comparison into one HTML card: a table with four columns per span, followed by
// a paragraph for each note. The card asks for the row list once, then formats each row against
// each span, and the notes are gathered afterwards from the same result. Both public builders take
// the optional note about an open period, and its mere presence switches cells to dashes, so the
// caller produces that note first and hands the same value on. The rules for blanking cells and
// the conditions for adding notes mirror each other, and a change to one side usually needs the
// other. No state is kept between calls.
constexpr std::string_view kDash = "–";

// Chooses in SpanCells which formatter fills the variation column and whether the values may be
// missing. Amount and Result differ only in how the variation is worded, Tax gets no variation,
// and Margin compares in percentage points.
enum class RowKind { Amount, Result, Tax, Margin };

// One table line, described by its label and a way to read its value. The label is a view, so it
// has to point at text that outlives the row, as the literals in Rows do. The value is a plain
// function pointer, which rules out a lambda with captures.
struct Row {
    std::string_view label;
    RowKind kind;
    //! The row's value in one span's figures; a margin may be absent.
    std::optional<Decimal> (*value)(const SintezaComparison::Figures&);
};

// These readers share one signature so that a row can hold any of them. SpanCells dereferences
// what the Amount, Result and Tax rows return without checking, so a reader used with those kinds
// must give a value; an empty one is handled only for Margin.
std::optional<Decimal> Turnover(const SintezaComparison::Figures& f) { return f.cifra_afaceri; }
std::optional<Decimal> Revenues(const SintezaComparison::Figures& f) { return f.venituri; }
std::optional<Decimal> Expenses(const SintezaComparison::Figures& f) { return f.cheltuieli; }
std::optional<Decimal> Result(const SintezaComparison::Figures& f) { return f.Rezultat(); }
std::optional<Decimal> Tax(const SintezaComparison::Figures& f) { return f.impozit; }
std::optional<Decimal> NetResult(const SintezaComparison::Figures& f) { return f.RezultatNet(); }
// Margins are the result as a percentage of net turnover: 300 on 1000 gives 30, and a turnover of
// 0 gives no value.
std::optional<Decimal> Margin(const SintezaComparison::Figures& f) { return f.MarjaPct(f.Rezultat()); }
std::optional<Decimal> NetMargin(const SintezaComparison::Figures& f) { return f.MarjaPct(f.RezultatNet()); }

// The order here is the printed order. With tax there are eight rows, without it five, and the
// result and margin rows then drop the words that tell before tax from after tax. The flag covers
// the whole result, so both spans share one set of rows even when only one of them has tax.
std::vector<Row> Rows(bool has_tax) {
    std::vector<Row> rows = {
        {"Cifra de afaceri netă", RowKind::Amount, Turnover},
        {"Venituri totale", RowKind::Amount, Revenues},
        {"Cheltuieli totale", RowKind::Amount, Expenses},
    };
    if (has_tax) {
        rows.push_back({"Rezultat înainte de impozit", RowKind::Result, Result});
        rows.push_back({"Impozit pe profit sau pe venit", RowKind::Tax, Tax});
        rows.push_back({"Rezultat după impozit", RowKind::Result, NetResult});
        rows.push_back({"Marja înainte de impozit", RowKind::Margin, Margin});
        rows.push_back({"Marja după impozit", RowKind::Margin, NetMargin});
    } else {
        rows.push_back({"Rezultat", RowKind::Result, Result});
        rows.push_back({"Marja", RowKind::Margin, Margin});
    }
    return rows;
}

// The four texts of one row in one span, ready to be placed in the markup; a negative amount
// already carries its own span element. The wide flag gives the variation cell the extra "w"
// class, for wording longer than a percentage.
struct Cells {
    std::string current;
    std::string prior;
    std::string difference;
    std::string variation;
    bool wide = false;
};

// Works in two passes: the switch fills the cells by row kind, then the block after it overwrites
// those the span or the open period does not allow. The current value survives the second pass, so
// a span without a comparison still shows its own figures.
Cells SpanCells(const Row& row, const SintezaComparison::Span& span, bool open) {
    const std::optional<Decimal> c = row.value(span.current);
    const std::optional<Decimal> p = row.value(span.prior);
    Cells cells;
    switch (row.kind) {
        case RowKind::Amount:
            cells = {SintezaExtinsaHtml::Cell(c), SintezaExtinsaHtml::Cell(p), SintezaExtinsaHtml::Diff(*c, *p),
                     SintezaExtinsaHtml::AmountVariation(*c, *p)};
            break;
        case RowKind::Result:
            cells = {SintezaExtinsaHtml::Cell(c), SintezaExtinsaHtml::Cell(p), SintezaExtinsaHtml::Diff(*c, *p),
                     SintezaExtinsaHtml::ResultVariation(*c, *p)};
            // Recognises a variation given in words, such as "din pierdere în profit" when -500
            // becomes 300. The prefix has to stay in step with what ResultVariation returns, or
            // the cell loses its wide class.
            cells.wide = cells.variation.starts_with("din ");
            break;
        case RowKind::Tax:
            // Tax shows its difference but no percentage: 30 against 0 gives +30 and a dash.
            cells = {SintezaExtinsaHtml::Cell(c), SintezaExtinsaHtml::Cell(p), SintezaExtinsaHtml::Diff(*c, *p),
                     std::string(kDash)};
            break;
        case RowKind::Margin:
            // While the period is open the current margin is withheld, and with it the difference
            // in points, but last year's margin stays. The variation is an empty text rather than
            // a dash, because a margin's change already stands in the difference column; the check
            // on an open period below relies on that emptiness.
            if (open)
                cells = {std::string(kDash), SintezaExtinsaHtml::Pct1(p), std::string(kDash), ""};
            else
                cells = {SintezaExtinsaHtml::Pct1(c), SintezaExtinsaHtml::Pct1(p), SintezaExtinsaHtml::Pp(c, p), ""};
            break;
    }
    // A missing comparison is tested before an open period, because it blanks more. Here even a
    // margin's empty variation becomes a dash, while in the open case it stays empty. Clearing the
    // wide flag matters, since a replaced wording would otherwise leave its class on a dash.
    if (!span.Compared()) {
        cells.prior = cells.difference = cells.variation = std::string(kDash);
        cells.wide = false;
    } else if (open && !cells.variation.empty()) {
        // The difference stays visible for amounts: 1000 against 800 in an open month prints
        // 1.000, 800, +200 and a dash.
        cells.variation = std::string(kDash);
        cells.wide = false;
    }
    return cells;
}

//! The margin a figures set cannot show.
bool Blank(const SintezaComparison::Figures& figures, bool has_tax) {
    // The two margins are asked for separately because each passes a different result to MarjaPct.
    // The one after tax counts only when its row is printed.
    return !figures.MarjaPct(figures.Rezultat()) || (has_tax && !figures.MarjaPct(figures.RezultatNet()));
}

// Names the spans in prose, taking last year's months when prior is set and this year's otherwise,
// as in "martie 2025 și ianuarie–martie 2025". An empty list gives an empty text.
std::string JoinSpans(const std::vector<const SintezaComparison::Span*>& spans, bool prior) {
    std::string out;
    for (const SintezaComparison::Span* span : spans) {
        if (!out.empty()) out += " și ";
        out += prior ? SintezaExtinsaHtml::SpanProse(span->PriorFrom(), span->PriorTo())
                     : SintezaExtinsaHtml::SpanProse(span->from, span->to);
    }
    return out;
}

std::string CapitaliseFirst(std::string text) { return RoCulture::Capitalize(text); }

}  // namespace

// The notes, open_note among them, are written into the markup as they stand, so their text must
// already be valid HTML. ComparisonOpenNote escapes the period's subject for this reason.
std::string SintezaExtinsaHtml::ComparisonCard(const SintezaComparison::Result& result,
                                               const std::optional<std::string>& open_note) {
    const std::vector<SintezaComparison::Span> groups = result.Groups();
    const bool open = open_note.has_value();
    std::string out = "<div class=\"card\">\r\n  <h2>Comparație cu aceeași perioadă a anului trecut</h2>\r\n";
    out += "  <table class=\"yoy\">\r\n    <tr><th>Lei</th>";
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const SintezaComparison::Span& span = groups[i];
        // Each span adds four header cells, so one span makes five columns and two make nine. The
        // "g" class marks the first cell of every span after the first, and the body rows below
        // must apply it at the same position.
        out += fmt::format("<th{}>{}</th><th>{}</th><th>Diferență</th><th>Variație</th>", i > 0 ? " class=\"g\"" : "",
                           SpanLabel(span.from, span.to), SpanLabel(span.PriorFrom(), span.PriorTo()));
    }
    out += "</tr>\r\n";
    for (const Row& row : Rows(result.HasTax())) {
        out += fmt::format("    <tr><td>{}</td>", row.label);
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const Cells cells = SpanCells(row, groups[i], open);
            out += fmt::format(
                "<td class=\"{}\">{}</td><td class=\"num\">{}</td><td class=\"num\">{}</td><td class=\"{}\">{}</td>",
                i > 0 ? "num g" : "num", cells.current, cells.prior, cells.difference, cells.wide ? "num w" : "num",
                cells.variation);
        }
        out += "</tr>\r\n";
    }
    out += "  </table>\r\n  <div class=\"note\">";
    for (const std::string& note : ComparisonNotes(result, open_note)) out += "<p>" + note + "</p>";
    out += "</div>\r\n</div>\r\n";
    return out;
}

// Returns the sentence for a period whose figures are not final, or nothing when the period can be
// shown in full. Postings that stop short of the period's end are checked first, so that wording
// wins when the period also looks unclosed. The last posting is dereferenced on the strength of
// DateShort() being true.
std::optional<std::string> SintezaExtinsaHtml::ComparisonOpenNote(const SintezaModel& model, bool has_ytd) {
    std::string subject;
    if (model.DateShort()) {
        subject = SintezaHtml::Escape(SintezaHtml::PeriodSubject(model)) + " are înregistrări doar până la " +
                  RoCulture::ShortDate(*model.last_posting);
    } else if (model.open) {
        subject = SintezaHtml::NotClosedSubject(*model.open, true) + " în contabilitate";
    } else {
        return std::nullopt;
    }
    // With no year-to-date columns the sentence names only the month or period; otherwise it
    // extends to the figures from 1 January, which SpanCells blanks as well.
    if (!has_ytd)
        return subject + ", așa că variația și marja " + (model.covers_multiple_months ? "perioadei" : "lunii") +
               " nu sunt arătate.";
    return subject + ", așa că variația și marja nu sunt arătate, nici pentru " +
           (model.covers_multiple_months ? "perioadă" : "lună") + ", nici de la 1 ianuarie.";
}

namespace {

using Html = SintezaExtinsaHtml;
using Span = SintezaComparison::Span;

std::string HowBuiltNote(const SintezaComparison::Result& result) {
    std::string note =
        "Sumele sunt cele din contul de profit și pierdere, calculate ca în bilanțul contabil: fiecare cont pe "
        "partea sa, minus stornările înregistrate în partea opusă, fără închiderea în contul 121. Variația în "
        "procente apare numai când ambele sume sunt pozitive. Marja este rezultatul raportat la cifra de afaceri "
        "netă.";
    // Added to the same paragraph, hence the leading space in the text.
    if (result.reversals_compared)
        note +=
            " Reluările de provizioane și ajustări și veniturile din creanțe reactivate (754, 7812-7814, 7818, 786) "
            "sunt scăzute din cheltuieli, ca în contul de profit și pierdere.";
    return note;
}

//! The values `of` gives the spans, each once, in the spans' order; none where it gives none.
template <class Of>
auto DistinctOf(std::span<const Span> spans, Of of) {
    // The element type is read from a call inside decltype, which is never executed, so an empty
    // list of spans is fine here. The linear search keeps the order of first appearance, which a
    // sorted set would lose.
    std::vector<std::decay_t<decltype(*of(spans.front()))>> values;
    for (const Span& span : spans) {
        const auto value = of(span);
        if (value && std::find(values.begin(), values.end(), *value) == values.end()) values.push_back(*value);
    }
    return values;
}

//! The spans whose current months have no revenue or expense booked, and those months.
std::string UnbookedNote(const std::vector<const Span*>& spans) {
    // The set merges months that both spans report and sorts them: March from one span with March
    // and February from the other is worded as February and March.
    std::set<year_month_day> months;
    for (const Span* span : spans)
        for (const year_month_day month : span->unbooked_months) months.insert(month);
    std::vector<std::string> worded;
    for (const year_month_day month : months) worded.push_back(Html::MonthYear(month));
    return "Nu există termen de comparație pentru " + JoinSpans(spans, false) +
           ": contabilitatea nu are venituri sau cheltuieli în " + Html::JoinRo(worded) +
           ", iar o lună încă neînregistrată ar apărea ca o scădere față de anul trecut.";
}

//! One sentence per reason a span is not compared, naming the spans it holds for.
void AddNoComparisonNotes(std::vector<std::string>& notes, const SintezaComparison::Result& result,
                          std::span<const Span> groups) {
    // A compared span yields no reason and is skipped. Spans blocked for the same reason end up in
    // one sentence instead of two.
    const auto reasons =
        DistinctOf(groups, [](const Span& span) { return span.Compared() ? std::nullopt : std::optional(span.why); });
    for (const Why why : reasons) {
        std::vector<const Span*> spans;
        for (const Span& span : groups)
            if (span.why == why) spans.push_back(&span);
        // This reason concerns gaps in the current year, so its sentence names this year's months.
        // The others name the months of last year that cannot serve as comparison.
        if (why == Why::CurrentNotBooked) {
            notes.push_back(UnbookedNote(spans));
        } else {
            notes.push_back(Html::NoComparisonSentence(why, JoinSpans(spans, true), result.DataStart(),
                                                       result.take_over, result.first_posting,
                                                       result.period_take_over_unsplit));
        }
    }
}

//! The take-over's turnovers to its day, when no sentence has said they are not split by month.
void AddUnsplitTakeOverNote(std::vector<std::string>& notes, const SintezaComparison::Result& result) {
    // This wording is also the search key, so it must match the phrase in NoComparisonSentence
    // letter for letter, or the same statement appears twice. The TakeOverLump sentence stops
    // after "pe luni" and does not match, so this note can still follow it. The search sees only
    // notes already added, which is why this step runs after the reasons.
    constexpr std::string_view kUnsplit = "nu pot fi împărțite pe luni, așa că apar doar în coloanele de la 1 ianuarie";
    if (result.period_take_over_unsplit && result.take_over &&
        std::none_of(notes.begin(), notes.end(),
                     [&](const std::string& note) { return note.find(kUnsplit) != std::string::npos; }))
        notes.push_back("Rulajele din 01.01–" + RoCulture::ShortDate(*result.take_over) +
                        ", preluate cumulat prin nota de preluare (cont 891), " + std::string(kUnsplit) + ".");
}

//! A one-month period with a tax booked in it or in its comparison month:
//! the tax is booked at the quarter's or the year's end.
void AddQuarterTaxNote(std::vector<std::string>& notes, const SintezaComparison::Result& result) {
    const Span& period = result.period;
    // Only year and month are compared, so a span within a single month counts whatever its days
    // are.
    const bool one_month = period.from.year() == period.to.year() && period.from.month() == period.to.month();
    // Last year's tax counts only if the period is compared; otherwise its column is all dashes
    // and a tax there would not be visible.
    if (!one_month || (period.current.impozit.IsZero() && (!period.Compared() || period.prior.impozit.IsZero())))
        return;
    // The tail continues the sentence that ends with this year's tax, so it brings its own
    // punctuation: a comma before last year's amount, or a semicolon before the statement that
    // there is no comparison.
    const std::string tail =
        period.Compared()
            ? ", " + Html::MonthYear(period.PriorFrom()) + " are " + SintezaHtml::MoneyLei(period.prior.impozit) + "."
            : "; " + Html::MonthYear(period.PriorFrom()) + " nu are termen de comparație.";
    notes.push_back(
        "Impozitul pe profit sau pe venit se înregistrează la sfârșit de trimestru sau de an: " +
        Html::MonthYear(period.from) + " are " + SintezaHtml::MoneyLei(period.current.impozit) + tail +
        (result.ytd ? " Pentru rezultatul după impozit, comparația relevantă este cea de la 1 ianuarie." : ""));
}

//! The firm's first month with postings, only part of which last year's month holds.
void AddPartialMonthNotes(std::vector<std::string>& notes, const SintezaComparison::Result& result,
                          std::span<const Span> groups) {
    // Both spans may contain the same first month, and it is then mentioned once.
    const auto partial = DistinctOf(groups, [](const Span& span) { return span.partial_first_month; });
    for (const year_month_day month : partial) {
        // The books' own first posting names the day; without one the month alone is said.
        const std::string since =
            result.first_posting ? " (de la " + RoCulture::ShortDate(*result.first_posting) + ")" : std::string();
        notes.push_back(CapitaliseFirst(Html::MonthYear(month)) + " este prima lună cu înregistrări a firmei" + since +
                        ", deci anul trecut cuprinde doar o parte din ea.");
    }
}

void AddBlankMarginNote(std::vector<std::string>& notes, std::span<const Span> groups, bool has_tax,
                        const std::optional<std::string>& open_note) {
    // Explains only margins left blank by their own figures. Current margins are ignored while the
    // period is open, and prior ones when the span is not compared, because those dashes have
    // other notes to explain them.
    const bool blank_margin = std::any_of(groups.begin(), groups.end(), [&](const Span& span) {
        return (!open_note && Blank(span.current, has_tax)) || (span.Compared() && Blank(span.prior, has_tax));
    });
    if (blank_margin)
        notes.push_back(
            "Marja nu se calculează când cifra de afaceri netă este zero sau negativă ori mai mică decât rezultatul, "
            "în valoare absolută.");
}

}  // namespace

// The calls fix the order in which the reader sees the notes. The explanation of the figures comes
// first in every case, so the list is never empty, and the open-period note comes last.
std::vector<std::string> SintezaExtinsaHtml::ComparisonNotes(const SintezaComparison::Result& result,
                                                             const std::optional<std::string>& open_note) {
    const std::vector<Span> groups = result.Groups();
    std::vector<std::string> notes;
    notes.push_back(HowBuiltNote(result));
    AddNoComparisonNotes(notes, result, groups);
    AddUnsplitTakeOverNote(notes, result);
    AddQuarterTaxNote(notes, result);
    AddPartialMonthNotes(notes, result, groups);
    AddBlankMarginNote(notes, groups, result.HasTax(), open_note);
    if (open_note) notes.push_back(*open_note);
    return notes;
}

// Expects BeforeFirstPosting, TakeOverLump or the gap after a take-over. Any other reason falls
// into the default branch and gets the gap's wording, so AddNoComparisonNotes handles
// CurrentNotBooked before calling this.
std::string SintezaExtinsaHtml::NoComparisonSentence(Why why, std::string_view spans,
                                                     std::optional<year_month_day> data_start,
                                                     std::optional<year_month_day> take_over,
                                                     std::optional<year_month_day> first_posting,
                                                     bool take_over_months) {
    std::string out = "Nu există termen de comparație pentru " + std::string(spans) + ": ";
    // The analysis gives the take-over and the first posting to the reasons
    // that need them; a missing one is worded as a dash rather than guessed.
    const auto date = [](std::optional<year_month_day> d) { return d ? RoCulture::ShortDate(*d) : std::string(kDash); };
    switch (why) {
        case Why::BeforeFirstPosting:
            if (!data_start) return out + "în contabilitate nu există înregistrări de venituri sau cheltuieli.";
            // Data starting on 1 January of the take-over's year is read as the cumulated
            // turnovers themselves. With a take-over on 30.06.2024, a start of 1 January 2024
            // gives "01.01–30.06.2024", while a start in May 2024 falls through to the sentence
            // naming that month.
            if (take_over && *data_start == year_month_day{take_over->year() / January / 1})
                return out + "primele venituri și cheltuieli ale firmei sunt rulajele din 01.01–" + date(take_over) +
                       ", preluate cumulat prin nota de preluare (cont 891)" +
                       (take_over_months
                            ? ", care nu pot fi împărțite pe luni, așa că apar doar în coloanele de la 1 ianuarie"
                            : "") +
                       ".";
            return out + "primele înregistrări de venituri sau cheltuieli ale firmei sunt din " +
                   MonthYear(*data_start) + ".";
        case Why::TakeOverLump:
            return out + "nota de preluare a soldurilor din " + date(take_over) +
                   " cuprinde rulajele de la 1 ianuarie " +
                   (take_over ? std::to_string(static_cast<int>(take_over->year())) : std::string(kDash)) +
                   " până la acea dată, care nu pot fi împărțite pe luni.";
        // Covers the gap between the take-over and the first current postings, for example from
        // 30.06.2024 to September 2024.
        default:
            return out + "între nota de preluare a soldurilor din " + date(take_over) +
                   " și primele înregistrări curente, din " +
                   (first_posting ? MonthYear(*first_posting) : std::string(kDash)) +
                   ", contabilitatea nu are venituri sau cheltuieli.";
    }
}

}  // namespace tallyvane::reports
