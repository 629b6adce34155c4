#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>

#include "core/models/failure_reason.h"

namespace tallyvane::connection {

//! Reduces any failure of a report, a connection attempt or a Saga Web import
//! to one FailureReason, so that results, logs and telemetry can group
//! failures without reading exception texts. Stateless; never throws.
//!
//! The chain of an exception is the exception itself followed by the
//! exceptions nested in it with std::throw_with_nested, outermost first.
class ConnectionFailureClassifier {
public:
    //! The reason of an exception and its nested chain: known exception types
    //! anywhere in the chain first, then the message rules outermost first.
    static models::FailureReason Classify(const std::exception& exception) noexcept;
    //! As above for a captured exception; a null pointer gives Other.
    static models::FailureReason Classify(const std::exception_ptr& exception) noexcept;

    //! What an AuthFailed failure means to the user, in the words every window uses for it (it
    //! starts in lower case: it follows "Eșec: " or the name of what failed). The server's own
    //! text is in English and is no more than a detail.
    static constexpr std::string_view kRefusedLoginText =
        "serverul Firebird a refuzat utilizatorul sau parola din setări";

    //! The stable lower-case token of a reason.
    static std::string_view ToTelemetryToken(models::FailureReason reason) noexcept;

    //! Windows Sockets error number -> reason; absent or unmapped codes give no value.
    static std::optional<models::FailureReason> MapSocketError(std::optional<std::int32_t> code) noexcept;

    //! The message rules for one exception alone (its nested chain ignored);
    //! None means this exception decides nothing.
    static models::FailureReason ClassifyByMessage(const std::exception& exception) noexcept;

    //! Whether the host named after "host " in a Firebird network-request
    //! message is this computer (blank, "localhost" or a loopback address).
    static bool HostInMessageIsLoopback(std::string_view message) noexcept;
};

}  // namespace tallyvane::connection
