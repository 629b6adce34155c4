#include "core/reports/payroll/payroll_options.h"

#include <gtest/gtest.h>

#include "core/reports/framework/report_options.h"

namespace tallyvane::reports {
namespace {

TEST(PayrollOptionsTest, ReadsTheSettingAndKeepsItsDefaultOtherwise) {
    EXPECT_EQ(PayrollOptions::From({}), PayrollOptions{});
    struct Case {
        ReportOptions settings;
        bool skip_empty_payroll;
    };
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
    ReportOptions options{{"SkipEmptyPayroll", false}};
    PayrollOptions{}.WriteTo(options);
    EXPECT_TRUE(options.Empty()) << "the default is not kept";
    EXPECT_EQ(ReportOptions::Of(PayrollOptions{.skip_empty_payroll = false}),
              (ReportOptions{{"SkipEmptyPayroll", false}}));
}

}  // namespace
}  // namespace tallyvane::reports
