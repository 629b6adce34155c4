#pragma once

#include <cstdint>
#include <string_view>

namespace tallyvane::models {

//! Why a report job, a connection attempt or an import failed. The numbers are
//! stored and compared unchanged; logs and telemetry show the tokens.
enum class FailureReason : std::int32_t {
    None = 0,
    ConnectionRefused = 1,
    HostUnreachable = 2,
    LocalPortsExhausted = 3,
    LocalBuffersExhausted = 4,
    AuthFailed = 5,
    MissingTable = 6,
    MissingColumn = 7,
    QueryError = 8,
    CloudFirmUnsupported = 9,
    SnapshotTooOld = 10,
    SnapshotRestoreFailed = 11,
    SnapshotUnsupportedVersion = 12,
    Other = 13,
};

//! The stable lower-case token of a reason; any number outside 0..12 gives "other".
std::string_view ToTelemetryToken(FailureReason reason) noexcept;

}  // namespace tallyvane::models
