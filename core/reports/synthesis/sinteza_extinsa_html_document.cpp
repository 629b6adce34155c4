// The extended synthesis as one HTML document: its head and style sheets, the
// cover with the office's logo, the order of its pages and the condition of
// each, and the two small page builders of sheet three and the performance page.

#include <initializer_list>

#include <fmt/format.h>

#include "core/common/romanian_numerals.h"
#include "core/common/text.h"
#include "core/models/accounting_company_info.h"
#include "core/reports/framework/product_brand.h"
#include "core/reports/synthesis/sinteza_comparison.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_identity.h"
#include "core/reports/synthesis/sinteza_model.h"
#include "core/reports/synthesis/sinteza_sheet1_fit.h"
#include "core/reports/synthesis/sinteza_theme.h"

namespace tallyvane::reports {

namespace {

// Every colour is one of the base sheet's custom properties, so the office's
// theme, which follows this sheet, repaints these rules as well.
constexpr std::string_view kExtendedStyleSheet =
    R"(.cover .cab{display:flex;align-items:center;gap:6mm;padding-bottom:5mm;border-bottom:2px solid var(--navy)}
.cover .cab img{display:block;max-height:22mm;max-width:60mm}
.cover .cab .nm{font-size:15px;font-weight:700}
.cover .cab small{display:block;font-size:10px;color:var(--muted);margin-top:3px;line-height:1.5}
.cover .mid{flex:1;display:flex;flex-direction:column;justify-content:center;padding:0 4mm}
.cover h1{font-size:34px;line-height:1.15}
.cover .period{align-self:flex-start;margin-top:5mm;font-size:12px;font-weight:600;background:var(--panel);border:1px solid var(--line);border-radius:5px;padding:4px 12px;text-transform:capitalize}
.cover .rule{width:40mm;height:3px;background:var(--gold);margin:12mm 0 8mm}
.cover .client{font-size:20px;font-weight:700}
.cover .cmeta{font-size:11px;color:var(--muted);margin-top:4px}
.eq .figs,.dso .figs{display:grid;grid-template-columns:repeat(3,1fr);gap:4mm}
.eq .fig .k,.dso .fig .k{font-size:9px;letter-spacing:.04em;text-transform:uppercase;color:var(--muted)}
.eq .fig .v,.dso .fig .v{font-size:18px;font-weight:700;margin-top:2px}
.eq .fig .v.neg{color:var(--neg)}
.eq .fig .u,.dso .fig .u{font-size:9.5px;color:var(--muted);margin-top:2px}
.ag table{width:100%;border-collapse:collapse;font-size:10.5px}
.ag th,.ag td{padding:5px 6px;text-align:right;border-bottom:1px solid var(--line);white-space:nowrap}
.ag th:first-child,.ag td:first-child{text-align:left}
.ag thead th{font-size:9px;letter-spacing:.03em;text-transform:uppercase;color:var(--muted);font-weight:600}
.ag tbody td:first-child{color:var(--muted)}
.ag .t{font-weight:700}
.page.s3,.page.fu{gap:3mm}
.title h1{font-size:16px;white-space:nowrap}
.lc{break-inside:avoid}
.lc table{font-size:10px}
.lc th,.lc td{padding:2px 6px}
.lc tbody td:first-child{color:inherit;white-space:normal;text-align:left}
.lc td small{font-size:9px;color:var(--muted)}
.ag .none,.note{font-size:9.5px;color:var(--muted);line-height:1.5}
.note{margin-top:6px}
.note p+p{margin-top:3px}
.eq .alert{margin-top:3mm;background:var(--panel);border:1px solid var(--line);border-left:3px solid var(--neg);border-radius:8px;padding:8px 12px;font-size:10px;line-height:1.5}
.eq .alert p+p{margin-top:3px}
.page>.foot{break-before:avoid}
.page>.card~.card{break-inside:avoid}
.page>.pc{break-inside:avoid}
.pf table,.pc table,.ax table{width:100%;border-collapse:collapse}
.pf th,.pf td,.pc th,.pc td,.ax th,.ax td{text-align:right;border-bottom:1px solid var(--line);white-space:nowrap}
.pf th:first-child,.pf td:first-child,.pc th:first-child,.pc td:first-child,.ax th:first-child,.ax td:first-child{text-align:left}
.pf thead th,.pc thead th,.ax thead th{font-size:8.5px;letter-spacing:.03em;text-transform:uppercase;color:var(--muted);font-weight:600}
.pf .t td,.pc .t td,.ax .t td{font-weight:700;border-bottom:0}
.pf .mt{font-size:8.5px;margin-top:6px}
.pf .mt th,.pf .mt td{padding:2px 3px}
.pf .mt tbody td:first-child{color:var(--muted)}
.pf .mt tr.sub td{font-style:italic}
.pf .mt tr.sub td:first-child{padding-left:10px}
.pf .yoy{font-size:8.5px}
.pf .yoy th,.pf .yoy td{padding:2px 3px}
.pf .yoy tbody td:first-child{color:var(--muted)}
.pf .yoy td.w{white-space:normal;max-width:18mm}
.pf .yoy .g{border-left:1px solid var(--line)}
.pc .cat{font-size:10px}
.pc .cat th,.pc .cat td{padding:4px 6px}
.pc .cat td:first-child{white-space:normal}
.pc .cat td small,.ax td small{color:var(--muted)}
.ax{gap:3mm}
.ax .card{break-inside:avoid}
.ax table{font-size:7.5px}
.ax th,.ax td{padding:1.5px 2px}
.ax td:first-child{white-space:normal;max-width:40mm}
.pf .neg,.pc .neg,.ax .neg{color:var(--neg)}
.page.fn{gap:3mm}
.fn table{width:100%;border-collapse:collapse;font-size:10.5px}
.fn th,.fn td{padding:4px 6px;text-align:right;border-bottom:1px solid var(--line);white-space:nowrap}
.fn th:first-child,.fn td:first-child{text-align:left;white-space:normal}
.fn thead th{font-size:9px;letter-spacing:.03em;text-transform:uppercase;color:var(--muted);font-weight:600}
.fn tr.sec td{font-size:9px;letter-spacing:.04em;text-transform:uppercase;color:var(--muted);border-bottom:0;padding-top:8px}
.fn tr.t td{font-weight:700}
.fn tr.sub td{font-style:italic}
.fn tr.sub td:first-child{padding-left:14px}
.fn .neg{color:var(--neg)}
.dv table{width:100%;border-collapse:collapse;font-size:10px}
.dv th,.dv td{padding:3px 6px;text-align:right;border-bottom:1px solid var(--line);white-space:nowrap}
.dv th:first-child,.dv td:first-child{text-align:left;white-space:normal}
.dv thead th{font-size:8.5px;letter-spacing:.03em;text-transform:uppercase;color:var(--muted);font-weight:600}
.dv tr.sub td{font-style:italic}
.dv tr.sub td:first-child{padding-left:14px}
.dv .neg{color:var(--neg)}
.dv .alert,.dv .info{margin-top:3mm;background:var(--panel);border:1px solid var(--line);border-radius:8px;padding:8px 12px;font-size:10px;line-height:1.5}
.dv .alert{border-left:3px solid var(--neg)}
.dv .info{border-left:3px solid var(--muted)}
.dv .alert p+p,.dv .info p+p{margin-top:3px}
.rt table{width:100%;border-collapse:collapse;font-size:10px}
.rt th,.rt td{padding:3px 6px;text-align:right;border-bottom:1px solid var(--line);white-space:nowrap}
.rt th:first-child,.rt td:first-child{text-align:left;white-space:normal}
.rt thead th{font-size:8.5px;letter-spacing:.03em;text-transform:uppercase;color:var(--muted);font-weight:600}
.rt td small{display:block;font-size:8px;color:var(--muted);font-weight:400}
.rt .neg{color:var(--neg)}
.dv col.v,.rt col.v{width:40mm}
.page.tx{gap:3mm}
.tx table{width:100%;border-collapse:collapse}
.tx th,.tx td{text-align:right;border-bottom:1px solid var(--line);white-space:nowrap}
.tx th:first-child,.tx td:first-child{text-align:left}
.tx thead th{font-size:8.5px;letter-spacing:.03em;text-transform:uppercase;color:var(--muted);font-weight:600}
.tx .t td{font-weight:700;border-bottom:0}
.tx .ob{font-size:10px}
.tx .ob th,.tx .ob td{padding:3px 5px}
.tx .ob td:first-child{white-space:normal}
.tx td small{font-size:9px;color:var(--muted)}
.tx .mt{font-size:8.5px;margin-top:6px}
.tx .mt th,.tx .mt td{padding:2px 3px}
.tx .mt tbody td:first-child{color:var(--muted)}
.tx .neg{color:var(--neg)}
.tx .note{font-size:9px;line-height:1.4}
)";

//! The blocks that are not empty, one to a line.
std::string Blocks(std::initializer_list<std::string> blocks) {
    // The line break is added before a block and only once something has been written, so {"a",
    // "", "b"} gives a and b with a single break between them, and none at either end. A page
    // builder can therefore list optional cards without testing each one.
    std::string out;
    for (const std::string& block : blocks) {
        if (block.empty()) continue;
        if (!out.empty()) out += "\r\n";
        out += block;
    }
    return out;
}

}  // namespace

