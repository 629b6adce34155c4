#include "core/run/run_stream.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "core/common/operation_canceled.h"
#include "core/connection/file_not_found_exception.h"
#include "core/connection/firm_connection_scope.h"
#include "core/data/db_reader.h"
#include "core/models/accounting_company_info.h"
#include "core/reports/framework/output_folder_collision.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/run/run_artifact_notice.h"
#include "core/run/run_status_matrix.h"
#include "core/sagaweb/i_snapshot_firm_source.h"
#include "platform/allocator_tuning.h"
#include "testing/run/run_testbed.h"
#include "testing/run/unnamed_output.h"

namespace tallyvane::run {
namespace {

using namespace std::chrono;
using reports::ReportRequest;
using reports::ReportResult;
using Job = TestReportGenerator::Job;

constexpr year_month_day D(int y, unsigned m, unsigned d) { return year{y} / month{m} / day{d}; }

//! Attachments to the database of the connection, its own included.
std::int64_t Attachments(connection::FbConnection& connection) {
    return data::DbReader::QueryScalar<std::int64_t>(connection,
                                                     "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0");
}

//! One installation for the whole suite: four firms with six months of books.
class RunStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture({.seed = 61, .firms = 4, .months = 6}); }
    static void TearDownTestSuite() { delete saga_; }

    std::unique_ptr<RunTestbed> Testbed(std::vector<std::shared_ptr<reports::IReportGenerator>> generators,
                                        std::vector<connection::SagaInstall> installs = {}) {
        if (installs.empty()) installs = {RunTestbed::InstallOf(Installation())};
        return RunTestbed::Make({.installs = std::move(installs), .generators = std::move(generators)});
    }
    static const testing::SagaInstallation& Installation() { return saga_->Installation(); }

    static inline testing::SagaFixture* saga_ = nullptr;
};

#define TESTBED_OR_SKIP(testbed) \
    if (!(testbed)) GTEST_SKIP() << "no Firebird server in the environment"

TEST_F(RunStreamTest, ResultsComeFirmByFirmPeriodByPeriodAndOneScopeServesEachPeriod) {
    // "rj" reads through the period's connection and checks that it is the
    // only one open on the firm's database; "statsal" never touches it.
    auto rj = std::make_shared<TestReportGenerator>(
        "rj", true, [](const reports::ReportRequest& request, const std::string& folder, std::stop_token stop) {
            EXPECT_EQ(Attachments(request.scope->GetConnection(stop)), 1);
            return TestReportGenerator::DefaultJob(request, folder, stop);
        });
    auto statsal = std::make_shared<TestReportGenerator>("statsal", false);
    auto testbed = Testbed({rj, statsal});
    TESTBED_OR_SKIP(testbed);

    std::vector<RunArtifactNotice> notices;
    RunOptions options = testbed->Options({"rj", "statsal"}, 1, 6);
    options.granularity = common::PeriodGranularity::Quarter;
    options.on_artifact = [&](const RunArtifactNotice& notice) { notices.push_back(notice); };
    const auto results = testbed->RunAll(options);

    // Per firm: Q1 rj, January to March statsal, Q2 rj, April to June statsal.
    ASSERT_EQ(results.size(), 4u * 8u);
    std::vector<std::string> firm_order;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const reports::ReportRequest& request = results[i].request;
        const std::size_t in_firm = i % 8, quarter = in_firm / 4, slot = in_firm % 4;
        if (in_firm == 0) firm_order.push_back(request.firm->name);
        SCOPED_TRACE(fmt::format("result {}", i));
        EXPECT_EQ(request.firm, results[i - in_firm].request.firm);
        EXPECT_EQ(request.report_key, slot == 0 ? "rj" : "statsal");
        const unsigned first_month = static_cast<unsigned>(quarter * 3 + (slot == 0 ? 1 : slot));
        EXPECT_EQ(request.from, D(2024, first_month, 1));
        EXPECT_EQ(request.to, year_month_day(year{2024} / month{slot == 0 ? first_month + 2 : first_month} / last));
        EXPECT_EQ(request.granularity,
                  slot == 0 ? common::PeriodGranularity::Quarter : common::PeriodGranularity::Month);
        EXPECT_EQ(request.scope, results[i - slot].request.scope);
        if (in_firm >= 4) EXPECT_NE(request.scope, results[i - 4].request.scope);
        EXPECT_TRUE(request.firm->letterhead_loaded);
        EXPECT_EQ(request.balance_cache, results[i - in_firm].request.balance_cache);
        EXPECT_TRUE(results[i].Succeeded());
    }
    std::vector<std::string> by_name;
    for (const auto& firm : Installation().data.firms) by_name.push_back(firm.name);
    std::sort(by_name.begin(), by_name.end());
    EXPECT_EQ(firm_order, by_name);

    // One open per firm for its letterhead and one per quarter, and nothing left open.
    EXPECT_EQ(testbed->Provider().FirmOpens(), 4 * 3);
    for (const auto& result : results) {
        auto connection = testbed->Provider().OpenFirm(*result.request.firm, {});
        EXPECT_EQ(Attachments(connection), 1);
    }

    // Every result is a manifest line of this run, in the order handed out.
    const auto entries = testbed->ManifestOf(options);
    ASSERT_EQ(entries.size(), results.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].firm_code, results[i].request.firm->code);
        EXPECT_EQ(entries[i].period, RunManifest::PeriodToken(results[i].request));
        EXPECT_EQ(entries[i].report_key, results[i].request.report_key);
        EXPECT_EQ(entries[i].status, "ok");
        EXPECT_EQ(entries[i].run_id, entries[0].run_id);
    }
    EXPECT_EQ(entries[0].run_id->size(), 8u);

    const auto matrix = std::filesystem::path(options.RunRoot()) / RunStatusMatrix::kFileName;
    EXPECT_TRUE(std::filesystem::exists(matrix));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, RunArtifactKind::StatusMatrix);
    EXPECT_FALSE(notices[0].IsProblem());
    EXPECT_EQ(testbed->Log().Count(spdlog::level::info,
                                   "Bulk run: 4 firms × 2 quarters × 2 reports = 32 cells [1 report(s) still monthly: "
                                   "statsal] (RunId " +
                                       *entries[0].run_id + ")"),
              1)
        << testbed->Log().All();
    EXPECT_EQ(testbed->Log().Count(spdlog::level::info, "Run roll-up written: " + matrix.string()), 1);
}

