#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/sagaweb/local_clock.h"

namespace tallyvane::sagaweb {

//! The Firebird backup a Saga Web download holds.
struct BackupEntry {
    //! In an archive, the entry's full name (its folders included); for a bare
    //! .fbk, its file name.
    std::string entry_name;
    std::int64_t length = 0;  //!< the backup's size in bytes, uncompressed
    //! In an archive, the entry's time as the archive stores it; for a bare
    //! .fbk, the file's modification time. Local clock times.
    std::optional<LocalClock::Time> entry_time;

    bool operator==(const BackupEntry&) const = default;
};

}  // namespace tallyvane::sagaweb
