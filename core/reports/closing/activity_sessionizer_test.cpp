/*
 * Tests the path from raw writes to operator days, the merging of intervals, and the Romanian
 * labels and notes that go with the figures. The session cases run through Build, so sorting, day
 * splitting, session cutting and counting are checked together, while UnionDuration, the labels
 * and the texts are called directly. At and Write build the inputs, and several tests loop over a
 * local table of cases.
 */
#include "core/reports/closing/activity_sessionizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reports/closing/activity_texts.h"
#include "core/reports/closing/activity_user_labels.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using repositories::ActivityOperation;
using repositories::ActivitySession;
using repositories::ActivityUserDay;
using Moment = ActivitySessionizer::Moment;

// A wall-clock moment: the day's midnight plus the parts, down to a single microsecond for cases
// just over the gap.
Moment At(year_month_day day, int h, int m, int s = 0, int us = 0) {
    return Moment{local_days{day}} + hours{h} + minutes{m} + seconds{s} + microseconds{us};
}
// Times without a day fall on one fixed date, so such writes share a calendar day.
Moment At(int h, int m, int s = 0, int us = 0) { return At(2025y / 3 / 14, h, m, s, us); }

ActivityOperation Write(std::string user, Moment at, char32_t operation = U'A') {
    return ActivityOperation{.user = std::move(user), .table = "INTRARI", .operation = operation, .at = at};
}

TEST(ActivitySessionizerTest, PausesUpToTheGapKeepASession) {
    struct Case {
        const char* name;
        std::vector<Moment> writes;
        int gap;
        std::vector<ActivitySession> sessions;
        minutes counted;
    };
    // In the first case the pauses are 30 and 31 minutes against a gap of 30, so the third write
    // stands alone and adds no time: 30 minutes counted. The last case runs 10 minutes 30 seconds
    // and counts as 11.
    const Case cases[] = {
        {"a pause equal to the gap keeps the session, a longer one starts another",
         {At(9, 0), At(9, 30), At(10, 1)},
         30,
         {{At(9, 0), At(9, 30), 2}, {At(10, 1), At(10, 1), 1}},
         minutes{30}},
        {"one microsecond over the gap ends the session",
         {At(9, 0), At(9, 15, 0, 1)},
         15,
         {{At(9, 0), At(9, 0), 1}, {At(9, 15, 0, 1), At(9, 15, 0, 1), 1}},
         minutes{0}},
        {"one write: one session of no length", {At(11, 0)}, 30, {{At(11, 0), At(11, 0), 1}}, minutes{0}},
        {"writes of one instant: one session of no length",
         {At(11, 0), At(11, 0), At(11, 0)},
         30,
         {{At(11, 0), At(11, 0), 3}},
         minutes{0}},
        {"a longer gap joins what a shorter splits",
         {At(9, 0), At(9, 40), At(10, 30)},
         60,
         {{At(9, 0), At(10, 30), 3}},
         minutes{90}},
        {"halves of a minute round up on the day",
         {At(9, 0), At(9, 10, 30)},
         30,
         {{At(9, 0), At(9, 10, 30), 2}},
         minutes{11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ActivityOperation> writes;
        for (const Moment at : c.writes) writes.push_back(Write("7", at));
        const std::vector<ActivityUserDay> days = ActivitySessionizer::Build(writes, c.gap);
        ASSERT_EQ(days.size(), 1u);
        EXPECT_EQ(days[0].sessions, c.sessions);
        EXPECT_EQ(days[0].Counted(), c.counted);
        // Each write falls under exactly one kind, so the total equals the number of writes.
        EXPECT_EQ(days[0].counts.Total(), static_cast<int>(c.writes.size()));
    }
}

TEST(ActivitySessionizerTest, DaysByOperatorCodeThenDateWhateverTheInputOrder) {
    const year_month_day first = 2025y / 3 / 14, second = 2025y / 3 / 15;
    // The moments are out of order and the two codes differ only in letter case, so the result
    // shows both the sort and that ab and AB are separate operators.
    const std::vector<ActivityOperation> writes = {
        Write("ab", At(second, 0, 10), U'm'), Write("AB", At(first, 9, 0), U'a'),
        Write("ab", At(first, 23, 55), U'S'), Write("AB", At(first, 9, 5), U'V'),
        Write("ab", At(first, 23, 50), U'd'), Write("AB", At(first, 9, 6), U'P'),
        Write("AB", At(first, 9, 7), U' '),   Write("AB", At(first, 9, 8), U'I'),
    };
    EXPECT_TRUE(ActivitySessionizer::Build({}, 30).empty());
    const std::vector<ActivityUserDay> days = ActivitySessionizer::Build(writes, 30);
    // "AB" sorts before "ab" (ordinal); midnight splits ab's writes 20 minutes apart.
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].user_code, "AB");
    EXPECT_EQ(days[0].date, first);
    EXPECT_EQ(days[1].user_code, "ab");
    EXPECT_EQ(days[1].date, first);
    EXPECT_EQ(days[1].sessions, (std::vector<ActivitySession>{{At(first, 23, 50), At(first, 23, 55), 2}}));
    EXPECT_EQ(days[2].date, second);
    EXPECT_EQ(days[2].sessions, (std::vector<ActivitySession>{{At(second, 0, 10), At(second, 0, 10), 1}}));

    // Letter case ignored in the operation code; a blank or unknown code is "other".
    EXPECT_EQ(days[0].counts,
              (repositories::ActivityOperationCounts{.adaugari = 1, .validari = 1, .declaratii = 1, .altele = 2}));
    // The capital S and the small d give one stergeri and one validari; the V of the other
    // operator counts as validari too, so d and V share a counter.
    EXPECT_EQ(days[1].counts, (repositories::ActivityOperationCounts{.stergeri = 1, .validari = 1}));
    EXPECT_EQ(days[2].counts, (repositories::ActivityOperationCounts{.modificari = 1}));
}

