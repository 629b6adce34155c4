#pragma once

// Books as busy Saga offices leave them and as a reader must still leave them:
// past their sweep interval, or with a connect trigger that writes. Made
// through the embedded engine, as SYSDBA unless said otherwise, with code of
// their own (not the program's connection layer), so that a test checks the
// program against them.

#include <cstdint>
#include <filesystem>
#include <string>

namespace tallyvane::testing {

//! The transaction counters of a database as an attachment that runs no
//! transaction reads them.
struct TransactionCounters {
    std::int64_t oldest_interesting = 0;
    std::int64_t oldest_active = 0;
    std::int64_t next_transaction = 0;
    std::int64_t sweep_interval = 0;
};
TransactionCounters ReadTransactionCounters(const std::filesystem::path& database);

//! Leaves `database` past its sweep interval as a rollback that could not undo
//! its work leaves busy books: `dead_update` runs in a transaction without
//! automatic undo that is then rolled back, which marks it dead and keeps the
//! oldest interesting transaction at it, record versions of its own left on
//! the pages; then more committed transactions than `sweep_interval` follow,
//! and the sweep interval is set to `sweep_interval`. No sweep runs while it
//! is done (the interval is the engine's default of 20000 until the end).
//! Throws when the counters do not come out past the interval.
void LeaveSweepDue(const std::filesystem::path& database, const std::string& dead_update, int sweep_interval = 20);

//! Sets the sweep interval in the database's header, running no transaction.
void SetSweepInterval(const std::filesystem::path& database, int sweep_interval);

//! The table the connect trigger of AddConnectTriggerThatInserts writes to.
inline constexpr const char* kConnectLogTable = "JURNAL_CONECTARI";

//! Adds a table and an ON CONNECT trigger that, on every attach that fires it,
//! inserts one row in the engine's connect transaction and one more in an
//! autonomous transaction of its own.
void AddConnectTriggerThatInserts(const std::filesystem::path& database);

//! The rows of `table`, counted by an attach that fires no trigger.
std::int64_t CountRowsWithoutTriggers(const std::filesystem::path& database, const std::string& table);

//! Creates an empty database owned by the Firebird user `owner` (the embedded
//! engine takes the name as given).
void CreateDatabaseOwnedBy(const std::filesystem::path& database, const std::string& owner);

//! A database open through the test server (TALLYVANE_TEST_FB_*) as Saga keeps
//! a firm open: an attachment with a read-write transaction left running,
//! which holds the oldest interesting transaction where it started while other
//! transactions come and go. Rolled back and detached when it goes.
class RunningSagaSession {
public:
    //! Throws when the environment names no server.
    explicit RunningSagaSession(const std::filesystem::path& database);
    ~RunningSagaSession();
    RunningSagaSession(const RunningSagaSession&) = delete;
    RunningSagaSession& operator=(const RunningSagaSession&) = delete;

    //! Starts and commits `count` more transactions on another attachment of the server.
    void CommitOtherTransactions(int count) const;

private:
    struct Handles;
    void Release() noexcept;

    std::filesystem::path database_;
    Handles* handles_;
};

}  // namespace tallyvane::testing
