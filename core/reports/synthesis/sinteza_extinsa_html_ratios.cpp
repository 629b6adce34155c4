// The financial ratios card: up to nine ratios for the year so far and the
// prior year, each with the operands it came from, and notes that explain
// every ratio left out, so a dash never goes unexplained.

#include <algorithm>

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/number_format.h"
#include "core/common/ro_culture.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {

using common::Decimal;
using common::RoCulture;
using namespace std::chrono;
using Column = SintezaRatios::Column;

namespace {

//! The "0.00" text: two decimals, a decimal comma, no grouping.
std::string TwoDecimals(const Decimal& value) {
    // FormatNumber groups thousands with a dot and puts a comma before the decimals, so erasing
    // every dot removes only the grouping: 1234.5 goes from 1.234,50 to 1234,50.
    std::string text = common::FormatNumber(value, 2);
    std::erase(text, '.');
    return text;
}

std::string Lei(const Decimal& value) { return SintezaHtml::WholeLei(value); }

// The first day that the column's day count covers, worked back from its end. Both ends are
// counted, hence the minus one: 275 days ending on 31 December 2024 start on 1 April 2024. A count
// of zero or less has no first day and gives none, which callers must handle before they
// dereference.
std::optional<year_month_day> FirstCounted(const Column& column) {
    if (column.in.zile <= 0) return std::nullopt;
    return year_month_day{sys_days(column.in.to) - days(column.in.zile - 1)};
}

//! "Luna martie 2024 nu are" or "Lunile … nu au", with " încă" while the year is not over.
std::string MonthSubject(std::span<const year_month_day> months, bool year_over) {
    // Needs at least one month, since only a list of exactly one takes the singular and an empty
    // list would fall into the plural with nothing to name. The result stops before the object of
    // the sentence, so each caller continues with a leading space and the thing that is missing.
    std::vector<std::string> worded;
    for (const year_month_day month : months) worded.push_back(SintezaExtinsaHtml::MonthYear(month));
    std::string out = worded.size() == 1 ? "Luna " + worded.front() + " nu are"
                                         : "Lunile " + SintezaExtinsaHtml::JoinRo(worded) + " nu au";
    if (!year_over) out += " încă";
    return out;
}

//! A ratio's value and the operands it came from, or none when the ratio is left out.
using RatioCell = std::optional<std::pair<std::string, std::string>>;

//! The columns the ratio notes speak of, with their labels.
struct NotedColumns {
    // Runs parallel to labels: labels[i] names columns[i], and the note functions index both with
    // the same i, so neither may be sorted or filtered alone.
    std::vector<Column> columns;
    std::vector<std::string> labels;
    bool shows_stock = false;

    explicit NotedColumns(const SintezaRatios::Result& ratios)
        : columns(ratios.Columns()), shows_stock(ratios.ShowsStock()) {
        // Only index 0 is labelled as the first column; a later one may shrink to a bare year.
        // RatiosBlock applies the same i > 0 rule to its headers, so a note names a column exactly
        // as the table does.
        for (std::size_t i = 0; i < columns.size(); ++i)
            labels.push_back(SintezaExtinsaHtml::RatioColumnLabel(columns[i], i > 0));
    }

