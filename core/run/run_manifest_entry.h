#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallyvane::run {

//! One line of the run manifest: which firm, period and report a job was
//! about, how it ended, what it wrote, how long it took and which run made it.
//! The members are in the order of the line's JSON members; the JSON names
//! are the capitalised member names (FirmCode, Period, ...).
struct RunManifestEntry {
    //! Ticks of 100 ns: fine enough for the seven fractional digits of a
    //! line, wide enough to reach back to year 1.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    //! The moment of an entry, in UTC.
    using Timestamp = std::chrono::sys_time<Ticks>;
    //! The timestamp of a line that has none: 0001-01-01T00:00:00+00:00.
    static constexpr Timestamp kNoTimestamp =
        Timestamp(std::chrono::sys_days(std::chrono::year{1} / 1 / 1).time_since_epoch());

    std::optional<std::string> firm_code;
    std::optional<std::string> period;  //!< "2024-03", "2024-T1", "2024-S2", "2024-AN"
    std::optional<std::string> report_key;
    std::optional<std::string> status;  //!< "ok", "fail" or "skip"
    std::int32_t row_count = 0;
    //! Full paths in the order written; an element may be absent (JSON null).
    std::optional<std::vector<std::optional<std::string>>> files;
    std::int32_t elapsed_ms = 0;
    Timestamp timestamp = kNoTimestamp;
    std::optional<std::string> error;
    std::optional<std::string> note;          //!< the Romanian explanation of a skip
    std::optional<std::string> install_root;  //!< as the firm record holds it, not normalised
    std::optional<std::string> skip_reason;   //!< telemetry token, only for a skip with a reason
    std::optional<std::string> run_id;

    //! "RunManifestEntry { FirmCode = 105, Period = 2024-03, ... }", for logs.
    std::string ToString() const;

    bool operator==(const RunManifestEntry&) const = default;
};

}  // namespace tallyvane::run
