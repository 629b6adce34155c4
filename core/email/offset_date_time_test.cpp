#include "core/email/offset_date_time.h"

#include <gtest/gtest.h>

#include "core/email/bucharest_time_test.h"

namespace tallyvane::email {
namespace {

using namespace std::chrono;

using BucharestTime = BucharestTimeTest;

TEST_F(BucharestTime, ParsesIsoTextsAndWritesThemBack) {
    struct Case {
        const char* text;
        std::optional<std::string> written;  //!< none: not a moment
    };
    const Case cases[] = {
        {"2024-03-05T14:07:09.5+02:00", "2024-03-05T14:07:09.5+02:00"},
        {"2024-03-05T14:07:09.1234567-03:30", "2024-03-05T14:07:09.1234567-03:30"},
        {"2024-03-05T14:07:09.123456789+00:00", "2024-03-05T14:07:09.1234567+00:00"},
        {"2024-03-05T14:07:09.000+01:00", "2024-03-05T14:07:09+01:00"},
        {"2024-03-05T14:07:09Z", "2024-03-05T14:07:09+00:00"},
        {"2024-03-05T14:07Z", "2024-03-05T14:07:00+00:00"},
        {"2024-03-05", "2024-03-05T00:00:00+02:00"},                 // local midnight, winter
        {"2024-07-05T10:00:00", "2024-07-05T10:00:00+03:00"},        // local time, summer
        {"0001-01-01T00:00:00+00:00", "0001-01-01T00:00:00+00:00"},  // the earliest, as a line without a time
        {"9999-12-31T23:59:59.9999999-14:00", "9999-12-31T23:59:59.9999999-14:00"},
        {"0000-01-01T00:00:00+00:00", std::nullopt},
        {"2024-02-30T10:00:00+02:00", std::nullopt},
        {"2024-03-05T24:00:00+02:00", std::nullopt},
        {"2024-03-05T10:00:00+2:00", std::nullopt},
        {"2024-03-05T10:00:00.+02:00", std::nullopt},
        {"2024-03-05 10:00:00", std::nullopt},
        {"05.03.2024", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto moment = OffsetDateTime::Parse(c.text);
        ASSERT_EQ(moment.has_value(), c.written.has_value()) << c.text;
        if (moment) {
            EXPECT_EQ(moment->ToString(), *c.written) << c.text;
        }
    }
}

TEST_F(BucharestTime, LocalTimesCarryTheOffsetOfTheirSeason) {
    const auto winter = OffsetDateTime::Local(sys_days(year{2024} / 1 / 15) + 10h);
    EXPECT_EQ(winter.ToString(), "2024-01-15T12:00:00+02:00");
    const auto summer = OffsetDateTime::Local(sys_days(year{2024} / 7 / 15) + 10h);
    EXPECT_EQ(summer.ToString(), "2024-07-15T13:00:00+03:00");
    EXPECT_EQ(summer.Instant(), sys_days(year{2024} / 7 / 15) + 10h);
    // Two moments of one instant written in two zones are the same instant.
    EXPECT_EQ(OffsetDateTime::Parse("2024-07-15T10:00:00Z")->Instant(),
              OffsetDateTime::Parse("2024-07-15T13:00:00+03:00")->Instant());
    EXPECT_EQ(OffsetDateTime::Earliest().ToString(), "0001-01-01T00:00:00+00:00");
    const auto now = OffsetDateTime::Now();
    EXPECT_LE(abs(now.Instant() - system_clock::now()), 5s);
}

}  // namespace
}  // namespace tallyvane::email
