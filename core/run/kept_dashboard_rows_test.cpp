#include "core/run/kept_dashboard_rows.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/allocator_tuning.h"

namespace tallyvane::run {
namespace {

using namespace std::chrono;
using reports::ReportResult;
using repositories::ActivitySession;
using repositories::ActivityUserDay;
using repositories::CloseReadiness;
using repositories::ClosingCheckSummary;
using repositories::FirmActivitySummary;
using repositories::NoteCountMonth;
using repositories::NoteCountSummary;

models::FirmInfoPtr Firm(std::string code, std::string root, std::string name, std::string cif) {
    return std::make_shared<const models::FirmInfo>(models::FirmInfo{
        .code = std::move(code), .install_root = std::move(root), .name = std::move(name), .cif = std::move(cif)});
}

ActivitySession::Moment At(year_month_day date, hours h, minutes m, microseconds us = 0us) {
    return local_days{date} + h + m + us;
}

ActivityUserDay Day(std::string user, year_month_day date, std::vector<ActivitySession> sessions,
                    repositories::ActivityOperationCounts counts = {.adaugari = 3, .modificari = 1}) {
    return {.user_code = std::move(user), .date = date, .sessions = std::move(sessions), .counts = counts};
}

ReportResult Result(const models::FirmInfoPtr& firm, year_month_day from, year_month_day to) {
    return {.request = {.firm = firm, .from = from, .to = to, .report_key = "k"}};
}

//! The dashboards' rows the way the run made them while it kept them whole.
struct Rows {
    std::vector<reports::ClosingCheckDashboardRow> closing;
    std::vector<reports::NoteCountDashboardRow> notes;
    std::vector<reports::FirmActivityDashboardRow> activity;

    void Add(const ReportResult& result) {
        if (!result.request.firm) return;
        const models::FirmInfo& firm = *result.request.firm;
        if (result.closing_summary) {
            closing.push_back({.firm_name = firm.name,
                               .cif = firm.cif,
                               .from = result.request.from,
                               .to = result.request.to,
                               .summary = *result.closing_summary});
        }
        if (result.note_counts) {
            for (const auto& month : result.note_counts->months) {
                notes.push_back({.firm_name = firm.name, .cif = firm.cif, .month = month});
            }
        }
        if (result.activity) {
            activity.push_back({.install_root = firm.install_root,
                                .firm_key = firm.IdentityKey(),
                                .firm_name = firm.name,
                                .cif = firm.cif,
                                .activity = *result.activity});
        }
    }
};

void ExpectSameActivityRows(const std::vector<reports::FirmActivityDashboardRow>& made,
                            const std::vector<reports::FirmActivityDashboardRow>& given) {
    ASSERT_EQ(made.size(), given.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i].install_root, given[i].install_root);
        EXPECT_EQ(made[i].firm_key, given[i].firm_key);
        EXPECT_EQ(made[i].firm_name, given[i].firm_name);
        EXPECT_EQ(made[i].cif, given[i].cif);
        EXPECT_EQ(made[i].activity, given[i].activity);
    }
}

struct RoundTripCase {
    std::string name;
    std::vector<ReportResult> results;
};

