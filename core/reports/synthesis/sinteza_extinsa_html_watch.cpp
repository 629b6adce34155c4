// The small pieces of the extended synthesis around its pages: the watch
// line that ends the summary of sheet one, the rule that shortens its charts,
// the equity card that opens sheet 3 (net assets against the share capital,
// with what the company law asks when they fall below half of it) and the
// office's contact on the footer line of every page.

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/models/accounting_company_info.h"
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

// Must read the same as the heading that EquityBlock prints, since the watch line sends the reader
// to that card by name.
constexpr std::string_view kEquitySection = "„Capitaluri proprii (activ net)”";
// Named in the watch line as the place of the tax details; the wording around it in WatchLine
// supplies "la".
constexpr std::string_view kTaxesSection = "„Obligații fiscale de plată”";

// Lets ShortCharts test an amount at whole-leu precision: 0.40 becomes 0, 0.50 becomes 1.
Decimal R(const Decimal& value) { return value.Round(0, common::RoundingMode::AwayFromZero); }

// Tests the amount as it would be printed, so a line is not built around "0 lei" for a value such
// as 0.40.
bool PrintsAsZero(const Decimal& value) { return SintezaHtml::CountsAsZero(SintezaHtml::WholeLei(value)); }

//! The net-asset check reads the period's trial balance, as the closing checks
//! do, so the synthesis and the checks give the same figures.
std::optional<ClosingCheckContext> NetAssetContext(const SintezaModel& model) {
    // Without rows or a start date there is nothing to compute net assets from. Both callers take
    // the empty result as "no net-asset text", not as net assets of zero.
    if (model.period_rows.empty() || !model.period_from) return std::nullopt;
    ClosingCheckContext context;
    context.from = *model.period_from;
    context.to = model.to;
    // The context gets its own copy of the rows, so it does not depend on the model's list.
    context.balanta.assign(model.period_rows.begin(), model.period_rows.end());
    return context;
}

}  // namespace

// Judges the total as the tax card prints it, so the watch line does not speak of overdue taxes
// where the card shows 0.
bool SintezaExtinsaHtml::TaxClause(const SintezaModel& model) {
    if (!model.taxes) return false;
    Decimal figure;
    if (model.open && model.open->bank_missing) {
        // With bank statements missing the period-end balances lack the
        // payments, so only what was already overdue before the gap counts.
        if (!model.taxes_before_bank_gap) return false;
        figure = PrintedPastDue(*model.taxes_before_bank_gap);
    } else {
        figure = PrintedPastDue(*model.taxes);
    }
    return figure.Sign() > 0;
}

