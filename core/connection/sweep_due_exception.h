#pragma once

#include <stdexcept>
#include <string>

#include "core/connection/sweep_counters.h"

namespace tallyvane::connection {

//! A database left unread because its first transaction would make the engine
//! sweep it, rewriting its pages. Carries the user's Romanian message, which
//! says what to do.
class SweepDueException : public std::runtime_error {
public:
    SweepDueException(const std::string& database, const SweepCounters& counters);

    static std::string BuildMessage(const std::string& database, const SweepCounters& counters);

    const SweepCounters& Counters() const noexcept { return counters_; }

private:
    SweepCounters counters_;
};

}  // namespace tallyvane::connection