std::vector<RoundTripCase> RoundTripCases() {
    const auto alfa = Firm("0001", "/srv/saga", "Alfa SRL", "RO123");
    const auto beta = Firm("0002", "/srv/saga", "Beta SRL", "456");
    const auto long_name =
        Firm("0003", "C:\\SAGA C.3.0\\", std::string(300, 'x') + " Întreprinderea de Construcții Țărm și Șantier SA",
             "RO98765432");
    // The letterhead copy of a firm, named otherwise: another firm to the dashboards' rows.
    const auto alfa_renamed = Firm("0001", "/srv/saga", "ALFA S.R.L.", "RO123");
    const year_month_day march_1 = 2024y / 3 / 1, march_31 = 2024y / 3 / 31;

    const FirmActivitySummary busy{
        .from = march_1,
        .to = march_31,
        .gap_minutes = 45,
        .is_partida_simpla = false,
        .users = {{.code = "ADMIN", .label = "Administrator", .is_known = true},
                  {.code = "ion", .label = "Ion Ionescu (ion)", .is_known = true},
                  {.code = "x9", .label = "x9 (necunoscut)"},
                  {.code = "zed", .label = "zed", .name_unread = true}},
        .days = {Day("ADMIN", 2024y / 3 / 4,
                     {{.start = At(2024y / 3 / 4, 8h, 0min, 1us),
                       .end = At(2024y / 3 / 4, 9h, 12min, 999999us),
                       .writes = 14},
                      {.start = At(2024y / 3 / 4, 11h, 5min, 123456us),
                       .end = At(2024y / 3 / 4, 11h, 5min, 123457us),
                       .writes = 2},
                      {.start = At(2024y / 3 / 4, 23h, 50min), .end = At(2024y / 3 / 5, 0h, 20min), .writes = 1}}),
                 Day("ion", 2024y / 3 / 5,
                     {{.start = At(2024y / 3 / 5, 10h, 0min), .end = At(2024y / 3 / 5, 10h, 0min), .writes = 0}},
                     {.adaugari = -1, .modificari = 0, .stergeri = 7, .validari = 2, .declaratii = 1, .altele = -5})},
        .note_counts = std::vector<NoteCountMonth>{{.year = 2024, .month = 3, .notes = 12, .lines = 40}}};
    FirmActivitySummary single_entry{
        .from = march_1,
        .to = march_31,
        .is_partida_simpla = true,
        .users = {{.code = "ion", .label = "Ion Ionescu (ion)", .is_known = true}},
        .days = {Day("ion", 2024y / 3 / 7,
                     {{.start = At(2024y / 3 / 7, 9h, 0min), .end = At(2024y / 3 / 7, 9h, 30min), .writes = 3}})}};
    FirmActivitySummary no_notes_yet = busy;
    no_notes_yet.note_counts = std::vector<NoteCountMonth>{};
    FirmActivitySummary other_flags = busy;
    other_flags.users[2].name_unread = true;
    FirmActivitySummary other_users = busy;
    other_users.users.pop_back();
    other_users.users[1].label = "Ion Ionescu";
    const FirmActivitySummary idle{.from = 2024y / 4 / 1, .to = 2024y / 4 / 30};

    std::vector<RoundTripCase> cases;
    {
        ReportResult with_problem = Result(alfa, march_1, march_31);
        with_problem.closing_summary = ClosingCheckSummary{.readiness = CloseReadiness::NotReady,
                                                           .errors = 3,
                                                           .warnings = 1,
                                                           .infos = 9,
                                                           .top_problem = "Balanța nu se închide pe 4111"};
        ReportResult ready = Result(beta, 2024y / 1 / 1, 2024y / 12 / 31);
        ready.closing_summary = ClosingCheckSummary{.readiness = CloseReadiness::Ready};
        ReportResult empty_problem = Result(alfa, 2024y / 4 / 1, 2024y / 4 / 30);
        empty_problem.closing_summary =
            ClosingCheckSummary{.readiness = CloseReadiness::Check, .errors = -2, .infos = 1, .top_problem = ""};
        cases.push_back({"closing summaries with and without a problem", {with_problem, ready, empty_problem}});
    }
    {
        ReportResult months = Result(alfa, 2024y / 1 / 1, march_31);
        months.note_counts = NoteCountSummary{.months = {{.year = 2024, .month = 1, .notes = 0, .lines = 0},
                                                         {.year = 2024, .month = 2, .notes = -1, .lines = 7},
                                                         {.year = 2024, .month = 3, .notes = 5, .lines = 19}}};
        ReportResult none = Result(beta, march_1, march_31);
        none.note_counts = NoteCountSummary{};
        ReportResult one = Result(beta, 2024y / 4 / 1, 2024y / 4 / 30);
        one.note_counts = NoteCountSummary{.months = {{.year = 2024, .month = 4, .notes = 2, .lines = 4}}};
        cases.push_back({"note counts of several months, of none and of one", {months, none, one}});
    }
    {
        ReportResult only_empty = Result(alfa, march_1, march_31);
        only_empty.note_counts = NoteCountSummary{};
        cases.push_back({"note counts without months make no row", {only_empty}});
    }
    {
        // The same operators again, then others, then the first ones again, another firm in between.
        std::vector<ReportResult> results;
        for (const FirmActivitySummary* activity : std::initializer_list<const FirmActivitySummary*>{
                 &busy, &no_notes_yet, &other_flags, &other_users, &single_entry, &idle, &busy}) {
            ReportResult result = Result(alfa, activity->from, activity->to);
            result.activity = *activity;
            results.push_back(std::move(result));
            ReportResult between = Result(beta, activity->from, activity->to);
            between.activity = other_users;
            results.push_back(std::move(between));
        }
        cases.push_back({"activities of operators named again, named otherwise and none", std::move(results)});
    }
    {
        ReportResult closing_and_activity = Result(long_name, march_1, march_31);
        closing_and_activity.closing_summary = ClosingCheckSummary{.readiness = CloseReadiness::Check, .warnings = 2};
        closing_and_activity.activity = busy;
        ReportResult notes_and_closing = Result(beta, march_1, march_31);
        notes_and_closing.note_counts =
            NoteCountSummary{.months = {{.year = 2024, .month = 3, .notes = 1, .lines = 2}}};
        notes_and_closing.closing_summary =
            ClosingCheckSummary{.readiness = CloseReadiness::NotReady, .errors = 1, .top_problem = "Șold negativ"};
        ReportResult renamed = Result(alfa_renamed, march_1, march_31);
        renamed.activity = single_entry;
        renamed.closing_summary = ClosingCheckSummary{.readiness = CloseReadiness::Ready};
        ReportResult original = Result(alfa, march_1, march_31);
        original.closing_summary = ClosingCheckSummary{.readiness = CloseReadiness::Ready};
        cases.push_back({"results carrying two dashboards, a long Romanian name, firms sharing a root",
                         {closing_and_activity, notes_and_closing, renamed, original}});
    }
    {
        ReportResult without_firm{};
        without_firm.closing_summary = ClosingCheckSummary{.errors = 1};
        without_firm.note_counts = NoteCountSummary{.months = {{.year = 2024, .month = 3, .notes = 1, .lines = 1}}};
        without_firm.activity = busy;
        ReportResult with_firm = Result(beta, march_1, march_31);
        with_firm.activity = single_entry;
        cases.push_back({"a result without a firm adds nothing", {without_firm, with_firm, without_firm}});
    }
    return cases;
}

