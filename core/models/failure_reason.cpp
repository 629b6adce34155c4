/*
 * Maps a failure reason to its fixed text token through one switch; the views returned point at
 * string literals, so they stay valid for the whole run.
 */
#include "core/models/failure_reason.h"

namespace tallyvane::models {

std::string_view ToTelemetryToken(FailureReason reason) noexcept {
    // Without a default label, a compiler that warns about unhandled enumerators can point out a
    // new reason that has no token yet.
    switch (reason) {
        case FailureReason::None: return "none";
        case FailureReason::ConnectionRefused: return "connection_refused";
        case FailureReason::HostUnreachable: return "host_unreachable";
        case FailureReason::LocalPortsExhausted: return "local_ports_exhausted";
        case FailureReason::LocalBuffersExhausted: return "local_buffers_exhausted";
        case FailureReason::AuthFailed: return "auth_failed";
        case FailureReason::MissingTable: return "missing_table";
        case FailureReason::MissingColumn: return "missing_column";
        case FailureReason::QueryError: return "query_error";
        case FailureReason::CloudFirmUnsupported: return "cloud_firm_unsupported";
        case FailureReason::SnapshotTooOld: return "snapshot_too_old";
        case FailureReason::SnapshotRestoreFailed: return "snapshot_restore_failed";
        case FailureReason::SnapshotUnsupportedVersion: return "snapshot_unsupported_version";
        // Leaves the switch to share the return below with numbers that match no enumerator, for
        // example 99 cast to the enum.
        case FailureReason::Other: break;
    }
    return "other";
}

}  // namespace tallyvane::models