    template <class Test>
    bool Any(const Test& test) const {
        return std::any_of(columns.begin(), columns.end(), test);
    }
};

//! What the ratios are and what their operands are made of: the first notes, always.
constexpr std::array<std::string_view, 2> kConventionNotes{
    "Indicatorii sunt convenții de analiză financiară, nu cifre din situațiile financiare. Lichiditatea curentă "
    "și gradul de îndatorare sunt calculate ca în modelul de note explicative din OMFP 3055/2009 (Nota 9, "
    "abrogată din 2015); ceilalți urmează formule uzuale de analiză, iar raportul datoriilor totale la "
    "capitalurile proprii diferă de gradul de îndatorare din Nota 9, care ia numai datoriile pe termen lung.",
    "Soldurile sunt cele din «Bilanț pe scurt»; o medie este (soldul de la 31 decembrie al anului anterior + "
    "soldul de la sfârșitul coloanei) ÷ 2. Rezultatul și cheltuielile de exploatare nu cuprind veniturile și "
    "cheltuielile financiare (76x, 7418, 66x, 686, 786) și nici impozitul pe profit sau pe venit; veniturile din "
    "creanțe reactivate și reluările de provizioane și ajustări (754, 7812-7814, 7818) sunt scăzute din "
    "cheltuieli.",
};

// Covers two rows at once, because both ratios divide by equity. LegendNote therefore does not
// count a missing debt ratio as an unexplained dash.
constexpr std::string_view kEquityNotPositiveNote =
    "Gradul de îndatorare și raportul datoriilor totale la capitalurile proprii nu se calculează când "
    "capitalurile proprii sunt zero sau negative.";
// Ends as a complete sentence because OperandNotes appends the text of Treasury542Books, which is
// either empty or begins with its own space.
constexpr std::string_view kTreasuryAdvancesNote =
    "Avansurile de trezorerie (542) sunt bani dați salariaților pentru plăți în numele firmei și încă "
    "nedecontați; nu sunt disponibili pentru plata datoriilor. Potrivit OMFP 1802/2014 pct. 306, avansurile "
    "nedecontate la data bilanțului se trec la debitori diverși (461) sau la alte creanțe în legătură cu "
    "personalul (4282).";
constexpr std::string_view kInterimDividendsNote =
    "Dividendele interimare (463) sunt profit repartizat asociaților în cursul anului; nu se încasează, ci se "
    "regularizează cu dividendele aprobate pe baza situațiilor financiare anuale, iar ce depășește dividendele "
    "cuvenite se restituie în 60 de zile (OMFP 1802/2014 pct. 423¹-423²; Legea 82/1991, art. 19 alin. "
    "(3¹)-(3²)). De aceea nu sunt disponibile pentru plata datoriilor.";
// Chosen over the next note when the balance sheet does show an amount under stocks that consists
// of advances; saying that the firm has no stock would then seem to contradict the balance sheet.
constexpr std::string_view kAdvancesOnlyStockNote =
    "Firma nu are stocuri de materiale sau mărfuri (suma de la «Stocuri» din bilanț este formată din avansuri "
    "pentru cumpărări de stocuri, 4091), așa că durata de rotație a stocurilor nu este arătată.";
constexpr std::string_view kNoStockNote =
    "Firma nu are stocuri, așa că durata de rotație a stocurilor nu este arătată.";
// Differs from the short form by one more reason, a result larger than turnover in absolute value.
// LegendNote picks it only if that reason can apply to some column.
constexpr std::string_view kLongLegend =
    "„–”: indicatorul nu se calculează (o valoare din calcul este zero sau negativă ori rezultatul depășește cifra "
    "de afaceri, în valoare absolută).";
constexpr std::string_view kShortLegend =
    "„–”: indicatorul nu se calculează (o valoare din calcul este zero sau negativă).";

//! How the stock rotation stands in for the cost of sales, and the columns whose products keep it out.
void StockNotes(const NotedColumns& noted, std::vector<std::string>& notes) {
    // Without a stock row there is nothing to explain here; OperandNotes then says why the row is
    // missing.
    if (!noted.shows_stock) return;
    // The substitute for the cost of sales matters only where a duration is really shown, so one
    // column with a value is enough and a table of dashes gets no such sentence.
    if (noted.Any([](const Column& c) { return c.zile_stoc.has_value(); }))
        notes.push_back(SintezaExtinsaHtml::StockCostSentence(noted.Any([](const Column& c) {
            // Advances count at either end of the average, but the opening amount only when the
            // column has an opening balance. The test is limited to columns with a duration, so
            // advances in a dashed column do not add the sentence.
            return c.zile_stoc && (!c.in.avansuri.IsZero() || (c.in.has_opening && !c.in.avansuri_opening.IsZero()));
        })));
    if (noted.Any([](const Column& c) { return c.in.produse; })) {
        const std::vector<Column>& columns = noted.columns;
        std::optional<std::string> label;
        // A label is given only when exactly one of two columns has products. With both columns
        // affected, or a single column in the table, the label stays empty and the sentence speaks
        // of the ratio in general.
        const auto with_products =
            std::count_if(columns.begin(), columns.end(), [](const Column& c) { return c.in.produse; });
        if (columns.size() == 2 && with_products == 1)
            label = columns[0].in.produse ? noted.labels[0] : noted.labels[1];
        notes.push_back(SintezaExtinsaHtml::ProductsSentence(label));
    }
}

//! The columns whose rotations are brought to a whole year, and by how much.
void AnnualisedNote(const NotedColumns& noted, std::vector<std::string>& notes) {
    std::vector<std::string> annualised;
    for (std::size_t i = 0; i < noted.columns.size(); ++i) {
        const Column& c = noted.columns[i];
        // A column whose rotation count is a dash has no figure to scale, so it is left out even
        // if its period is shorter than a year.
        if (!c.Annualised() || !c.rotatii_active_circulante) continue;
        // When postings stop before the column's end, the column label would name too long a span,
        // so the exact dates are written instead. With 120 days to 30 April 2025 and a last
        // posting on 20 April, the name is 01.01.2025–20.04.2025 and the factor is 365 ÷ 110. If
        // no days are counted, the start falls back to in.from.
        const std::string name = c.DateShort()
                                     ? RoCulture::ShortDate(FirstCounted(c).value_or(c.in.from)) + "–" +
                                           RoCulture::ShortDate(*c.in.last_posting) + ", data ultimei înregistrări"
                                     : noted.labels[i];
        annualised.push_back(fmt::format("× {} ÷ {} pentru {}", c.in.zile_an, c.in.ZileRotatii(), name));
    }
    if (!annualised.empty()) notes.push_back(SintezaExtinsaHtml::AnnualisedSentence(annualised));
}

//! The operands that keep a ratio out or change how it reads: equity, 542, 463, no stock.
void OperandNotes(const NotedColumns& noted, const SintezaRatios::Result& ratios, std::vector<std::string>& notes) {
    // Both halves are needed: the debt ratio must be absent and equity must be the cause. The note
    // is added once, however many columns it applies to.
    if (noted.Any([](const Column& c) { return !c.indatorare && c.EquityNotPositive(); }))
        notes.emplace_back(kEquityNotPositiveNote);
    // One material column brings in the note, but all the columns are passed on, so the appended
    // text may also quote a balance from a column that is not material itself.
    if (noted.Any([](const Column& c) { return c.Material542(); }))
        notes.push_back(std::string(kTreasuryAdvancesNote) + SintezaExtinsaHtml::Treasury542Books(noted.columns));
    if (noted.Any([](const Column& c) { return c.Material463(); })) notes.emplace_back(kInterimDividendsNote);
    // Exactly one of the two notes is added when the stock row is hidden, so the row never
    // disappears without a reason.
    if (!noted.shows_stock) notes.emplace_back(ratios.Rd05AtAnyDate() ? kAdvancesOnlyStockNote : kNoStockNote);
}

//! The columns whose averages or days do not start on 1 January.
void ColumnBasisNotes(const NotedColumns& noted, std::vector<std::string>& notes) {
    for (std::size_t i = 0; i < noted.columns.size(); ++i) {
        const Column& c = noted.columns[i];
        // The basis is worth explaining only if the column shows a figure that uses averages or
        // days. A column with no income and expenses for the whole year is skipped too, as it has
        // its own sentence in RatiosNotes.
        if (!(c.rotatii_active_circulante || (noted.shows_stock && c.zile_stoc)) || c.in.year_unbooked) continue;
        // Serves as both flag and date: it is set only when there is no opening balance, and then
        // holds the column's end, the one date whose balances stand in for the averages.
        const std::optional<year_month_day> no_opening =
            c.in.has_opening ? std::nullopt : std::optional<year_month_day>(c.in.to);
        std::optional<year_month_day> counted_from = FirstCounted(c);
        // A count that starts on the column's first day or earlier is the normal case and needs no
        // mention. For 2024, 366 days lead back to 1 January and are dropped, while 275 days lead
        // to 1 April and are kept.
        if (counted_from && *counted_from <= c.in.from) counted_from.reset();
        // A zero opening is tested first because its sentence already includes the later start;
        // falling through to the other one would state the start twice.
        if (c.in.zero_opening)
            notes.push_back(SintezaExtinsaHtml::ZeroOpeningSentence(noted.labels[i], counted_from));
        else if (no_opening || counted_from)
            notes.push_back(SintezaExtinsaHtml::ColumnBasisSentence(noted.labels[i], no_opening, counted_from));
    }
}

//! The months without income and expenses, then those without material or goods expenses.
void UnbookedNotes(const NotedColumns& noted, std::vector<std::string>& notes) {
    // Two separate loops keep the order by subject: the sentences on income and expenses for all
    // columns come before those on material and goods expenses.
    for (std::size_t i = 0; i < noted.columns.size(); ++i)
        if (noted.columns[i].HasUnbookedMonths() && !noted.columns[i].in.year_unbooked)
            notes.push_back(
                SintezaExtinsaHtml::UnbookedRatiosSentence(noted.columns[i], noted.labels[i], noted.shows_stock));
    for (std::size_t i = 0; i < noted.columns.size(); ++i) {
        const Column& c = noted.columns[i];
        // The flag, not the month lists alone, decides: months without material expenses are
        // mentioned only if they are what removed the duration. Both lists can be filled, and then
        // the column gets both sentences.
        if (!noted.shows_stock || !c.r5_blanked_by_stock_months) continue;
        if (!c.in.stock_unbooked_months.empty())
            notes.push_back(SintezaExtinsaHtml::StockUnbookedSentence(c, noted.labels[i]));
        if (!c.in.goods_unbooked_months.empty())
            notes.push_back(SintezaExtinsaHtml::GoodsUnbookedSentence(c, noted.labels[i]));
    }
}

//! The columns whose months are not closed yet or whose postings stop early.
void UnclosedNotes(const NotedColumns& noted, std::vector<std::string>& notes) {
    for (std::size_t i = 0; i < noted.columns.size(); ++i) {
        const Column& c = noted.columns[i];
        if (c.in.year_unbooked) continue;
        // Open months take precedence over a last posting that falls short of the end. Their
        // sentence already covers the profitability and rotation ratios, so adding the other would
        // give two reasons for the same dashes.
        if (c.HasOpenMonths()) {
            notes.push_back(SintezaExtinsaHtml::OpenMonthsRatiosSentence(c, noted.labels[i]));
        } else if (c.DateShort()) {
            // The stock duration is named only if the row is shown and was blanked for this
            // reason; otherwise the sentence would explain a dash that has another cause or is not
            // in the table.
            notes.push_back(SintezaExtinsaHtml::CutRatiosSentence(*c.in.last_posting, c.in.to, noted.labels[i],
                                                                  noted.shows_stock && c.r5_blanked_by_open));
        }
    }
}

//! What a dash means, when a dash is left that no other note explains.
void LegendNote(const NotedColumns& noted, std::vector<std::string>& notes) {
    // One legend serves all columns. The two flags are only ever raised in the loop, so a single
    // column that needs the long form decides the wording for the whole card.
    bool legend = false;
    bool long_form = false;
    for (const Column& c : noted.columns) {
        // Profitability dashes in columns that are not settled are explained by the unbooked-year,
        // open-months or cut-short sentences, so only settled columns can call for the legend.
        const bool settled = !c.in.year_unbooked && !c.HasOpenMonths() && !c.DateShort();
        // Current liquidity has no note of its own, so its dash asks for the legend whatever the
        // state of the column.
        if (!c.lichiditate) legend = true;
        if (settled && !c.rentabilitate_resurse) legend = true;
        if (settled && !c.rentabilitate_vanzari) {
            legend = true;
            // With positive turnover the division itself is possible, so a missing margin points
            // to a result beyond turnover, which only the long form mentions.
            if (c.in.cifra_afaceri.Sign() > 0) long_form = true;
        }
        // Each condition excludes a cause that another note states: unbooked year or months,
        // products, open months, missing material expenses, or postings that stop early. A new
        // reason for blanking the duration needs a condition here, or the legend would appear
        // beside the real explanation.
        if (noted.shows_stock && !c.zile_stoc && !c.in.year_unbooked && !c.HasUnbookedMonths() && !c.in.produse &&
            !c.HasOpenMonths() && !c.r5_blanked_by_stock_months && !c.r5_blanked_by_open)
            legend = true;
        if (!c.rotatii_active_circulante && !c.in.year_unbooked && !c.HasUnbookedMonths() && !c.HasOpenMonths())
            legend = true;
    }
    if (legend) notes.emplace_back(long_form ? kLongLegend : kShortLegend);
}

}  // namespace

