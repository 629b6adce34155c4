#include "core/output/signing/stamp_appearance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tallyvane::output {
namespace {

//! Runs with the process time zone set to `zone`, restoring the previous one afterwards.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* previous = std::getenv("TZ")) previous_ = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

std::chrono::system_clock::time_point Utc(int year, int month, int day, int hour, int minute) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    return std::chrono::system_clock::from_time_t(timegm(&parts));
}

TEST(StampAppearance, WritesTheLocalTimeWithItsOffsetFromUtc) {
    struct Case {
        const char* zone;
        std::chrono::system_clock::time_point when;
        const char* expected;
    };
    const Case cases[] = {
        {"Europe/Bucharest", Utc(2024, 1, 15, 8, 5), "2024.01.15 10:05:00 +02:00"},
        {"Europe/Bucharest", Utc(2024, 7, 15, 21, 30), "2024.07.16 00:30:00 +03:00"},
        {"UTC", Utc(2024, 7, 15, 21, 30), "2024.07.15 21:30:00 +00:00"},
        {"America/St_Johns", Utc(2024, 1, 15, 12, 0), "2024.01.15 08:30:00 -03:30"},
    };
    for (const Case& c : cases) {
        TimeZone zone(c.zone);
        EXPECT_EQ(StampAppearance::FormatLocalTime(c.when), c.expected) << c.zone;
    }
}

TEST(StampAppearance, DrawsTheFrameAndTheLinesFromTheTop) {
    TimeZone zone("UTC");
    const std::string with_reason = StampAppearance("Ana", "Semnat digital").Draw(230, 46, Utc(2024, 3, 5, 9, 0));
    EXPECT_NE(with_reason.find("0.6 w 0 0 230 46 re S"), std::string::npos) << with_reason;
    EXPECT_NE(with_reason.find("BT /F1 8 Tf 4 34 Td (Semnat digital de Ana) Tj ET"), std::string::npos) << with_reason;
    EXPECT_NE(with_reason.find("BT /F2 7 Tf 4 23 Td (Data: 2024.03.05 09:00:00 +00:00) Tj ET"), std::string::npos);
    EXPECT_NE(with_reason.find("BT /F2 7 Tf 4 13 Td (Semnat digital) Tj ET"), std::string::npos);

    const std::string without_reason = StampAppearance("Ana", " ").Draw(230, 46, Utc(2024, 3, 5, 9, 0));
    EXPECT_EQ(without_reason.find("4 13 Td"), std::string::npos);
}

}  // namespace
}  // namespace tallyvane::output
