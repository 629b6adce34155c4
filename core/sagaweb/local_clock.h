#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <ratio>

namespace tallyvane::sagaweb {

//! Times of the Saga Web store: wall-clock times of this computer, kept to the
//! tenth of a microsecond (the resolution the catalogue writes).
class LocalClock {
public:
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    using Time = std::chrono::local_time<Ticks>;

    //! 0001-01-01 00:00:00, the value of a time never set.
    static constexpr Time kMinimum{std::chrono::local_days{std::chrono::year{1} / 1 / 1}.time_since_epoch()};

    //! The current local time.
    static Time Now();
    //! A moment as the local clock showed it then.
    static Time FromSystem(std::chrono::system_clock::time_point moment);
    //! A UTC moment as the local clock showed it then, for any time of the calendar.
    static Time FromUtc(std::chrono::sys_time<Ticks> moment);
    //! A file's modification time as the local clock showed it.
    static Time FromFile(std::filesystem::file_time_type moment);
    //! The moment a local time stands for (the earlier one when the clock
    //! went back over it).
    static std::chrono::sys_time<Ticks> ToSystem(Time time);
    //! The offset from UTC in force at that local time.
    static std::chrono::minutes OffsetAt(Time time);
};

}  // namespace tallyvane::sagaweb
