#pragma once

#include <stdexcept>
#include <string>

#include "core/models/failure_reason.h"

namespace tallyvane::sagaweb {

//! The failure of a Saga Web import, with the user's Romanian message. The
//! failure classifier returns its reason unchanged: SnapshotRestoreFailed when
//! an archive, its database or the restore folder cannot be used,
//! SnapshotUnsupportedVersion when a backup is refused by its version.
class SagaWebImportException : public std::runtime_error {
public:
    SagaWebImportException(models::FailureReason reason, const std::string& message)
        : std::runtime_error(message), reason_(reason) {}

    models::FailureReason Reason() const noexcept { return reason_; }

private:
    models::FailureReason reason_;
};

}  // namespace tallyvane::sagaweb