TEST_F(RunStreamTest, EachRunSignsWithItsOwnOfficeAndAccountantEvenWhenTwoRunAtOnce) {
    auto testbed = Testbed({std::make_shared<TestReportGenerator>("statsal", false)});
    TESTBED_OR_SKIP(testbed);
    // The window's run names the office's accountant; a run at the same time
    // without an office (an e-mail run, say) falls back to Saga's operator.
    RunOptions with_office = testbed->Options({"statsal"}, 1, 1);
    with_office.office = std::make_shared<const models::AccountingCompanyInfo>(
        models::AccountingCompanyInfo{.name = "Birou Contabil", .accountant_name = "  Elena Pop "});
    RunOptions without_office = testbed->Options({"statsal"}, 1, 1);
    without_office.output_root = (testbed->Out() / "altul").string();

    auto first = testbed->Runner().Run(with_office, {});
    auto second = testbed->Runner().Run(without_office, {});
    std::vector<ReportResult> firsts, seconds;
    for (bool more = true; more;) {
        auto a = first.Next();
        auto b = second.Next();
        more = a || b;
        if (a) firsts.push_back(std::move(*a));
        if (b) seconds.push_back(std::move(*b));
    }
    ASSERT_EQ(firsts.size(), 4u);
    ASSERT_EQ(seconds.size(), 4u);
    const std::string operator_name = Installation().data.Accountant();
    ASSERT_FALSE(operator_name.empty());
    for (const auto& result : firsts) {
        EXPECT_EQ(result.request.office, with_office.office);
        EXPECT_EQ(result.request.preparer, "Elena Pop");
    }
    for (const auto& result : seconds) {
        EXPECT_EQ(result.request.office, nullptr);
        EXPECT_EQ(result.request.preparer, operator_name);
    }
}

TEST_F(RunStreamTest, APeriodWhoseReportsNeedNoDatabaseOpensNothing) {
    auto testbed = Testbed({std::make_shared<TestReportGenerator>("statsal", false)});
    TESTBED_OR_SKIP(testbed);
    const auto results = testbed->RunAll(testbed->Options({"statsal"}, 1, 2));
    EXPECT_EQ(results.size(), 8u);
    EXPECT_NE(results[0].request.scope, nullptr);
    EXPECT_EQ(testbed->Provider().FirmOpens(), 4);  // the letterheads only
}

