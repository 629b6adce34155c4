/*
 * Checks the firm activity model from raw writes to finished JSON. Small builders make the writes
 * and the request, each test runs Build on them, and the results are compared with figures that
 * can be worked out by hand. The first test covers months, labels, sessions and rows; the second
 * covers periods without writes for single-entry and double-entry firms, including the summary;
 * the third pins the JSON of an operator month and a day.
 */
#include "core/reports/closing/firm_activity_model.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/json_writer.h"
#include "core/reports/closing/activity_texts.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using repositories::ActivityOperation;
using repositories::NoteCountMonth;

// The time is a local one with no zone attached, so the hours given are the hours expected in the
// rows. The operation defaults to 'A'; the 'M' writes are the ones counted under modificari.
ActivityOperation Write(std::string user, year_month_day day, int h, int m, char32_t operation = U'A') {
    return ActivityOperation{
        .user = std::move(user), .operation = operation, .at = local_days{day} + hours{h} + minutes{m}};
}

// The firm has to be set because WriteJson dereferences it. The gap goes in as a request option,
// so the tests exercise GapOf instead of setting the model's field directly.
ReportRequest Request(year_month_day from, year_month_day to, std::int64_t gap = 30) {
    auto firm = std::make_shared<models::FirmInfo>();
    firm->code = "0001";
    firm->name = "Alfa SRL";
    firm->cif = "RO123";
    return ReportRequest{.firm = firm,
                         .from = from,
                         .to = to,
                         .report_key = "activitate",
                         .options = {{"ActivitySessionGapMinutes", gap}}};
}

//! Operator 2 on three days of February with two sessions each (20 and 10
//! minutes), operator 5 once; nobody in January or March.
std::vector<ActivityOperation> FebruaryWrites() {
    std::vector<ActivityOperation> writes;
    for (const unsigned d : {5u, 6u, 7u}) {
        const year_month_day day = 2024y / 2 / d;
        // The 280 minutes from 9:20 to 14:00 exceed any of the gap choices, so each day splits
        // into 9:00 to 9:20 and 14:00 to 14:10, which is 30 counted minutes.
        for (const auto& [h, m] : {std::pair{9, 0}, {9, 20}, {14, 0}, {14, 10}})
            writes.push_back(Write("2", day, h, m));
    }
    // With a gap of 30, these two writes 45 minutes apart form two sessions of a single write
    // each. They add no minutes, yet operator 5 still counts as active.
    writes.push_back(Write("5", 2024y / 2 / 5, 10, 0, U'M'));
    writes.push_back(Write("5", 2024y / 2 / 5, 10, 45, U'M'));
    return writes;
}

TEST(FirmActivityModelTest, MonthsOfThePeriodOperatorMonthsAndDays) {
    const repositories::ActivityOperatorMap operators = {{"2", {"2", "apop", "Pop", "Ana"}}};
    const std::vector<NoteCountMonth> counts = {{.year = 2024, .month = 2, .notes = 12, .lines = 40},
                                                {.year = 2024, .month = 3, .notes = 3, .lines = 9}};
    // The period starts and ends in mid-month and asks for a gap of 45, so this one call covers
    // both the partly covered months and the fallback to the default gap.
    const FirmActivityModel model = FirmActivityModel::Build(Request(2024y / 1 / 15, 2024y / 3 / 10, 45),
                                                             FebruaryWrites(), &operators, counts, false);
    EXPECT_EQ(model.gap_minutes, 30) << "45 is no choice: the default";
    ASSERT_EQ(model.users.size(), 2u);
    EXPECT_EQ(model.users[0].label, "Pop Ana (cod 2)");
    // Operator 5 wrote but is not in the operator map, so it gets a label that is marked as not
    // known.
    EXPECT_FALSE(model.users[1].is_known);

    ASSERT_EQ(model.months.size(), 3u);
    // January has neither writes nor a register entry. Its notes and lines are 0, not unset,
    // because the firm keeps double entry.
    EXPECT_EQ(model.months[0], (ActivityMonthLine{.year = 2024, .month = 1, .notes = 0, .lines = 0}));
    EXPECT_EQ(model.months[1],
              (ActivityMonthLine{
                  .year = 2024, .month = 2, .person_hours = minutes{90}, .notes = 12, .lines = 40, .active_users = 2}));
    // March is the reverse case: the register has counts but nobody wrote, so hours and active
    // operators stay at zero.
    EXPECT_EQ(model.months[2], (ActivityMonthLine{.year = 2024, .month = 3, .notes = 3, .lines = 9}));
    EXPECT_EQ(model.TotalPersonHours(), minutes{90});
    EXPECT_EQ(model.TotalNotes(), 15);
    EXPECT_EQ(model.TotalLines(), 49);

    ASSERT_EQ(model.user_months.size(), 2u);
    EXPECT_EQ(model.user_months[0].user.code, "2");
    EXPECT_EQ(model.user_months[0].active_days, 3);
    // Three days with two sessions each give 6, and three times 30 minutes give the 90 below.
    EXPECT_EQ(model.user_months[0].sessions, 6);
    EXPECT_EQ(model.user_months[0].worked, minutes{90});
    EXPECT_EQ(model.user_months[1].sessions, 2) << "45 minutes apart: over the gap";
    EXPECT_EQ(model.user_months[1].counts.modificari, 2);

    // Three days of operator 2 and one of operator 5, in code order, so the first row is operator
    // 2 on 5 February.
    ASSERT_EQ(model.rows.size(), 4u);
    EXPECT_EQ(model.rows[0].utilizator, "Pop Ana (cod 2)");
    EXPECT_EQ(model.rows[0].prima_scriere, "09:00:00");
    EXPECT_EQ(model.rows[0].ultima_scriere, "14:10:00");
    // Only the minutes inside sessions count, 20 plus 10, not the more than five hours between the
    // first and the last write.
    EXPECT_EQ(model.rows[0].ore, "0:30");
    EXPECT_EQ(model.rows[0].ore_zecimal, common::Decimal::Parse("0.50"));
    // Operator 5 sets the unknown flag. The unread flag stays false because an operator list was
    // supplied.
    EXPECT_EQ(model.footnotes, ActivityTexts::FirmNotes(30, false, /*any_unknown=*/true, /*any_unread=*/false));
}

