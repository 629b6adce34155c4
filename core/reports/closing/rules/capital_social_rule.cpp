/*
 * Checks share capital from three angles: subscribed but unpaid capital, a firm with revenue and
 * no capital, and a capital in the firm's settings that is missing or differs from the books.
 * Evaluate adds the findings in that order, all under one rule id. Comparisons between settings
 * and books are made in whole lei, and are skipped when the capital of the period does not match
 * the all-time figure.
 */
#include "core/reports/closing/rules/capital_social_rule.h"

#include <string>

#include "core/models/firm_info.h"
#include "core/reports/closing/rules/closing_balance_math.h"
#include "core/reports/closing/rules/closing_texts.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::Finding;
using repositories::Severity;

namespace {

// Halves go away from zero, so 200.50 becomes 201 and 200.49 becomes 200. Differences in bani that
// round to the same leu do not count as a mismatch.
Decimal WholeLei(const Decimal& amount) { return amount.Round(0, common::RoundingMode::AwayFromZero); }

// Ends with a space because the advice is appended straight after it.
constexpr const char* kLaw =
    "Legea 31/1990 (art. 74 alin. (3)) cere ca documentele societății să menționeze capitalul social, iar capitalul "
    "prezentat în situațiile financiare anuale trebuie să corespundă cu cel înregistrat la Registrul Comerțului "
    "(OMFP 1802/2014, pct. 412 alin. (6)). ";

}  // namespace

// Returns the settings capital when it truly disagrees with the books, otherwise nothing. With 200
// in the settings, 1000 in the books and 1000.40 all-time, the two book figures both round to
// 1000, 200 differs, and 200 is returned.
std::optional<Decimal> CapitalSocialRule::DifferingSettingsCapital(const ClosingCheckContext& context,
                                                                   const Decimal& capital) {
    if (!context.has_settings || !context.capital_all_time || !context.settings_capital) return std::nullopt;
    const Decimal& settings = *context.settings_capital;
    const Decimal& cent = ClosingBalanceMath::Cent();
    // Both amounts must exceed one cent, so a zero or negative capital on either side is not
    // treated as a disagreement.
    if (settings <= cent || capital <= cent) return std::nullopt;
    if (WholeLei(capital) != WholeLei(*context.capital_all_time)) return std::nullopt;
    if (WholeLei(settings) == WholeLei(capital)) return std::nullopt;
    return settings;
}

// Unlike DifferingSettingsCapital, this also reports a capital that is absent from the settings,
// and does not require the settings amount to be above a cent: a stored 0 against 200 in the books
// counts as different.
std::optional<Finding> CapitalSocialRule::SettingsFinding(const ClosingCheckContext& context, const Decimal& capital) {
    if (!context.has_settings || !context.capital_all_time || !ClosingBalanceMath::Significant(capital))
        return std::nullopt;
    const Decimal books = WholeLei(capital);
    // If the capital passed in and the all-time one differ, the books give no single figure to
    // hold against the settings, so nothing is reported.
    if (books != WholeLei(*context.capital_all_time)) return std::nullopt;
    const auto& settings = context.settings_capital;
    // Equal figures end here. What remains is either no settings capital or one that differs, and
    // the code below relies on that.
    if (settings && WholeLei(*settings) == books) return std::nullopt;

    const bool year_end = context.IsYearEnd();
    const std::string in_books = "În contabilitate, capitalul social (conturile 101x) este " +
                                 ClosingTexts::Money(capital) + " lei la " + ClosingTexts::Day(context.to) + ". ";
    // The same mismatch is a warning at year end and information during the year, when the message
    // itself allows for a temporary difference.
    Finding finding{.severity = year_end ? Severity::Warning : Severity::Info, .rule_id = "A12", .account = "101"};
    // Must return before the code below, which dereferences settings.
    if (!settings) {
        finding.headline = "Capitalul social nu este completat în setările firmei";
        finding.message =
            "În setările firmei din Saga câmpul «Capital social» este necompletat, deci antetul rapoartelor nu "
            "tipărește capitalul social. " +
            in_books + kLaw +
            (year_end ? "Completați în setări capitalul din certificatul constatator înainte de bilanț."
                      : "Completați în setări capitalul înregistrat la Registrul Comerțului.");
        finding.fix_location = "Saga — Configurare societăți, câmpul «Capital social».";
        return finding;
    }
    std::string advice;
    if (year_end) {
        advice =
            "Verificați care dintre cele două cifre este cea din certificatul constatator și corectați-o pe "
            "cealaltă înainte de bilanț.";
    } else if (books < WholeLei(*settings)) {
        advice =
            "Diferența poate fi temporară — de exemplu o majorare înregistrată la Registrul Comerțului dar încă "
            "neînregistrată contabil (sau o reducere înregistrată contabil, dar încă nu la Registrul "
            "Comerțului); poate fi și o cifră veche sau greșită în setări. La 31 decembrie cele două cifre "
            "trebuie să coincidă cu cea de la Registrul Comerțului.";
    } else {
        advice =
            "Diferența poate fi temporară — de exemplu o majorare hotărâtă și înregistrată contabil, dar încă "
            "neînregistrată la Registrul Comerțului; la 31 decembrie cele două cifre trebuie să coincidă cu "
            "cea de la Registrul Comerțului.";
    }
    finding.headline = "Capital social diferit în setările firmei";
    // The settings amount is formatted by FirmInfo and the booked one by ClosingTexts::Money, so
    // the two figures in the message may look different in style.
    finding.message = "În setările firmei din Saga capitalul social este " + models::FirmInfo::CapitalLei(*settings) +
                      " lei — cifra tipărită în antetul rapoartelor. " + in_books + kLaw + advice;
    finding.fix_location =
        "Saga — Configurare societăți, câmpul «Capital social» (dacă Registrul Comerțului are cifra din "
        "contabilitate); altfel, notele contabile pe 101x.";
    return finding;
}

