/*
 * Pins the Romanian wording and the classification rules of the closing check on hand-made values.
 * The count tests walk the borders of the numeral rule, the readiness test feeds one list of
 * findings to both ClosingCheck::Readiness and CheckResult::Status, and the others fix banners,
 * labels and defaults. Texts are compared whole, so a changed diacritic or dash fails here.
 */
#include "core/repositories/operations/closing_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/repositories/operations/check_result.h"

namespace tallyvane::repositories {
namespace {

// The last two digits decide: 0 and 20 to 99 take "de", 1 to 19 do not. So 119 (19) goes without
// it, while 120 (20) and 1234 (34) take it. 101 (1) is still a plural, because the singular needs
// a count of exactly 1.
TEST(ClosingCheckItems, TakesDeFromTwentyAndOnWholeHundreds) {
    struct Case {
        std::int32_t count;
        const char* expected;
    };
    for (const Case& c : {Case{0, "0 de documente"}, Case{1, "1 document"}, Case{2, "2 documente"},
                          Case{3, "3 documente"}, Case{19, "19 documente"}, Case{20, "20 de documente"},
                          Case{21, "21 de documente"}, Case{25, "25 de documente"}, Case{100, "100 de documente"},
                          Case{101, "101 documente"}, Case{105, "105 documente"}, Case{119, "119 documente"},
                          Case{120, "120 de documente"}, Case{1234, "1234 de documente"}}) {
        EXPECT_EQ(ClosingCheck::Items(c.count, "document", "documente"), c.expected) << c.count;
    }
}

TEST(ClosingCheckCounts, MonthsAndDaysSayOneInWords) {
    struct Case {
        std::int32_t count;
        const char* months;
        const char* days;
    };
    // Only a count of 1 is put in words: 101 also ends in 1 but stays "101 luni".
    for (const Case& c :
         {Case{1, "o lună", "o zi"}, Case{2, "2 luni", "2 zile"}, Case{7, "7 luni", "7 zile"},
          Case{19, "19 luni", "19 zile"}, Case{20, "20 de luni", "20 de zile"}, Case{0, "0 de luni", "0 de zile"},
          Case{31, "31 de luni", "31 de zile"}, Case{101, "101 luni", "101 zile"}, Case{119, "119 luni", "119 zile"},
          Case{120, "120 de luni", "120 de zile"}}) {
        EXPECT_EQ(ClosingCheck::Months(c.count), c.months) << c.count;
        EXPECT_EQ(ClosingCheck::Days(c.count), c.days) << c.count;
    }
    // A negative count keeps the sign of its remainder: only whole hundreds take "de".
    EXPECT_FALSE(ClosingCheck::NeedsDe(-20));
    EXPECT_FALSE(ClosingCheck::NeedsDe(-1));
    EXPECT_TRUE(ClosingCheck::NeedsDe(-100));
    // The singular is for +1 alone, and the remainder -1 is neither zero nor at least 20, so the
    // text has no "de".
    EXPECT_EQ(ClosingCheck::Months(-1), "-1 luni");
}

Finding Of(Severity severity) { return Finding{.severity = severity, .rule_id = "A1"}; }

TEST(ClosingCheckReadiness, TheWorstFindingDecides) {
    struct Case {
        std::vector<Severity> severities;
        CloseReadiness readiness;
        CheckStatus status;
    };
    using enum Severity;
    // One critical finding outranks the rest, then one warning. Informative findings leave the
    // readiness at Ready and show only in the status, Notes instead of Passed.
    const Case cases[] = {
        {{}, CloseReadiness::Ready, CheckStatus::Passed},
        {{Info, Info}, CloseReadiness::Ready, CheckStatus::Notes},
        {{Info, Warning, Info, Info}, CloseReadiness::Check, CheckStatus::ToCheck},
        {{Info, Warning, Critical}, CloseReadiness::NotReady, CheckStatus::ToFix},
        {{Critical}, CloseReadiness::NotReady, CheckStatus::ToFix},
    };
    // The list sizes (0, 2, 4, 3, 1) all differ, so the size printed on a failure identifies the
    // case.
    for (const Case& c : cases) {
        CheckResult check{.id = "cash", .title = "Sold de casă"};
        for (const Severity severity : c.severities) check.findings.push_back(Of(severity));
        EXPECT_EQ(ClosingCheck::Readiness(check.findings), c.readiness) << c.severities.size();
        EXPECT_EQ(check.Status(), c.status) << c.severities.size();
        check.not_applicable = true;
        EXPECT_EQ(check.Status(), CheckStatus::NotApplicable) << "the flag wins over any finding";
    }
}

TEST(ClosingCheckTexts, BannersAndLabels) {
    EXPECT_EQ(ClosingCheck::ReadinessBanner(CloseReadiness::NotReady), "🔴 NU ÎNCHIDE — repară întâi");
    EXPECT_EQ(ClosingCheck::ReadinessBanner(CloseReadiness::Check), "🟡 VERIFICĂ înainte de închidere");
    EXPECT_EQ(ClosingCheck::ReadinessBanner(CloseReadiness::Ready), "🟢 GATA de închidere");
    // A value outside the enumerators gets the same banner as Ready.
    EXPECT_EQ(ClosingCheck::ReadinessBanner(static_cast<CloseReadiness>(7)), "🟢 GATA de închidere");
    EXPECT_EQ(ClosingCheck::ReadinessBannerPlain(CloseReadiness::NotReady), "NU ÎNCHIDE — repară întâi");
    EXPECT_EQ(ClosingCheck::ReadinessBannerPlain(CloseReadiness::Check), "VERIFICĂ înainte de închidere");
    EXPECT_EQ(ClosingCheck::ReadinessBannerPlain(CloseReadiness::Ready), "GATA de închidere");
    EXPECT_EQ(ClosingCheck::SeverityLabel(Severity::Critical), "EROARE");
    EXPECT_EQ(ClosingCheck::SeverityLabel(Severity::Warning), "ATENȚIE");
    EXPECT_EQ(ClosingCheck::SeverityLabel(Severity::Info), "INFO");
}

// A finding whose severity was never set counts as critical, and so makes the readiness NotReady.
TEST(ClosingCheckFinding, ANewFindingIsCriticalWithEmptyTexts) {
    const Finding finding;
    EXPECT_EQ(finding.severity, Severity::Critical);
    EXPECT_EQ(finding.account, "");
    EXPECT_EQ(finding.headline, "");
    EXPECT_EQ(finding.fix_location, "");
    EXPECT_EQ(finding.date, std::nullopt);
    EXPECT_EQ(finding.document, std::nullopt);
    // Pins the numeric values: an enumerator inserted ahead of either one shifts it and fails
    // here.
    EXPECT_EQ(static_cast<int>(Severity::Info), 2);
    EXPECT_EQ(static_cast<int>(CheckStatus::NotApplicable), 4);
}

}  // namespace
}  // namespace tallyvane::repositories
