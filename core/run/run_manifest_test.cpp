#include "core/run/run_manifest.h"

#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "testing/files/temp_folder_test.h"

#include "core/common/operation_canceled.h"

namespace tallyvane::run {
namespace {

using testing::ReadAll;

using namespace std::chrono;
using common::PeriodGranularity;

reports::ReportRequest Request(std::string code, std::string root, year_month_day from, PeriodGranularity g,
                               std::string key) {
    auto firm = std::make_shared<const models::FirmInfo>(
        models::FirmInfo{.code = std::move(code), .install_root = std::move(root), .name = "Firma"});
    return reports::ReportRequest{
        .firm = firm, .from = from, .to = from, .report_key = std::move(key), .granularity = g};
}

RunManifestEntry::Timestamp At(sys_days day, nanoseconds clock) { return floor<RunManifestEntry::Ticks>(day + clock); }

class RunManifestTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        root_ = dir_ / "run";
    }

    RunManifest::Clock FakeClock() {
        return [this] { return steady_clock::time_point(now_); };
    }

    std::filesystem::path root_;
    nanoseconds now_{0};
};

TEST_F(RunManifestTest, LinesFromResultsMatchTheGoldenBytes) {
    RunManifest manifest(root_, false);
    manifest.SetRunId("1a2b3c4d");
    reports::ReportResult ok{
        .request = Request("105", R"(C:\SAGA C.3.0)", year{2024} / 3 / 1, PeriodGranularity::Month, "jc"),
        .files = {R"(C:\Rapoarte\F\2024\03\F_jc.xlsx)", R"(C:\Rapoarte\F\2024\03\F_jc.pdf)"},
        .row_count = 212,
        .elapsed = microseconds(1'834'600)};
    RunManifestEntry entry = manifest.EntryFromResult(ok);
    entry.timestamp = At(sys_days(year{2024} / 4 / 2), 8h + 5min + 3s + 120ms);
    EXPECT_EQ(RunManifest::Serialize(entry),
              R"({"FirmCode":"105","Period":"2024-03","ReportKey":"jc","Status":"ok","RowCount":212,)"
              R"("Files":["C:\\Rapoarte\\F\\2024\\03\\F_jc.xlsx","C:\\Rapoarte\\F\\2024\\03\\F_jc.pdf"],)"
              R"("ElapsedMs":1834,"Timestamp":"2024-04-02T08:05:03.12+00:00",)"
              R"("InstallRoot":"C:\\SAGA C.3.0","RunId":"1a2b3c4d"})");

    const reports::ReportResult skip =
        reports::ReportResult::Skipped(Request("7", "/saga", year{2024} / 1 / 1, PeriodGranularity::Year, "cpp"),
                                       reports::SkipReason::PartidaSimpla, "Nu se aplică firmelor în partidă simplă.");
    entry = manifest.EntryFromResult(skip);
    entry.timestamp = At(sys_days(year{2024} / 4 / 2), 0s);
    EXPECT_EQ(RunManifest::Serialize(entry),
              R"({"FirmCode":"7","Period":"2024-AN","ReportKey":"cpp","Status":"skip","RowCount":0,"Files":[],)"
              R"("ElapsedMs":0,"Timestamp":"2024-04-02T00:00:00+00:00",)"
              R"("Note":"Nu se aplic\u0103 firmelor \u00EEn partid\u0103 simpl\u0103.","InstallRoot":"/saga",)"
              R"("SkipReason":"partida_simpla","RunId":"1a2b3c4d"})");

    reports::ReportResult skip_without_reason =
        reports::ReportResult::Skipped(skip.request, reports::SkipReason::None, std::nullopt);
    entry = manifest.EntryFromResult(skip_without_reason);
    EXPECT_FALSE(entry.skip_reason.has_value());
    EXPECT_FALSE(entry.note.has_value());

    const reports::ReportResult fail =
        reports::ReportResult::Fail(Request("7", "/saga", year{2024} / 7 / 1, PeriodGranularity::Quarter, "rj"),
                                    microseconds(999'900), std::runtime_error("Tabela lipsă\nîn baza de date"));
    entry = manifest.EntryFromResult(fail);
    entry.timestamp = At(sys_days(year{2024} / 4 / 2), 1ns * 100);
    EXPECT_EQ(RunManifest::Serialize(entry),
              R"({"FirmCode":"7","Period":"2024-T3","ReportKey":"rj","Status":"fail","RowCount":0,"Files":[],)"
              R"("ElapsedMs":999,"Timestamp":"2024-04-02T00:00:00.0000001+00:00",)"
              R"("Error":"Tabela lips\u0103\n\u00EEn baza de date","InstallRoot":"/saga","RunId":"1a2b3c4d"})");

    // The file holds the lines with CR LF, the last one included, and no byte-order mark.
    manifest.Append(entry);
    manifest.Append(entry);
    const std::string line = RunManifest::Serialize(entry) + "\r\n";
    EXPECT_EQ(ReadAll(root_ / "_manifest.jsonl"), line + line);
}

TEST(RunManifestKeys, PeriodTokensAndKeys) {
    struct Case {
        PeriodGranularity g;
        year_month_day from;
        std::string token;
    };
    const Case cases[] = {{PeriodGranularity::Month, year{2024} / 7 / 1, "2024-07"},
                          {PeriodGranularity::Quarter, year{2024} / 4 / 1, "2024-T2"},
                          {PeriodGranularity::Semester, year{2024} / 1 / 1, "2024-S1"},
                          {PeriodGranularity::Year, year{2024} / 1 / 1, "2024-AN"}};
    for (const Case& c : cases) EXPECT_EQ(RunManifest::PeriodToken(Request("1", "", c.from, c.g, "k")), c.token);

    EXPECT_EQ(RunManifest::Key(std::string(R"(c:\saga c.3.0\)"), std::string("105"), std::string("2024-03"),
                               std::string("jc")),
              RunManifest::Key(std::string(R"(C:\SAGA C.3.0)"), std::string("105"), std::string("2024-03"),
                               std::string("jc")));
    EXPECT_EQ(RunManifest::Key(std::string(R"(C:\SAGA C.3.0)"), std::string("105"), std::string("2024-03"),
                               std::string("jc")),
              R"(C:\SAGA C.3.0|105 2024-03 jc)");
    EXPECT_EQ(RunManifest::Key(std::nullopt, std::string("105"), std::nullopt, std::string("jc")), "|105  jc");
    EXPECT_EQ(RunManifest::NewRunId().size(), 8u);
}

TEST_F(RunManifestTest, BufferedAppendsWriteAt64LinesOrAfterTwoSeconds) {
    RunManifest manifest(root_, true, FakeClock());
    RunManifestEntry entry{.firm_code = "1", .status = "ok"};
    for (int i = 0; i < 63; ++i) manifest.Append(entry);
    EXPECT_FALSE(std::filesystem::exists(root_));
    manifest.Append(entry);
    const std::string line = RunManifest::Serialize(entry) + "\r\n";
    std::string expected;
    for (int i = 0; i < 64; ++i) expected += line;
    EXPECT_EQ(ReadAll(manifest.Path()), expected);
    manifest.Flush();
    EXPECT_EQ(ReadAll(manifest.Path()), expected);

    now_ += 1999ms;
    manifest.Append(entry);
    EXPECT_EQ(ReadAll(manifest.Path()), expected);
    now_ += 1ms;  // two seconds after the last write: written at once, with the line before it
    manifest.Append(entry);
    EXPECT_EQ(ReadAll(manifest.Path()), expected + line + line);
    manifest.Append(entry);
    manifest.Flush();
    EXPECT_EQ(ReadAll(manifest.Path()), expected + line + line + line);
}

TEST_F(RunManifestTest, FlushWithNothingPendingCreatesNothingAndMissingFileLoadsEmpty) {
    RunManifest manifest(root_ / "sub", true);
    manifest.Flush();
    EXPECT_FALSE(std::filesystem::exists(root_));
    EXPECT_TRUE(manifest.LoadAll().empty());
}

TEST_F(RunManifestTest, AFailedWriteKeepsThePendingLinesForTheNextWrite) {
    std::filesystem::create_directories(root_.parent_path());
    std::ofstream(root_) << "a file where the run root should be";
    RunManifest manifest(root_, false);
    const RunManifestEntry entry{.firm_code = "1"};
    EXPECT_ANY_THROW(manifest.Append(entry));
    EXPECT_ANY_THROW(manifest.Append(entry));
    std::filesystem::remove(root_);
    manifest.Flush();
    EXPECT_EQ(manifest.LoadAll().size(), 2u);
}

//! A run goes on past a failed write: the file is tried again by the same
//! rules counted from the failure, not at every line after it.
TEST_F(RunManifestTest, AFailedBufferedWriteIsTriedAgainAfter64MoreLinesOrTwoSeconds) {
    std::filesystem::create_directories(root_.parent_path());
    std::ofstream(root_) << "a file where the run root should be";
    RunManifest manifest(root_, true, FakeClock());
    const RunManifestEntry entry{.firm_code = "1"};
    for (int i = 0; i < 63; ++i) manifest.Append(entry);
    EXPECT_ANY_THROW(manifest.Append(entry)) << "the 64th line is written";
    for (int i = 0; i < 63; ++i) EXPECT_NO_THROW(manifest.Append(entry)) << i;
    EXPECT_ANY_THROW(manifest.Append(entry)) << "64 more";
    now_ += 1999ms;
    EXPECT_NO_THROW(manifest.Append(entry));
    now_ += 1ms;
    EXPECT_ANY_THROW(manifest.Append(entry)) << "two seconds after the failure";
    std::filesystem::remove(root_);
    manifest.Flush();
    EXPECT_EQ(manifest.LoadAll().size(), 130u);
}

TEST_F(RunManifestTest, CancelledAppendIsNotRecorded) {
    RunManifest manifest(root_, false);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(manifest.Append(RunManifestEntry{}, stop.get_token()), common::OperationCanceled);
    manifest.Flush();
    EXPECT_FALSE(std::filesystem::exists(manifest.Path()));
}

TEST(RunManifestParse, TolerantReaderSkipsUnusableLines) {
    const std::vector<std::string> lines = {
        R"({"FirmCode":"1","Period":"2024-01","ReportKey":"jc","Status":"ok","RowCount":3,"Files":["a",null],"ElapsedMs":5,"Timestamp":"2024-02-01T10:00:00.5+02:00","RunId":"r1","Extra":{"x":1}})",
        "",
        "   ",
        "null",
        R"({"FirmCode":"2","Status":"ok")",
        R"([{"FirmCode":"3"}])",
        R"({"FirmCode":"4","RowCount":"7"})",
        R"({"FirmCode":"5","RowCount":1.5})",
        R"({"FirmCode":"6"} trailing)",
        R"({"FirmCode":"7","Timestamp":"ieri"})",
        R"({"FirmCode":"8","RowCount":4294967296})",
        R"({"FirmCode":"9","Files":"a"})",
        R"({"firmcode":"10","Period":null})",
        R"({ "FirmCode" : "11" , "RowCount" : 2 , "Timestamp" : "2024-02-01T10:00:00Z" })",
    };
    const auto entries = RunManifest::ParseLines(lines);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].firm_code, "1");
    EXPECT_EQ(entries[0].row_count, 3);
    ASSERT_TRUE(entries[0].files.has_value());
    EXPECT_EQ(*entries[0].files, (std::vector<std::optional<std::string>>{"a", std::nullopt}));
    EXPECT_EQ(entries[0].timestamp, At(sys_days(year{2024} / 2 / 1), 8h + 500ms));
    EXPECT_EQ(entries[0].run_id, "r1");
    // Member names match exactly; missing members take their defaults.
    EXPECT_FALSE(entries[1].firm_code.has_value());
    EXPECT_FALSE(entries[1].period.has_value());
    EXPECT_FALSE(entries[1].files.has_value());
    EXPECT_EQ(entries[1].timestamp, RunManifestEntry::kNoTimestamp);
    EXPECT_EQ(entries[2].firm_code, "11");
    EXPECT_EQ(entries[2].timestamp, At(sys_days(year{2024} / 2 / 1), 10h));
}