// The position is the row's identity, not its place on the card: RatiosBlock asks for entries 0,
// 7, 8, 1, 6, 2, 3, 4, 5 by number. Reordering the entries would put captions on the wrong values.
const std::array<SintezaExtinsaHtml::RatioLabel, 9> SintezaExtinsaHtml::RatioLabels = {{
    {"Lichiditate curentă", "active circulante ÷ datorii pe termen scurt"},
    {"Grad de îndatorare", "datorii pe termen lung ÷ capitaluri proprii × 100"},
    {"Rata rentabilității resurselor consumate", "rezultatul din exploatare ÷ cheltuielile de exploatare × 100"},
    {"Rata rentabilității vânzărilor", "rezultatul din exploatare ÷ cifra de afaceri netă × 100"},
    {"Durata medie a unei rotații a stocurilor", "stoc mediu ÷ cheltuielile cu materialele și mărfurile × zile"},
    {"Numărul mediu de rotații ale activelor circulante", "cifra de afaceri netă ÷ active circulante medii, pe un an"},
    {"Datorii totale ÷ capitaluri proprii", "datorii pe termen scurt și lung ÷ capitaluri proprii × 100"},
    {"Lichiditate curentă fără avansurile de trezorerie",
     "(active circulante - avansuri de trezorerie, 542) ÷ datorii pe termen scurt"},
    {"Lichiditate curentă fără dividendele interimare (463)",
     "(active circulante - dividende interimare) ÷ datorii pe termen scurt"},
}};