// The three checks are independent pushes to one list, so unpaid capital and a settings mismatch
// can be reported together.
std::vector<Finding> CapitalSocialRule::Evaluate(const ClosingCheckContext& context) {
    std::vector<Finding> findings;
    const Decimal unpaid = ClosingBalanceMath::NetCreditByPrefix(context, "1011");
    if (unpaid > ClosingBalanceMath::Cent()) {
        findings.push_back(Finding{
            .severity = Severity::Warning,
            .rule_id = "A12",
            .account = "1011",
            .message = "Contul 1011 «Capital subscris nevărsat» are sold " + ClosingTexts::Money(unpaid) +
                       " lei — capital social subscris de asociați dar încă nevărsat integral. Pe măsură ce aportul "
                       "este depus se transferă din 1011 în 1012; un sold rămas la închidere indică un vărsământ de "
                       "capital neefectuat.",
            .headline = "Capital subscris nevărsat",
            .fix_location = "Saga — verificați vărsămintele de capital (1011 → 1012) și actul constitutiv.",
        });
    }
    // The prefix 101 includes 1011, so capital that is subscribed but unpaid still counts as
    // capital. With 200 on 1011 alone, the unpaid warning appears and the "no capital" finding
    // does not.
    const Decimal capital = ClosingBalanceMath::NetCreditByPrefix(context, "101");
    // Credit less debit of the current-year totals over class 7, so a reversal booked as a debit
    // lowers the revenue: 1000 credit and 300 debit give 700.
    const Decimal revenue =
        ClosingBalanceMath::SumByPrefixes(context,
                                          [](const repositories::BalantaRow& row) {
                                              return row.current_year_credit_total - row.current_year_debit_total;
                                          },
                                          {"7"});
    // Needs revenue as well, so a firm with neither capital nor activity is not reported.
    if (!ClosingBalanceMath::Significant(capital) && revenue > ClosingBalanceMath::Cent()) {
        findings.push_back(Finding{
            .severity = Severity::Info,
            .rule_id = "A12",
            .account = "101",
            .message = "Firma are activitate (venituri ≈ " + ClosingTexts::Money(revenue) +
                       " lei în acest an) dar nu are capital social înregistrat în conturile 101x. Verificați dacă "
                       "aportul asociaților / capitalul social din actul constitutiv este înregistrat contabil.",
            .headline = "Fără capital social înregistrat",
            .fix_location = "Saga — înregistrați capitalul social (cont 1012) conform actului constitutiv.",
        });
    }
    // Cannot coincide with the "no capital" finding above: SettingsFinding returns nothing unless
    // the capital is significant, and that finding requires that it is not.
    if (auto settings = SettingsFinding(context, capital)) findings.push_back(std::move(*settings));
    return findings;
}

}  // namespace tallyvane::reports