std::string_view SintezaExtinsaHtml::ExtendedStyleSheet() {
    // Converted once, on the first call, and kept for the life of the program, which is what lets
    // the function return a view. The raw literal has bare line feeds, while the rest of the
    // document is written with CR LF.
    static const std::string sheet = SintezaHtml::WithCrLf(kExtendedStyleSheet);
    return sheet;
}

// Writes the whole document into one string, page by page in reading order. The office may be
// null; the helpers that take it, Cover among them, get the pointer as it is. Pages that depend on
// optional parts of the model are left out when those are absent, while the cover and sheets one
// to three are always written.
std::string SintezaExtinsaHtml::Render(const SintezaModel& model, const models::AccountingCompanyInfo* office) {
    // Built once, because every page repeats the same footer and the fit test for sheet one has to
    // count it too.
    const std::string footer = SintezaHtml::Footer(model, CabinetAttribution(model, office));
    std::string out;
    // Room for 262,144 bytes up front, to spare repeated reallocation while pages are appended; a
    // longer document still grows normally.
    out.reserve(256 * 1024);
    out += "<!DOCTYPE html>\r\n<html lang=\"ro\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n";
    // Escaped because the version text lands inside an attribute value.
    out += "<meta name=\"generator\" content=\"" +
           SintezaHtml::Escape("Tallyvane v" + ProductBrand::ResolveAppVersion()) + "\">\r\n";
    out += "<title>" + std::string(kTitle) + "</title>\r\n";
    // The order of the three style blocks is part of the design: between rules of equal weight the
    // later one wins, so the extended sheet can adjust the base sheet and the theme can repaint
    // both.
    out += "<style>\r\n" + std::string(SintezaHtml::BaseStyleSheet()) + "</style>\r\n";
    out += "<style>\r\n" + std::string(ExtendedStyleSheet()) + "</style>\r\n";
    out += SintezaTheme::Css(office);
    out += "\r\n</head>\r\n<body>\r\n";
    out += "<div class=\"toolbar\"><button onclick=\"window.print()\">Printează / Salvează PDF</button></div>\r\n";
    // Wraps finished HTML in a page div and puts the footer inside it, as the last thing on the
    // page. The content is appended unescaped, so it must already be markup. Each call writes
    // straight into `out`, so the calls below set the page order.
    const auto page = [&](std::string_view classes, const std::string& content) {
        out += fmt::format("<div class=\"{}\">\r\n", classes);
        out += content;
        out += "\r\n";
        out += footer;
        out += "\r\n</div>\r\n";
    };

    page("page cover", Cover(model, office));

    // Sheet one leaves the snapshot caution and note to the cover. Its charts
    // are drawn short when its summary would push them off the sheet.
    SintezaModel sheet1_model = model;
    // Done on a copy because the model is const and the cover still needs the snapshot date. The
    // watch line and the other sheets go on using the full model.
    sheet1_model.snapshot_taken_at.reset();
    const std::string watch_line = WatchLine(model);
    std::string sheet1 = SintezaHtml::Sheet1(sheet1_model, kTitle, watch_line, 110);
    // The tall version is measured together with its footer, since both share the page. A slack of
    // exactly 0 still fits; below 0 the sheet is rendered again with 64 in place of 110. When
    // ShortCharts already says so, the measuring is skipped.
    if (ShortCharts(model) || SintezaSheet1Fit::SlackMm(sheet1, footer) < 0)
        sheet1 = SintezaHtml::Sheet1(sheet1_model, kTitle, watch_line, 64);
    page("page", sheet1);

    std::string sheet2 = SintezaHtml::Sheet2(model);
    // The categories come from the performance figures, so without them sheet two ends with its
    // own content.
    if (model.performance) sheet2 += "\r\n" + CategoriesBlock(*model.performance, CategoriesOpenNote(model));
    page("page", sheet2);
    page("page s3", Sheet3(model));
    // This page and the appendix at the end share one condition, so they appear together or not at
    // all.
    if (model.performance) page("page pf", PerformanceSheet(model, *model.performance));
    if (model.balance_sheet) page("page fn", FinancialSheet(model, *model.balance_sheet));
    // Both blocks are built before the page is opened, because only their text shows whether there
    // is anything to print. If both are empty, the page would hold just a heading and a footer, so
    // it is left out; if one is, Blocks drops it.
    const std::string dividends = DividendsBlock(model);
    const std::string ratios = RatiosBlock(model);
    if (dividends.size() + ratios.size() > 0)
        page("page fn dvp", Blocks({SintezaHtml::ContinuationHead(model), dividends, ratios}));
    // A read list of supplier invoices gets its page, an empty one too: its
    // aging card says that nothing is overdue.
    if (model.payables) page("page fu", SuppliersSheet(model, model.payables->Items()));
    if (model.taxes) {
        // Up to nine owed rows leave room for the paid card on the same page.
        if (OwedRowCount(*model.taxes) <= OwedRowsOnOnePage) {
            page("page tx", TaxesSheet(model, *model.taxes));
        } else {
            // The VAT line and the notes stay with the owed amounts on the first of the two pages,
            // and the paid card moves to the second under a heading of its own. Both notes go in
            // as one string, in this order.
            page("page tx", Blocks({SintezaHtml::ContinuationHead(model), VatLine(*model.taxes),
                                    OwedCard(*model.taxes, NonPayer4423Note(*model.taxes) + TaxesOpenNotes(model))}));
            page("page tx txp", Blocks({SintezaHtml::ContinuationHead(model), PaidCard(*model.taxes)}));
        }
    }
    // Last of all the pages, after the sheets that have conditions of their own.
    if (model.performance) page("page ax", AppendixSheet(model, *model.performance));

    out += "</body>\r\n</html>\r\n";
    return out;
}

