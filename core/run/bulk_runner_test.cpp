/*
 * Checks the static run-shape functions on firms and options built in memory, so no repository,
 * connection or stream is set up. The registry holds three test reports, of which "statsal" alone
 * cannot cover a period longer than a month; that difference drives the partition and span
 * expectations.
 */
#include "core/run/bulk_runner.h"

#include <gtest/gtest.h>

#include "core/reports/framework/report_registry.h"
#include "testing/run/test_report_generator.h"

namespace tallyvane::run {
namespace {

using namespace std::chrono;
using common::PeriodGranularity;

// The chrono operators do not check the date: an impossible day would compile and yield a value
// whose ok() is false.
constexpr year_month_day D(int y, unsigned m, unsigned d) { return year{y} / month{m} / day{d}; }

// The name has a default because the filter selects by root and code, code alone or tax id, and
// does not look at it.
models::FirmInfoPtr Firm(std::string root, std::string code, std::string cif, std::string name = "Firma") {
    return std::make_shared<const models::FirmInfo>(models::FirmInfo{
        .code = std::move(code), .install_root = std::move(root), .name = std::move(name), .cif = std::move(cif)});
}

// Registration order shows in the results: the message about unknown keys lists the known ones in
// this order.
reports::ReportRegistry Registry() {
    return reports::ReportRegistry({std::make_shared<TestReportGenerator>("rj"),
                                    std::make_shared<TestReportGenerator>("statsal", false),
                                    std::make_shared<TestReportGenerator>("jc")});
}

TEST(BulkRunnerTest, UnknownKeysAreRefusedNamingThemAndTheKnownOnes) {
    const auto registry = Registry();
    // Keys are found whatever their letter case, so "RJ" and "Statsal" count as registered.
    EXPECT_NO_THROW(BulkRunner::ValidateReportKeys({"RJ", "Statsal"}, registry));
    try {
        // One good key stands before two bad ones: the message must leave out "rj" and keep the
        // others in the order given.
        BulkRunner::ValidateReportKeys({"rj", "nope", "xyz"}, registry);
        FAIL() << "unknown keys must be refused";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Unknown report keys: nope, xyz. Known: rj, statsal, jc");
    }
}

TEST(BulkRunnerTest, TheFilterSelectsByIdentityKeyCodeOrTaxId) {
    // Code 0001 exists under two roots, so a bare code matches two firms and the identity key just
    // one. The tax ids come with "RO", without it, and in lower case with a blank, to exercise
    // normalisation on the firm's side too.
    const std::vector<models::FirmInfoPtr> firms = {Firm("/saga", "0001", "RO123"), Firm("/saga", "0002", "456"),
                                                    Firm("/other", "0001", "789"), Firm("/other", "0003", "ro 999")};
    struct Case {
        std::optional<std::vector<std::string>> filter;
        std::vector<int> expected;
    };
    // The expected numbers are indexes into `firms`. "RO456" finds the firm stored as "456", and
    // "999" the one stored as "ro 999", because both sides lose the prefix before they are
    // compared.
    const Case cases[] = {
        {std::nullopt, {0, 1, 2, 3}},
        {std::vector<std::string>{}, {0, 1, 2, 3}},
        {std::vector<std::string>{" 0001 "}, {0, 2}},
        {std::vector<std::string>{"/SAGA|0001"}, {0}},
        {std::vector<std::string>{"RO123"}, {0}},
        {std::vector<std::string>{"ro 123"}, {0}},
        {std::vector<std::string>{"123"}, {0}},
        {std::vector<std::string>{"RO456"}, {1}},
        {std::vector<std::string>{"999"}, {3}},
        {std::vector<std::string>{"nimic"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<models::FirmInfoPtr> expected;
        for (int i : c.expected) expected.push_back(firms[i]);
        // Shared pointers compare by address, so the filter has to return the very same firm
        // objects in the same order, not equal copies.
        EXPECT_EQ(BulkRunner::FilterFirms(firms, c.filter), expected);
    }
    EXPECT_EQ(BulkRunner::NormalizeCif("  Ro  77 "), "77");
    EXPECT_EQ(BulkRunner::NormalizeCif("R"), "R");
    // Two letters are enough for the prefix, even when no digits follow.
    EXPECT_EQ(BulkRunner::NormalizeCif("ROMA"), "MA");
}

TEST(BulkRunnerTest, KeysSplitIntoWholePeriodAndMonthOnlySpans) {
    const auto registry = Registry();
    RunOptions options{.from = D(2024, 1, 1),
                       .to = D(2024, 12, 31),
                       .report_keys = {"rj", "statsal"},
                       .granularity = PeriodGranularity::Quarter};
    const auto [whole, monthly] = BulkRunner::PartitionByPeriodCapability(options, registry);
    EXPECT_EQ(whole, std::vector<std::string>{"rj"});
    EXPECT_EQ(monthly, std::vector<std::string>{"statsal"});
    // The whole quarter comes first, then its three months. February ends on the 29th because 2024
    // is a leap year.
    EXPECT_EQ(BulkRunner::SpansWithin({D(2024, 1, 1), D(2024, 3, 31)}, options, whole, monthly),
              (std::vector<ReportSpan>{{D(2024, 1, 1), D(2024, 3, 31), {"rj"}, PeriodGranularity::Quarter},
                                       {D(2024, 1, 1), D(2024, 1, 31), {"statsal"}, PeriodGranularity::Month},
                                       {D(2024, 2, 1), D(2024, 2, 29), {"statsal"}, PeriodGranularity::Month},
                                       {D(2024, 3, 1), D(2024, 3, 31), {"statsal"}, PeriodGranularity::Month}}));
    EXPECT_EQ(BulkRunner::DescribeFan(options, monthly), " [1 report(s) still monthly: statsal]");

    // The same options object is changed step by step. This flag is still set when the granularity
    // becomes Month below, which shows that a monthly run puts every key in the first list despite
    // the split.
    options.split_into_monthly_files = true;
    const auto split = BulkRunner::PartitionByPeriodCapability(options, registry);
    EXPECT_TRUE(split.first.empty());
    EXPECT_EQ(split.second, (std::vector<std::string>{"rj", "statsal"}));
    EXPECT_EQ(BulkRunner::DescribeFan(options, split.second), " [monthly files, one folder per period]");

    options.granularity = PeriodGranularity::Month;
    const auto monthly_run = BulkRunner::PartitionByPeriodCapability(options, registry);
    EXPECT_EQ(monthly_run.first, (std::vector<std::string>{"rj", "statsal"}));
    // The key is passed by hand, since the partition left no month-only keys; the note must stay
    // empty because of the granularity alone.
    EXPECT_EQ(BulkRunner::DescribeFan(options, {"statsal"}), "");
}

TEST(BulkRunnerTest, FoldersNameTheFirmOnceAndFollowTheRunsGranularity) {
    const models::FirmInfo firm{.code = "0007", .install_root = "/saga", .name = "Alfa/Beta SRL", .cif = "RO1"};
    RunOptions options{.output_root = "/out", .granularity = PeriodGranularity::Quarter};
    // The slash in the name becomes an underscore, so the firm gets one folder and not two nested
    // ones.
    EXPECT_EQ(BulkRunner::FirmFolder(options, firm), "/out/Alfa_Beta SRL");
    EXPECT_EQ(BulkRunner::BuildOutputFolder(options, firm, D(2024, 4, 1)), "/out/Alfa_Beta SRL/2024/T2");

    // A root with {cod} already names the firm, so its name must not appear again below it.
    options.output_root = "/out/{cod}";
    EXPECT_EQ(BulkRunner::BuildOutputFolder(options, firm, D(2024, 4, 1)), "/out/0007/2024/T2");

    // A name from Saga's data never climbs out of the output folder.
    const models::FirmInfo dots{.code = "0008", .install_root = "/saga", .name = "..", .cif = "RO2"};
    // The root goes back to one that names no firm; with {cod} the fallback from name to code
    // would not be reached.
    options.output_root = "/out";
    EXPECT_EQ(BulkRunner::FirmFolder(options, dots), "/out/0008");
}

TEST(BulkRunnerTest, StartLineWordsAndTheSlowReportThreshold) {
    EXPECT_EQ(BulkRunner::PeriodUnitWord(PeriodGranularity::Quarter), "quarters");
    EXPECT_EQ(BulkRunner::PeriodUnitWord(PeriodGranularity::Semester), "semesters");
    EXPECT_EQ(BulkRunner::PeriodUnitWord(PeriodGranularity::Year), "years");
    EXPECT_EQ(BulkRunner::PeriodUnitWord(PeriodGranularity::Month), "months");

    // "0" and "-5" are whole numbers but below 1, and "7s" has text left over, so all three give
    // 15. Surrounding blanks and a plus sign do not spoil a good number.
    const std::pair<std::optional<std::string>, int> cases[] = {
        {std::nullopt, 15}, {"0", 15}, {"-5", 15}, {"abc", 15}, {"", 15}, {" 30 ", 30}, {"+4", 4}, {"7s", 15}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(BulkRunner::ParseSlowReportSeconds(text), expected);
}

}  // namespace
}  // namespace tallyvane::run
