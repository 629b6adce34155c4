#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/sagaweb/snapshot_record.h"

namespace tallyvane::sagaweb {

enum class SagaWebImportOutcome {
    Added = 0,            //!< the firm was not in the store
    Replaced = 1,         //!< the firm's copy was replaced in its slot
    AlreadyImported = 2,  //!< the store already holds this copy; nothing changed
};

//! "Added", "Replaced" or "AlreadyImported".
std::string_view ToString(SagaWebImportOutcome outcome) noexcept;

//! What an import left in the store.
struct SagaWebImportResult {
    SnapshotRecord record;  //!< the firm's record after the import
    SagaWebImportOutcome outcome = SagaWebImportOutcome::Added;

    //! For a new or replaced copy without accounting entries, the caution that
    //! its reports will come out empty; none otherwise.
    std::optional<std::string> Warning() const;
};

}  // namespace tallyvane::sagaweb
