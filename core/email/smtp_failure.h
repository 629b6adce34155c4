#pragma once

#include <string>

namespace tallyvane::email {

//! Why a message, a connection test or a probe did not go through: a short token for the send log
//! and usage statistics ("auth_failed", "delivery_uncertain", ...), the Romanian text the user
//! reads, and whether the cause may pass by itself, which decides the sender's one retry.
struct SmtpFailure {
    std::string token;
    std::string message;
    bool transient = false;

    bool operator==(const SmtpFailure&) const = default;
};

}  // namespace tallyvane::email
