#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Firebird {
class IAttachment;
}

namespace tallyvane::connection {

//! The transaction counters of a database that decide whether the engine
//! sweeps it. At the start of a transaction the engine compares the oldest
//! snapshot that transaction needs kept (the oldest one any running
//! transaction still needs, or its own number when none runs) with the oldest
//! interesting transaction of the header; when they are more than the sweep
//! interval apart it starts a sweep, which rewrites data, index and page
//! inventory pages. A transaction left dead by a rollback holds the oldest
//! interesting one back until a sweep; so does one that is still running.
struct SweepCounters {
    std::int64_t oldest_interesting = 0;  //!< OIT: the oldest transaction not known committed
    std::int64_t oldest_active = 0;       //!< OAT: the oldest one that was running
    std::int64_t oldest_snapshot = 0;     //!< OST: the oldest snapshot kept for a running one
    std::int64_t next_transaction = 0;    //!< the number given to the latest transaction
    std::int64_t sweep_interval = 0;      //!< 0 switches the automatic sweep off
    //! Transactions running on the database now; none known when read from the header page.
    std::int64_t active_transactions = 0;

    //! Whether the next transaction started on the database would make the
    //! engine start a sweep. With none running that transaction's own number
    //! is the snapshot it needs; with some running it needs at most that of
    //! the oldest of them.
    bool WouldStartSweep() const noexcept;

    //! The counters an attachment reports (database information), read
    //! before any transaction of its own runs.
    static SweepCounters Of(Firebird::IAttachment* attachment);
    //! The counters in the text of the header page statistics the server's
    //! service manager gives ("Oldest transaction\t8", "Sweep interval:\t20",
    //! ...); none when the text lacks one of them. A header without a sweep
    //! interval has the engine's default of 20000.
    static std::optional<SweepCounters> FromHeaderStatistics(const std::vector<std::string>& lines);
};

}  // namespace tallyvane::connection