// The first column is labelled with its span, such as ian–dec 2024. The second is a bare year
// unless its books start later than the column does: 2024 with 366 counted days gives 2024, with
// 275 days it gives apr–dec 2024.
std::string SintezaExtinsaHtml::RatioColumnLabel(const Column& column, bool second) {
    const std::optional<year_month_day> first = FirstCounted(column);
    if (!second || StartsLater(column.in.from, column.in.to, first))
        return BookedSpanLabel(column.in.from, column.in.to, first);
    return std::to_string(static_cast<int>(column.in.to.year()));
}

std::string SintezaExtinsaHtml::RatiosSubtitle(const SintezaRatios::Result& ratios) {
    const Column& current = ratios.current;
    const int year = static_cast<int>(current.in.to.year());
    const std::optional<year_month_day> first = FirstCounted(current);
    // The first counted day is dereferenced only when StartsLater holds, so that test must stay
    // false for an empty day. With 30 days ending on 30 June 2025 the text is de la 1 iunie 2025.
    std::string out = StartsLater(current.in.from, current.in.to, first)
                          ? fmt::format("de la {} {}", FirstOfMonth(*first), year)
                          : fmt::format("de la 1 ianuarie {}", year);
    if (!ratios.prior) return out;
    const std::string label = RatioColumnLabel(*ratios.prior, true);
    const std::string prior_year = std::to_string(static_cast<int>(ratios.prior->in.to.year()));
    // Comparing the label with the plain year reuses the decision made in RatioColumnLabel. Any
    // label other than the year means a partial period, which must not be called a whole year.
    if (label != prior_year) return out + ", comparativ cu perioada " + label;
    return out + fmt::format(", comparativ cu anul {} întreg", year - 1);
}