// Collects the items in reading order and, next to them, the sections that hold their details. The
// loss has no section of its own, so the two lists can differ in length.
std::string SintezaExtinsaHtml::WatchLine(const SintezaModel& model) {
    std::vector<std::string> items;
    std::vector<std::string> sections;
    bool with_473 = false;

    // A loss is named once the period is no longer open and when it prints as at least one leu; a
    // loss of 0.40 is passed over.
    if (!model.PeriodOpen() && model.profit_contabil_cumulat.IsNegative() &&
        !PrintsAsZero(model.profit_contabil_cumulat.Abs()))
        items.push_back("pierderea contabilă de <b>" + SintezaHtml::MoneyLei(model.profit_contabil_cumulat.Abs()) +
                        "</b> de la 1 ianuarie");

    if (const std::optional<ClosingCheckContext> context = NetAssetContext(model)) {
        const NetAssetFigures figures = NetAssetRule::Compute(*context);
        if (NetAssetRule::BelowThreshold(figures)) {
            // Negative net assets meet the threshold test too, so they are told apart here and
            // shown with their amount; otherwise the text speaks of half the capital.
            items.push_back(NetAssetRule::IsNegative(figures)
                                ? "activul net negativ (<b>" + SintezaHtml::MoneyLei(figures.net_assets) + "</b>)"
                                : std::string("activul net sub jumătate din capitalul social subscris"));
            sections.emplace_back(kEquitySection);
        }
    }

    if (TaxClause(model)) {
        items.emplace_back("obligațiile fiscale cu termenul depășit");
        // TaxClause has already made sure that model.taxes is set. The flag changes the wording of
        // the tail, not the item itself.
        with_473 = model.taxes && Cleared473(*model.taxes).has_value();
        // Added last on purpose of order: the tail for account 473 takes the last section to be
        // the tax one.
        sections.emplace_back(kTaxesSection);
    }

    if (items.empty()) return {};

    std::string tail;
    // With the tax section alone the balance of 473 fits inside the phrase; with the equity
    // section before it, a closing "unde este" clause must point at the tax section.
    if (with_473 && sections.size() == 1) {
        tail = "; detaliile, inclusiv soldul contului 473, sunt la " + sections.front();
    } else if (with_473) {
        std::string leading;
        // Joins the sections before the last with commas. With equity and taxes in the list this
        // is the equity section alone.
        for (std::size_t i = 0; i + 1 < sections.size(); ++i) leading += (i > 0 ? ", " : "") + sections[i];
        tail = "; detaliile sunt la " + leading + " și la " + sections.back() + ", unde este și soldul contului 473";
    } else if (!sections.empty()) {
        // A loss by itself has no section, so the line then ends without a tail.
        tail = "; detaliile sunt la " + JoinRo(sections);
    }
    return "<div class=\"ln\">De urmărit: " + JoinRo(items) + tail + ".</div>";
}

bool SintezaExtinsaHtml::ShortCharts(const SintezaModel& model) {
    // Needs the date up to which turnovers were taken over, a take-over that moved cash by a whole
    // leu after rounding, and a settlement line that is not empty. A moved amount of 0.40 rounds
    // to 0 and leaves the charts at their usual size.
    return model.preluare_rulaje_pana && !R(model.preluare_disponibil).IsZero() &&
           !SintezaHtml::DecontareLine(model).empty();
}

// The sign test comes from NetAssetRule, so the colour class and the alert text agree on what is
// negative.
std::string SintezaExtinsaHtml::Fig(std::string_view caption, const NetAssetFigures& figures,
                                    std::string_view sub_line) {
    return fmt::format(
        "<div class=\"fig\"><div class=\"k\">{}</div><div class=\"v num{}\">{}</div><div class=\"u\">{}</div></div>",
        caption, NetAssetRule::IsNegative(figures) ? " neg" : "", SintezaHtml::MoneyLei(figures.net_assets), sub_line);
}

// Tells the reader which of two differing capitals the threshold rests on: the ledger's, not the
// one in the settings.
std::string SintezaExtinsaHtml::SettingsCapitalSentence(const Decimal& capital) {
    return "În setările firmei capitalul social este " + SintezaHtml::MoneyLei(capital) +
           "; pragul se calculează pe soldul contului 101 din contabilitate.";
}

