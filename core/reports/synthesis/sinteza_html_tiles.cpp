// The headline tiles of sheet one, the ranked client and supplier lists of
// sheet two, and the wording of the associates' figures.

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/ro_culture.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {

using common::Decimal;

namespace {

// Comparisons between tiles use whole lei, halves away from zero, so that an arrow cannot
// contradict two equal printed numbers.
Decimal Rounded(const Decimal& amount) { return amount.Round(0, common::RoundingMode::AwayFromZero); }

//! The change line: an arrow by the direction's sign, coloured by it unless neutral.
std::string ChangeLine(int direction, bool neutral, std::string_view text) {
    // The square and flat colour stand for no change. The neutral flag affects the colour alone;
    // the arrow still shows the direction. The text is inserted as it is, so callers escape it
    // first.
    std::string_view arrow = "■";
    std::string_view colour = "flat";
    if (direction > 0) {
        arrow = "▲";
        colour = neutral ? "flat" : "pos";
    } else if (direction < 0) {
        arrow = "▼";
        colour = neutral ? "flat" : "neg";
    }
    return fmt::format("<div class=\"d {}\">{} {}</div>", colour, arrow, text);
}

// Stands for a comparison that cannot be made, unlike the square, which says that both sides are
// equal.
constexpr std::string_view kNoComparison = "<div class=\"d flat\">—</div>";

std::string Tile(const std::string& change_line, const Kpi& tile, std::string_view value_class, bool lead) {
    std::string out = lead ? "<div class=\"kpi lead\">" : "<div class=\"kpi\">";
    out += "<div class=\"k\">" + SintezaHtml::Escape(tile.label) + "</div>";
    // A missing figure prints a dash without the sign colour, and its explanation replaces the
    // usual line under the tile. The change line is still shown if the caller built one.
    if (tile.missing)
        out += "<div class=\"v num\">–</div>";
    else
        out += fmt::format("<div class=\"v{} num\">{}</div>", value_class, SintezaHtml::WholeLei(tile.value));
    out += change_line;
    out += "<div class=\"u\">" + SintezaHtml::Escape(tile.missing ? *tile.missing : tile.sub) + "</div>";
    out += "</div>";
    return out;
}

}  // namespace

// The presence of a comparison label selects the mode: with it the tile compares with the prior
// amount in lei, without it the stored percentage is used.
std::string SintezaHtml::KpiCard(const Kpi& tile, bool signed_value, bool lead, bool neutral,
                                 const std::optional<std::string>& comparison_label) {
    std::string_view value_class;
    // Zero takes the positive class. An unsigned tile gets no colour class, even for a negative
    // value.
    if (signed_value) value_class = tile.value < 0 ? " neg" : " pos";

    std::string change_line;
    if (comparison_label) {
        if (!tile.prior) {
            change_line = kNoComparison;
        } else {
            // Both sides are rounded first: 100.4 against 99.6 is 100 against 100, so the line
            // shows no change. With the unrounded amounts it would point up.
            const Decimal gap = Rounded(tile.value) - Rounded(*tile.prior);
            const int direction = gap > 0 ? 1 : gap < 0 ? -1 : 0;
            change_line = ChangeLine(direction, neutral, Escape(*comparison_label) + ": " + MoneyLei(*tile.prior));
        }
    } else {
        const std::optional<std::int64_t> change = RoundedPct(tile);
        if (!change) {
            change_line = kNoComparison;
        } else {
            // The direction follows the rounded percentage, so a change of 0.4% appears as a
            // square with 0% and not as an arrow.
            const int direction = *change > 0 ? 1 : *change < 0 ? -1 : 0;
            // The arrow already carries the sign, so the number loses its minus. The cap applies
            // to growth above 999%; a fall of 1500% is written out in full.
            const std::string text =
                *change > 999 ? "peste 999%" : fmt::format("{}%", *change < 0 ? -*change : *change);
            change_line = ChangeLine(direction, neutral, text);
        }
    }
    return Tile(change_line, tile, value_class, lead);
}

std::string SintezaHtml::Rank(std::span<const NamedAmount> items, const std::optional<std::string>& rest_label,
                              const Decimal& rest_sum, std::string_view empty_text) {
    // An empty list wins over the rest row: even with a rest label and sum, the text alone is
    // returned. That text is inserted without escaping.
    if (items.empty()) return fmt::format("<div style=\"font-size:10px;color:var(--muted)\">{}</div>", empty_text);
    std::string out = "<div class=\"rank\">\r\n";
    int position = 0;
    for (const NamedAmount& item : items) {
        // Escaped once and used twice, as the visible name and as the tooltip.
        const std::string name = Escape(item.name);
        out += fmt::format(
            "<div class=\"row\"><span class=\"n\">{}</span><span class=\"nm\" title=\"{}\">{}</span>"
            "<span class=\"amt num\">{}</span></div>\r\n",
            ++position, name, name, WholeLei(item.amount));
    }
    // The rest row has a dot instead of a position, so it does not look like one more ranked name.
    // Without a label the sum is ignored.
    if (rest_label) {
        out += fmt::format(
            "<div class=\"row\"><span class=\"n rest\">·</span><span class=\"nm muted\">{}</span>"
            "<span class=\"amt num muted\">{}</span></div>\r\n",
            Escape(*rest_label), WholeLei(rest_sum));
    }
    out += "</div>";
    return out;
}

// The singular is a complete phrase, while the plural is a noun placed after the count: 7 with
// "clienți" gives "Alți 7 clienți". Zero or a negative count yields no label, and so Rank() adds
// no rest row.
std::optional<std::string> SintezaHtml::RestLabel(int count, std::string_view one, std::string_view plural) {
    if (count <= 0) return std::nullopt;
    if (count == 1) return std::string(one);
    return fmt::format("Alți {} {}", count, plural);
}

std::string SintezaHtml::NoBalanceText(const SintezaModel& model) {
    if (!model.covers_multiple_months) return "Niciun sold în luna curentă.";
    return "Niciun sold la " + common::RoCulture::ShortDate(model.to) + ".";
}

// Chooses caption and explanation by which of the two amounts prints as other than zero; a share
// of -0.40 prints as zero and is left out of the wording. The associates' wording is also the
// fallback when both are zero. The returned texts are plain, and Fig() escapes them.
std::pair<std::string, std::string> SintezaHtml::AssociateTile(const Decimal& associates, const Decimal& affiliates,
                                                               bool company_owes) {
    const std::string a = WholeLei(associates);
    const std::string b = WholeLei(affiliates);
    const bool has_associates = !CountsAsZero(a);
    const bool has_affiliates = !CountsAsZero(b);
    if (has_associates && has_affiliates) {
        // Both parts are visible, so the line gives each amount with its account and the caption
        // becomes general enough to cover the two.
        const std::string sub = fmt::format("asociați {} (4551) · entități afiliate {} (4511), {}", a, b,
                                            company_owes ? "de restituit" : "de încasat");
        return {company_owes ? "Creditare societate" : "Sume de încasat", sub};
    }
    if (has_affiliates) {
        if (company_owes) return {"Datorii către entități afiliate", "sold 4511, de restituit"};
        return {"Sume de încasat de la entitățile afiliate", "sold 4511, de încasat"};
    }
    if (company_owes) return {"Creditare societate", "sold 4551, de restituit asociaților"};
    return {"Sume de încasat de la asociați", "sold 4551, de încasat de la asociați"};
}

}  // namespace tallyvane::reports