TEST_F(RunStreamTest, RunsThatCannotStartWriteNothing) {
    const std::string missing = (Installation().root.parent_path() / "lipsa").string();
    struct Case {
        std::vector<connection::SagaInstall> installs;
        std::vector<std::string> keys;
        std::optional<std::vector<std::string>> filter;
        std::string error;
        std::optional<std::string> file_template = std::nullopt;
    };
    const std::string refused =
        "Rularea nu pornește: șablonul de nume al fișierelor, din Setări › General, nu poate "
        "fi folosit. ";
    const Case cases[] = {
        // Unknown keys fail before the firms are listed (the missing installation would fail otherwise).
        {{{missing}}, {"rj", "nope", "X"}, std::nullopt, "Unknown report keys: nope, X. Known: rj"},
        // No installation readable and no firm left: the installation's own error.
        {{{missing}}, {"RJ"}, std::nullopt, "Saga Firebird master database not found at '" + missing},
        // A filter naming only firms of the installation that could not be read.
        {{RunTestbed::InstallOf(Installation()), {missing}},
         {"rj"},
         std::vector<std::string>{models::FirmInfo::NormalizeRoot(missing) + "|0001"},
         "Saga Firebird master database not found at '" + missing},
        // A stored template the settings window would refuse: no file is named after a field it lacks.
        {{RunTestbed::InstallOf(Installation())},
         {"rj"},
         std::nullopt,
         refused + "Câmp necunoscut în șablon: {luna2}. Disponibile: {firma}, {cod}, {cif}, {raport}, {perioada}, "
                   "{an}, {luna}, {detaliu}.",
         "{firma}_{luna2}_{raport}"},
        {{RunTestbed::InstallOf(Installation())},
         {"rj"},
         std::nullopt,
         refused + "Șablonul este doar numele fișierului — nu poate conține „\\” sau „/”.",
         "../{firma}_{raport}"},
        {{RunTestbed::InstallOf(Installation())}, {"rj"}, std::nullopt, refused + "Șablonul nu produce", ".."},
        // Several reports of a firm under names that leave the report out: all would get one name.
        {{RunTestbed::InstallOf(Installation())},
         {"rj", "plancont"},
         std::nullopt,
         "Rularea nu pornește: șablonul de nume al fișierelor, din Setări › General, nu deosebește rapoartele: "
         "„{firma}_{an}” nu conține {raport}. Rularea face 2 rapoarte pentru fiecare firmă, iar rapoartele unei "
         "firme și perioade stau în același folder, așa că fișierele lor ar ieși cu același nume și s-ar suprascrie "
         "unele pe altele. Adăugați {raport} în șablon, sau alegeți un singur raport.",
         "{firma}_{an}"},
    };
    for (const Case& c : cases) {
        auto testbed =
            Testbed({std::make_shared<TestReportGenerator>("rj"), std::make_shared<TestReportGenerator>("plancont")},
                    c.installs);
        TESTBED_OR_SKIP(testbed);
        RunOptions options = testbed->Options(c.keys, 1, 1);
        options.firm_filter = c.filter;
        options.file_name_template = c.file_template;
        auto stream = testbed->Runner().Run(options, {});
        try {
            stream.Next();
            ADD_FAILURE() << "the run must fail: " << c.error;
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
        EXPECT_EQ(stream.Next(), std::nullopt);
        EXPECT_FALSE(std::filesystem::exists(options.RunRoot()));
    }
}

//! Two imported Saga Web copies whose books cannot be opened here.
class TwoSnapshots : public sagaweb::ISnapshotFirmSource {
public:
    std::vector<models::FirmInfoPtr> ListFirms() override {
        std::vector<models::FirmInfoPtr> firms;
        for (const char* code : {"W1", "W2"}) {
            firms.push_back(std::make_shared<const models::FirmInfo>(
                models::FirmInfo{.code = code,
                                 .install_root = std::string("127.0.0.1:/tallyvane-nowhere/") + code + ".fdb",
                                 .name = code,
                                 .firebird_flag = "1",
                                 .snapshot_taken_at = local_days(year{2024} / 6 / 1)}));
        }
        return firms;
    }
    models::FirmInfoPtr FindByCui(std::string_view) override { return nullptr; }
};

TEST_F(RunStreamTest, WithNoReadableInstallationTheSagaWebCopiesStillRun) {
    const std::string missing = (Installation().root.parent_path() / "lipsa").string();
    auto testbed = RunTestbed::Make({.installs = {{missing}},
                                     .generators = {std::make_shared<TestReportGenerator>("jc")},
                                     .snapshot_firms = std::make_shared<TwoSnapshots>()});
    TESTBED_OR_SKIP(testbed);
    const auto results = testbed->RunAll(testbed->Options({"jc"}, 1, 1));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(testbed->Log().Count(spdlog::level::warn,
                                   "No Saga install could be read; this run covers only the 2 imported Saga Web firms "
                                   "listed"),
              1)
        << testbed->Log().All();

    // The same with a filter that keeps neither copy: the installation's failure.
    RunOptions options = testbed->Options({"jc"}, 1, 1);
    options.firm_filter = std::vector<std::string>{"W3"};
    EXPECT_THROW(testbed->RunAll(options), connection::FileNotFoundException);
}

TEST_F(RunStreamTest, AFilterThatKeepsNoFirmOfReadableInstallationsEndsEmpty) {
    auto testbed = Testbed({std::make_shared<TestReportGenerator>("rj")});
    TESTBED_OR_SKIP(testbed);
    RunOptions options = testbed->Options({"rj"}, 1, 1);
    options.firm_filter = std::vector<std::string>{"nicio firmă"};
    EXPECT_TRUE(testbed->RunAll(options).empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(options.RunRoot()) / "_manifest.jsonl"));
}

TEST_F(RunStreamTest, ACancellationDuringTheSecondFirmStillFlushesTheManifestAndWritesTheMatrix) {
    std::stop_source stop;
    std::string first_firm;
    auto rj = std::make_shared<TestReportGenerator>(
        "rj", true, [&](const reports::ReportRequest& request, const std::string& folder, std::stop_token token) {
            if (first_firm.empty()) first_firm = request.firm->code;
            if (request.firm->code != first_firm) {
                request.scope->GetConnection(token);
                stop.request_stop();
                common::ThrowIfStopRequested(token);
            }
            return TestReportGenerator::DefaultJob(request, folder, token);
        });
    auto testbed = Testbed({rj, std::make_shared<TestReportGenerator>("statsal", false)});
    TESTBED_OR_SKIP(testbed);
    std::vector<RunArtifactNotice> notices;
    RunOptions options = testbed->Options({"rj", "statsal"}, 1, 2);
    options.on_artifact = [&](const RunArtifactNotice& notice) { notices.push_back(notice); };

    std::vector<reports::ReportResult> results;
    auto stream = testbed->Runner().Run(options, stop.get_token());
    EXPECT_THROW(
        {
            while (auto result = stream.Next()) results.push_back(std::move(*result));
        },
        common::OperationCanceled);

    ASSERT_EQ(results.size(), 4u);  // the first firm's two months of two reports
    for (const auto& result : results) EXPECT_EQ(result.request.firm->code, first_firm);
    EXPECT_EQ(testbed->ManifestOf(options).size(), 4u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(notices[0].intended_path));
    EXPECT_EQ(stream.Next(), std::nullopt);

    // The second firm's period connection was closed with the run.
    for (const auto& data : Installation().data.firms) {
        auto connection =
            testbed->Provider().OpenFirm(connection::FirmOf(Installation(), &data - &Installation().data.firms[0]), {});
        EXPECT_EQ(Attachments(connection), 1);
    }
}

