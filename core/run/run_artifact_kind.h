#pragma once

namespace tallyvane::run {

//! Which run-level file a RunArtifactNotice is about.
enum class RunArtifactKind {
    StatusMatrix = 0,
    ClosingDashboard = 1,
    NoteCountDashboard = 2,
    ActivityDashboard = 3,
    EmailSendLog = 4,
    Manifest = 5,  //!< the run manifest, when lines of the run could not be written to it
};

}  // namespace tallyvane::run
