// The rules over what the repositories read beside the trial balance:
// unvalidated documents, unlisted partners and unnamed accounts, months
// without postings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reports/closing/rules/closing_rules_test_rows.h"
#include "core/reports/closing/rules/data_quality_rule.h"
#include "core/reports/closing/rules/missing_months_rule.h"
#include "core/reports/closing/rules/unvalidated_documents_rule.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using repositories::Finding;
using repositories::Severity;

// Places the given documents in a March 2024 span and sets nothing else, so a test's outcome
// depends on the kinds and counts it passes.
ClosingCheckContext Unvalidated(std::vector<repositories::UnvalidatedDocuments> documents) {
    ClosingCheckContext context = test::Span(2024y / 3 / 1, 2024y / 3 / 31);
    context.unvalidated_documents = std::move(documents);
    return context;
}

// Checks the two ways of having nothing to report, an empty list and a kind with a count of zero,
// before the singular and plural wordings.
TEST(UnvalidatedDocumentsRuleTest, OneWarningCountingEveryKind) {
    EXPECT_TRUE(UnvalidatedDocumentsRule::Evaluate(Unvalidated({})).empty());
    EXPECT_TRUE(UnvalidatedDocumentsRule::Evaluate(Unvalidated({{"intrari", 0}})).empty());
    // The zero for "intrari" must neither reach the list nor the total: 0 + 1 gives 1, which
    // selects the singular wording, and "export" prints under its label "Ieșiri - valută".
    const auto one = UnvalidatedDocumentsRule::Evaluate(Unvalidated({{"intrari", 0}, {"export", 1}}));
    ASSERT_EQ(one.size(), 1u);
    // The finding is compared as a whole, so a change to any wording, including the diacritics and
    // the fix location, has to be made here as well.
    const Finding expected{
        .severity = Severity::Warning,
        .rule_id = "A14",
        .account = "(documente)",
        .message =
            "1 document din perioadă nu este validat (Ieșiri - valută: 1). Pentru documentele nevalidate Saga nu "
            "generează notă contabilă, așa că ele nu apar în jurnalele de TVA, în balanță și nici în sinteza "
            "financiară — cifrele raportate pentru perioadă sunt incomplete atât timp cât rămân așa. Validați-le "
            "dacă aparțin perioadei, sau mutați-le în luna în care aparțin.",
        .headline = "1 document nevalidat",
        .fix_location =
            "Saga — pe ecranul documentului (Intrări / Ieșiri / …): filtrați lista după documentele "
            "nevalidate și apăsați «Validez» pentru a le valida pe toate odată.",
    };
    EXPECT_EQ(one[0], expected);

    // Nine kinds, one more than the message lists. The counts add up to 5 + 1 + 4 + 1 + 2 + 1 + 1
    // + 3 + 2 = 20, and the ninth kind still counts in that total although the ellipsis replaces
    // its name.
    const auto nine = UnvalidatedDocumentsRule::Evaluate(Unvalidated({{"intrari", 5},
                                                                      {"intrd", 1},
                                                                      {"iesiri", 4},
                                                                      {"state", 1},
                                                                      {"bonuri", 2},
                                                                      {"darefolosinta", 1},
                                                                      {"pred_det", 1},
                                                                      {"transferuri", 3},
                                                                      {"altceva", 2}}));
    // An assertion that stops the test, because the lines below index the first finding and would
    // read past an empty vector.
    ASSERT_EQ(nine.size(), 1u);
    EXPECT_EQ(nine[0].headline, "20 de documente nevalidate");
    // Only the beginning is compared: the count with its "de", the plural verb and the first eight
    // kinds in input order. The advice that follows is covered by the full comparison above.
    EXPECT_TRUE(nine[0].message.starts_with(
        "20 de documente din perioadă nu sunt validate (Intrări: 5, Intrări - valută: 1, Ieșiri: 4, State salarii: 1, "
        "Bonuri de consum: 2, PV de dare în folosință: 1, Bonuri de producție: 1, Transferuri: 3 …). "))
        << nine[0].message;
    // "special" and "inventar" do not occur in the lists above, so their labels are checked
    // directly, together with the fallback that returns an unknown kind unchanged.
    EXPECT_EQ(UnvalidatedDocumentsRule::Label("special"), "Operații speciale");
    EXPECT_EQ(UnvalidatedDocumentsRule::Label("inventar"), "Inventare");
    EXPECT_EQ(UnvalidatedDocumentsRule::Label("altceva"), "altceva");
    EXPECT_EQ(UnvalidatedDocumentsRule::Label("Intrari"), "Intrari") << "kinds match exactly";
}