//! The closing checks and note counts of the firms that finished reach the
//! two cross-firm dashboards in the run root, also when the run is cancelled
//! during a later firm.
TEST_F(RunStreamTest, TheDashboardsOfACancelledRunHoldTheFirmsThatFinished) {
    std::stop_source stop;
    std::string first_firm;
    const auto stop_at_second_firm = [&](const reports::ReportRequest& request, std::stop_token token) {
        if (first_firm.empty()) first_firm = request.firm->code;
        if (request.firm->code != first_firm) {
            stop.request_stop();
            common::ThrowIfStopRequested(token);
        }
    };
    auto closing = std::make_shared<TestReportGenerator>(
        "closing-check", true,
        [&](const reports::ReportRequest& request, const std::string& folder, std::stop_token token) {
            stop_at_second_firm(request, token);
            auto result = TestReportGenerator::DefaultJob(request, folder, token);
            result.closing_summary = repositories::ClosingCheckSummary{
                .readiness = repositories::CloseReadiness::Check, .warnings = 2, .top_problem = "=1+1"};
            return result;
        });
    auto notes = std::make_shared<TestReportGenerator>(
        "notecont", true, [&](const reports::ReportRequest& request, const std::string& folder, std::stop_token token) {
            stop_at_second_firm(request, token);
            auto result = TestReportGenerator::DefaultJob(request, folder, token);
            const auto month = static_cast<std::int32_t>(static_cast<unsigned>(request.from.month()));
            result.note_counts =
                repositories::NoteCountSummary{.months = {{.year = 2024, .month = month, .notes = 3, .lines = 7}}};
            return result;
        });
    auto testbed = Testbed({notes, closing});
    TESTBED_OR_SKIP(testbed);
    std::vector<RunArtifactNotice> notices;
    RunOptions options = testbed->Options({"notecont", "closing-check"}, 1, 2);
    options.on_artifact = [&](const RunArtifactNotice& notice) { notices.push_back(notice); };
    auto stream = testbed->Runner().Run(options, stop.get_token());
    EXPECT_THROW(
        {
            while (stream.Next()) {
            }
        },
        common::OperationCanceled);

    std::vector<RunArtifactKind> kinds;
    for (const auto& notice : notices) {
        EXPECT_FALSE(notice.IsProblem()) << notice.Describe();
        kinds.push_back(notice.kind);
    }
    EXPECT_EQ(kinds,
              (std::vector<RunArtifactKind>{RunArtifactKind::ClosingDashboard, RunArtifactKind::ClosingDashboard,
                                            RunArtifactKind::NoteCountDashboard, RunArtifactKind::NoteCountDashboard,
                                            RunArtifactKind::StatusMatrix}));
    const std::filesystem::path root(options.RunRoot());
    const auto lines = [](const std::filesystem::path& csv) {
        std::vector<std::string> read;
        std::ifstream in(csv);
        for (std::string line; std::getline(in, line);) read.push_back(line);
        return read;
    };
    // The header and the first firm's two months, in both.
    const auto closing_lines = lines(root / "_Sinteza-inchidere.csv");
    ASSERT_EQ(closing_lines.size(), 3u);
    EXPECT_TRUE(closing_lines[1].ends_with(";🟡 VERIFICĂ;0;2;0;'=1+1\r")) << closing_lines[1];
    const auto note_lines = lines(root / "_Note-contabile.csv");
    ASSERT_EQ(note_lines.size(), 3u);
    EXPECT_TRUE(note_lines[1].ends_with(";ianuarie 2024;3;7;2.3\r")) << note_lines[1];
    EXPECT_TRUE(std::filesystem::exists(root / "_Sinteza-inchidere.xlsx"));
    EXPECT_TRUE(std::filesystem::exists(root / "_Note-contabile.xlsx"));
}

//! A report through the real frame and file writer, as the cash registers
//! write it: one set of files (CSV, JSON and workbook) per account, here two.
//! `ending` runs in the second set's JSON payload, after its CSV is made:
//! whatever it throws ends the report there. `before` runs before anything
//! is written, as a read of the firm's books does.
class TwoSetReport : public reports::IReportGenerator {
public:
    TwoSetReport(std::function<void()> before, std::function<void()> ending)
        : before_(std::move(before)), ending_(std::move(ending)) {}

    const reports::ReportDescriptor& Descriptor() const override { return descriptor_; }