// Returns an empty string when the model has no ratios, so the caller can append the result
// without a check. Otherwise the header, the rows and the notes are all built from the same ratios
// result.
std::string SintezaExtinsaHtml::RatiosBlock(const SintezaModel& model) {
    if (!model.ratios) return {};
    const SintezaRatios::Result& ratios = *model.ratios;
    const std::vector<Column> columns = ratios.Columns();
    // Adds an empty second figure column when there is one ratio column and the dividends hold
    // something. The same flag drives the column definitions, the header and the rows; if one of
    // them ignored it, the cells would no longer match.
    const bool padded = columns.size() == 1 && model.dividends && model.dividends->HasAny();
    const bool shows_stock = ratios.ShowsStock();

    std::string out = "<div class=\"card rt\">\r\n<h2>Indicatori financiari<span class=\"tot\">" +
                      RatiosSubtitle(ratios) + "</span></h2>\r\n<table>" +
                      FigureColumns(padded ? 2 : static_cast<int>(columns.size())) + "<thead><tr><th>Indicator</th>";
    for (std::size_t i = 0; i < columns.size(); ++i) out += "<th>" + RatioColumnLabel(columns[i], i > 0) + "</th>";
    if (padded) out += "<th></th>";
    out += "</tr></thead>\r\n<tbody>\r\n";

    // Writes one table row: index picks the label and caption, and select turns each column into a
    // value with its operands or into none, shown as a dash. It appends straight to out, so the
    // order of the calls below is the display order.
    const auto row = [&](int index, const auto& select) {
        out += fmt::format("<tr><td>{}<small>{}</small></td>", RatioLabels[index].label, RatioLabels[index].caption);
        for (const Column& column : columns) {
            const RatioCell cell = select(column);
            if (cell)
                out += "<td class=\"num\"><b>" + cell->first + "</b><small>" + cell->second + "</small></td>";
            else
                out += "<td class=\"num\">–</td>";
        }
        if (padded) out += "<td class=\"num\"></td>";
        out += "</tr>\r\n";
    };
    // The operands are built by the caller before the value is checked and are dropped when there
    // is none. They must therefore be computable even for a ratio left out; no division takes
    // place here.
    const auto with = [](const std::optional<Decimal>& value, const auto& text, std::string operands) -> RatioCell {
        if (!value) return std::nullopt;
        return std::make_pair(text(*value), std::move(operands));
    };
    const auto pct = [](const Decimal& v) { return Pct1(v); };

    row(0, [&](const Column& c) {
        return with(c.lichiditate, TwoDecimals, Lei(c.in.active_circulante) + " ÷ " + Lei(c.in.datorii_scurt));
    });
    // The row exists if at least one column has a material amount, and then it covers both
    // columns. It comes right after plain liquidity so the two can be compared.
    if (std::any_of(columns.begin(), columns.end(), [](const Column& c) { return c.Material542(); }))
        row(7, [&](const Column& c) {
            return with(c.LichiditateFara542(), TwoDecimals,
                        Lei(c.in.active_circulante - c.in.avans542) + " ÷ " + Lei(c.in.datorii_scurt));
        });
    if (std::any_of(columns.begin(), columns.end(), [](const Column& c) { return c.Material463(); }))
        row(8, [&](const Column& c) {
            return with(c.LichiditateFara463(), TwoDecimals,
                        Lei(c.in.active_circulante - c.in.div463) + " ÷ " + Lei(c.in.datorii_scurt));
        });
    row(1, [&](const Column& c) {
        return with(c.indatorare, pct, Lei(c.in.datorii_lung) + " ÷ " + Lei(c.in.capitaluri_proprii));
    });
    // Sums the short and long debts for the operand: 100.000 and 20.000 over equity of 80.000
    // reads 120.000 ÷ 80.000, beside 150,0%.
    row(6, [&](const Column& c) {
        return with(c.DatoriiTotalePeCapital(), pct,
                    Lei(c.in.datorii_scurt + c.in.datorii_lung) + " ÷ " + Lei(c.in.capitaluri_proprii));
    });
    row(2, [&](const Column& c) {
        return with(c.rentabilitate_resurse, pct,
                    Lei(c.in.rezultat_exploatare) + " ÷ " + Lei(c.in.cheltuieli_exploatare));
    });
    row(3, [&](const Column& c) {
        return with(c.rentabilitate_vanzari, pct, Lei(c.in.rezultat_exploatare) + " ÷ " + Lei(c.in.cifra_afaceri));
    });
    // The operands multiply by the column's own day count, in.zile, unlike the rotations below,
    // which scale by ZileRotatii.
    if (shows_stock)
        row(4, [&](const Column& c) {
            return with(
                c.zile_stoc, [](const Decimal& v) { return Days(v); },
                Lei(c.StocMediu()) + " ÷ " + Lei(c.in.cheltuieli_materiale) + " × " + std::to_string(c.in.zile));
        });
    // The average and, where it applies, the scaling to a year are written out so the figure can
    // be recomputed: 500.000 ÷ 140.000 × 365 ÷ 110. The factor has the same two numbers as the one
    // in AnnualisedNote, and the two must stay alike.
    row(5, [&](const Column& c) {
        std::string operands = Lei(c.in.cifra_afaceri) + " ÷ " + Lei(c.ActiveCirculanteMedii());
        if (c.Annualised()) operands += fmt::format(" × {} ÷ {}", c.in.zile_an, c.in.ZileRotatii());
        return with(c.rotatii_active_circulante, TwoDecimals, std::move(operands));
    });
    out += "</tbody></table>\r\n<div class=\"note\">";
    for (const std::string& note : RatiosNotes(ratios)) out += "<p>" + note + "</p>";
    out += "</div>\r\n</div>\r\n";
    return out;
}