// Builds the cover from two parts: an optional band with the office's logo and details, and the
// middle block with the title, period and client. Only the first depends on the office, so the
// report can be made without one.
std::string SintezaExtinsaHtml::Cover(const SintezaModel& model, const models::AccountingCompanyInfo* office) {
    const std::optional<std::string> logo = SintezaTheme::Logo(office);
    // A missing office and a name made of blanks both end up as an empty name, which the tests
    // below treat alike.
    const std::string name = office ? common::Trim(office->name) : std::string();
    std::vector<std::string> lines;
    if (office) {
        const std::optional<std::string> cif = SintezaIdentity::PrintableCif(office->cif);
        // The tax number can be absent or blank after PrintableCif; in both cases the whole part
        // is empty, so the "CUI" label is not left standing without a number. The phone below gets
        // the same treatment.
        const std::string cui = cif && !common::IsBlank(*cif) ? "CUI " + common::Trim(*cif) : std::string();
        const std::string phone =
            common::IsBlank(office->phone) ? std::string() : "tel. " + common::Trim(office->phone);
        // Three lines at most, in print order: identification, address, contact. Values that
        // belong together are passed as parts of one line.
        AddLine(lines, std::vector<std::string>{cui, office->registry_number});
        AddLine(lines, std::vector<std::string>{office->address});
        AddLine(lines, std::vector<std::string>{phone, office->email});
    }
    std::string out;
    // Any one of the three is enough for the band. With none of them it is omitted, since its
    // style would still draw padding and a border line across the cover.
    if (logo || !name.empty() || !lines.empty()) {
        out += "<div class=\"cab\">";
        // The empty alt text marks the picture as decorative for screen readers; the office's
        // name, when known, is printed beside it as text.
        if (logo) out += "<img src=\"" + *logo + "\" alt=\"\">";
        // With a logo alone no text box is written, so the flex row does not reserve a gap for an
        // empty item.
        if (!name.empty() || !lines.empty()) {
            out += "<div>";
            if (!name.empty()) out += "<div class=\"nm\">" + SintezaHtml::Escape(name) + "</div>";
            for (const std::string& line : lines) out += "<small>" + line + "</small>";
            out += "</div>";
        }
        out += "</div>\r\n";
    }
    // The notes and the client's identification line are placed right against the preceding tag,
    // so an empty one leaves no stray line. The snapshot note is printed here because Render
    // removes the snapshot date from the model given to sheet one.
    out += fmt::format(
        "<div class=\"mid\">\r\n  <h1>{}</h1>\r\n  <div class=\"period\">{}</div>{}\r\n  <div class=\"rule\"></div>\r\n"
        "  <div class=\"client\">{}</div>{}{}\r\n</div>",
        kTitle, SintezaHtml::Escape(model.anchor_label), SintezaHtml::PeriodNote(model),
        SintezaHtml::Escape(model.client_name), SintezaHtml::ClientIdLine(model), SintezaHtml::SnapshotNote(model));
    return out;
}

