#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/output/files/output_formats.h"
#include "core/reports/framework/report_result.h"
#include "core/run/bulk_runner.h"
#include "core/run/saga_reporting_services.h"
#include "testing/connection/saga_test_server.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/saga/saga_fixture.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::run {
namespace {

using std::chrono::year;
using std::chrono::year_month_day;

//! The bytes of a report file, the moment it was written left out: a PDF's
//! creation and change dates, a workbook's as its document properties hold
//! them and as its zip entries carry them (each entry is read on its own).
std::string WithoutTheMoment(const std::filesystem::path& file) {
    const std::string bytes = testing::ReadBytes(file);
    if (file.extension() == ".pdf") {
        static const std::regex kDates(R"(/(CreationDate|ModDate) \(D:[^)]*\))");
        return std::regex_replace(bytes, kDates, "/$1 ()");
    }
    if (file.extension() != ".xlsx") return bytes;
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) return bytes;
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) names.emplace_back(zip_get_name(archive, i, 0));
    zip_close(archive);
    static const std::regex kMoments(R"(<dcterms:(created|modified)([^>]*)>[^<]*</dcterms:)");
    std::string entries;
    for (const std::string& name : names) {
        entries += name + "\n" +
                   std::regex_replace(testing::ReadZipEntry(file, name), kMoments, "<dcterms:$1$2></dcterms:") + "\n";
    }
    return entries;
}

//! Every file of the firms' folders under a run root, by its path inside
//! the root, with its bytes. The run's own files at the root (status matrix,
//! manifest) are about the run, not about a period.
std::map<std::string, std::string> ReportFiles(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().parent_path() == root) continue;
        files.emplace(std::filesystem::relative(entry.path(), root).string(), WithoutTheMoment(entry.path()));
    }
    return files;
}

void RunInto(const SagaReportingServices& services, RunOptions options, int& succeeded) {
    services.Runner().Run(options, {}, [&](const reports::ReportResult& result) {
        EXPECT_NE(result.status, reports::ReportStatus::Failed)
            << result.request.report_key << " " << result.request.firm->code << ": " << result.error.value_or("");
        succeeded += result.Succeeded() ? 1 : 0;
        return true;
    });
}

//! The books scripts/demo makes for Saga C. The registers that list ledger
//! lines read a run's days once per firm and slice them per period: every
//! file of every period comes out byte for byte as a run of that period
//! alone writes it (but for the moment it was written), by month, by
//! quarter and over a new year.
TEST(OneReadOfARunTest, EachPeriodsFilesAreThoseOfARunOfThatPeriodAlone) {
    const testing::SagaFixture saga({.seed = 1001, .firms = 24, .months = 12, .year = 2025});
    auto saga_options = connection::TestServerOptions(saga.Installation().root.string());
    if (!saga_options) GTEST_SKIP() << "no Firebird server in the environment";
    run::SagaReportingSettings settings{.saga = std::move(*saga_options)};
    settings.output.file_formats = output::OutputFormats::All();
    const SagaReportingServices services(std::move(settings));

    // Three firms with books on both sides of the new year.
    std::vector<std::string> codes;
    for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
        if (firm.blocked || firm.LedgerLinesIn(year{2024} / 11 / 1, year{2024} / 12 / 31) == 0) continue;
        codes.push_back(firm.code);
        if (codes.size() == 3) break;
    }
    ASSERT_EQ(codes.size(), 3u) << "the demo books hold firms with a year before";

    struct Case {
        const char* name;
        year_month_day from, to;
        common::PeriodGranularity granularity;
    };
    for (const Case& c :
         {Case{"luni", year{2025} / 10 / 1, year{2025} / 12 / 31, common::PeriodGranularity::Month},
          Case{"trimestre", year{2025} / 1 / 1, year{2025} / 12 / 31, common::PeriodGranularity::Quarter},
          Case{"an nou", year{2024} / 11 / 1, year{2025} / 2 / 28, common::PeriodGranularity::Month}}) {
        SCOPED_TRACE(c.name);
        const testing::TempFolder together("tallyvane-one-read");
        const testing::TempFolder alone("tallyvane-one-read-alone");
        const RunOptions run{.from = c.from,
                             .to = c.to,
                             .report_keys = {"rj", "fisa", "rcasa", "rbanca", "jc", "facturi"},
                             .output_root = together.Path().string(),
                             .firm_filter = codes,
                             .firm_concurrency = 3,
                             .granularity = c.granularity};
        int succeeded_together = 0, succeeded_alone = 0;
        RunInto(services, run, succeeded_together);
        const std::vector<DateRange> periods = run.Periods();
        ASSERT_GT(periods.size(), 1u);
        for (const DateRange& period : periods) {
            RunOptions single = run;
            single.from = period.from;
            single.to = period.to;
            single.output_root = alone.Path().string();
            RunInto(services, single, succeeded_alone);
        }
        EXPECT_EQ(succeeded_together, succeeded_alone);
        EXPECT_GT(succeeded_together, static_cast<int>(periods.size() * codes.size() * 4));

        const auto expected = ReportFiles(alone.Path());
        const auto actual = ReportFiles(together.Path());
        ASSERT_FALSE(expected.empty());
        std::vector<std::string> missing, extra, differing;
        for (const auto& [name, bytes] : expected) {
            const auto found = actual.find(name);
            if (found == actual.end()) {
                missing.push_back(name);
            } else if (found->second != bytes) {
                differing.push_back(name);
            }
        }
        for (const auto& [name, bytes] : actual) {
            if (!expected.contains(name)) extra.push_back(name);
        }
        EXPECT_TRUE(missing.empty()) << missing.size() << " missing, e.g. " << missing.front();
        EXPECT_TRUE(extra.empty()) << extra.size() << " extra, e.g. " << extra.front();
        EXPECT_TRUE(differing.empty()) << differing.size() << " of " << expected.size() << " differ, e.g. "
                                       << differing.front();
    }
}

}  // namespace
}  // namespace tallyvane::run
