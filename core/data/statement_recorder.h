#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::data {

//! While it lives, keeps the text of every statement DbReader runs, on any
//! thread, in the order they ran, with how long each took: a check of what
//! the program asks of a server (the oldest Firebird a Saga installation may
//! run) sees every statement the repositories send, and a profile sees where
//! a report's time goes. One recorder at a time.
class StatementRecorder {
public:
    //! A statement as it ran: its text and the time from its start to its
    //! last row (zero while it runs, or when it failed).
    struct Run {
        std::string sql;
        std::chrono::nanoseconds took{0};
    };

    //! Where Record filed a statement, for Took to add its time.
    struct Slot {
        std::uint64_t recorder = 0;  //!< 0: no recorder was alive
        std::size_t index = 0;
    };

    StatementRecorder();
    ~StatementRecorder();
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    std::vector<std::string> Statements() const;
    std::vector<Run> Runs() const;

    //! Hands the statement to the recorder alive, if any. DbReader calls it for every statement it runs.
    static Slot Record(std::string_view sql);
    //! The time the statement Record filed under `slot` took, if the same recorder still lives.
    static void Took(Slot slot, std::chrono::nanoseconds took);

private:
    std::uint64_t id_;
    mutable std::mutex mutex_;
    std::vector<Run> runs_;
};

}  // namespace tallyvane::data
