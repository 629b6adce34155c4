#pragma once

// Internal to the connection library (and its tests): one scalar query
// straight through the client. Never include this from a public header.

#include <cstdint>
#include <optional>
#include <string>

namespace Firebird {
class IAttachment;
}

namespace tallyvane::connection::fb {

//! The first column of the first row of `sql`, asked for as a nullable
//! BIGINT (the server converts), in a read-only read-committed transaction of
//! its own; none for a null or no row. Failures are FbException.
std::optional<std::int64_t> QueryInt64(Firebird::IAttachment* attachment, const std::string& sql);

}  // namespace tallyvane::connection::fb