// The three partners cover a name, no name and an empty name. The last two must print the bare
// code, "C9" and "S8", without empty brackets.
TEST(DataQualityRuleTest, UnlistedPartnersWarnAndUnnamedAccountsInform) {
    ClosingCheckContext context = test::Span(2024y / 3 / 1, 2024y / 3 / 31);
    context.orphan_partners = {{true, "S9", "Alfa SRL"}, {false, "C9", std::nullopt}, {true, "S8", ""}};
    context.undescribed_accounts = {{"628"}, {"4111.00002"}};
    const auto findings = DataQualityRule::Evaluate(context);
    // Partners and accounts give one finding each, and their order is part of the expectation:
    // partners at index 0, accounts at index 1.
    ASSERT_EQ(findings.size(), 2u);
    const Finding partners{
        .severity = Severity::Warning,
        .rule_id = "A4",
        .account = "(parteneri)",
        .message =
            "3 parteneri apar pe documente dar nu există în nomenclator: S9 (Alfa SRL), C9, S8. Soldul analitic "
            "nu poate fi reconciliat și poate afecta D394 / SAF-T.",
        .headline = "3 parteneri lipsă din nomenclator",
        .fix_location = "Saga — adăugați partenerii lipsă în nomenclatorul de furnizori/clienți.",
    };
    EXPECT_EQ(findings[0], partners);
    const Finding accounts{
        .severity = Severity::Info,
        .rule_id = "A4",
        .account = "(conturi)",
        .message =
            "2 conturi au mișcări în perioadă dar fără denumire în planul de conturi: 628, 4111.00002. Completați "
            "denumirea pentru rapoarte / SAF-T corecte.",
        .headline = "2 conturi fără denumire",
        .fix_location = "Saga — completați denumirea conturilor în planul de conturi.",
    };
    EXPECT_EQ(findings[1], accounts);
    // With neither partners nor accounts the rule returns nothing, not findings that count zero.
    EXPECT_TRUE(DataQualityRule::Evaluate(test::Span(2024y / 3 / 1, 2024y / 3 / 31)).empty());
}

// Covers the Romanian count forms and the cut after eight entries.
TEST(DataQualityRuleTest, CountsAndTheListsEllipsis) {
    // Builds a context with the wanted number of partners and accounts and returns the headlines
    // in the order of the findings, so a missing finding shows up as a shorter list.
    const auto headline = [](std::size_t partners, std::size_t accounts) {
        ClosingCheckContext context;
        for (std::size_t i = 0; i < partners; ++i) context.orphan_partners.push_back({true, "P" + std::to_string(i)});
        // Codes run upwards from 600, so every account is distinct and the count cannot depend on
        // how duplicates are treated.
        for (std::size_t i = 0; i < accounts; ++i) context.undescribed_accounts.push_back({std::to_string(600 + i)});
        std::vector<std::string> texts;
        for (const Finding& finding : DataQualityRule::Evaluate(context)) texts.push_back(finding.headline);
        return texts;
    };
    EXPECT_EQ(headline(1, 0), (std::vector<std::string>{"1 partener lipsă din nomenclator"}));
    // From 20 on, Romanian puts "de" between the number and the noun, so both 20 and 25 take it.
    EXPECT_EQ(headline(20, 25),
              (std::vector<std::string>{"20 de parteneri lipsă din nomenclator", "25 de conturi fără denumire"}));
    // The last two digits decide the form: 119 ends in 19 and goes without "de", although it is
    // larger than 20. Zero partners add no headline of their own.
    EXPECT_EQ(headline(0, 119), (std::vector<std::string>{"119 conturi fără denumire"}));
    ClosingCheckContext nine;
    // Nine codes against a limit of eight: C8 is the last one printed, and C9 gives way to the
    // ellipsis that precedes the full stop.
    for (int i = 1; i <= 9; ++i) nine.orphan_partners.push_back({false, "C" + std::to_string(i)});
    EXPECT_NE(DataQualityRule::Evaluate(nine)[0].message.find(": C1, C2, C3, C4, C5, C6, C7, C8 …. Soldul"),
              std::string::npos);
}

//! The months posted, as (year, month) pairs.
ClosingCheckContext Posted(std::vector<repositories::PostedMonth> months, year_month_day to = 2024y / 12 / 31) {
    // The span starts on 1 January of the year of `to`, whatever months are passed. Postings of
    // other years therefore lie outside the span but still reach the rule.
    ClosingCheckContext context = test::Span(year_month_day{to.year() / 1 / 1}, to);
    context.posted_months = std::move(months);
    return context;
}

// Every month of 2024 in ascending order, less the numbers in `missing`.
std::vector<repositories::PostedMonth> Year2024Except(std::vector<int> missing) {
    std::vector<repositories::PostedMonth> months;
    for (int m = 1; m <= 12; ++m) {
        if (std::find(missing.begin(), missing.end(), m) == missing.end()) months.push_back({2024, m});
    }
    return months;
}