std::string SintezaExtinsaHtml::StockCostSentence(bool advances) {
    std::string out =
        "Pentru durata de rotație a stocurilor, costul vânzărilor, pe care contul de profit și pierdere pe natura "
        "cheltuielilor nu îl arată, este înlocuit cu cheltuielile cu materialele și mărfurile (601-604, 606-608, minus "
        "609). Materialele nestocate (604) și cumpărările trecute direct pe cheltuieli scurtează durata; mărfurile "
        "ieșite fără descărcarea gestiunii o lungesc.";
    if (advances) out += " Avansurile pentru cumpărări de stocuri (4091) nu intră în stocul mediu.";
    return out;
}

// Without a label the sentence applies to the whole row; with one it is limited to that column.
std::string SintezaExtinsaHtml::ProductsSentence(const std::optional<std::string>& label) {
    return "Durata de rotație a stocurilor nu se calculează" + (label ? " pentru " + *label : std::string()) +
           ": stocurile cuprind producție în curs sau produse (33x, 34x, 354), al căror cost nu apare în contul de "
           "profit și pierdere pe natura cheltuielilor.";
}

// Items are separated by semicolons because an item may itself contain a comma, as in the one that
// ends with the date of the last posting.
std::string SintezaExtinsaHtml::AnnualisedSentence(std::span<const std::string> items) {
    std::string joined;
    for (const std::string& item : items) joined += (joined.empty() ? "" : "; ") + item;
    return "Numărul de rotații este adus la un an întreg: " + joined + ".";
}

