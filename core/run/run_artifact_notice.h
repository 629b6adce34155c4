#pragma once

#include <optional>
#include <string>

#include "core/output/files/replaceable_file.h"

#include "core/run/run_artifact_kind.h"

namespace tallyvane::run {

//! What became of one file written once per run (or per e-mail send) over the
//! previous run's file: written in place, written under another name (the old
//! one was open in Excel or protected), or not written. The accountant must be
//! told plainly when the file in the folder is not this run's.
struct RunArtifactNotice {
    RunArtifactKind kind = RunArtifactKind::StatusMatrix;
    std::string intended_path;                //!< the full path the file was meant to have
    std::optional<std::string> written_path;  //!< where this run's content went; absent when not written
    bool stale_file_remains = false;          //!< a file from an earlier run is still at intended_path
    std::optional<std::string> error;         //!< for a file that was not written, the failure's message

    //! Written somewhere; the stale flag is set when that is not the target
    //! and a file is at the target right now.
    static RunArtifactNotice Written(RunArtifactKind kind, std::string target_path, std::string written_path);
    //! Not written; the caller says whether a file exists at the target.
    static RunArtifactNotice Failed(RunArtifactKind kind, std::string target_path, bool stale_file_remains,
                                    std::optional<std::string> error);

    //! What a write through ReplaceableFile to `target_path` became.
    static RunArtifactNotice From(RunArtifactKind kind, std::string target_path,
                                  const output::ReplaceableFile::Outcome& outcome);

    //! Not written, or written elsewhere than intended (paths compared ordinally, case ignored).
    bool IsProblem() const;
    //! The file-name part of intended_path.
    std::string FileName() const;
    //! The Romanian explanation of a problem for the user; the empty text otherwise.
    std::string Describe() const;
    //! Every member, the derived ones included; for logs.
    std::string ToString() const;

    bool operator==(const RunArtifactNotice&) const = default;
};

}  // namespace tallyvane::run