TEST_F(RunManifestTest, LoadAllReturnsEveryRunsEntriesInFileOrderAndRoundTrips) {
    RunManifest first(root_, true);
    first.SetRunId("aaaaaaaa");
    RunManifestEntry entry{.firm_code = "1",
                           .period = "2024-01",
                           .report_key = "jc",
                           .status = "fail",
                           .files = std::vector<std::optional<std::string>>{},
                           .error = "ș\r\n\"x\"",
                           .run_id = "aaaaaaaa"};
    entry.timestamp = At(sys_days(year{2024} / 2 / 1), 1234567ns * 100);
    first.Append(entry);
    first.Flush();
    RunManifest second(root_, true);
    RunManifestEntry later = entry;
    later.status = "ok";
    later.run_id = "bbbbbbbb";
    second.Append(later);
    second.Flush();
    // Lines ending in a lone CR or LF are read as well.
    std::ofstream(second.Path(), std::ios::app | std::ios::binary) << "{\"FirmCode\":\"x\"}\r{\"FirmCode\":\"y\"}\n";
    const auto entries = second.LoadAll();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], entry);
    EXPECT_EQ(entries[1], later);
    EXPECT_EQ(entries[2].firm_code, "x");
    EXPECT_EQ(entries[3].firm_code, "y");
}

TEST_F(RunManifestTest, ConcurrentAppendersLoseAndMixNothing) {
    RunManifest manifest(root_, true);
    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                manifest.Append(RunManifestEntry{
                    .firm_code = std::to_string(t), .report_key = std::to_string(i), .error = std::string(200, 'e')});
            }
        });
    }
    threads.clear();
    manifest.Flush();
    const auto entries = manifest.LoadAll();
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kThreads * kPerThread));
    std::set<std::string> seen;
    for (const auto& e : entries) seen.insert(*e.firm_code + "/" + *e.report_key);
    EXPECT_EQ(seen.size(), entries.size());
}

}  // namespace
}  // namespace tallyvane::run