    reports::ReportResult Generate(const reports::ReportRequest& request, const std::string& folder,
                                   std::stop_token stop) override {
        static constexpr std::string_view kColumns[] = {"Cont"};
        const reports::ReportFileWriter::RowsView rows{
            kColumns, 1, [](std::size_t) { return std::vector<reports::ReportValue>{"5311"}; }};
        return reports::ReportJob::RunAccumulating(
            request, folder, common::NullLogger(), {.descriptor = descriptor_, .rows_noun = "rows"},
            [&](const std::filesystem::path& into, const reports::ReportHeading&, reports::ReportJobOutput& output) {
                if (before_) before_();
                const auto json = [](std::ostream& out, std::stop_token) { out << "{}"; };
                output.files.Add(writer_.WriteAllRows((into / "Casa 5311").string(), rows, json, {}, nullptr, stop));
                const auto ending = [this](std::ostream& out, std::stop_token) {
                    if (ending_) ending_();
                    out << "{}";
                };
                output.files.Add(writer_.WriteAllRows((into / "Casa 5312").string(), rows, ending, {}, nullptr, stop));
                output.row_count = 2;
            });
    }

private:
    reports::ReportDescriptor descriptor_{.key = "casa", .label = "Registru de casă"};
    std::function<void()> before_, ending_;
    reports::ReportFileWriter writer_{std::vector<std::string>{"Csv", "Json", "Xlsx"}};
};

//! A run cancelled in the middle of a report: the report's sets already
//! written and the formats of the set under way are gone with the folders
//! made for them; what lies in the output is what the manifest names.
TEST_F(RunStreamTest, AReportCancelledMidwayLeavesNothingNoManifestLineNames) {
    std::stop_source stop;
    int reports = 0;
    auto casa = std::make_shared<TwoSetReport>(nullptr, [&] {
        // The first firm's report is whole; the second's is cancelled after its first set and a CSV.
        if (++reports == 2) {
            stop.request_stop();
            common::ThrowIfStopRequested(stop.get_token());
        }
    });
    auto testbed = Testbed({casa});
    TESTBED_OR_SKIP(testbed);
    const RunOptions options = testbed->Options({"casa"}, 1, 1);
    std::vector<reports::ReportResult> results;
    auto stream = testbed->Runner().Run(options, stop.get_token());
    EXPECT_THROW(
        {
            while (auto result = stream.Next()) results.push_back(std::move(*result));
        },
        common::OperationCanceled);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0].status, reports::ReportStatus::Succeeded) << results[0].error.value_or("");
    EXPECT_EQ(results[0].files.size(), 6u);
    EXPECT_EQ(UnnamedOutput(options.RunRoot()), std::vector<std::string>{});
    // No staged file of the cancelled set either.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(options.RunRoot())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

//! Firms whose every report fails (their books cannot be read, or fail in
//! the second set) get no folder of their own unless a file was written
//! there: what lies in the output is what the manifest names.
TEST_F(RunStreamTest, FirmsWhoseReportsFailGetNoEmptyFolders) {
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> ending;
        std::size_t files;  //!< per result
    };
    const auto unreadable = [] { throw std::runtime_error("Baza de date a firmei nu poate fi citită."); };
    const Case cases[] = {
        {"the books cannot be read", unreadable, nullptr, 0},
        {"the second set fails", nullptr, unreadable, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto testbed = Testbed({std::make_shared<TwoSetReport>(c.before, c.ending)});
        TESTBED_OR_SKIP(testbed);
        const RunOptions options = testbed->Options({"casa"}, 1, 2);
        const auto results = testbed->RunAll(options);
        ASSERT_EQ(results.size(), 2 * Installation().data.firms.size());
        for (const auto& result : results) {
            EXPECT_EQ(result.status, reports::ReportStatus::Failed);
            EXPECT_EQ(result.files.size(), c.files);
        }
        EXPECT_EQ(UnnamedOutput(options.RunRoot()), std::vector<std::string>{});
    }
}

TEST_F(RunStreamTest, AnOutputFolderLostMidRunEndsTheRunWithTheError) {
    // The last job replaces the run's folder with a file: the manifest's last
    // lines and the status matrix can no longer be written.
    RunOptions options;
    int jobs = 0;
    auto rj = std::make_shared<TestReportGenerator>(
        "rj", true, [&](const reports::ReportRequest& request, const std::string& folder, std::stop_token stop) {
            auto result = TestReportGenerator::DefaultJob(request, folder, stop);
            if (++jobs == 4) {
                std::filesystem::remove_all(options.RunRoot());
                std::ofstream(options.RunRoot()) << "not a folder";
            }
            return result;
        });
    auto testbed = Testbed({rj});
    TESTBED_OR_SKIP(testbed);
    options = testbed->Options({"rj"}, 1, 1);
    std::vector<RunArtifactNotice> notices;
    options.on_artifact = [&](const RunArtifactNotice& notice) { notices.push_back(notice); };

    std::vector<reports::ReportResult> results;
    auto stream = testbed->Runner().Run(options, {});
    try {
        while (auto result = stream.Next()) results.push_back(std::move(*result));
        ADD_FAILURE() << "the run must end with the manifest's failure";
    } catch (const std::filesystem::filesystem_error& error) {
        EXPECT_EQ(error.path1(), std::filesystem::path(options.RunRoot()));
    }
    // Whenever the manifest tries its buffered lines, every job is handed on first.
    EXPECT_EQ(results.size(), 4u);
    EXPECT_EQ(stream.Next(), std::nullopt);
    EXPECT_EQ(testbed->Log().Count(spdlog::level::err, "Failed to write the run manifest"), 1) << testbed->Log().All();
    // Without its manifest there is nothing to draw the matrix from, and nothing claims it was written.
    for (const auto& notice : notices) EXPECT_TRUE(notice.IsProblem()) << notice.Describe();
    // The manifest's own failure is announced as well, for a window or a harness to show.
    const auto manifest =
        std::find_if(notices.begin(), notices.end(), [](const auto& n) { return n.kind == RunArtifactKind::Manifest; });
    ASSERT_NE(manifest, notices.end());
    EXPECT_EQ(manifest->FileName(), "_manifest.jsonl");
    EXPECT_NE(manifest->Describe().find("Rularea nu este consemnată complet"), std::string::npos)
        << manifest->Describe();
    EXPECT_EQ(testbed->Log().Count(spdlog::level::info, "Run roll-up written"), 0);
}

