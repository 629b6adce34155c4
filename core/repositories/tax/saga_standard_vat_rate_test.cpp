/*
 * Checks on which day each change of the standard VAT rate takes effect.
 */
#include "core/repositories/tax/saga_standard_vat_rate.h"

#include <gtest/gtest.h>

#include "core/common/ro_culture.h"

namespace tallyvane::repositories {
namespace {

using namespace std::chrono;

TEST(SagaStandardVatRate, RateAt) {
    struct Case {
        year_month_day date;
        int rate;
    };
    // Each change is tested on the last day of the old rate and the day after: 31.07.2025 gives
    // 19, 01.08.2025 gives 21. The 1990 and 2030 rows lie beyond the first and last change.
    const Case cases[] = {
        {1990y / January / 1, 19},   {2005y / June / 15, 19},   {2010y / June / 30, 19},     {2010y / July / 1, 24},
        {2015y / December / 31, 24}, {2016y / January / 1, 20}, {2016y / December / 31, 20}, {2017y / January / 1, 19},
        {2025y / July / 31, 19},     {2025y / August / 1, 21},  {2030y / March / 1, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(common::RoCulture::ShortDate(c.date));
        EXPECT_EQ(SagaStandardVatRate::RateAt(c.date), c.rate);
    }
}

}  // namespace
}  // namespace tallyvane::repositories
