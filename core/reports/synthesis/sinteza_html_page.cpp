// The standard synthesis as one HTML document: the style sheet both synthesis
// documents start from, the two A4 sheets, sheet one with its tiles, summary,
// profit-and-loss card and monthly charts, and the footer of every sheet.

#include <algorithm>

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/reports/framework/product_brand.h"
#include "core/reports/framework/report_metadata.h"
#include "core/reports/synthesis/sinteza_builder.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"
#include "core/repositories/tax/sinteza_thresholds.h"
#include "core/repositories/tax/tax_threshold.h"

namespace tallyvane::reports {

using common::Decimal;

namespace {

// The footer stays a grid: the printing browser keeps the two lines of a grid
// together, so a sheet that overflows moves the whole footer to the next page.
constexpr std::string_view kBaseStyleSheet =
    R"(:root{--ink:#16263f;--muted:#74809a;--line:#e2e7ef;--panel:#f7f8fb;--navy:#1d4773;--gold:#c69749;--pos:#2f7d5b;--neg:#b14b3c;--paper:#fff;--bg:#e9ebf0;--chart-baseline:#cfd6e2;--on-accent:#fff}
*{box-sizing:border-box;margin:0;padding:0}
body{background:var(--bg);font-family:'Segoe UI',Arial,sans-serif;color:var(--ink);padding:18px;font-feature-settings:"tnum" 1}
.toolbar{width:210mm;margin:0 auto 10px;display:flex;justify-content:flex-end}
.toolbar button{font-size:12px;font-weight:600;background:var(--ink);color:#fff;border:0;border-radius:7px;padding:9px 16px;cursor:pointer}
.toolbar button:hover{background:#33425c}
.page{width:210mm;min-height:297mm;margin:0 auto;background:var(--paper);padding:13mm 13mm 10mm;box-shadow:0 14px 40px rgba(22,38,63,.16);display:flex;flex-direction:column;gap:5mm;break-after:page;page-break-after:always}
.page:last-child{break-after:auto;page-break-after:auto}
.num{font-variant-numeric:tabular-nums}
.head{display:flex;justify-content:space-between;align-items:flex-start;gap:6mm;padding-bottom:4mm;border-bottom:2px solid var(--ink)}
.head.cont{padding-bottom:3mm;border-bottom:1px solid var(--line)}
.brand{font-weight:700;font-size:13px;max-width:60mm}
.brand small{display:block;font-weight:400;font-size:9px;color:var(--muted);margin-top:2px;line-height:1.4}
.title{flex:1;text-align:center;padding-top:2px}
.title h1{font-size:19px}
.head .title{display:flex;flex-wrap:wrap;justify-content:center;align-items:baseline;column-gap:6px}
.head .title h1{flex-basis:100%}
.title .period{display:inline-block;margin-top:4px;font-size:10px;font-weight:600;background:var(--panel);border:1px solid var(--line);border-radius:5px;padding:3px 10px;text-transform:capitalize}
.period-note{font-size:9px;color:var(--muted);margin-top:2px}
.doc{text-align:right;max-width:60mm}
.doc .client{font-size:12px;font-weight:700}
.doc .cmeta{font-size:9px;color:var(--muted);margin-top:2px}
.head.cont .doc{flex:0 1 auto;min-width:0;max-width:125mm}
.head.cont .doc .client{white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.head.cont .doc .client.long{font-size:10px}
.kpis{display:grid;grid-template-columns:repeat(3,1fr);gap:3mm}
.kpi{background:var(--panel);border:1px solid var(--line);border-radius:8px;padding:13px 14px}
.kpi.lead{border-left:4px solid var(--navy)}
.kpi .k{font-size:10px;letter-spacing:.04em;text-transform:uppercase;color:var(--muted)}
.kpi .v{font-size:24px;font-weight:700;margin-top:5px;line-height:1.15}
.kpi .v.pos{color:var(--pos)}
.kpi .v.neg{color:var(--neg)}
.kpi .d{font-size:10.5px;font-weight:600;margin-top:3px}
.kpi .d.pos{color:var(--pos)}
.kpi .d.neg{color:var(--neg)}
.kpi .d.flat{color:var(--muted)}
.kpi .u{font-size:9.5px;color:var(--muted);margin-top:2px}
.summary{background:var(--panel);border:1px solid var(--line);border-left:3px solid var(--gold);border-radius:8px;padding:10px 13px;font-size:11.5px;line-height:1.5}
.summary .hd{font-weight:700;text-transform:uppercase;letter-spacing:.04em;font-size:9.5px;color:var(--muted);margin-bottom:5px}
.summary .ln{margin-top:3px}
.summary b{font-weight:700}
.pnl{display:flex;gap:6mm;align-items:center}
.pnl .figs{display:flex;flex-direction:column;gap:6px;width:48mm;flex-shrink:0}
.pnl .chart{flex:1;min-width:0}
.pnl .fig .k{font-size:9px;letter-spacing:.04em;text-transform:uppercase;color:var(--muted)}
.pnl .fig .v{font-size:14px;font-weight:700;margin-top:1px}
.pnl .fig .v.pos{color:var(--pos)}
.pnl .fig .v.neg{color:var(--neg)}
.pnl .fig .u{font-size:9px;color:var(--muted)}
.pnl .fig.plafon{border-left:3px solid var(--gold);padding-left:7px}
.pnl .fig.plafon .u{color:var(--ink);font-weight:600}
.charts3{display:grid;grid-template-columns:repeat(3,1fr);gap:4mm}
.grid2{display:grid;grid-template-columns:repeat(2,1fr);gap:5mm}
.card{border:1px solid var(--line);border-radius:8px;padding:10px 12px}
.card h2{font-size:11px;letter-spacing:.03em;text-transform:uppercase;color:var(--muted);margin-bottom:8px;display:flex;justify-content:space-between}
.card h2 .tot{color:var(--ink);font-weight:700;text-transform:none;letter-spacing:0}
svg{width:100%;height:auto;display:block}
.legend{display:flex;gap:14px;font-size:9px;color:var(--muted);margin-top:5px}
.legend i{display:inline-block;width:9px;height:9px;border-radius:2px;margin-right:4px;vertical-align:-1px}
.rank{display:flex;flex-direction:column;gap:6px}
.rank .row{display:flex;align-items:center;gap:9px;font-size:10.5px}
.rank .n{width:15px;height:15px;border-radius:4px;background:var(--navy);color:var(--on-accent);font-size:9px;font-weight:700;display:flex;align-items:center;justify-content:center;flex-shrink:0}
.rank .n.rest{background:var(--line);color:var(--muted)}
.rank .nm{flex:1;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.rank .amt{font-weight:600}
.rank .muted{color:var(--muted);font-weight:600}
.exp{display:flex;flex-direction:column;gap:7px}
.exp .row{display:flex;align-items:center;gap:9px;font-size:10.5px}
.exp .nm{width:44%;display:-webkit-box;-webkit-line-clamp:2;-webkit-box-orient:vertical;overflow:hidden;line-height:1.25}
.exp .bar{flex:1;height:10px;background:var(--line);border-radius:3px;overflow:hidden}
.exp .bar i{display:block;height:100%;background:var(--navy);border-radius:3px}
.exp .amt{width:22%;text-align:right;font-weight:600}
.tva{display:flex;flex-direction:column;gap:7px;font-size:11px}
.tva .row{display:flex;justify-content:space-between}
.tva .row.tot{border-top:1px solid var(--line);padding-top:6px;font-weight:700}
.foot{margin-top:auto;padding-top:4mm;border-top:1px solid var(--line);break-inside:avoid;font-size:8.5px;color:var(--muted);display:grid;grid-template-columns:1fr auto;column-gap:5mm;row-gap:1mm;align-items:baseline}
.foot>span+span{white-space:nowrap;text-align:right}
.foot .who>span,.foot .l2>span{white-space:nowrap}
.foot .who>.cabnm{white-space:normal}
.foot .l2{grid-column:1/-1}
.foot a{color:var(--navy);text-decoration:none;font-weight:600}
@media print{@page{size:A4 portrait;margin:0}body{background:#fff;padding:0}.toolbar{display:none}.page{box-shadow:none;margin:0}}
)";

// The colour is the bare name of a custom property from the style sheet's root rule: "navy"
// becomes var(--navy). A name missing there would leave the square without a background. The text
// is inserted without escaping, so callers must pass text that is already valid HTML.
std::string Swatch(std::string_view colour, std::string_view text) {
    return fmt::format("<span><i style=\"background:var(--{})\"></i>{}</span>", colour, text);
}

// Title, chart and legend all go in as finished markup; nothing is escaped here. The card ends
// without a line break, so Sheet1 adds one between cards.
std::string ChartCard(std::string_view title, const std::string& chart, std::string_view legend) {
    std::string out = fmt::format("<div class=\"card\"><h2>{}</h2>\r\n{}", title, chart);
    // An empty legend leaves out the whole element, so a card without one does not keep the
    // legend's top margin as a blank strip.
    if (!legend.empty()) out += fmt::format("\r\n<div class=\"legend\">{}</div>", legend);
    return out + "\r\n</div>";
}

}  // namespace

// Puts a carriage return before each line feed, so "a\nb" grows from three bytes to four. The
// input must use bare line feeds: text that already has CRLF endings would come out with two
// carriage returns per line.
std::string SintezaHtml::WithCrLf(std::string_view text) {
    std::string out;
    // Leaves room for one added byte per 40 characters: 4000 characters reserve 4100 bytes, enough
    // for 100 line breaks. Text with shorter lines is still converted correctly, at the cost of a
    // reallocation.
    out.reserve(text.size() + text.size() / 40);
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The returned view points into a function-local static, so it stays valid after the call and
// callers may keep it without copying.
std::string_view SintezaHtml::BaseStyleSheet() {
    // The conversion runs once, on the first call, and the language makes that initialisation
    // thread-safe. It is needed because a raw string literal holds plain line feeds, while the
    // markup written around the sheet uses CRLF.
    static const std::string sheet = WithCrLf(kBaseStyleSheet);
    return sheet;
}

// Render owns the document shell and the page wrappers, while the sheet methods supply only what
// goes inside a page. The footer comes last in each wrapper because its automatic top margin, in a
// flex column at least 297mm high, pushes it to the bottom of a sheet that is not full.
std::string SintezaHtml::Render(const SintezaModel& model) {
    // Built once and appended to both sheets, so the two footers are identical.
    const std::string footer = Footer(model, BaseAttribution(model));
    std::string out;
    // Only a starting capacity to avoid repeated growth; a longer document still fits.
    out.reserve(64 * 1024);
    out += "<!DOCTYPE html>\r\n<html lang=\"ro\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n";
    out += "<title>Sinteză financiară</title>\r\n<style>\r\n";
    out += BaseStyleSheet();
    // The style sheet ends with its own line break, so the closing tag starts on a new line
    // without one being added here.
    out += "</style>\r\n</head>\r\n<body>\r\n";
    out += "<div class=\"toolbar\"><button onclick=\"window.print()\">Printează / Salvează PDF</button></div>\r\n";
    out += "<div class=\"page\">\r\n";
    // This document has no extra line for the summary box, so the watch line is empty. The 110 is
    // passed on unchanged to the three charts.
    out += Sheet1(model, "Sinteză financiară", "", 110);
    out += "\r\n";
    out += footer;
    out += "\r\n</div>\r\n<div class=\"page\">\r\n";
    out += Sheet2(model);
    out += "\r\n";
    out += footer;
    out += "\r\n</div>\r\n</body>\r\n</html>\r\n";
    return out;
}

// Returns the content of a page without its wrapper or footer. The title is plain text and gets
// escaped here, but watch_line is appended as it stands, so the caller must pass escaped, finished
// markup. Both exits leave the text without a trailing line break, which Render then adds.
std::string SintezaHtml::Sheet1(const SintezaModel& model, std::string_view title, std::string_view watch_line,
                                int chart_height) {
    std::string out = "<div class=\"head\">\r\n  <div class=\"brand\">" + Escape(model.cabinet_name);
    if (!model.cabinet_sub.empty()) out += "<small>" + Escape(model.cabinet_sub) + "</small>";
    // PeriodNote here, and ClientIdLine and SnapshotNote below, are inserted unescaped, so they
    // must return finished markup and escape any model text themselves.
    out += fmt::format("</div>\r\n  <div class=\"title\"><h1>{}</h1><div class=\"period\">{}</div>{}</div>\r\n",
                       Escape(title), Escape(model.anchor_label), PeriodNote(model));
    out += fmt::format("  <div class=\"doc\"><div class=\"client\">{}</div>{}{}</div>\r\n</div>\r\n",
                       Escape(model.client_name), ClientIdLine(model), SnapshotNote(model));

    // The grid has three columns, so the order of these calls fixes the layout: cash, bank and
    // sales fill the first row; receipts, payments and cash flow the second. Adding or removing a
    // tile leaves a row incomplete.
    out += "<div class=\"kpis\">\r\n";
    out += KpiCard(model.disponibil_casa, false, true, false, std::nullopt) + "\r\n";
    out += KpiCard(model.disponibil_banca, false, true, false, std::nullopt) + "\r\n";
    out += KpiCard(model.vanzari, false, false, false, std::nullopt) + "\r\n";
    out += KpiCard(model.incasari, false, false, false, std::nullopt) + "\r\n";
    out += KpiCard(model.plati, false, false, true, std::nullopt) + "\r\n";
    // The only tile that receives the prior period's label; the other five pass no value for it.
    out += KpiCard(model.flux_numerar, true, false, false, model.prior_period_label) + "\r\n";
    out += "</div>\r\n";

    out += "<div class=\"summary\"><div class=\"hd\">Pe scurt</div>\r\n";
    out += Narrative(model);
    // Goes inside the same summary box, directly after the narrative and with no separator, so a
    // non-empty line must bring its own block element.
    out += watch_line;
    out += "\r\n</div>\r\n";

    out += PnlCard(model);
    out += "\r\n";

    // A span does not own its elements; the months must stay alive and unchanged until the charts
    // below are drawn.
    const std::span<const MonthPoint> months = model.months.Items();
    // With nothing to plot, one explanatory card replaces the three chart cards and the sheet ends
    // here.
    if (ChartsEmpty(months)) {
        out += EmptyChartsLine(months);
        return out;
    }
    // These selectors choose the series for each chart. The sales chart takes receipts without
    // loans, while the receipts and payments chart takes full receipts, so the same month can show
    // two different receipts values. The legends have to keep that difference visible.
    const auto sales = [](const MonthPoint& m) { return m.vanzari; };
    const auto receipts_without_loans = [](const MonthPoint& m) { return m.IncasariFaraCredite(); };
    const auto receipts = [](const MonthPoint& m) { return m.incasari; };
    const auto payments = [](const MonthPoint& m) { return m.plati; };
    out += "<div class=\"charts3\">\r\n";
    // The swatches follow the order in which the series are passed: first navy, then gold.
    // Swapping the selectors means swapping the swatches too.
    out += ChartCard("Vânzări vs. încasări", GroupedBars(months, sales, receipts_without_loans, chart_height),
                     Swatch("navy", model.is_vat_payer ? "Vânzări, fără TVA" : "Vânzări") +
                         Swatch("gold", SalesChartReceiptsLegend(model)));
    out += "\r\n";
    out += ChartCard("Încasări vs. plăți", GroupedBars(months, receipts, payments, chart_height),
                     Swatch("navy", "Încasări") + Swatch("gold", "Plăți"));
    out += "\r\n";
    // A single series under its own title needs no legend, hence the empty text.
    out += ChartCard("Flux de numerar", ResultBars(months, chart_height), "");
    out += "\r\n</div>";
    return out;
}

// The footer grid has two columns: the office and fixed phrases on the left, the attribution on
// the right. The style sheet right-aligns a span that directly follows another, so attribution
// must be one finished span. It is inserted unescaped.
std::string SintezaHtml::Footer(const SintezaModel& model, std::string_view attribution) {
    static const std::vector<std::string> kPhrases = {"raport client", "cifre informative din contabilitate"};
    std::string out = "<div class=\"foot\"><span class=\"who\">";
    // Trimming first makes a name of blanks count as empty, so no lone separator dot is printed.
    const std::string office = common::Trim(model.cabinet_name);
    // The non-breaking space ties the dot to the last word of the name. This span may wrap, unlike
    // the other phrases, so a long office name can run over several lines.
    if (!office.empty()) out += "<span class=\"cabnm\">" + Escape(office) + "&#160;·</span> ";
    out += Phrases(kPhrases);
    out += "</span>\r\n  ";
    out += attribution;

    // The cash ceiling is looked up for model.to, not for the generation date, so a report on an
    // earlier period shows the ceiling that applied at its end.
    std::vector<std::string> ceilings = repositories::SintezaThresholds::FooterItems(
        repositories::SintezaThresholds::InForceOn(repositories::SintezaThresholds::PlafonCasa(), model.to),
        VatCeiling(model), MicroCeiling(model));
    // The check guards front(), which is undefined on an empty vector, and also drops the whole
    // line when there are no ceilings. The label is joined to the first item rather than added as
    // its own, so the two share one unbreakable span and no dot falls between them.
    if (!ceilings.empty()) {
        ceilings.front() = "Plafoane: " + ceilings.front();
        out += "\r\n  <div class=\"l2\">" + Phrases(ceilings) + "</div>";
    }
    out += "</div>";
    return out;
}

// Returns exactly one span, as Footer's grid expects. The link text, including the resolved
// version, is escaped.
std::string SintezaHtml::BaseAttribution(const SintezaModel& model) {
    return fmt::format("<span>Generat cu <a href=\"{}\">{}</a> · {}</span>", ReportMetadata::kWebAddress,
                       Escape("Tallyvane v" + ProductBrand::ResolveAppVersion()),
                       common::RoCulture::ShortDate(Stamp(model)));
}

// Falls back to the end of the reported period when no generation date is set. The system clock is
// not read, so the same model gives the same date each time.
std::chrono::year_month_day SintezaHtml::Stamp(const SintezaModel& model) {
    return model.generated_on ? *model.generated_on : model.to;
}

// Each text gets its own span, which the footer's styles keep on one line, so breaks can fall only
// at the spaces between spans. The dot belongs to the span before it and so never starts a line:
// "a" and "b" give "a ·" and then "b". A single text gets no dot and an empty list gives an empty
// string. Texts must arrive unescaped, or they would be escaped twice.
std::string SintezaHtml::Phrases(std::span<const std::string> texts) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ' ';
        out += "<span>" + Escape(texts[i]) + (i + 1 < texts.size() ? " ·" : "") + "</span>";
    }
    return out;
}

// Tests exact zeros, so a single amount of 0.01 keeps the charts. Cash flow alone would not be
// enough: receipts of 500 and payments of 500 net to zero but still have bars to show. An empty
// span also counts as empty, because all_of is true when there is nothing to test.
bool SintezaHtml::ChartsEmpty(std::span<const MonthPoint> months) {
    return std::all_of(months.begin(), months.end(), [](const MonthPoint& m) {
        return m.vanzari == 0 && m.IncasariFaraCredite() == 0 && m.incasari == 0 && m.plati == 0 && m.flux_numerar == 0;
    });
}

// The heading joins the titles of the three cards it replaces, so a title changed in Sheet1 must
// be changed here too. The span may hold no months at all, since ChartsEmpty accepts that case.
// The words from MonthSpanWords follow "luni" directly, so any space must come from them.
std::string SintezaHtml::EmptyChartsLine(std::span<const MonthPoint> months) {
    return "<div class=\"card\"><h2>Vânzări vs. încasări · Încasări vs. plăți · Flux de numerar</h2>\r\n"
           "<div style=\"font-size:10px;color:var(--muted)\">Nicio vânzare, încasare sau plată înregistrată pe luni" +
           MonthSpanWords(months) + ", așa că graficele lunare nu sunt afișate.</div>\r\n</div>";
}

// One month whose loan receipts pass SintezaBuilder::Prints is enough to change the legend for the
// whole chart, since all months share it.
std::string SintezaHtml::SalesChartReceiptsLegend(const SintezaModel& model) {
    const bool loans = std::any_of(model.months.begin(), model.months.end(),
                                   [](const MonthPoint& m) { return SintezaBuilder::Prints(m.incasari_din_credite); });
    // Loans take precedence over VAT: a VAT payer with loan receipts gets the loan wording,
    // without the mention of TVA.
    if (loans) return "Încasări fără credite";
    return model.is_vat_payer ? "Încasări, cu TVA" : "Încasări";
}

}  // namespace tallyvane::reports
