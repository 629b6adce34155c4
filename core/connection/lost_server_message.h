#pragma once

#include <exception>
#include <optional>
#include <string>

namespace tallyvane::connection {

//! What the user reads when the Firebird server could not be reached, or the
//! link to it dropped in the middle of the work: a Romanian sentence naming the
//! server and its port and what to check, then the client's own words as the
//! server's answer, for support. The client says it in English and names no
//! port, and a dropped link names no server at all.
class LostServerMessage {
public:
    //! The text for a failure whose chain holds a Firebird error of a server
    //! that did not answer or went away; none for any other failure, and for
    //! one already told in Romanian (SagaServerUnreachableException).
    static std::optional<std::string> Of(const std::exception& failure);
    //! As above for a captured failure; a null pointer gives none.
    static std::optional<std::string> Of(const std::exception_ptr& failure);
};

}  // namespace tallyvane::connection
