#include "core/reports/closing/firm_activity_dashboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reports/closing/activity_sessionizer.h"
#include "core/reports/closing/activity_texts.h"
#include "core/reports/closing/activity_user_labels.h"
#include "testing/files/temp_folder_test.h"
#include "testing/files/xlsx_test_reader.h"

namespace tallyvane::reports {

void PrintTo(const FirmActivityDashboard::UserMonth& m, std::ostream* out) {
    *out << "{" << m.label << ", " << m.code << ", " << m.install_root << ", " << m.year << "-" << m.month << ", firms "
         << m.firms << ", days " << m.active_days << ", " << m.worked.count() << " min, sum "
         << m.sum_over_firms.count() << " min, " << m.operations << " operations}";
}

namespace {

using namespace std::chrono;
using Dashboard = FirmActivityDashboard;
using repositories::ActivityOperation;

constexpr year_month_day kDay = 2024y / 3 / 5;

ActivityOperation Write(std::string user, int h, int m, int s = 0, year_month_day day = kDay) {
    return ActivityOperation{
        .user = std::move(user), .operation = U'A', .at = local_days{day} + hours{h} + minutes{m} + seconds{s}};
}

//! One firm's row as its activity report hands it on: the codes labelled
//! against `operators` (null: the installation's list was unreadable).
FirmActivityDashboardRow Row(std::string root, std::string code, std::string name,
                             std::vector<ActivityOperation> writes, const repositories::ActivityOperatorMap* operators,
                             year_month_day from = 2024y / 3 / 1, year_month_day to = 2024y / 3 / 31,
                             bool partida_simpla = false) {
    FirmActivityDashboardRow row{.install_root = root,
                                 .firm_key = root + "|" + code,
                                 .firm_name = std::move(name),
                                 .cif = "RO" + code,
                                 .activity = {.from = from, .to = to, .is_partida_simpla = partida_simpla}};
    row.activity.days = ActivitySessionizer::Build(std::move(writes), 30);
    for (const auto& day : row.activity.days) {
        if (row.activity.users.empty() || row.activity.users.back().code != day.user_code) {
            row.activity.users.push_back(ActivityUserLabels::For(day.user_code, operators));
        }
    }
    if (!partida_simpla) row.activity.note_counts = std::vector<repositories::NoteCountMonth>{{2024, 3, 4, 10}};
    return row;
}

//! Writes from 10:00 to 11:00, never more than the gap apart: one session of an hour.
std::vector<ActivityOperation> Hour(const std::string& user) {
    return {Write(user, 10, 0), Write(user, 10, 30), Write(user, 11, 0)};
}

const repositories::ActivityOperatorMap kOperators = {{"5", {"5", "ion", "Pop", "Ion"}}};

TEST(FirmActivityDashboardModel, OnePersonAcrossFirmsAndInstallations) {
    struct Case {
        const char* name;
        std::vector<FirmActivityDashboardRow> rows;
        std::vector<Dashboard::UserMonth> totals;
    };
    const Case cases[] = {
        {"a known operator in two firms at once counts the hour once",
         {Row("/saga", "0001", "Alfa", Hour("5"), &kOperators), Row("/saga", "0002", "Beta", Hour("5"), &kOperators)},
         {{"Pop Ion (cod 5)", "5", "/saga", 0, 0, 2, 1, minutes{60}, minutes{120}, 6}}},
        {"overlapping sessions: the union, never more than the firms' days",
         {Row("/saga", "0001", "Alfa", {Write("5", 9, 0), Write("5", 9, 10, 40)}, &kOperators),
          Row("/saga", "0002", "Beta", {Write("5", 9, 10, 20), Write("5", 9, 20)}, &kOperators)},
         {{"Pop Ion (cod 5)", "5", "/saga", 0, 0, 2, 1, minutes{20}, minutes{21}, 4}}},
        {"the same code in two installations: two persons",
         {Row("/saga", "0001", "Alfa", Hour("5"), &kOperators),
          Row("/alta", "0001", "Alfa", {Write("5", 10, 0), Write("5", 10, 30)}, nullptr)},
         {{"Pop Ion (cod 5)", "5", "/saga", 0, 0, 1, 1, minutes{60}, minutes{60}, 3},
          {"Utilizator 5 (numele nu a putut fi citit)", "5", "/alta", 0, 0, 1, 1, minutes{30}, minutes{30}, 2}}},
        {"an unknown code is never joined across firms",
         {Row("/saga", "0001", "Alfa", Hour("9"), &kOperators), Row("/saga", "0002", "Beta ", Hour("9"), &kOperators)},
         {{"Utilizator 9 (cod necunoscut în configurarea locală) — Alfa", "9", "/saga", 0, 0, 1, 1, minutes{60},
           minutes{60}, 3},
          {"Utilizator 9 (cod necunoscut în configurarea locală) — Beta", "9", "/saga", 0, 0, 1, 1, minutes{60},
           minutes{60}, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Dashboard::Model model = Dashboard::Build(c.rows);
        EXPECT_EQ(model.user_totals, c.totals);
        ASSERT_EQ(model.users.size(), c.totals.size());
        EXPECT_EQ(model.users[0].month, 3);
        // The firms' own lines keep each firm's whole time.
        minutes firms{0}, persons{0};
        for (const auto& line : model.user_firms) firms += line.worked;
        for (const auto& person : c.totals) persons += person.sum_over_firms;
        EXPECT_EQ(firms, persons);
    }
}

TEST(FirmActivityDashboardModel, FirmTotalsPeriodAndNotes) {
    const std::vector<FirmActivityDashboardRow> rows = {
        Row("/saga", "0002", "Beta", {Write("5", 10, 0, 0, 2024y / 5 / 6), Write("5", 10, 30, 0, 2024y / 5 / 6)},
            &kOperators, 2024y / 4 / 1, 2024y / 6 / 30),
        Row("/saga", "0002", "Beta", {Write("5", 9, 0), Write("5", 9, 25), Write("5", 9, 45)}, &kOperators,
            2024y / 1 / 1, 2024y / 3 / 31),
        Row("/saga", "0003", "alfa PFA", {Write("9", 9, 0)}, &kOperators, 2024y / 3 / 1, 2024y / 3 / 31, true),
    };
    const Dashboard::Model model = Dashboard::Build(rows);
    EXPECT_EQ(model.period, "Perioada: 01.01.2024 – 30.06.2024 · 2 firme în această rulare");
    ASSERT_EQ(model.firm_totals.size(), 2u);
    EXPECT_EQ(model.firm_totals[0].firm_name, "alfa PFA");
    EXPECT_FALSE(model.firm_totals[0].notes.has_value()) << "single entry";
    EXPECT_EQ(model.firm_totals[1].person_hours, minutes{30 + 45});
    EXPECT_EQ(model.firm_totals[1].notes, 4);
    EXPECT_EQ(model.firm_totals[1].distinct_users, 1);
    // Beta's two quarters: six months in calendar order after alfa's one.
    ASSERT_EQ(model.firms.size(), 7u);
    for (int i = 1; i < 7; ++i) EXPECT_EQ(model.firms[static_cast<std::size_t>(i)].month, i) << i;
    EXPECT_EQ(model.notes.back(), ActivityTexts::kUnknownCode);
    EXPECT_EQ(model.notes[model.notes.size() - 2], ActivityTexts::kSingleEntry);
    EXPECT_EQ(model.notes[4], Dashboard::kUnionNote);
}

class FirmActivityDashboardTest : public testing::TempFolderTest {};

TEST_F(FirmActivityDashboardTest, WritesSixSheetsAndTheCsvTwin) {
    const auto root = dir_ / "run";
    const std::vector<FirmActivityDashboardRow> rows = {
        Row("/saga", "1850101123456", "Pop \"Ion\"; PFA", Hour("5"), &kOperators)};
    const auto files = Dashboard::Write(root, rows);
    EXPECT_EQ(files[0].outcome.written, root / "_Activitate-utilizatori.xlsx");
    EXPECT_EQ(files[1].outcome.written, root / "_Activitate-utilizatori.csv");

    // A personal numeric code is no tax id to print; a name with ";" or quotes is quoted.
    EXPECT_EQ(testing::ReadAll(root / "_Activitate-utilizatori.csv"),
              "\xEF\xBB\xBF"
              "Firmă;CIF;Luna;Utilizator;Cod;Zile active;Sesiuni;Ore (h:mm);Ore (zecimal);Operații;Adăugări;"
              "Modificări;Ștergeri;Validări / devalidări;Declarații;Altele\r\n"
              "\"Pop \"\"Ion\"\"; PFA\";;martie 2024;Pop Ion (cod 5);5;1;1;1:00;1;3;3;0;0;0;0;0\r\n");

    const testing::XlsxPackage book(root / "_Activitate-utilizatori.xlsx");
    EXPECT_EQ(book.SheetNames(),
              (std::vector<std::string>{"Total pe firmă", "Total pe utilizator", "Pe utilizator × lună",
                                        "Pe firmă × lună", "Utilizator × firmă × lună", "Pe zile"}));
    for (const std::string& sheet : book.SheetNames()) {
        SCOPED_TRACE(sheet);
        EXPECT_EQ(book.Text(sheet, "A2"), "Perioada: 01.03.2024 – 31.03.2024 · 1 firmă în această rulare");
        EXPECT_EQ(book.Text(sheet, "A3"), ActivityTexts::Gap(30));
        EXPECT_NE(book.SheetXml(sheet).find("<autoFilter ref=\"A5:"), std::string::npos);
    }
    EXPECT_EQ(book.Text("Total pe firmă", "A1"), "Activitate — total pe firmă (pentru preț)");
    EXPECT_EQ(book.Text("Total pe firmă", "A6"), "Pop \"Ion\"; PFA");
    EXPECT_EQ(book.Text("Total pe firmă", "B6"), "");
    EXPECT_EQ(book.Text("Total pe utilizator", "A6"), "Pop Ion (cod 5)");
    EXPECT_DOUBLE_EQ(std::stod(book.Text("Total pe utilizator", "F6")), 60.0 / 1440) << "1:00 as a duration";
    EXPECT_DOUBLE_EQ(std::stod(book.Text("Pe zile", "F6")), 10.0 / 24) << "10:00 as a time of day";
    EXPECT_EQ(book.Text("Pe zile", "A8"), ActivityTexts::kDuration) << "notes after one empty row";
}

}  // namespace
}  // namespace tallyvane::reports
