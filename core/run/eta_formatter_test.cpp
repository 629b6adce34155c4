/*
 * Covers the estimate and the clock text with fixed durations, so no test depends on the real
 * clock.
 */
#include "core/run/eta_formatter.h"

#include <gtest/gtest.h>

namespace tallyvane::run {
namespace {

using namespace std::chrono_literals;

TEST(EtaFormatterTest, EstimatesTheRemainingTimeAtThePaceSoFar) {
    EXPECT_EQ(EtaFormatter::FormatEta(10s, 0, 5), "ETA --:--");
    // A total of zero wins over the done count: 3 of 0 is unknown, not finished.
    EXPECT_EQ(EtaFormatter::FormatEta(10s, 3, 0), "ETA --:--");
    EXPECT_EQ(EtaFormatter::FormatEta(10s, 5, 5), "ETA 00:00");
    EXPECT_EQ(EtaFormatter::FormatEta(10s, 7, 5), "ETA 00:00");
    EXPECT_EQ(EtaFormatter::FormatEta(60s, 1, 3), "ETA 02:00");
    EXPECT_EQ(EtaFormatter::FormatEta(1h, 1, 3), "ETA 02:00:00");
}

TEST(EtaFormatterTest, DurationsAsClockDigits) {
    EXPECT_EQ(EtaFormatter::FormatDuration(1h), "01:00:00");
    // Just 100 ms short of an hour, this must drop the fraction and not round up to 01:00:00.
    EXPECT_EQ(EtaFormatter::FormatDuration(3599900ms), "59:59");
    EXPECT_EQ(EtaFormatter::FormatDuration(59s), "00:59");
    // Hours are not wrapped into days and may take more than two digits.
    EXPECT_EQ(EtaFormatter::FormatDuration(123h + 5s), "123:00:05");
    EXPECT_EQ(EtaFormatter::FormatDuration(3723s), "01:02:03");
}

}  // namespace
}  // namespace tallyvane::run
