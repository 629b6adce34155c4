/*
 * Tests how the payroll options are read from and written to the option bag, and how the first
 * order number is parsed and printed. Tables pair each stored value with the expected option,
 * including wrong types and values just outside the range. Defaults are expected to leave the bag
 * empty.
 */
#include "core/reports/payroll/payroll_options.h"

#include <optional>

#include <gtest/gtest.h>

#include "core/reports/framework/report_options.h"
#include "core/reports/payroll/op_first_number_setting.h"

namespace tallyvane::reports {
namespace {

TEST(PayrollOptionsTest, ReadsTheSettingAndKeepsItsDefaultOtherwise) {
    EXPECT_EQ(PayrollOptions::From({}), PayrollOptions{});
    struct Case {
        ReportOptions settings;
        bool skip_empty_payroll;
    };
    // Names match regardless of case, and an option with another name has no effect.
    const Case cases[] = {
        {{{"SkipEmptyPayroll", false}}, false},
        {{{"skipemptypayroll", false}}, false},
        {{{"SkipEmptyPayroll", true}}, true},
        // A value of another type keeps the default: a setting never stops a run.
        {{{"SkipEmptyPayroll", std::string("nu")}}, true},
        {{{"SkipEmptyRegisters", false}}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PayrollOptions::From(c.settings).skip_empty_payroll, c.skip_empty_payroll) << c.settings.ToString();
    }
    // Starts from a non-default entry, so the check proves that writing a default removes what was
    // there.
    ReportOptions options{{"SkipEmptyPayroll", false}};
    PayrollOptions{}.WriteTo(options);
    EXPECT_TRUE(options.Empty()) << "the default is not kept";
    EXPECT_EQ(ReportOptions::Of(PayrollOptions{.skip_empty_payroll = false}),
              (ReportOptions{{"SkipEmptyPayroll", false}}));
}

TEST(PayrollOptionsTest, ReadsTheFirstPaymentOrderNumber) {
    struct Case {
        ReportOptions settings;
        std::optional<std::int32_t> first;
    };
    // Covers both sides of each limit and both stored types: text is trimmed and parsed, while a
    // flag counts as no number.
    const Case cases[] = {
        {{}, std::nullopt},
        {{{"OpFirstNumber", std::int64_t{12}}}, 12},
        {{{"opfirstnumber", std::int64_t{999999999}}}, 999999999},
        {{{"OpFirstNumber", std::int64_t{0}}}, std::nullopt},
        {{{"OpFirstNumber", std::int64_t{1000000000}}}, std::nullopt},
        {{{"OpFirstNumber", std::string(" 41 ")}}, 41},
        {{{"OpFirstNumber", std::string("+41")}}, std::nullopt},
        {{{"OpFirstNumber", true}}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PayrollOptions::From(c.settings).op_first_number, c.first) << c.settings.ToString();
    }
    EXPECT_EQ(ReportOptions::Of(PayrollOptions{.op_first_number = 7}),
              (ReportOptions{{"OpFirstNumber", std::int64_t{7}}}));
    // An explicit 1 is the default, so nothing is stored for it.
    EXPECT_TRUE(ReportOptions::Of(PayrollOptions{.op_first_number = 1}).Empty());
}

TEST(OpFirstNumberSettingTest, TakesDigitsFromOneToNineHundredNinetyNineMillion) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> number;
    };
    // The twenty-digit text would overflow 64 bits, but is rejected at its tenth digit. The last
    // entry is a non-ASCII digit, whose bytes all fall outside '0' to '9'.
    const Case cases[] = {
        {"", 1},    {"   ", 1}, {"7", 7},      {" 0012 ", 12}, {"999999999", 999999999}, {"0", {}},
        {"-3", {}}, {"+3", {}}, {"1 000", {}}, {"1.000", {}},  {"1000000000", {}},       {"99999999999999999999", {}},
        {"٣", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(OpFirstNumberSetting::TryParse(c.text), c.number) << c.text;
    // None and 1 share the empty text, so parsing it back gives 1 for both.
    EXPECT_EQ(OpFirstNumberSetting::ToText(std::nullopt), "");
    EXPECT_EQ(OpFirstNumberSetting::ToText(1), "");
    EXPECT_EQ(OpFirstNumberSetting::ToText(120), "120");
}

}  // namespace
}  // namespace tallyvane::reports
