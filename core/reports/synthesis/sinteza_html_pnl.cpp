// The profit-and-loss card of sheet one: turnover, result and the associates'
// balances of the year to date, with the monthly turnover chart beside them,
// and the legal ceilings the card, the footer and the narrative compare with.

#include <algorithm>

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/ro_culture.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"
#include "core/repositories/tax/sinteza_thresholds.h"
#include "core/repositories/tax/tax_threshold.h"

namespace tallyvane::reports {

using common::Decimal;
using namespace std::chrono;

namespace {

//! One associates' figure, shown only when its total prints as other than zero.
std::string Fig(std::string_view caption, const Decimal& amount, std::string_view sub) {
    // The decision rests on the printed text, so an amount such as 0.40, which prints as 0,
    // produces no figure at all. LeiWord also works on that text, so the unit agrees with the
    // number the reader sees.
    const std::string whole = SintezaHtml::WholeLei(amount);
    if (SintezaHtml::CountsAsZero(whole)) return {};
    return fmt::format(
        "      <div class=\"fig\"><div class=\"k\">{}</div><div class=\"v num\">{} {}</div>"
        "<div class=\"u\">{}</div></div>\r\n",
        SintezaHtml::Escape(caption), whole, SintezaHtml::LeiWord(whole), SintezaHtml::Escape(sub));
}

}  // namespace

// Builds the card from top to bottom: turnover, VAT turnover when a ceiling applies, result,
// associates' figures, and then the chart. The helpers return finished markup, so their results
// are appended without further escaping.
std::string SintezaHtml::PnlCard(const SintezaModel& model) {
    // A result of exactly zero is worded as profit. The sign moves into the caption and colour,
    // and the amount itself is printed without a minus.
    const bool loss = model.profit_contabil_cumulat < 0;
    const std::optional<repositories::TaxThreshold> micro = MicroCeiling(model);
    const std::optional<repositories::TaxThreshold> vat = VatCeiling(model);

    std::string turnover_sub = "cumulat an, din conturile de venituri";
    if (micro) turnover_sub += " · " + micro->ShortNamed();

    std::string margin_suffix;
    // The margin belongs to the last month of the model. The emptiness check must come first,
    // because back() needs at least one month. A month without a margin leaves the suffix empty.
    if (!model.months.empty()) {
        if (const std::optional<Decimal> margin = model.months.back().MarjaPct())
            margin_suffix = " (" + Escape(model.months.back().label) + ": " + Pct(*margin) + ")";
    }

    std::string out = fmt::format(
        "<div class=\"card\">\r\n  <h2>Cifra de afaceri și rezultatul — cumulat {}<span "
        "class=\"tot\">{}</span></h2>\r\n"
        "  <div class=\"pnl\">\r\n    <div class=\"figs\">\r\n",
        model.anchor_year, Escape(model.anchor_label));
    out += fmt::format(
        "      <div class=\"{}\"><div class=\"k\">Cifra de afaceri</div><div class=\"v num\">{}</div>"
        "<div class=\"u\">{}</div></div>\r\n",
        micro ? "fig plafon" : "fig", MoneyLei(model.cifra_afaceri_cumulat), turnover_sub);
    // The second turnover figure exists just for companies outside VAT. It has its own cumulative
    // amount, which includes advances, and turns red once the printed amount passes the ceiling.
    if (vat) {
        out += fmt::format(
            "      <div class=\"fig plafon\"><div class=\"k\">Cifra de afaceri TVA</div><div class=\"{}\">{}</div>"
            "<div class=\"u\">{} · cumulat an, incl. avansuri (419)</div></div>\r\n",
            VatCeilingExceeded(model) ? "v neg num" : "v num", MoneyLei(model.cifra_afaceri_tva_cumulat),
            Escape(vat->Short()));
    }
    out += fmt::format(
        "      <div class=\"fig\"><div class=\"k\">{}</div><div class=\"v {} num\">{}</div>"
        "<div class=\"u\">cumulat an, venituri - cheltuieli</div>{}</div>\r\n",
        Escape(loss ? "Pierdere contabilă" : "Profit contabil"), loss ? "neg" : "pos",
        MoneyLei(model.profit_contabil_cumulat.Abs()), YtdOpenSubLine(model));
    // The model's total includes the affiliates' part, so the associates' share is found by
    // subtraction: a total of 2000 with 800 from affiliates leaves 1200. The tile prints the total
    // and the line below it may show the two parts.
    const auto [loans_caption, loans_sub] =
        AssociateTile(model.creditare_societate - model.creditare_afiliate, model.creditare_afiliate, true);
    out += Fig(loans_caption, model.creditare_societate, loans_sub);
    const auto [claims_caption, claims_sub] =
        AssociateTile(model.creante_asociati - model.creante_afiliate, model.creante_afiliate, false);
    out += Fig(claims_caption, model.creante_asociati, claims_sub);
    out += "    </div>\r\n    ";
    out += PnlChartBlock(model, margin_suffix);
    out += "\r\n  </div>\r\n</div>";
    return out;
}

// A posting date that falls short takes precedence over the list of open months, so at most one of
// the two lines appears. Reading last_posting relies on DateShort() being true only when that date
// is set.
std::string SintezaHtml::YtdOpenSubLine(const SintezaModel& model) {
    if (model.DateShort())
        return "<div class=\"u\">înregistrat până la " + common::RoCulture::ShortDate(*model.last_posting) + "</div>";
    if (!model.open) return {};
    std::vector<year_month_day> months;
    for (const auto& month : model.open->months) {
        // Open months of other years are skipped, since the figure accumulates within the anchor
        // year. With December 2024 and March 2025 open and 2025 as anchor, March alone is named
        // and the singular form is used.
        if (static_cast<int>(month.month.year()) == model.anchor_year) months.push_back(month.month);
    }
    if (months.empty()) return {};
    return fmt::format("<div class=\"u\">include {}, încă {}</div>", MonthsProse(months),
                       months.size() == 1 ? "neînchisă" : "neînchise");
}

bool SintezaHtml::PnlChartEmpty(std::span<const MonthPoint> months) {
    // Amounts are compared exactly, so one month with 0.01 is enough to draw the chart. For an
    // empty span the answer is true.
    return std::all_of(months.begin(), months.end(), [](const MonthPoint& m) { return m.cifra_afaceri_luna == 0; });
}

// The result starts with a blank so that it can follow a word directly, and is empty when there
// are no months. Labels are escaped here; callers must not escape them again.
std::string SintezaHtml::MonthSpanWords(std::span<const MonthPoint> months) {
    if (months.empty()) return {};
    if (months.size() == 1) return " în " + Escape(months.front().label);
    return " în " + Escape(months.front().label) + " – " + Escape(months.back().label);
}

std::string SintezaHtml::PnlChartBlock(const SintezaModel& model, std::string_view margin_suffix) {
    const std::span<const MonthPoint> months = model.months.Items();
    // PnlChartEmpty() is true for no months as well, and the sentence would then name no period.
    // The extra check sends that case on to PnlChart() instead.
    if (!months.empty() && PnlChartEmpty(months)) {
        return "<div class=\"chart\"><div style=\"font-size:10px;color:var(--muted)\">Nicio cifră de afaceri "
               "înregistrată pe luni" +
               MonthSpanWords(months) + ", așa că graficul lunar nu este afișat.</div></div>";
    }
    // The margin suffix goes in as it is, so the caller must have escaped the label inside it, as
    // PnlCard() does.
    return fmt::format(
        "<div class=\"chart\">{}\r\n<div class=\"legend\">"
        "<span><i style=\"background:var(--navy)\"></i>Cifra de afaceri{}</span>"
        "<span><i style=\"background:var(--gold);height:3px;border-radius:2px\"></i>"
        "Marjă = rezultatul lunii / cifra de afaceri a lunii{}</span></div></div>",
        PnlChart(months), AnchorAmount(model, [](const MonthPoint& m) { return m.cifra_afaceri_luna; }), margin_suffix);
}

// The selector picks which monthly figure to print, and the last month supplies both label and
// amount, for example " (mar 25: 4.000 lei)". A month not yet posted gets a dash, so that missing
// data does not read as zero.
std::string SintezaHtml::AnchorAmount(const SintezaModel& model, const MonthSelector& select) {
    if (model.months.empty()) return {};
    const MonthPoint& last = model.months.back();
    if (last.unposted) return " (" + Escape(last.label) + ": –)";
    return " (" + Escape(last.label) + ": " + WholeLei(select(last)) + " lei)";
}

// VAT payers have no ceiling to watch. For the others the lookup uses the last day of the period
// and not the day the report is generated.
std::optional<repositories::TaxThreshold> SintezaHtml::VatCeiling(const SintezaModel& model) {
    if (model.is_vat_payer) return std::nullopt;
    return repositories::SintezaThresholds::InForceOn(repositories::SintezaThresholds::PlafonTva(), model.to);
}

std::optional<repositories::TaxThreshold> SintezaHtml::MicroCeiling(const SintezaModel& model) {
    // Only the profit-tax regime is excluded; any other value gets the ceiling of the anchor year.
    if (model.regime == repositories::TaxRegime::ProfitTax) return std::nullopt;
    return repositories::SintezaThresholds::PlafonMicro(model.anchor_year);
}

// Rounds both amounts before subtracting, so that a verdict matches the whole lei on the page.
// Halves go away from zero: 1000.4 against 1000 gives 0, while 1000.5 gives 1.
Decimal SintezaHtml::PrintedGap(const Decimal& first, const Decimal& second) {
    return first.Round(0, common::RoundingMode::AwayFromZero) - second.Round(0, common::RoundingMode::AwayFromZero);
}

bool SintezaHtml::VatCeilingExceeded(const SintezaModel& model) {
    const std::optional<repositories::TaxThreshold> ceiling = VatCeiling(model);
    // Reaching the ceiling exactly is not exceeding it. Without an applicable ceiling the answer
    // is false, so VAT payers are never flagged.
    return ceiling && PrintedGap(model.cifra_afaceri_tva_cumulat, ceiling->Amount()) > 0;
}

}  // namespace tallyvane::reports