// The heading comes first, then the equity, aging, collection and late client cards. A card that
// comes back empty simply closes up, so the order holds whichever of them are present.
std::string SintezaExtinsaHtml::Sheet3(const SintezaModel& model) {
    return Blocks({SintezaHtml::ContinuationHead(model), EquityBlock(model), AgingBlock(model), DsoBlock(model),
                   LateClientsBlock(model)});
}

std::string SintezaExtinsaHtml::PerformanceSheet(const SintezaModel& model,
                                                 const SintezaPerformance::Result& performance) {
    std::string comparison;
    // Without a comparison the page may still explain why: LongPeriodCard returns text only for a
    // period that is too long, and an empty string otherwise, which Blocks then drops.
    if (model.comparison) {
        comparison = ComparisonCard(*model.comparison, ComparisonOpenNote(model, model.comparison->ytd.has_value()));
    } else {
        comparison = LongPeriodCard(model);
    }
    return Blocks({SintezaHtml::ContinuationHead(model), comparison, TwelveMonthsCard(performance)});
}

std::string SintezaExtinsaHtml::LongPeriodCard(const SintezaModel& model) {
    // The trial balance period is preferred when it is known; otherwise the report's own start
    // date is used.
    const std::chrono::year_month_day from = model.period_from.value_or(model.from);
    // A period the comparison can cover gets no card even though the comparison is missing,
    // because its length is then not the reason.
    if (SintezaComparison::Covers(from, model.to)) return {};
    // Both end months count, hence the + 1: January 2024 to March 2025 is 14 months apart but
    // spans 15.
    const int months = SintezaComparison::MonthIndex(model.to) - SintezaComparison::MonthIndex(from) + 1;
    // The upper limit is taken from SintezaComparison rather than written into the sentence, so
    // the text follows the constant if it changes.
    return fmt::format(
        "<div class=\"card\">\r\n  <h2>Comparație cu aceeași perioadă a anului trecut</h2>\r\n"
        "  <div class=\"note\">Perioada raportului, {}, are {}, iar comparația cu aceleași luni ale anului trecut se "
        "face pentru cel mult {} luni: pentru o perioadă mai lungă, lunile anului trecut s-ar suprapune peste cele ale "
        "perioadei, așa că nu este afișată.</div>\r\n</div>",
        SpanProse(from, model.to), common::RomanianNumerals::WithNoun(months, "luni"), SintezaComparison::kMaxMonths);
}

}  // namespace tallyvane::reports
