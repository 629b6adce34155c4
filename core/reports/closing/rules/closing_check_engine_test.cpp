/*
 * Pins the closing checks on two made-up firms, then the display order of findings on its own. The
 * faulty firm is a copy of the clean one with chosen fields replaced, so an edit to the clean
 * figures can reach both runs. Each run is compared by position with a table, which must keep the
 * order in which Run returns its checks. The findings of the whole run then go to Readiness for
 * one verdict on the firm.
 */
#include "core/reports/closing/rules/closing_check_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/reports/closing/rules/closing_rules_test_rows.h"
#include "core/repositories/operations/closing_check.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using repositories::CheckStatus;
using repositories::ClosingCheck;
using repositories::Finding;
using repositories::Severity;
using test::Lei;
using test::Line;
using test::Totals;

// Compared by index with the array from Run: a check that is moved or reworded needs the same edit
// here, and titles must match byte for byte, diacritics included.
const std::pair<const char*, const char*> kChecks[] = {
    {"nevalidate", "Documente validate (fără documente nevalidate în perioadă)"},
    {"cash", "Sold de casă (cont 5311) — fără sold negativ pe zi"},
    {"plafon", "Plafon de casă (cont 5311) — sub plafonul legal de 50.000 lei"},
    {"balance", "Balanța de verificare — egalitățile partidei duble"},
    {"analitic", "Analiticele însumează sinteticul (fără postări directe pe contul sintetic)"},
    {"sign", "Semnul soldurilor (stocuri, capital)"},
    {"suspense", "Conturi de clarificare la închidere (473, 581)"},
    {"advances", "Avansuri de trezorerie (cont 542) decontate la închidere"},
    {"reserve", "Rezervă legală (cont 1061) — min. 5% din profit, până la 20% din capital"},
    {"capital", "Capital social (conturi 101x) — vărsat integral, înregistrat, același cu cel din setări"},
    {"activnet", "Activ net contabil — cel puțin ½ din capitalul social (L. 31/1990, art. 153²⁴)"},
    {"dataquality", "Date complete (parteneri în nomenclator, denumiri conturi)"},
    {"months", "Continuitate lunară (fără luni lipsă în an)"},
};

repositories::CashBankRow Cash(year_month_day day, std::string_view balance) {
    repositories::CashBankRow row;
    row.date = data::Midnight(day);
    row.closing_balance = Lei(balance);
    return row;
}

//! A firm whose year 2024 closes cleanly: capital paid in and recorded in the
//! settings, the legal reserve set aside from a profit of 10 000, cash within
//! its limits, every month posted.
ClosingCheckContext Clean() {
    ClosingCheckContext context = test::Span(2024y / 1 / 1, 2024y / 12 / 31);
    // Debits and credits tie at 11 700: 1 500 + 9 200 + 1 000 against 1 000 + 200 + 500 + 10 000.
    // The 200 on 1061 is enough because 20% of the capital of 1 000 caps the reserve there, below
    // the 500 that 5% of the profit would ask.
    context.balanta = {
        Line("1012", "-1000"),  Line("1061", "-200"), Line("371", "0"),     Line("401.1", "-500"),
        Line("4111.1", "1500"), Line("5121", "9200"), Line("5311", "1000"), Line("704", "-10000"),
    };
    context.cash_ledgers = {{"5311", "Casa în lei", {Cash(2024y / 5 / 2, "3000"), Cash(2024y / 5 / 3, "1000")}}};
    for (int m = 1; m <= 12; ++m) context.posted_months.push_back({2024, m});
    // The capital in the settings, the all-time capital and the balance of 1012 must stay equal,
    // or the capital check has something to report.
    context.has_settings = true;
    context.settings_capital = Lei("1000");
    context.capital_all_time = Lei("1000");
    return context;
}

TEST(ClosingCheckEngineTest, ACleanFirmPassesTheThirteenChecks) {
    const ClosingCheckContext context = Clean();
    const auto checks = ClosingCheckEngine::Run(context);
    std::vector<Finding> all;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE(checks[i].id);
        EXPECT_EQ(checks[i].id, kChecks[i].first);
        EXPECT_EQ(checks[i].title, kChecks[i].second);
        EXPECT_EQ(checks[i].Status(), CheckStatus::Passed);
        // Tested apart from the status, so that a check left out as not applicable cannot count as
        // a pass here.
        EXPECT_FALSE(checks[i].not_applicable);
        EXPECT_EQ(checks[i].measure.has_value(), checks[i].id == "activnet");
        all.insert(all.end(), checks[i].findings.begin(), checks[i].findings.end());
    }
    // Index 10 is activnet: capital 1 000, reserve 200 and the open profit of 10 000 make 11 200.
    // No prior-year figure follows, since Line books its amounts in the current year.
    EXPECT_EQ(checks[10].measure, "Activ net 11.200,00 lei");
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(ClosingCheck::Readiness(all), repositories::CloseReadiness::Ready);
}

