/*
 * Checks the log text of run options against three kinds of input: bare defaults, a full set of
 * choices, and values that the readers reject. The default case compares the whole string, so it
 * also fixes the order of the settings; the others look up single values or search the text. Paths
 * are planted in the options, so a leak of one into the text fails a test.
 */
#include "core/diagnostics/run_options_log.h"

#include <gtest/gtest.h>

namespace tallyvane::diagnostics {
namespace {

using namespace std::chrono;

TEST(RunOptionsLogTest, DefaultsDescribeEveryChoiceWithoutPathsOrFirms) {
    run::RunOptions options;
    options.from = 2024y / January / 1;
    options.to = 2024y / March / 31;
    options.output_root = "/srv/rapoarte";
    // Whole-string equality means that adding, renaming or reordering a setting, or changing a
    // default, breaks this expectation and needs it updated.
    EXPECT_EQ(RunOptionsLog::Describe(options),
              "From=2024-01-01; To=2024-03-31; Reports=; FirmFilter=all; OpFirstNumber=implicit 1; "
              "ActivitySessionGapMinutes=30; Granularity=Month; SplitIntoMonthlyFiles=False; "
              "FileNameTemplate=(default); NirFiles=Both; SkipEmptyRegisters=True; SkipEmptyPayroll=True; "
              "GestiuneLayout=Sinteza; IncludeOffBalanceSheet=True; BalantaLayout=SumePrecedente; FirmConcurrency=1; "
              "Accounts=all; FirmOutputFolders=0; OutputRootHasTokens=False");
}

TEST(RunOptionsLogTest, ChosenOptionsAreCountedOrNamed) {
    run::RunOptions options;
    options.from = 2025y / April / 1;
    options.to = 2025y / June / 30;
    options.report_keys = {"balVerS", "jc"};
    options.firm_filter = std::vector<std::string>{"105", "106", "107"};
    options.accounts = std::vector<std::string>{"401", "4111"};
    // The bag mixes spellings: "skipemptypayroll" in lower case has to be found as
    // SkipEmptyPayroll, and the stored "gestiune" and "Model Saga" are expected back under the
    // names PerGestiune and Zilnic.
    options.report_options = {{"OpFirstNumber", std::int64_t{17}},
                              {"NirFiles", std::string("gestiune")},
                              {"GestiuneLayout", std::string("Model Saga")},
                              {"BalantaLayout", std::string("SolduriInitialeAn")},
                              {"skipemptypayroll", false},
                              {"ActivitySessionGapMinutes", std::int64_t{60}}};
    options.granularity = common::PeriodGranularity::Quarter;
    options.file_name_template = "{firma}_{raport}";
    options.firm_concurrency = 4;
    options.output_root = "/srv/rapoarte/{firma}";
    // The second folder is just spaces, so of two entries one is counted.
    options.firm_output_folders = output::FirmOutputFolderMap{{"|105", "/srv/a"}, {"|106", "  "}};
    const std::string text = RunOptionsLog::Describe(options);
    EXPECT_TRUE(
        text.starts_with("From=2025-04-01; To=2025-06-30; Reports=balVerS,jc; FirmFilter=3 firm(s); "
                         "OpFirstNumber=17;"))
        << text;
    const auto settings = RunOptionsLog::Settings(options);
    ASSERT_EQ(settings.size(), 15u);
    const auto value = [&](const std::string& name) {
        for (const auto& [n, v] : settings) {
            if (n == name) return v;
        }
        // An unknown name gives "?", which makes the comparison fail with a readable value.
        return std::string("?");
    };
    EXPECT_EQ(value("Granularity"), "Quarter");
    EXPECT_EQ(value("FileNameTemplate"), "{firma}_{raport}");
    EXPECT_EQ(value("NirFiles"), "PerGestiune");
    EXPECT_EQ(value("GestiuneLayout"), "Zilnic");
    EXPECT_EQ(value("BalantaLayout"), "SolduriInitialeAn");
    EXPECT_EQ(value("SkipEmptyPayroll"), "False");
    EXPECT_EQ(value("ActivitySessionGapMinutes"), "60");
    EXPECT_EQ(value("Accounts"), "2 prefix(es)");
    EXPECT_EQ(value("FirmOutputFolders"), "1");
    EXPECT_EQ(value("OutputRootHasTokens"), "True");
    // Both the output root and the firm folder begin with /srv, so one search covers the two.
    EXPECT_EQ(text.find("/srv"), std::string::npos) << "no path is described";
}

// The settings file keeps what the user typed; a value no reader would take is described as the
// default the run falls back to, never as the text itself.
TEST(RunOptionsLogTest, ValuesOutOfRangeOrOfAnotherTypeReadAsTheirDefaults) {
    run::RunOptions options;
    // 0 lies below the smallest accepted number, and 45 is within the day but not one of the
    // offered gaps; the rest have a type or text their reader does not take.
    options.report_options = {{"OpFirstNumber", std::int64_t{0}},
                              {"ActivitySessionGapMinutes", std::int64_t{45}},
                              {"NirFiles", std::string("/home/ana/nir")},
                              {"SkipEmptyPayroll", std::string("nu")},
                              {"GestiuneLayout", true},
                              {"BalantaLayout", std::int64_t{3}}};
    const std::string text = RunOptionsLog::Describe(options);
    // The closing semicolon makes each search match the whole value, and it works because the last
    // setting, which has none after it, is not in the list.
    for (const char* expected :
         {"OpFirstNumber=implicit 1;", "ActivitySessionGapMinutes=30;", "NirFiles=Both;", "SkipEmptyPayroll=True;",
          "GestiuneLayout=Sinteza;", "BalantaLayout=SumePrecedente;"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    }
    EXPECT_EQ(text.find("/home"), std::string::npos);

    // A choice kept as a number is not one the stock reports read: they keep their defaults, and so does the log.
    options.report_options = {{"NirFiles", std::int64_t{1}}, {"GestiuneLayout", std::int64_t{1}}};
    EXPECT_NE(RunOptionsLog::Describe(options).find("NirFiles=Both;"), std::string::npos);
    EXPECT_NE(RunOptionsLog::Describe(options).find("GestiuneLayout=Sinteza;"), std::string::npos);
}

}  // namespace
}  // namespace tallyvane::diagnostics