//! A manifest that cannot be written (a folder stands where it goes) is tried
//! at the 64th line, long before the run's end: every firm still has every
//! result handed on, and only then does the run end with the failure.
TEST_F(RunStreamTest, AManifestThatCannotBeWrittenMidRunLeavesOutNoFirm) {
    auto testbed = Testbed({std::make_shared<TestReportGenerator>("ra"), std::make_shared<TestReportGenerator>("rb"),
                            std::make_shared<TestReportGenerator>("rc")});
    TESTBED_OR_SKIP(testbed);
    const RunOptions options = testbed->Options({"ra", "rb", "rc"}, 1, 6);
    const std::filesystem::path manifest = std::filesystem::path(options.RunRoot()) / "_manifest.jsonl";
    std::filesystem::create_directories(manifest);
    std::vector<RunArtifactNotice> notices;
    RunOptions watched = options;
    watched.on_artifact = [&](const RunArtifactNotice& notice) { notices.push_back(notice); };

    std::vector<reports::ReportResult> results;
    auto stream = testbed->Runner().Run(watched, {});
    EXPECT_ANY_THROW(while (auto result = stream.Next()) results.push_back(std::move(*result)))
        << "the run ends with the manifest's failure";
    ASSERT_EQ(results.size(), 4u * 6u * 3u) << "past the 64 lines of the first write";
    std::map<std::string, int> per_firm;
    for (const auto& result : results) ++per_firm[result.request.firm->code];
    EXPECT_EQ(per_firm.size(), 4u);
    for (const auto& [firm, count] : per_firm) EXPECT_EQ(count, 18) << firm;
    EXPECT_GE(testbed->Log().Count(spdlog::level::warn, "Could not write the run manifest"), 1);
    EXPECT_EQ(testbed->Log().Count(spdlog::level::err, "Failed to write the run manifest"), 1) << testbed->Log().All();
    EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [](const RunArtifactNotice& notice) {
        return notice.kind == RunArtifactKind::Manifest && notice.IsProblem();
    }));
}

TEST_F(RunStreamTest, AStatusMatrixThatCannotBeWrittenIsAnnouncedAsAProblem) {
    auto testbed = Testbed({std::make_shared<TestReportGenerator>("rj")});
    TESTBED_OR_SKIP(testbed);
    RunOptions options = testbed->Options({"rj"}, 1, 1);
    // A folder where the workbook should go.
    std::filesystem::create_directories(std::filesystem::path(options.RunRoot()) / RunStatusMatrix::kFileName / "x");
    std::vector<RunArtifactNotice> notices;
    options.on_artifact = [&](const RunArtifactNotice& notice) { notices.push_back(notice); };
    EXPECT_EQ(testbed->RunAll(options).size(), 4u);
    EXPECT_EQ(testbed->ManifestOf(options).size(), 4u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, RunArtifactKind::StatusMatrix);
    EXPECT_TRUE(notices[0].IsProblem());
    EXPECT_EQ(testbed->Log().Count(spdlog::level::info, "Run roll-up written"), 0);
}

//! A job that takes a little while, counting the jobs that completed.
Job SlowCountedJob(std::atomic<int>& completed) {
    return [&completed](const reports::ReportRequest& request, const std::string& folder, std::stop_token stop) {
        std::this_thread::sleep_for(3ms);
        auto result = TestReportGenerator::DefaultJob(request, folder, stop);
        ++completed;
        return result;
    };
}

TEST_F(RunStreamTest, AParallelRunStoppedEarlyWaitsForItsFirmsAndLosesNoManifestLine) {
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "abandoned");
        std::atomic<int> completed{0};
        auto testbed = Testbed({std::make_shared<TestReportGenerator>("rj", true, SlowCountedJob(completed)),
                                std::make_shared<TestReportGenerator>("statsal", false, SlowCountedJob(completed))});
        TESTBED_OR_SKIP(testbed);
        std::stop_source stop;
        RunOptions options = testbed->Options({"rj", "statsal"}, 1, 6);
        options.firm_concurrency = 3;
        {
            auto stream = testbed->Runner().Run(options, stop.get_token());
            for (int i = 0; i < 5; ++i) ASSERT_TRUE(stream.Next().has_value());
            if (cancel) {
                stop.request_stop();
                EXPECT_THROW(stream.Next(), common::OperationCanceled);
            } else {
                stream.Close();
            }
            const int at_end = completed.load();
            std::this_thread::sleep_for(20ms);
            EXPECT_EQ(completed.load(), at_end);  // no firm still running
            EXPECT_LT(at_end, 4 * 12);
            EXPECT_EQ(testbed->ManifestOf(options).size(), static_cast<std::size_t>(at_end));
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(options.RunRoot()) / RunStatusMatrix::kFileName));
        }
    }
}