//! The same firm with one fault for each check.
ClosingCheckContext Faulty() {
    ClosingCheckContext context = Clean();
    context.unvalidated_documents = {{"iesiri", 2}};
    // One ban beyond each limit, on separate days: below zero for the cash check, above 50 000 for
    // the ceiling check, so neither day sets off the other's finding.
    context.cash_ledgers = {{"5311", "Casa în lei", {Cash(2024y / 5 / 2, "-0.01"), Cash(2024y / 6 / 3, "50000.01")}}};
    context.balanta = {
        Line("1011", "-300"),                // capital: unpaid
        Line("1012", "-700"),                // with 1011, a capital of 1 000
        Line("117", "1800"),                 // a loss carried, which takes the net assets under half
        Line("301", "-40"),                  // sign: a negative stock
        Totals("401", "0", "0", "25", "0"),  // analitic: own turnover beside 401.1; the balance no longer ties
        Line("401.1", "-500"),
        Line("4111.1", "1500"),
        Line("473", "80"),  // suspense at the year end
        Line("542", "60"),  // advances
        Line("5121", "9000"),
        Line("704", "-1000"),  // a profit, and no legal reserve set aside from it
    };
    context.orphan_partners = {{true, "S9", "Alfa SRL"}};
    context.posted_months.erase(context.posted_months.begin() + 3);  // April
    // The settings alone move to 900, while the books (300 + 700) and the all-time capital stay at
    // 1 000. That gives the capital check its second finding, next to the unpaid 300 on 1011.
    context.settings_capital = Lei("900");
    return context;
}

TEST(ClosingCheckEngineTest, OneFaultOfEachKindGivesItsFindingWithItsSeverity) {
    const auto checks = ClosingCheckEngine::Run(Faulty());
    struct Expected {
        const char* id;
        std::vector<std::pair<const char*, Severity>> findings;  //!< rule id and severity, in the rule's order
        CheckStatus status;
    };
    // In this table the critical finding gives ToFix, warnings give ToCheck, and information alone
    // gives Notes.
    const Expected expected[] = {
        {"nevalidate", {{"A14", Severity::Warning}}, CheckStatus::ToCheck},
        {"cash", {{"A1", Severity::Critical}}, CheckStatus::ToFix},
        {"plafon", {{"A9", Severity::Warning}}, CheckStatus::ToCheck},
        {"balance", {{"A2", Severity::Warning}}, CheckStatus::ToCheck},
        {"analitic", {{"A6", Severity::Warning}}, CheckStatus::ToCheck},
        {"sign", {{"A3", Severity::Info}}, CheckStatus::Notes},
        {"suspense", {{"A4", Severity::Warning}}, CheckStatus::ToCheck},
        {"advances", {{"A10", Severity::Warning}}, CheckStatus::ToCheck},
        {"reserve", {{"A11", Severity::Warning}}, CheckStatus::ToCheck},
        {"capital", {{"A12", Severity::Warning}, {"A12", Severity::Warning}}, CheckStatus::ToCheck},
        {"activnet", {{"A13", Severity::Warning}}, CheckStatus::ToCheck},
        {"dataquality", {{"A4", Severity::Warning}}, CheckStatus::ToCheck},
        {"months", {{"A5", Severity::Warning}}, CheckStatus::ToCheck},
    };
    std::vector<Finding> all;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE(checks[i].id);
        EXPECT_EQ(checks[i].id, expected[i].id);
        // Stops the test on a different count, because the loop below indexes the expected list by
        // the actual findings and could read past its end.
        ASSERT_EQ(checks[i].findings.size(), expected[i].findings.size());
        for (std::size_t k = 0; k < checks[i].findings.size(); ++k) {
            EXPECT_EQ(checks[i].findings[k].rule_id, expected[i].findings[k].first);
            EXPECT_EQ(checks[i].findings[k].severity, expected[i].findings[k].second);
        }
        EXPECT_EQ(checks[i].Status(), expected[i].status);
        all.insert(all.end(), checks[i].findings.begin(), checks[i].findings.end());
    }
    // Capital of 300 + 700, less the carried loss of 1 800, plus the profit of 1 000 make 200,
    // under the half of 500.
    EXPECT_EQ(checks[10].measure, "Activ net 200,00 lei");
    EXPECT_EQ(ClosingCheck::Readiness(all), repositories::CloseReadiness::NotReady);
}

Finding Of(Severity severity, std::string account, std::optional<year_month_day> date = std::nullopt,
           std::string rule = "A1", std::string headline = "") {
    return {.severity = severity,
            .rule_id = std::move(rule),
            .account = std::move(account),
            .date = date,
            .headline = std::move(headline)};
}

TEST(ClosingCheckEngineTest, FindingsSortBySeverityAccountDateAndTheNetAssetsFirst) {
    const std::vector<Finding> findings = {
        Of(Severity::Info, "(conturi)"),
        Of(Severity::Critical, "5311", 2024y / 3 / 5),
        Of(Severity::Warning, "101", std::nullopt, "A12", "first"),
        Of(Severity::Critical, "401", 2024y / 3 / 9),
        Of(Severity::Warning, "101", std::nullopt, "A12", "second"),
        Of(Severity::Warning, "101", std::nullopt, "A13"),
        Of(Severity::Warning, "101", 2024y / 1 / 2, "A12"),
        Of(Severity::Critical, ""),
    };
    const auto sorted = ClosingCheckEngine::Sort(findings);
    // Among the critical ones 401 precedes 5311 although its date is later, since account outranks
    // date. Among the warnings on 101 the dated A12 precedes the undated A13, so the net-asset
    // preference acts only on equal dates. The two undated A12 findings keep their given order.
    // "(conturi)" comes last by severity, though its bracket sorts before digits.
    const std::vector<Finding> expected = {findings[7], findings[3], findings[1], findings[6],
                                           findings[5], findings[2], findings[4], findings[0]};
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(findings[2].headline, "first") << "the input is left as it was";
}

}  // namespace
}  // namespace tallyvane::reports