//! The rows made again at the run's end are the rows the results gave, in
//! their order, whatever a packing could lose: absent and empty texts and
//! note counts, operators' labels shared or not, sessions across midnight
//! and a microsecond long, negative counts, firms alike but for a text.
TEST(KeptDashboardRowsTest, RowsAreMadeAgainAsTheResultsGaveThem) {
    for (const RoundTripCase& test_case : RoundTripCases()) {
        SCOPED_TRACE(test_case.name);
        Rows given;
        KeptDashboardRows kept;
        std::vector<ReportResult> results = test_case.results;
        for (ReportResult& result : results) {
            given.Add(result);
            const ReportResult before = result;
            kept.Add(result);
            // The operators' days of a firm's result leave it; what else it carries stays.
            ReportResult expected = before;
            if (before.request.firm) expected.activity.reset();
            EXPECT_TRUE(result == expected);
        }
        EXPECT_EQ(kept.ClosingRows(), given.closing);
        EXPECT_EQ(kept.NoteRows(), given.notes);
        ExpectSameActivityRows(kept.ActivityRows(), given.activity);
        EXPECT_EQ(kept.HasClosing(), !given.closing.empty());
        EXPECT_EQ(kept.HasNotes(), !given.notes.empty());
        EXPECT_EQ(kept.HasActivity(), !given.activity.empty());
    }
}

