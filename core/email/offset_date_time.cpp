#include "core/email/offset_date_time.h"

#include "core/common/text.h"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

namespace tallyvane::email {

namespace {

using namespace std::chrono;

//! The offset from UTC of the computer's time zone at a wall-clock time.
minutes OffsetOfLocal(local_seconds wall) {
    const auto day = floor<days>(wall);
    const year_month_day date(day);
    const hh_mm_ss time(wall - day);
    std::tm parts{};
    parts.tm_year = static_cast<int>(date.year()) - 1900;
    parts.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    parts.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    parts.tm_hour = static_cast<int>(time.hours().count());
    parts.tm_min = static_cast<int>(time.minutes().count());
    parts.tm_sec = static_cast<int>(time.seconds().count());
    parts.tm_isdst = -1;
    if (::mktime(&parts) == static_cast<std::time_t>(-1)) return minutes{0};
    return duration_cast<minutes>(seconds(parts.tm_gmtoff));
}

}  // namespace

OffsetDateTime OffsetDateTime::Earliest() { return {local_days(year{1} / 1 / 1), minutes{0}}; }

OffsetDateTime OffsetDateTime::Now() { return Local(floor<Ticks>(system_clock::now())); }

OffsetDateTime OffsetDateTime::Local(sys_time<Ticks> instant) {
    const std::time_t whole = static_cast<std::time_t>(floor<seconds>(instant).time_since_epoch().count());
    std::tm parts{};
    const minutes offset =
        ::localtime_r(&whole, &parts) != nullptr ? duration_cast<minutes>(seconds(parts.tm_gmtoff)) : minutes{0};
    return {local_time<Ticks>(instant.time_since_epoch() + offset), offset};
}

std::string OffsetDateTime::ToString() const {
    const auto day = floor<days>(clock);
    const year_month_day date(day);
    const hh_mm_ss time(clock - day);
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                   time.hours().count(), time.minutes().count(), time.seconds().count());
    if (const auto fraction = time.subseconds().count(); fraction != 0) {
        std::string digits = fmt::format("{:07}", fraction);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    const auto magnitude = offset.count() < 0 ? -offset.count() : offset.count();
    return text + fmt::format("{}{:02}:{:02}", offset.count() < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
}

std::optional<OffsetDateTime> OffsetDateTime::Parse(std::string_view text) {
    const auto y = common::DigitsAt(text, 0, 4), mo = common::DigitsAt(text, 5, 2), d = common::DigitsAt(text, 8, 2);
    if (!y || !mo || !d || text[4] != '-' || text[7] != '-') return std::nullopt;
    const year_month_day date{year{*y}, month(static_cast<unsigned>(*mo)), day(static_cast<unsigned>(*d))};
    if (!date.ok() || *y == 0) return std::nullopt;
    Ticks time_of_day{0};
    std::size_t at = 10;
    if (at < text.size() && text[at] == 'T') {
        const auto h = common::DigitsAt(text, 11, 2), mi = common::DigitsAt(text, 14, 2);
        if (!h || !mi || text[13] != ':' || *h > 23 || *mi > 59) return std::nullopt;
        time_of_day = hours(*h) + minutes(*mi);
        at = 16;
        if (at < text.size() && text[at] == ':') {
            const auto s = common::DigitsAt(text, 17, 2);
            if (!s || *s > 59) return std::nullopt;
            time_of_day += seconds(*s);
            at = 19;
            if (at < text.size() && text[at] == '.') {
                std::size_t end = at + 1;
                while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
                const std::size_t count = end - at - 1;
                if (count == 0) return std::nullopt;
                auto fraction = *common::DigitsAt(text, at + 1, std::min<std::size_t>(count, 7));
                for (std::size_t k = count; k < 7; ++k) fraction *= 10;
                time_of_day += Ticks(fraction);
                at = end;
            }
        }
    }
    const local_time<Ticks> wall(local_days(date).time_since_epoch() + time_of_day);
    if (at == text.size()) return OffsetDateTime{wall, OffsetOfLocal(floor<seconds>(wall))};
    if (text[at] == 'Z' && at + 1 == text.size()) return OffsetDateTime{wall, minutes{0}};
    if ((text[at] == '+' || text[at] == '-') && text.size() == at + 6 && text[at + 3] == ':') {
        const auto oh = common::DigitsAt(text, at + 1, 2), om = common::DigitsAt(text, at + 4, 2);
        if (!oh || !om || *oh > 14 || *om > 59) return std::nullopt;
        const minutes offset = hours(*oh) + minutes(*om);
        return OffsetDateTime{wall, text[at] == '-' ? -offset : offset};
    }
    return std::nullopt;
}

}  // namespace tallyvane::email