TEST(FirmActivityModelTest, SingleEntryFirmsAndPeriodsWithoutWrites) {
    struct Case {
        const char* name;
        bool partida_simpla;
        std::optional<std::vector<NoteCountMonth>> counts;
        // Expected value for both the notes and the lines of a month.
        std::optional<std::int32_t> notes;
    };
    const Case cases[] = {
        {"single entry: no counts at all", true, std::nullopt, std::nullopt},
        {"double entry without register months: zeros", false, std::vector<NoteCountMonth>{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No writes and no operator list: the month lines must still appear, as they come from the
        // period alone.
        FirmActivityModel model = FirmActivityModel::Build(Request(2024y / 1 / 1, 2024y / 2 / 29, 15), {}, nullptr,
                                                           c.counts, c.partida_simpla);
        EXPECT_EQ(model.gap_minutes, 15);
        EXPECT_TRUE(model.users.empty() && model.days.empty() && model.user_months.empty() && model.rows.empty());
        ASSERT_EQ(model.months.size(), 2u);
        EXPECT_EQ(model.months[0].notes, c.notes);
        EXPECT_EQ(model.months[1].lines, c.notes);
        EXPECT_EQ(model.TotalNotes().has_value(), !c.partida_simpla);

        std::ostringstream out;
        common::JsonWriter writer(out, common::JsonWriter::Layout::kCompact, {});
        model.WriteJson(writer);
        writer.Finish();
        // The ordered variant keeps members as they were written; the plain json type would sort
        // them by name and hide a wrong order.
        const auto json = nlohmann::ordered_json::parse(out.str());
        std::vector<std::string> names;
        for (const auto& [name, value] : json.items()) names.push_back(name);
        EXPECT_EQ(names, (std::vector<std::string>{"Firm", "Period", "SesiuneMinute", "Note", "Luni",
                                                   "UtilizatoriPeLuni", "Rows"}));
        EXPECT_EQ(json["SesiuneMinute"], 15);
        EXPECT_EQ(json["Luni"][0]["OreOm"], 0);
        EXPECT_EQ(json["Luni"][0]["UtilizatoriActivi"], 0);
        EXPECT_EQ(json["Luni"][0]["NoteDocumente"].is_null(), c.partida_simpla);
        EXPECT_TRUE(json["UtilizatoriPeLuni"].empty());
        EXPECT_TRUE(json["Rows"].empty());
        EXPECT_EQ(json["Note"][0], ActivityTexts::Gap(15));

        // Taken last, since it moves the labels and the days out of the model.
        const auto summary = model.TakeSummary();
        EXPECT_EQ(summary.note_counts.has_value(), !c.partida_simpla);
        EXPECT_EQ(summary.is_partida_simpla, c.partida_simpla);
    }
}

TEST(FirmActivityModelTest, JsonOfAnOperatorMonthAndADay) {
    // The null operator list stands for one that could not be read, which gives operator 2 the
    // fallback label expected below.
    FirmActivityModel model = FirmActivityModel::Build(Request(2024y / 2 / 1, 2024y / 2 / 29), FebruaryWrites(),
                                                       nullptr, std::vector<NoteCountMonth>{}, false);
    std::ostringstream out;
    common::JsonWriter writer(out, common::JsonWriter::Layout::kCompact, {});
    model.WriteJson(writer);
    writer.Finish();
    const auto json = nlohmann::ordered_json::parse(out.str());
    EXPECT_EQ(json["Luni"][0]["OreOm"], 1.5);
    // Operator months are sorted by year, month and code, so the first is operator 2. Its 12
    // operations are four writes on each of three days.
    const auto& line = json["UtilizatoriPeLuni"][0];
    const std::string expected =
        "{\"An\":2024,\"Luna\":2,\"Cod\":\"2\",\"Utilizator\":\"Utilizator 2 (numele nu a putut fi citit)\","
        "\"CodCunoscut\":false,\"ZileActive\":3,\"Sesiuni\":6,\"Ore\":1.5,\"Operatii\":12}";
    EXPECT_EQ(line.dump(), expected);
    EXPECT_EQ(json["Rows"][0]["Data"], "2024-02-05");
    EXPECT_EQ(json["Rows"][0]["Operatii"], 4);
    EXPECT_EQ(json["Rows"][0]["OreZecimal"], 0.5);
}

}  // namespace
}  // namespace tallyvane::reports
