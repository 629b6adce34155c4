#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"

namespace tallyvane::app {

//! One small state file kept in two copies, machine-wide first and per-user as the fallback: reads
//! take the machine-wide copy when it exists; the first read or write of a process may copy an older
//! per-user file into the machine-wide folder once (Lift); a machine-wide write that fails switches the
//! process to the per-user copy for good. Every write replaces a file whole (a crash never leaves
//! half a file), and nothing is ever read through or written over a link in the shared folder.
//!
//! Only what every account may share reaches the machine-wide copy: the lift and every machine-wide
//! write go through the store's share function, so what a user keeps for himself (a password, say)
//! stays in his own copy, which keeps its permissions on every rewrite (a new one is his alone).
class MachineFirstStore {
public:
    //! Makes sure the machine-wide folder exists; false when it cannot be made.
    using EnsureFolder = std::function<bool()>;
    //! What of a file's content may go into the machine-wide copy; none when nothing may.
    using Share = std::function<std::optional<std::string>(std::string_view content)>;
    //! Which copy a write is making: the machine-wide one; the per-user one beside it, after the
    //! machine-wide one was written (the mirror); or the per-user one alone, the only copy written.
    enum class Copy { kMachine, kMirror, kUserOnly };
    //! The content to write at `path`, given which copy it is and what is there now (none when nothing is);
    //! none leaves that copy as it is (and makes no per-user copy where there is none).
    using Content = std::function<std::optional<std::string>(Copy copy, const std::filesystem::path& path,
                                                             const std::optional<std::string>& current)>;
    //! Whether a per-user file found without a machine-wide copy becomes it: once, at the first read
    //! or write, or never (the machine-wide copy is then made by the first write alone).
    enum class Lift { kOnce, kNever };

    //! `machine_path` none keeps the store per-user only. `ensure_folder` none uses
    //! MachineStore::TryEnsureFolder on the machine path's folder with this store's logger.
    //! `mirror`: after each machine-wide write, write an existing per-user copy too (the layered
    //! settings read it after the machine-wide one, so a stale copy would win). `share` none shares
    //! the whole content.
    MachineFirstStore(std::optional<std::filesystem::path> machine_path, std::filesystem::path user_path,
                      common::Logger logger, bool mirror, EnsureFolder ensure_folder = nullptr, Share share = nullptr,
                      Lift lift = Lift::kOnce);

    const std::optional<std::filesystem::path>& MachinePath() const { return machine_path_; }
    const std::filesystem::path& UserPath() const { return user_path_; }

    //! The path to read now: the per-user one after a failed machine-wide write, else the
    //! machine-wide one when a regular file is there, else the per-user one (which may not exist).
    std::filesystem::path ReadPath();
    //! The content at ReadPath, none when no file is there. Throws std::filesystem::filesystem_error.
    std::optional<std::string> ReadText();
    //! The copies that exist and that the next Write would replace.
    std::vector<std::filesystem::path> ExistingCopiesToReplace();

    //! Writes `content` as the file: machine-wide (its shared part; then the mirror), or per-user when
    //! the machine-wide copy cannot be read or written. Throws std::filesystem::filesystem_error when
    //! the per-user write fails.
    void Write(std::string_view content);
    //! The same with each copy's content made from what that copy holds now; a failure of `content`
    //! other than std::filesystem::filesystem_error reaches the caller. The mirror may make the
    //! per-user copy where there is none. A failed mirror is only logged when the machine-wide copy
    //! took the change; when it had nothing to take, the per-user write is the change and its failure
    //! reaches the caller.
    void Write(const Content& content);

    //! The one-time copy of the per-user file into the machine-wide folder (none with Lift::kNever).
    void TryLift();

private:
    bool MachineCopyUsable();  // under lock_
    void TryLiftLocked();
    void MirrorToUserFile(const Content& content, bool machine_written);
    void WriteUserFile(const Content& content, Copy copy);

    const std::optional<std::filesystem::path> machine_path_;
    const std::filesystem::path user_path_;
    const common::Logger logger_;
    const bool mirror_;
    const EnsureFolder ensure_folder_;
    const Share share_;
    std::mutex lock_;
    bool lifted_;
    bool machine_write_failed_ = false;
    bool link_reported_ = false;
};

}  // namespace tallyvane::app
