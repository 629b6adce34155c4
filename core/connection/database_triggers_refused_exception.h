#pragma once

#include <stdexcept>
#include <string>

namespace tallyvane::connection {

//! A database left unopened because the server would not open it for this
//! Firebird user with its database triggers off (only SYSDBA and the
//! database's owner may). Opened with them on, an ON CONNECT trigger would run
//! in a transaction of the engine's own, and could write, whatever our read
//! only transactions promise. Carries the user's Romanian message.
class DatabaseTriggersRefusedException : public std::runtime_error {
public:
    DatabaseTriggersRefusedException(const std::string& user, const std::string& database);

    static std::string BuildMessage(const std::string& user, const std::string& database);

    const std::string& User() const noexcept { return user_; }

private:
    std::string user_;
};

}  // namespace tallyvane::connection