std::string SintezaExtinsaHtml::Treasury542Books(std::span<const Column> columns) {
    std::vector<const Column*> year_ends;
    // Only columns that end on 31 December with a positive balance count, because the note this
    // text follows speaks of advances still open at the balance sheet date. A column ending on 30
    // June adds nothing. The pointers refer into the caller's span and are used only within this
    // call.
    for (const Column& column : columns)
        if (column.in.to.month() == December && column.in.to.day() == day{31} && column.in.avans542.Sign() > 0)
            year_ends.push_back(&column);
    if (year_ends.empty()) return {};
    constexpr std::string_view kWhere =
        "cuprins în activele circulante de mai sus și, la «Bilanț pe scurt», în «Casa și conturi la bănci».";
    // With one year end the date comes before the amount; with more, the amounts are listed, each
    // followed by its date.
    if (year_ends.size() == 1)
        return " Contabilitatea are însă la " + RoCulture::ShortDate(year_ends.front()->in.to) + " un sold de " +
               SintezaHtml::MoneyLei(year_ends.front()->in.avans542) + " în contul 542, " + std::string(kWhere);
    std::string items;
    for (const Column* column : year_ends)
        items += (items.empty() ? "" : " și de ") + SintezaHtml::MoneyLei(column->in.avans542) + " la " +
                 RoCulture::ShortDate(column->in.to);
    return " Contabilitatea are însă în contul 542 un sold de " + items + ", " + std::string(kWhere);
}

// At least one of the two dates must be set, as ColumnBasisNotes ensures; with neither, the
// sentence would name the column and say nothing about it. When both are set, the two halves are
// joined by și.
std::string SintezaExtinsaHtml::ColumnBasisSentence(std::string_view label, std::optional<year_month_day> no_opening,
                                                    std::optional<year_month_day> counted_from) {
    std::string out = "Pentru " + std::string(label);
    if (no_opening)
        out += " nu există sold la 31 decembrie al anului anterior: mediile sunt soldurile de la " +
               RoCulture::ShortDate(*no_opening);
    if (no_opening && counted_from) out += " și";
    if (counted_from) out += " zilele se numără de la " + RoCulture::ShortDate(*counted_from);
    return out + ".";
}

std::string SintezaExtinsaHtml::ZeroOpeningSentence(std::string_view label,
                                                    std::optional<year_month_day> counted_from) {
    // With no later start there is only the zero balance to report. Otherwise the same date
    // appears twice, as the start of the books and as the start of the day count.
    if (!counted_from)
        return fmt::format(
            "Pentru {} contabilitatea începe fără solduri preluate: soldul de la 31 decembrie al anului anterior este "
            "0.",
            label);
    const std::string date = RoCulture::ShortDate(*counted_from);
    return fmt::format(
        "Pentru {} contabilitatea începe la {}, fără solduri preluate: soldul de la 31 decembrie al anului anterior "
        "este 0, iar zilele se numără de la {}.",
        label, date, date);
}

std::string SintezaExtinsaHtml::UnbookedRatiosSentence(const Column& column, std::string_view label, bool shows_stock) {
    // The year_over flag decides whether the months are said to have nothing yet or nothing at
    // all, and shows_stock keeps the sentence from naming a row that is not on the card.
    return MonthSubject(column.in.unbooked_months, column.in.year_over) +
           " venituri și cheltuieli înregistrate, așa că " +
           (shows_stock ? "durata de rotație a stocurilor și numărul de rotații nu sunt arătate"
                        : "numărul de rotații nu este arătat") +
           " pentru " + std::string(label) + ".";
}

