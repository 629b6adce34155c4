#include "core/sagaweb/snapshot_freshness.h"

#include <gtest/gtest.h>

namespace tallyvane::sagaweb {
namespace {

using namespace std::chrono;

constexpr local_seconds At(year_month_day day, int h, int m, int s = 0) {
    return local_days{day} + hours{h} + minutes{m} + seconds{s};
}

models::FirmInfo Imported(local_seconds taken_at) {
    return models::FirmInfo{.name = "  Alfa Comerț SRL ", .snapshot_taken_at = taken_at};
}

TEST(SnapshotFreshnessTest, ClosingMomentAndDeadline) {
    EXPECT_EQ(SnapshotFreshness::PeriodClosedAt(2024y / 2 / 29), At(2024y / 2 / 29, 23, 59, 59));
    const std::pair<year_month_day, year_month_day> deadlines[] = {
        {2025y / 3 / 31, 2025y / 4 / 25},   // month
        {2025y / 6 / 30, 2025y / 7 / 25},   // quarter: the month after its last month
        {2024y / 12 / 31, 2025y / 1 / 25},  // year: into the next year
        {2025y / 1 / 31, 2025y / 2 / 25},
    };
    for (const auto& [end, deadline] : deadlines) {
        EXPECT_EQ(SnapshotFreshness::PostingDeadline(end), local_days{deadline});
    }
}

struct Verdict {
    local_seconds taken_at;
    bool refused;
    std::optional<std::string> caution;
};

TEST(SnapshotFreshnessTest, RefusalAndCautionAroundTheBoundaries) {
    const year_month_day end = 2025y / 3 / 31;
    const std::string caution =
        "Copia este anterioară termenului din 25.04.2025 (decontul de TVA): documentele perioadei înregistrate în "
        "Saga Web după realizarea copiei nu apar în raport; pentru o situație completă importați o copie făcută "
        "după 24.04.2025";
    const Verdict cases[] = {
        {At(2025y / 3 / 31, 23, 59, 58), true, std::nullopt}, {At(2025y / 3 / 31, 23, 59, 59), false, caution},
        {At(2025y / 3 / 15, 10, 0), true, std::nullopt},      {At(2025y / 4 / 24, 23, 0), false, caution},
        {At(2025y / 4 / 24, 23, 59, 59), false, caution},     {At(2025y / 4 / 25, 0, 0), false, std::nullopt},
        {At(2025y / 6 / 1, 8, 0), false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto firm = Imported(c.taken_at);
        EXPECT_EQ(SnapshotFreshness::Refusal(firm, end).has_value(), c.refused);
        EXPECT_EQ(SnapshotFreshness::Caution(firm, end), c.caution);
    }
}

TEST(SnapshotFreshnessTest, RefusalCarriesTheFirmAndTimes) {
    const auto taken_at = At(2025y / 3 / 20, 9, 5);
    const auto refusal = SnapshotFreshness::Refusal(Imported(taken_at), 2025y / 3 / 31);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->FirmName(), "  Alfa Comerț SRL ");
    EXPECT_EQ(refusal->TakenAt(), taken_at);
    EXPECT_EQ(refusal->PeriodEnd(), 2025y / 3 / 31);
    EXPECT_STREQ(refusal->what(),
                 "Copia de siguranță Saga Web a firmei „Alfa Comerț SRL” este din 20.03.2025, 09:05, deci dinaintea "
                 "sfârșitului perioadei (31.03.2025): raportul ar fi incomplet și nu a fost generat. Descărcați din "
                 "Saga Web o copie făcută după 31.03.2025 și importați-o.");
}

TEST(SnapshotFreshnessTest, ProvenanceAndDisplay) {
    const auto firm = Imported(At(2025y / 4 / 2, 7, 3));
    EXPECT_EQ(SnapshotFreshness::ProvenanceText(At(2025y / 4 / 2, 17, 30)),
              "Sursa datelor: copie de siguranță Saga Web din 02.04.2025, 17:30");
    EXPECT_EQ(SnapshotFreshness::ProvenanceLine(firm),
              "Sursa datelor: copie de siguranță Saga Web din 02.04.2025, 07:03");
    EXPECT_EQ(SnapshotFreshness::DisplaySuffix(firm), "(Saga Web, 02.04.2025)");
}

TEST(SnapshotFreshnessTest, Clock) {
    const auto firm = Imported(At(2025y / 4 / 2, 23, 0));
    EXPECT_EQ(SnapshotFreshness::Clock(firm, 2025y / 5 / 10), 2025y / 4 / 2);
    EXPECT_EQ(SnapshotFreshness::Clock(firm, 2025y / 4 / 2), 2025y / 4 / 2);
    EXPECT_EQ(SnapshotFreshness::Clock(firm, 2025y / 3 / 1), 2025y / 3 / 1);  // clock set back
}

TEST(SnapshotFreshnessTest, FirmWithoutBackupIsNeverAffected) {
    const models::FirmInfo firm{.name = "Beta SRL"};
    EXPECT_FALSE(SnapshotFreshness::Refusal(firm, 2025y / 3 / 31).has_value());
    EXPECT_FALSE(SnapshotFreshness::Caution(firm, 2025y / 3 / 31).has_value());
    EXPECT_FALSE(SnapshotFreshness::ProvenanceLine(firm).has_value());
    EXPECT_FALSE(SnapshotFreshness::DisplaySuffix(firm).has_value());
    EXPECT_EQ(SnapshotFreshness::Clock(firm, 2025y / 3 / 31), 2025y / 3 / 31);
}

}  // namespace
}  // namespace tallyvane::sagaweb
