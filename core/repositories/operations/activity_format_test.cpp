/*
 * Checks the small value types behind the activity and note reports: the two time formats, the
 * counters by kind of operation, and the exported rows built from them. The inputs are made in
 * memory, so no database is involved. Most cases sit on a rounding edge or use a value outside the
 * expected range, where a fallback has to take over.
 */
#include "core/repositories/operations/activity_format.h"

#include <gtest/gtest.h>

#include "core/repositories/operations/activity_day_row.h"
#include "core/repositories/operations/activity_operation_counts.h"
#include "core/repositories/operations/activity_user_day.h"
#include "core/repositories/operations/activity_user_label.h"
#include "core/repositories/operations/note_count_month.h"
#include "core/repositories/operations/note_count_row.h"

namespace tallyvane::repositories {
namespace {

using namespace std::chrono;
using common::Decimal;

TEST(ActivityFormatTest, HoursMinutesRoundToWholeMinutes) {
    struct Case {
        microseconds duration;
        const char* text;
    };
    // 29 s and 30 s lie on the two sides of the half minute. 59 min 30 s must carry into the hour
    // and never appear as "0:60".
    for (const Case& c :
         {Case{0s, "0:00"}, Case{29s, "0:00"}, Case{30s, "0:01"}, Case{65min, "1:05"}, Case{25h, "25:00"},
          Case{59min + 30s, "1:00"}, Case{59min + 29s, "0:59"}, Case{100h + 7min, "100:07"}}) {
        EXPECT_EQ(ActivityFormat::HoursMinutes(c.duration), c.text) << c.duration.count();
    }
}

TEST(ActivityFormatTest, DecimalHoursHaveTwoPlacesHalvesAwayFromZero) {
    struct Case {
        microseconds duration;
        const char* hours;
    };
    // 18 s are exactly 0.005 hours, the half that goes up to 0.01; 17 s are about 0.0047 and go
    // down to 0.00.
    for (const Case& c : {Case{1h + 20min, "1.33"}, Case{1h + 45min, "1.75"}, Case{10min, "0.17"}, Case{30s, "0.01"},
                          Case{18s, "0.01"}, Case{17s, "0.00"}, Case{0s, "0"}, Case{3h, "3"}}) {
        EXPECT_EQ(ActivityFormat::DecimalHours(c.duration), Decimal::Parse(c.hours)) << c.duration.count();
    }
    // The comparisons above go by value, so the written form is checked separately here.
    EXPECT_EQ(ActivityFormat::DecimalHours(1h + 20min).ToString(), "1.33");
}

TEST(ActivityOperationCountsTest, ClassifyIgnoresCase) {
    struct Case {
        char32_t operation;
        int kind;
    };
    // The kind is the position of a counter. Letters d and v share kind 3, and whatever is not
    // listed falls to 5, including a blank and the letter ă, which is not taken for a plain a.
    for (const Case& c : {Case{U'a', 0}, Case{U'A', 0}, Case{U'm', 1}, Case{U'M', 1}, Case{U's', 2}, Case{U'S', 2},
                          Case{U'd', 3}, Case{U'D', 3}, Case{U'v', 3}, Case{U'V', 3}, Case{U'p', 4}, Case{U'P', 4},
                          Case{U'x', 5}, Case{U'X', 5}, Case{U'?', 5}, Case{U' ', 5}, Case{U'ă', 5}}) {
        EXPECT_EQ(ActivityOperationCounts::Classify(c.operation), c.kind) << static_cast<int>(c.operation);
    }
}

TEST(ActivityOperationCountsTest, WithCountsOneMoreAndLeavesTheOriginal) {
    const ActivityOperationCounts zero;
    // Each With returns a new set of counters, so the calls chain and zero stays empty, as the
    // check further down confirms.
    const ActivityOperationCounts counts = zero.With(0).With(0).With(5);
    EXPECT_EQ(counts.adaugari, 2);
    EXPECT_EQ(counts.altele, 1);
    EXPECT_EQ(counts.Total(), 3);
    EXPECT_EQ(zero, ActivityOperationCounts{});
    EXPECT_EQ(zero.With(9).altele, 1) << "a kind beyond the counters counts as anything else";
    EXPECT_EQ(zero.With(-1).altele, 1);
    // The left side holds two of kind 0 and one of kind 5, the right side one each of kinds 1 to
    // 4, so the sum is 2 + 1 + 1 + 1 + 1 + 1 = 7.
    const ActivityOperationCounts sum = counts + zero.With(1).With(3).With(4).With(2);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(sum, (ActivityOperationCounts{2, 1, 1, 1, 1, 1}));
    EXPECT_EQ(sum.Total(), 7);
}

constexpr local_seconds At(int h, int m, int s) {
    return local_days{2025y / 3 / 14} + hours{h} + minutes{m} + seconds{s};
}

TEST(ActivityDayRowTest, OneOperatorDayAsTheReportExportsIt) {
    // The second session starts and ends at the same moment. The two spans add up to 1 h 20 min 30
    // s, which alone would be 1.34 hours, so the expected 1.35 shows that Counted() is not the
    // bare sum of the spans.
    const ActivityUserDay day{
        .user_code = "2",
        .date = 2025y / 3 / 14,
        .sessions = {{At(8, 5, 9), At(9, 25, 39), 7}, {At(14, 0, 0), At(14, 0, 0), 1}},
        .counts = ActivityOperationCounts{}.With(0).With(0).With(1).With(3).With(4).With(5).With(2).With(1)};
    const ActivityUserLabel label{.code = "2", .label = "Pop Ana (apop)", .is_known = true};
    const ActivityDayRow row = ActivityDayRow::From(day, label);
    const ActivityDayRow expected{.data = 2025y / 3 / 14,
                                  .utilizator = "Pop Ana (apop)",
                                  .cod = "2",
                                  .prima_scriere = "08:05:09",
                                  .ultima_scriere = "14:00:00",
                                  .sesiuni = 2,
                                  .ore = "1:21",
                                  .ore_zecimal = Decimal::Parse("1.35"),
                                  .operatii = 8,
                                  .adaugari = 2,
                                  .modificari = 2,
                                  .stergeri = 1,
                                  .validari_devalidari = 1,
                                  .declaratii = 1,
                                  .altele = 1};
    EXPECT_EQ(row, expected);
}

TEST(NoteCountRowTest, MonthNamesAndLinesPerNote) {
    struct Case {
        NoteCountMonth month;
        const char* luna;
        const char* per_note;
    };
    // The numbers are year, month, notes and lines. The ratio is lines per note to one place: 10 /
    // 3 gives 3.3 and 5 / 3 gives 1.7. With zero or negative notes it is 0 instead of a division,
    // and a month outside 1 to 12 is written as two digits and the year instead of a name.
    for (const Case& c : {Case{{2025, 3, 3, 10}, "martie 2025", "3.3"}, Case{{2025, 1, 4, 10}, "ianuarie 2025", "2.5"},
                          Case{{2024, 12, 0, 7}, "decembrie 2024", "0"}, Case{{2024, 6, -1, 7}, "iunie 2024", "0"},
                          Case{{2024, 7, 3, 5}, "iulie 2024", "1.7"}, Case{{2024, 13, 1, 1}, "13.2024", "1"},
                          Case{{2024, 0, 2, 9}, "00.2024", "4.5"}}) {
        const NoteCountRow row = NoteCountRow::From(c.month);
        EXPECT_EQ(row.luna, c.luna);
        EXPECT_EQ(row.note, c.month.notes);
        EXPECT_EQ(row.randuri, c.month.lines);
        EXPECT_EQ(row.randuri_pe_nota, Decimal::Parse(c.per_note)) << c.luna;
    }
    // Rows compare their ratio by value: 2.5 equals 2.50.
    NoteCountRow a{.luna = "martie 2025", .note = 4, .randuri = 10, .randuri_pe_nota = Decimal::Parse("2.5")};
    NoteCountRow b = a;
    b.randuri_pe_nota = Decimal::Parse("2.50");
    EXPECT_EQ(a, b);
    EXPECT_EQ((NoteCountMonth{2025, 3, 4, 10}), (NoteCountMonth{2025, 3, 4, 10}));
}

}  // namespace
}  // namespace tallyvane::repositories