std::string SintezaExtinsaHtml::StockUnbookedSentence(const Column& column, std::string_view label) {
    return MonthSubject(column.in.stock_unbooked_months, column.in.year_over) +
           " cheltuieli cu materialele și mărfurile înregistrate, așa că durata de rotație a stocurilor nu este "
           "arătată pentru " +
           std::string(label) + ".";
}

std::string SintezaExtinsaHtml::GoodsUnbookedSentence(const Column& column, std::string_view label) {
    return MonthSubject(column.in.goods_unbooked_months, column.in.year_over) +
           " cheltuieli cu mărfurile înregistrate (contul 607), așa că durata de rotație a stocurilor nu este arătată "
           "pentru " +
           std::string(label) + ".";
}

std::string SintezaExtinsaHtml::OpenMonthsRatiosSentence(const Column& column, std::string_view label) {
    const std::string months = SintezaHtml::MonthsProse(column.in.open_months);
    // The number of open months settles the noun, the verb and the adjective together, so the two
    // wordings must be edited as a pair.
    return "Ratele de rentabilitate și indicatorii de rotație nu sunt arătați pentru " + std::string(label) + ": " +
           (column.in.open_months.size() == 1 ? "luna " + months + " nu pare încă închisă"
                                              : "lunile " + months + " nu par încă închise") +
           " în contabilitate.";
}

std::string SintezaExtinsaHtml::CutRatiosSentence(year_month_day last_posting, year_month_day to,
                                                  std::string_view label, bool stock) {
    // The month is named only if it has some postings. With an end of 30 April, a last posting on
    // 20 April gives luna aprilie 2025, while one on 28 March gives contabilitatea, since April
    // itself holds nothing.
    const std::string who = last_posting.year() == to.year() && last_posting.month() == to.month()
                                ? "luna " + MonthYear(to)
                                : std::string("contabilitatea");
    return fmt::format("Ratele de rentabilitate{} nu sunt arătate pentru {}: {} are înregistrări doar până la {}.",
                       stock ? " și durata de rotație a stocurilor" : "", label, who,
                       RoCulture::ShortDate(last_posting));
}

std::string SintezaExtinsaHtml::PriorYearUnbookedRatiosSentence(int year) {
    return fmt::format(
        "Pentru {} evidența conține doar soldurile preluate, fără venituri și cheltuieli, așa că indicatorii calculați "
        "din venituri și cheltuieli nu sunt arătați.",
        year);
}

// Calls the note functions in the order in which the card prints them. They share the notes vector
// and only append to it, and none reads what another wrote, so each must repeat the conditions
// that keep two notes from explaining the same gap.
std::vector<std::string> SintezaExtinsaHtml::RatiosNotes(const SintezaRatios::Result& ratios) {
    const NotedColumns noted(ratios);
    std::vector<std::string> notes(kConventionNotes.begin(), kConventionNotes.end());
    StockNotes(noted, notes);
    AnnualisedNote(noted, notes);
    OperandNotes(noted, ratios, notes);
    ColumnBasisNotes(noted, notes);
    UnbookedNotes(noted, notes);
    UnclosedNotes(noted, notes);
    // The note functions above skip a column whose whole year is unbooked, so for the prior year
    // this one sentence replaces the ones on basis, missing months and early end.
    if (ratios.prior && ratios.prior->in.year_unbooked)
        notes.push_back(PriorYearUnbookedRatiosSentence(static_cast<int>(ratios.prior->in.to.year())));
    // Comes last, as a fallback for dashes the earlier notes do not explain; the tests read it as
    // the final element.
    LegendNote(noted, notes);
    return notes;
}

// The two limits are only worded here, so they must be the same numbers that the appendix table
// was cut with.
std::string SintezaExtinsaHtml::AppendixRuleSentence(int expense_accounts, int revenue_accounts) {
    return fmt::format(
        "Sunt afișate primele {} conturi de cheltuieli și primele {} conturi de venituri, după totalul celor 12 luni; "
        "celelalte sunt însumate pe un rând. Sumele sunt rulajele lunii: la cheltuieli partea debitoare, la venituri "
        "partea creditoare, minus stornările înregistrate în partea opusă, fără închiderea lunară în contul 121; "
        "reducerile comerciale primite (609) și acordate (709) se scad. Impozitul pe profit sau pe venit (grupa 69 și "
        "contul 794) nu este aici, ci pe rândul său din tabelul „Venituri și cheltuieli · ultimele 12 luni”. "
        "Totalurile sunt cele din același tabel.",
        expense_accounts, revenue_accounts);
}

}  // namespace tallyvane::reports