//! An office's year: 200 firms of 4 installations, each month a closing check
//! with its main problem, a month's note count and an activity of 4 operator
//! days of 2 sessions each, from 3 operators. An activity's 8 sessions (24
//! bytes each) and 4 days (a code, a date, where its sessions lie and 6
//! counts: 40 bytes) are what is truly new, 117 bytes a result of the three;
//! beside them a result keeps under 70 (its entry of 12 to 44 bytes, a note
//! month, the blocks' unused ends, the firms' texts), whatever the run's
//! length: 184 bytes a result in all, where the rows kept whole took 682.
//! What the rows say they take is what the allocator gave them.
TEST(KeptDashboardRowsTest, AnOfficesYearIsKeptInAFewTensOfBytesAResultBesideItsSessions) {
    constexpr int kFirms = 200, kMonths = 12, kResultsPerMonth = 3;
    constexpr std::size_t kMostBytesPerResult = 192;
    const std::vector<std::string> problems = {"Balanța nu se închide", "Cont 473 cu sold la sfârșit de an",
                                               "Jurnalul de TVA nu corespunde cu 4427", "Casa are sold negativ"};
    std::vector<models::FirmInfoPtr> firms;
    for (int f = 0; f < kFirms; ++f) {
        firms.push_back(Firm(std::to_string(1000 + f), "C:\\SAGA C.3.0\\Cabinet " + std::to_string(f % 4),
                             "Societatea Comercială de Distribuție " + std::to_string(f) + " SRL",
                             "RO" + std::to_string(14000000 + f * 7919)));
    }
    const std::vector<repositories::ActivityUserLabel> users = {
        {.code = "ANA", .label = "Ana Popescu (ANA)", .is_known = true},
        {.code = "MIHAI", .label = "Mihai Ionescu (MIHAI)", .is_known = true},
        {.code = "OPERATOR3", .label = "Operator contabil trei (OPERATOR3)", .is_known = true}};

    const auto office_month = [&](int m, int f) {
        const year_month_day from = 2024y / m / 1, to = 2024y / m / last;
        std::vector<ReportResult> month(kResultsPerMonth, Result(firms[f], from, to));
        month[0].closing_summary = ClosingCheckSummary{.readiness = CloseReadiness::NotReady,
                                                       .errors = f % 5,
                                                       .warnings = m,
                                                       .top_problem = problems[(f + m) % problems.size()]};
        month[1].note_counts = NoteCountSummary{.months = {{.year = 2024, .month = m, .notes = f, .lines = 3 * f}}};
        FirmActivitySummary activity{.from = from, .to = to, .users = users};
        for (int d = 0; d < 4; ++d) {
            const year_month_day date = 2024y / m / (d + 3);
            std::vector<ActivitySession> sessions;
            sessions.push_back({.start = At(date, 9h, minutes(d), 17us), .end = At(date, 11h, 40min), .writes = 30});
            sessions.push_back({.start = At(date, 14h, 0min), .end = At(date, 16h, 5min, 250us), .writes = 12 + d});
            activity.days.push_back(Day(users[d % users.size()].code, date, std::move(sessions)));
        }
        activity.note_counts = std::vector<NoteCountMonth>{{.year = 2024, .month = m, .notes = f, .lines = 3 * f}};
        month[2].activity = std::move(activity);
        return month;
    };
    const auto allocated_by = [&](auto& rows) {
        const std::size_t before = platform::AllocatedBytes();
        for (int m = 1; m <= kMonths; ++m) {
            for (int f = 0; f < kFirms; ++f) {
                for (ReportResult& result : office_month(m, f)) rows.Add(result);
            }
        }
        return platform::AllocatedBytes() - before;
    };
    const std::size_t results = static_cast<std::size_t>(kFirms) * kMonths * kResultsPerMonth;
    Rows given;
    const std::size_t whole = allocated_by(given);
    auto kept = std::make_unique<KeptDashboardRows>();
    const std::size_t taken = allocated_by(*kept) + sizeof(KeptDashboardRows);
    std::cout << "kept: " << kept->Bytes() / results << " bytes a result (" << kept->Bytes() << " in all, " << taken
              << " allocated); whole rows: " << whole / results << " bytes a result (" << whole << ")\n";
    EXPECT_LE(kept->Bytes() / results, kMostBytesPerResult) << kept->Bytes() << " bytes for " << results << " results";
    EXPECT_NEAR(static_cast<double>(kept->Bytes()), static_cast<double>(taken), 0.1 * static_cast<double>(taken));
    const auto activity_rows = kept->ActivityRows();
    ASSERT_EQ(activity_rows.size(), given.activity.size());
    EXPECT_EQ(activity_rows.back().activity, given.activity.back().activity);
}

}  // namespace
}  // namespace tallyvane::run