std::string SintezaExtinsaHtml::EquityBlock(const SintezaModel& model) {
    const std::optional<ClosingCheckContext> context = NetAssetContext(model);
    if (!context) return {};
    const NetAssetFigures figures = NetAssetRule::Compute(*context);
    const bool capital = NetAssetRule::HasCapital(figures);
    // Shown as the threshold in the capital figure and in the alert; whether net assets fall below
    // it is decided by NetAssetRule. A capital of 200 gives 100.
    const Decimal half = figures.capital / 2;

    std::string out = "<div class=\"card eq\">\r\n<h2>Capitaluri proprii (activ net)</h2>\r\n<div class=\"figs\">";
    out += Fig("Activ net la " + RoCulture::ShortDate(model.to), figures,
               "capitaluri proprii, inclusiv rezultatul neînchis");
    if (capital)
        out += fmt::format(
            "<div class=\"fig\"><div class=\"k\">Capital social subscris</div><div class=\"v num\">{}</div><div "
            "class=\"u\">din contabilitate (cont 101) · jumătate: {}</div></div>",
            SintezaHtml::MoneyLei(figures.capital), SintezaHtml::MoneyLei(half));
    // The second net-asset figure appears when the trial balance holds prior-year amounts, and its
    // sub line gives the direction from then to now.
    if (NetAssetRule::HasPriorYear(*context)) {
        const NetAssetFigures prior = NetAssetRule::ComputeAtPriorYearEnd(*context);
        out += Fig("Activ net la " + NetAssetRule::PriorLabel(*context), prior,
                   "de atunci: " + NetAssetRule::Direction(figures, prior));
    }
    out += "</div>\r\n";

    // Compares whole lei, so 200.40 in the ledger and 200 in the settings do not raise a note that
    // would show the same sum twice. Without ledger capital the note is skipped, as there is no
    // threshold to explain.
    if (capital && model.settings_capital &&
        SintezaHtml::WholeLei(*model.settings_capital) != SintezaHtml::WholeLei(figures.capital))
        out += "<div class=\"note\"><p>" + SettingsCapitalSentence(*model.settings_capital) + "</p></div>\r\n";

    if (NetAssetRule::BelowThreshold(figures)) {
        out += "<div class=\"alert\"><p>";
        // Net assets can be negative with no capital booked, so this branch explains the missing
        // threshold, while the other one quotes capital and half.
        if (NetAssetRule::IsNegative(figures)) {
            out += "Activul net este negativ (" + SintezaHtml::MoneyLei(figures.net_assets) +
                   "), deci sub jumătate din capitalul social subscris.";
            if (!capital)
                out +=
                    " Firma nu are capital social înregistrat în conturile 101x, deci pragul de ½ nu poate fi "
                    "calculat.";
        } else {
            out += "Activul net (" + SintezaHtml::MoneyLei(figures.net_assets) +
                   ") este sub jumătate din capitalul social subscris (" + SintezaHtml::MoneyLei(figures.capital) +
                   "; pragul: " + SintezaHtml::MoneyLei(half) + ").";
        }
        out +=
            "</p><p>Legea 31/1990, art. 153²⁴, prevede că, atunci când situația rezultă din situațiile financiare "
            "anuale aprobate, adunarea generală extraordinară se convoacă de îndată și decide dacă societatea se "
            "dizolvă; dacă nu, activul net trebuie reconstituit sau capitalul social redus până la încheierea "
            "exercițiului financiar următor.</p>";
        // The paragraph speaks of "this half", which has no meaning without a capital.
        if (capital)
            out +=
                "<p>Cât timp situațiile financiare anuale aprobate arată activul net sub această jumătate, legea "
                "limitează restituirea împrumuturilor de la asociați și distribuirea de dividende (art. 67 alin. (2⁴) "
                "și art. 69¹).</p>";
        // At a date other than the year's end the reader is told that the figure comes from the
        // trial balance and not from the approved statements the law refers to.
        if (!context->IsYearEnd())
            out += "<p>Cifra este calculată din balanța perioadei, nu din situațiile financiare anuale aprobate.</p>";
        out += "</div>\r\n";
    }
    out += "</div>\r\n";
    return out;
}

// `office` may be null, and blank contact fields count as missing. The e-mail comes first and the
// phone is used when it is blank.
std::string SintezaExtinsaHtml::CabinetAttribution(const SintezaModel& model,
                                                   const models::AccountingCompanyInfo* office) {
    std::string contact;
    if (office) {
        if (!common::IsBlank(office->email))
            contact = common::Trim(office->email);
        else if (!common::IsBlank(office->phone))
            contact = common::Trim(office->phone);
    }
    // Without a generation date the end of the period stands alone, with no "generat la" before
    // it.
    const std::string date =
        model.generated_on ? "generat la " + RoCulture::ShortDate(*model.generated_on) : RoCulture::ShortDate(model.to);
    if (contact.empty()) return "<span>" + date + "</span>";
    // The contact is text typed by the office, so it is escaped before it goes into the markup;
    // the date needs no escaping.
    return "<span>" + SintezaHtml::Escape(contact) + " · " + date + "</span>";
}

}  // namespace tallyvane::reports