//! The run's results as comparable lines (paths relative to the output folder), and the files' contents.
std::pair<std::multiset<std::string>, std::map<std::string, std::string>> Outcome(
    const std::vector<reports::ReportResult>& results, const std::filesystem::path& out) {
    std::multiset<std::string> lines;
    std::map<std::string, std::string> files;
    for (const auto& result : results) {
        std::string line =
            fmt::format("{} {} {} {} {}", result.request.firm->IdentityKey(), RunManifest::PeriodToken(result.request),
                        result.request.report_key, static_cast<int>(result.status), result.row_count);
        for (const auto& file : result.files) {
            const auto relative = std::filesystem::relative(file, out).string();
            line += " " + relative;
            std::ifstream in(file);
            files[relative] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        lines.insert(line);
    }
    return {lines, files};
}

TEST_F(RunStreamTest, OneTwoOrEightFirmsAtOnceGiveTheSameResultsAndFiles) {
    std::optional<std::pair<std::multiset<std::string>, std::map<std::string, std::string>>> first;
    for (const int concurrency : {1, 2, 8}) {
        SCOPED_TRACE(concurrency);
        auto testbed = Testbed(
            {std::make_shared<TestReportGenerator>("rj"), std::make_shared<TestReportGenerator>("statsal", false)});
        TESTBED_OR_SKIP(testbed);
        RunOptions options = testbed->Options({"rj", "statsal"}, 1, 6);
        options.granularity = common::PeriodGranularity::Quarter;
        options.firm_concurrency = concurrency;
        const auto results = testbed->RunAll(options);
        EXPECT_EQ(results.size(), 32u);
        EXPECT_EQ(testbed->ManifestOf(options).size(), 32u);
        auto outcome = Outcome(results, testbed->Out());
        if (first) {
            EXPECT_EQ(outcome.first, first->first);
            EXPECT_EQ(outcome.second, first->second);
        } else {
            first = std::move(outcome);
        }
        EXPECT_EQ(testbed->Log().Count(spdlog::level::info, " [parallelism=8]"), concurrency == 8 ? 1 : 0);
    }
}

TEST_F(RunStreamTest, CallbacksThatThrowAreLoggedAndTheRunGoesOn) {
    auto testbed = Testbed({std::make_shared<TestReportGenerator>("rj")});
    TESTBED_OR_SKIP(testbed);
    const auto& firms = Installation().data.firms;
    RunOptions options = testbed->Options({"rj"}, 1, 1);
    // Two firms share a folder; only one of them is in the run, and the check still sees both.
    const std::string shared = (testbed->Out() / "comun").string();
    options.firm_output_folders = output::FirmOutputFolderMap{
        {models::FirmInfo::NormalizeRoot(Installation().root.string()) + "|" + firms[0].code, shared},
        {models::FirmInfo::NormalizeRoot(Installation().root.string()) + "|" + firms[1].code, shared}};
    options.firm_filter = std::vector<std::string>{firms[2].code};
    std::vector<reports::OutputFolderCollision> collisions;
    options.on_folder_collision = [&](const reports::OutputFolderCollision& collision) {
        collisions.push_back(collision);
        throw std::runtime_error("handler failed");
    };
    options.on_artifact = [](const RunArtifactNotice&) { throw std::runtime_error("handler failed"); };

    EXPECT_EQ(testbed->RunAll(options).size(), 1u);
    ASSERT_EQ(collisions.size(), 1u);
    EXPECT_EQ(collisions[0].firms.size(), 2u);
    auto& log = testbed->Log();
    EXPECT_EQ(log.Count(spdlog::level::warn, "OnFolderCollision handler threw for "), 1) << log.All();
    EXPECT_EQ(log.Count(spdlog::level::warn, "OnArtifact handler threw for _Stare-generare.xlsx"), 1);
    EXPECT_EQ(log.Count(spdlog::level::info, "all write into the output folder '" + shared + "'"), 1);
}

//! Two firms that would write one file each into one folder, told before a
//! run that covers at most one of them: the collision names the firms not in
//! the run, whose files would meet only in a run of both, and loses nothing.
TEST_F(RunStreamTest, FirmsThatWouldOverwriteOnlyIfRunTogetherAreToldSo) {
    auto testbed = Testbed({std::make_shared<TestReportGenerator>("rj")});
    TESTBED_OR_SKIP(testbed);
    const auto& firms = Installation().data.firms;
    const std::string root = models::FirmInfo::NormalizeRoot(Installation().root.string());
    struct Case {
        std::vector<std::string> run;         //!< the firms ticked, by code
        std::vector<std::string> not_in_run;  //!< of the two that share the folder
    };
    const Case cases[] = {
        {{firms[0].code}, {firms[1].code}},
        {{firms[2].code}, {firms[0].code, firms[1].code}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run.front());
        RunOptions options = testbed->Options({"rj"}, 1, 1);
        const std::string shared = (testbed->Out() / "comun").string();
        options.firm_output_folders =
            output::FirmOutputFolderMap{{root + "|" + firms[0].code, shared}, {root + "|" + firms[1].code, shared}};
        options.file_name_template = "{raport}_{perioada}";  // names no firm: the two firms' files meet
        options.firm_filter = c.run;
        std::vector<reports::OutputFolderCollision> collisions;
        options.on_folder_collision = [&](const reports::OutputFolderCollision& collision) {
            collisions.push_back(collision);
        };
        EXPECT_EQ(testbed->RunAll(options).size(), 1u);
        ASSERT_EQ(collisions.size(), 1u);
        const reports::OutputFolderCollision& told = collisions[0];
        EXPECT_TRUE(told.files_overwrite);
        EXPECT_FALSE(told.LosesFiles());
        std::vector<std::string> outside;
        for (const auto& firm : told.not_in_run) outside.push_back(firm->code);
        std::sort(outside.begin(), outside.end());
        EXPECT_EQ(outside, c.not_in_run);
        const std::string text = reports::OutputFolderCollision::Describe(told);
        EXPECT_FALSE(text.starts_with("⚠")) << text;
        EXPECT_NE(text.find(c.not_in_run.size() == 1 ? " nu este în această rulare, așa că nu se pierde nimic; "
                                                       "rapoartele lor s-ar suprascrie doar dacă firmele ar fi rulate "
                                                       "împreună."
                                                     : " nu sunt în această rulare, așa că nu se pierde nimic;"),
                  std::string::npos)
            << text;
    }
}

//! A firm's first month frees most of what it took, in gaps between blocks
//! it keeps, as a large firm's long reports leave their thread's heap: by its
//! second month the gaps are back with the system, not held until the firm
//! ends. Alone and beside another firm.
TEST_F(RunStreamTest, WhatAFirmsReportFreesGoesBackBeforeTheFirmEnds) {
    constexpr std::size_t kTaken = 64u << 20;
    constexpr std::size_t kBlock = 2048;
    constexpr std::size_t kKeptEvery = 32;  // one block kept in every 64 KB
    for (const int concurrency : {1, 2}) {
        SCOPED_TRACE(concurrency);
        const std::string first_firm = Installation().data.firms[0].code;
        std::vector<std::unique_ptr<char[]>> kept;
        std::size_t after_freeing = 0;
        std::size_t next_month = 0;
        auto job = [&](const ReportRequest& request, const std::string& folder, std::stop_token stop) {
            if (request.firm->code == first_firm && request.from.month() == January) {
                std::vector<std::unique_ptr<char[]>> taken(kTaken / kBlock);
                for (auto& block : taken) {
                    block = std::make_unique<char[]>(kBlock);
                    std::fill_n(block.get(), kBlock, 'x');
                }
                for (std::size_t i = 0; i < taken.size(); i += kKeptEvery) kept.push_back(std::move(taken[i]));
                taken.clear();
                after_freeing = platform::ResidentBytes();
                // As long as a large firm's report.
                std::this_thread::sleep_for(platform::kFreedMemoryReturnInterval + 50ms);
            } else if (request.firm->code == first_firm && request.from.month() == February) {
                next_month = platform::ResidentBytes();
            }
            return TestReportGenerator::DefaultJob(request, folder, stop);
        };
        auto testbed = Testbed({std::make_shared<TestReportGenerator>("rj", true, job)});
        TESTBED_OR_SKIP(testbed);
        RunOptions options = testbed->Options({"rj"}, 1, 2);
        options.granularity = common::PeriodGranularity::Month;
        options.firm_concurrency = concurrency;
        options.firm_filter = {first_firm, Installation().data.firms[1].code};
        EXPECT_EQ(testbed->RunAll(options).size(), 4u);
        ASSERT_GT(after_freeing, 0u);
        ASSERT_GT(next_month, 0u);
        // The gaps are some 60 MB; the blocks kept and the run's own memory are a few.
        EXPECT_LT(next_month + (40u << 20), after_freeing) << "resident after freeing " << (after_freeing >> 20)
                                                           << " MB, at the next month " << (next_month >> 20) << " MB";
    }
}

TEST_F(RunStreamTest, TheSettingsLineSurvivesADescriberThatThrows) {
    auto testbed = RunTestbed::Make(
        {.installs = {RunTestbed::InstallOf(Installation())},
         .generators = {std::make_shared<TestReportGenerator>("rj")},
         .describe_options = [](const RunOptions&) -> std::string { throw std::runtime_error("no"); }});
    TESTBED_OR_SKIP(testbed);
    RunOptions options = testbed->Options({"rj"}, 1, 1);
    options.firm_concurrency = -3;
    testbed->RunAll(options);
    EXPECT_EQ(testbed->Log().Count(spdlog::level::info, "): (could not describe: std::runtime_error)"), 1)
        << testbed->Log().All();
    EXPECT_EQ(testbed->Log().Count(spdlog::level::info, "parallelism"), 0);
}

}  // namespace
}  // namespace tallyvane::run
