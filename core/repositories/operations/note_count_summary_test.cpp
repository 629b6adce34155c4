/*
 * Checks the totals of a note-count summary, and that it and the firm activity summary compare by
 * value.
 */
#include "core/repositories/operations/note_count_summary.h"

#include <gtest/gtest.h>

#include "core/repositories/operations/firm_activity_summary.h"

namespace tallyvane::repositories {
namespace {

TEST(NoteCountSummaryTest, Totals) {
    EXPECT_EQ(NoteCountSummary{}.TotalNotes(), 0);
    EXPECT_EQ(NoteCountSummary{}.TotalLines(), 0);
    // Each entry reads year, month, notes, lines, so the notes add up to 10 + 0 + 7 = 17 and the
    // lines to 42 + 0 + 19 = 61.
    const NoteCountSummary summary{.months = {{2025, 1, 10, 42}, {2025, 2, 0, 0}, {2025, 3, 7, 19}}};
    EXPECT_EQ(summary.TotalNotes(), 17);
    EXPECT_EQ(summary.TotalLines(), 61);
}

TEST(SidePayloadsTest, CompareByValue) {
    using namespace std::chrono;
    // The optional holds an empty list, so the reset below changes nothing but its presence.
    const FirmActivitySummary a{
        .from = 2025y / 3 / 1, .to = 2025y / 3 / 31, .note_counts = std::vector<repositories::NoteCountMonth>{}};
    FirmActivitySummary b = a;
    EXPECT_EQ(a, b);
    b.note_counts.reset();  // single-entry: absent, which differs from an empty list
    EXPECT_NE(a, b);
    EXPECT_NE((NoteCountSummary{.months = {{2025, 1, 1, 1}}}), (NoteCountSummary{.months = {{2025, 1, 1, 2}}}));
}

}  // namespace
}  // namespace tallyvane::repositories