TEST(ActivitySessionizerTest, UnionCountsOverlapsOnce) {
    struct Case {
        const char* name;
        std::vector<ActivitySessionizer::Interval> intervals;
        microseconds expected;
    };
    // The overlapping pair lasts 10:40 and 9:40 minutes, together 20:20; the 20 seconds in common
    // count once, leaving 20 minutes. The touching pair comes in reverse order, which the sort
    // inside must put right.
    const Case cases[] = {
        {"touching intervals join", {{At(10, 0), At(11, 0)}, {At(9, 0), At(10, 0)}}, hours{2}},
        {"one inside another", {{At(9, 0), At(10, 0)}, {At(9, 30), At(9, 45)}}, hours{1}},
        {"overlapping", {{At(9, 0), At(9, 10, 40)}, {At(9, 10, 20), At(9, 20)}}, minutes{20}},
        {"apart", {{At(9, 0), At(9, 10)}, {At(14, 0), At(14, 5)}}, minutes{15}},
        {"empty and reversed count nothing", {{At(10, 0), At(10, 0)}, {At(12, 0), At(11, 0)}}, microseconds{0}},
        {"none", {}, microseconds{0}},
    };
    for (const Case& c : cases) EXPECT_EQ(ActivitySessionizer::UnionDuration(c.intervals), c.expected) << c.name;
}

TEST(ActivityUserLabelsTest, NamesLoginsUnknownAndUnreadCodes) {
    // Code 2 has both name parts, 3 a single one with spaces around it, 7 only a padded login, and
    // 8 nothing but blanks, so each entry makes the label fall back one step further.
    const repositories::ActivityOperatorMap operators = {
        {"2", {"2", "apop", "Pop", "Ana"}},
        {"3", {"3", "vasile", "  Ionescu ", std::nullopt}},
        {"7", {"7", "  ion  ", " ", std::nullopt}},
        {"8", {"8", "   ", "", ""}},
    };
    struct Case {
        const char* code;
        const repositories::ActivityOperatorMap* operators;
        repositories::ActivityUserLabel expected;
    };
    // Code 9 is missing from a map that was read, while a null map means the names could not be
    // read at all; the two give different texts and flags, and null is a valid argument.
    const Case cases[] = {
        {"2", &operators, {"2", "Pop Ana (cod 2)", true, false}},
        {"3", &operators, {"3", "Ionescu (cod 3)", true, false}},
        {"7", &operators, {"7", "ion (cod 7)", true, false}},
        {"8", &operators, {"8", "Utilizator 8", true, false}},
        {"9", &operators, {"9", "Utilizator 9 (cod necunoscut în configurarea locală)", false, false}},
        {"2", nullptr, {"2", "Utilizator 2 (numele nu a putut fi citit)", false, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(ActivityUserLabels::For(c.code, c.operators), c.expected) << c.code;
}

TEST(ActivityTextsTest, GapSentenceAndFootnotes) {
    const std::string standard = ActivityTexts::Gap(30);
    EXPECT_EQ(standard,
              "Timp = suma sesiunilor de lucru ale fiecărui utilizator, pe fiecare zi; o sesiune se încheie după 30 de "
              "minute fără nicio scriere (implicit 30). O sesiune cu o singură scriere nu adaugă timp, dar este "
              "numărată la „Sesiuni”.");
    // Searching backwards from position 0 can match only at the start, so this shows that a gap of
    // 60, not the standard 30, opens the text with the marker.
    EXPECT_EQ(ActivityTexts::Gap(60).rfind("‼ Setare modificată: Timp = ", 0), 0u);
    EXPECT_NE(ActivityTexts::Gap(60).find("după 60 de minute fără"), std::string::npos);
    // Romanian puts "de" between a number such as 60 and its noun but not after 15, so the two
    // gaps need different wording.
    EXPECT_NE(ActivityTexts::Gap(15).find("după 15 minute fără nicio scriere (implicit 30)"), std::string::npos);

    const auto notes = ActivityTexts::FirmNotes(30, true, false, true);
    EXPECT_EQ(notes, (std::vector<std::string>{
                         standard, std::string(ActivityTexts::kDuration), std::string(ActivityTexts::kWritesOnly),
                         std::string(ActivityTexts::kSingleEntry), std::string(ActivityTexts::kUnreadNames)}));
    // All three flags are the opposite of the call above, so the fourth and fifth notes change
    // while the count stays at five.
    const auto double_entry = ActivityTexts::FirmNotes(15, false, true, false);
    ASSERT_EQ(double_entry.size(), 5u);
    EXPECT_EQ(double_entry[3], ActivityTexts::kMonthFigures);
    EXPECT_EQ(double_entry[4], ActivityTexts::kUnknownCode);
    EXPECT_EQ(ActivityTexts::UnreadNamesNotice("/srv/saga"),
              "Activitate: numele utilizatorilor din instalarea Saga /srv/saga nu au putut fi citite; rapoartele "
              "arată doar codurile utilizatorilor.");
}

}  // namespace
}  // namespace tallyvane::reports
