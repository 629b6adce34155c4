#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::email {

//! A moment as the computer's clock showed it, with its offset from UTC: how
//! the e-mail files keep when a recipient was confirmed, when a message went
//! out and when the first real send was, so that a file read in another
//! season still says what the clock showed. Kept to the 100-nanosecond tick,
//! which reaches from year 1 (the time of a line that has none) to 9999. Its
//! text is ISO 8601 extended with the offset always written ("+00:00", never
//! "Z").
struct OffsetDateTime {
    //! 100-nanosecond steps: the seven fractional digits the text keeps.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    std::chrono::local_time<Ticks> clock{};  //!< the wall-clock date and time
    std::chrono::minutes offset{0};          //!< its offset from UTC

    //! 0001-01-01T00:00:00+00:00: what a send-log line without a time reads as.
    static OffsetDateTime Earliest();
    //! The computer's clock now, with its offset.
    static OffsetDateTime Now();
    //! The computer's wall-clock time of an instant, with the offset in force then.
    static OffsetDateTime Local(std::chrono::sys_time<Ticks> instant);
    //! ISO 8601 extended text: "yyyy-MM-dd", optionally "THH:mm", ":ss" and a
    //! fraction (digits past the seventh are dropped), then "Z", "+hh:mm" or
    //! "-hh:mm"; a time without offset is taken as the computer's local time.
    //! None for any other text or an impossible date or time.
    static std::optional<OffsetDateTime> Parse(std::string_view text);

    //! The instant the moment stands for.
    std::chrono::sys_time<Ticks> Instant() const {
        return std::chrono::sys_time<Ticks>(clock.time_since_epoch() - offset);
    }
    //! "yyyy-MM-ddTHH:mm:ss", the fraction to seven places without trailing
    //! zeros (no point for none), and the offset as +hh:mm or -hh:mm.
    std::string ToString() const;

    bool operator==(const OffsetDateTime&) const = default;
};

}  // namespace tallyvane::email
