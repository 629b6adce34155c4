#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::data {

//! While it lives, keeps the text of every statement DbReader runs, on any
//! thread, in the order they ran: a check of what the program asks of a
//! server (the oldest Firebird a Saga installation may run) sees every
//! statement the repositories send. One recorder at a time.
class StatementRecorder {
public:
    StatementRecorder();
    ~StatementRecorder();
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    std::vector<std::string> Statements() const;

    //! Hands the statement to the recorder alive, if any. DbReader calls it for every statement it runs.
    static void Record(std::string_view sql);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> statements_;
};

}  // namespace tallyvane::data