// One month missing against eleven present is a gap in a working year, hence a warning. A single
// month is written "o lună", not as a digit.
TEST(MissingMonthsRuleTest, AGapAmongWorkedMonthsWarns) {
    const auto april = MissingMonthsRule::Evaluate(Posted(Year2024Except({4})));
    ASSERT_EQ(april.size(), 1u);
    const Finding expected{
        .severity = Severity::Warning,
        .rule_id = "A5",
        .account = "(registru)",
        .message =
            "Există o lună fără nicio înregistrare în anul 2024, deși există activitate în celelalte luni "
            "(04.2024). Verificați dacă lipsesc note contabile sau dacă luna nu a fost importată/închisă.",
        .headline = "o lună fără înregistrări",
        .fix_location = "Saga — verificați înregistrările pentru lunile semnalate.",
    };
    EXPECT_EQ(april[0], expected);
}

// Covers the drop from warning to information, and which months count as missing at all: the range
// depends on the firm's own first and last postings as well as on the span.
TEST(MissingMonthsRuleTest, MostlyEmptyYearsInformAndTheRangeIsTheFirmsOwn) {
    // January, February and December are posted, so March to November are missing: nine against
    // three present, which makes it information.
    const auto sparse = MissingMonthsRule::Evaluate(Posted({{2024, 1}, {2024, 2}, {2024, 12}}));
    ASSERT_EQ(sparse.size(), 1u);
    EXPECT_EQ(sparse[0].severity, Severity::Info);
    EXPECT_EQ(sparse[0].headline, "9 luni fără înregistrări");
    // Eight of the nine missing months are listed, 03 to 10; November is the one behind the
    // ellipsis.
    EXPECT_EQ(
        sparse[0].message,
        "Există 9 luni fără înregistrări în anul 2024 (03.2024, 04.2024, 05.2024, 06.2024, 07.2024, 08.2024, "
        "09.2024, 10.2024 …). Dacă firma este fără activitate în aceste perioade, este normal — altfel verificați "
        "dacă lipsesc note contabile.");
    // Two missing of four in range: as many present as missing, information.
    const auto even = MissingMonthsRule::Evaluate(Posted({{2024, 1}, {2024, 4}}, 2024y / 4 / 30));
    // The span ends in April, so only February and March are missing. A tie is not enough for a
    // warning, which needs more months present than missing.
    ASSERT_EQ(even.size(), 1u);
    EXPECT_EQ(even[0].severity, Severity::Info);
    EXPECT_EQ(even[0].headline, "2 luni fără înregistrări");
    // Postings until September, the span to December: the months after are not reported.
    EXPECT_TRUE(MissingMonthsRule::Evaluate(Posted(Year2024Except({10, 11, 12}))).empty());
    // A firm whose first posting ever is in May.
    EXPECT_TRUE(MissingMonthsRule::Evaluate(Posted({{2024, 5}, {2024, 6}, {2024, 7}})).empty());
    // Nothing posted in the span's year, or nothing at all.
    EXPECT_TRUE(MissingMonthsRule::Evaluate(Posted({{2022, 3}, {2023, 11}})).empty());
    // An empty list leaves no first or last posting to take a range from, and the result must
    // simply be empty.
    EXPECT_TRUE(MissingMonthsRule::Evaluate(Posted({})).empty());
    // Earlier years do not widen the range back before January.
    const auto january = MissingMonthsRule::Evaluate(Posted({{2023, 1}, {2024, 2}, {2024, 3}}, 2024y / 3 / 31));
    // The posting of January 2023 shows the firm already existed, so January 2024 counts as
    // missing. Without it the first posting would be February and nothing would be reported, as in
    // the May case above.
    ASSERT_EQ(january.size(), 1u);
    // The "deși" wording belongs to the warning: two months present outnumber the one missing.
    EXPECT_TRUE(january[0].message.starts_with("Există o lună fără nicio înregistrare în anul 2024, deși"));
    EXPECT_NE(january[0].message.find("(01.2024)"), std::string::npos);
}

// Nothing is posted in 2024, yet postings on both sides of the year put all twelve months inside
// the firm's range. This differs from the case of 2022 and 2023 alone, where no later posting
// follows and nothing is reported.
TEST(MissingMonthsRuleTest, TwelveMissingListEightThenAnEllipsis) {
    const auto twelve = MissingMonthsRule::Evaluate(Posted({{2023, 6}, {2025, 1}}));
    ASSERT_EQ(twelve.size(), 1u);
    EXPECT_EQ(twelve[0].headline, "12 luni fără înregistrări");
    // The list stops at 08.2024, while the headline still counts all twelve months.
    EXPECT_NE(twelve[0].message.find("(01.2024, 02.2024, 03.2024, 04.2024, 05.2024, 06.2024, 07.2024, 08.2024 …)"),
              std::string::npos);
}

}  // namespace
}  // namespace tallyvane::reports
