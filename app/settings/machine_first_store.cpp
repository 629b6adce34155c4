/*
 * Picks, for each read and write, between a machine-wide and a per-user copy of one state file.
 * The public read and write methods first take lock_ and run the pending lift, then choose a copy
 * from the machine path, the failure flag and what is on disk. A machine-wide write passes through
 * share_ and is followed by the mirror. A filesystem_error on that way sets machine_write_failed_,
 * and from then on this object reads and writes the per-user file.
 */
#include "app/settings/machine_first_store.h"

#include <spdlog/spdlog.h>

#include "app/settings/machine_store.h"
#include "platform/safe_file.h"

namespace tallyvane::app {

namespace fs = std::filesystem;

namespace {

// Machine-wide files are readable by every account and writable by the folder's group, whichever
// account's umask wrote them last.
constexpr unsigned kMachineFileMode = 0664;
// A user's own copy may hold what he keeps for himself.
constexpr unsigned kNewUserFileMode = 0600;

//! The permission bits of the file at `path` (through a link), none when there is none.
std::optional<unsigned> ModeOf(const fs::path& path) {
    std::error_code error;
    const auto status = fs::status(path, error);
    // A failed lookup gives none instead of an exception, and so does anything other than a
    // regular file, such as a folder.
    if (error || !fs::is_regular_file(status)) return std::nullopt;
    return static_cast<unsigned>(status.permissions() & fs::perms::mask);
}

}  // namespace

// The initialisers rely on the order in which the class declares its fields: the default
// ensure_folder_ captures machine_path_ and logger_, which are set by then, while the parameters
// they came from are already moved from. lifted_ starts true without a machine path, and that is
// what lets TryLiftLocked dereference machine_path_ unchecked.
MachineFirstStore::MachineFirstStore(std::optional<fs::path> machine_path, fs::path user_path, common::Logger logger,
                                     bool mirror, EnsureFolder ensure_folder, Share share, Lift lift)
    : machine_path_(std::move(machine_path)),
      user_path_(std::move(user_path)),
      logger_(logger ? std::move(logger) : common::NullLogger()),
      mirror_(mirror),
      ensure_folder_(ensure_folder
                         ? std::move(ensure_folder)
                         : EnsureFolder([folder = machine_path_ ? machine_path_->parent_path() : fs::path(),
                                         log = logger_] { return MachineStore::TryEnsureFolder(folder, log); })),
      share_(std::move(share)),
      lifted_(!machine_path_ || lift == Lift::kNever) {}

bool MachineFirstStore::MachineCopyUsable() {
    // The failure flag outranks the disk: after a failed write even an existing machine-wide file
    // is passed over.
    if (!machine_path_ || machine_write_failed_) return false;
    const auto kind = platform::SafeFile::KindOf(*machine_path_);
    if (kind == platform::PathKind::SymbolicLink && !link_reported_) {
        link_reported_ = true;
        logger_->warn("MachineFirstStore: {Machine} is a symbolic link; it is not followed and {User} is used instead.",
                      fmt::arg("Machine", machine_path_->string()), fmt::arg("User", user_path_.string()));
    }
    return kind == platform::PathKind::Regular;
}

fs::path MachineFirstStore::ReadPath() {
    std::lock_guard lock(lock_);
    // The lift comes before the choice, so the very first read already gets the copy it has just
    // made.
    TryLiftLocked();
    return MachineCopyUsable() ? *machine_path_ : user_path_;
}

std::optional<std::string> MachineFirstStore::ReadText() {
    fs::path path;
    bool machine = false;
    {
        // The lock covers the choice alone; the file is read after it is released. The link policy
        // therefore goes along with the path, as the file may have changed since its kind was
        // checked.
        std::lock_guard lock(lock_);
        TryLiftLocked();
        machine = MachineCopyUsable();
        path = machine ? *machine_path_ : user_path_;
    }
    return platform::SafeFile::Read(path, machine ? platform::LinkPolicy::Refuse : platform::LinkPolicy::Follow);
}

std::vector<fs::path> MachineFirstStore::ExistingCopiesToReplace() {
    std::lock_guard lock(lock_);
    TryLiftLocked();
    std::vector<fs::path> copies;
    // Unlike MachineCopyUsable, this stays true while the machine-wide file is missing, because
    // the next Write would then create it. With only a per-user file present, the result is empty
    // without the mirror and holds user_path_ with it.
    const bool machine_mode = machine_path_ && !machine_write_failed_;
    if (machine_mode && platform::SafeFile::KindOf(*machine_path_) == platform::PathKind::Regular) {
        copies.push_back(*machine_path_);
    }
    if ((!machine_mode || mirror_) && platform::SafeFile::KindOf(user_path_) != platform::PathKind::Missing) {
        copies.push_back(user_path_);
    }
    return copies;
}

void MachineFirstStore::Write(std::string_view content) {
    Write([content](Copy copy, const fs::path&, const std::optional<std::string>& current) {
        // The mirror refreshes a per-user copy that is there; it makes none.
        if (copy == Copy::kMirror && !current) return std::optional<std::string>();
        return std::optional<std::string>(content);
    });
}

void MachineFirstStore::Write(const Content& content) {
    // The lock is held while `content` runs and the files are replaced. `content` must not call
    // back into this store: the mutex is not recursive.
    std::unique_lock lock(lock_);
    TryLiftLocked();
    // A folder that cannot be made does not set machine_write_failed_, so the next Write tries the
    // machine-wide copy again.
    if (machine_path_ && !machine_write_failed_ && ensure_folder_()) {
        try {
            const auto current = platform::SafeFile::Read(*machine_path_, platform::LinkPolicy::Refuse);
            const std::optional<std::string> text = content(Copy::kMachine, *machine_path_, current);
            if (text) {
                // share_ sees the finished text, not the old file, so something private that an
                // earlier copy held is filtered out by this write too.
                const auto shared = share_ ? share_(*text) : text;
                // Nothing of it may be shared: it is the user's own alone.
                if (!shared) {
                    // `content` runs a second time here, now on what the per-user file holds,
                    // since the text made above came from the machine-wide copy.
                    WriteUserFile(content, Copy::kUserOnly);
                    return;
                }
                platform::SafeFile::Replace(*machine_path_, *shared, platform::LinkPolicy::Refuse, kMachineFileMode);
            }
            MirrorToUserFile(content, text.has_value());
            return;
        } catch (const fs::filesystem_error& error) {
            machine_write_failed_ = true;
            logger_->warn(
                "MachineFirstStore: cannot write {Machine}; falling back to {User}. This account's state will not be "
                "shared with other accounts.\n{Error}",
                fmt::arg("Machine", machine_path_->string()), fmt::arg("User", user_path_.string()),
                fmt::arg("Error", error.what()));
        }
    }
    // Reached without a machine path, after a failure now or earlier, or when the folder could not
    // be made.
    WriteUserFile(content, Copy::kUserOnly);
}

void MachineFirstStore::WriteUserFile(const Content& content, Copy copy) {
    const auto current = platform::SafeFile::Read(user_path_, platform::LinkPolicy::Follow);
    const std::optional<std::string> text = content(copy, user_path_, current);
    if (!text) return;
    // The mode is looked up before Replace runs, while the old file is still there: a file with
    // 0644 keeps 0644, a new one gets 0600.
    platform::SafeFile::Replace(user_path_, *text, platform::LinkPolicy::Follow,
                                ModeOf(user_path_).value_or(kNewUserFileMode));
}

void MachineFirstStore::TryLift() {
    std::lock_guard lock(lock_);
    TryLiftLocked();
}

// The caller holds lock_. The flag is set before the attempt, so each outcome, a failure included,
// uses up the one chance.
void MachineFirstStore::TryLiftLocked() {
    if (lifted_) return;
    lifted_ = true;
    try {
        // A link or a folder at the machine path counts as present too and ends the lift.
        if (platform::SafeFile::KindOf(*machine_path_) != platform::PathKind::Missing) return;
        if (platform::SafeFile::KindOf(user_path_) == platform::PathKind::Missing) return;
        if (!ensure_folder_()) return;
        const auto content = platform::SafeFile::Read(user_path_, platform::LinkPolicy::Follow);
        if (!content) return;
        const auto shared = share_ ? share_(*content) : content;
        if (!shared) {
            logger_->info("MachineFirstStore: {User} holds nothing every account may share; it stays per-user.",
                          fmt::arg("User", user_path_.string()));
            return;
        }
        // Creating, not replacing, keeps a file that another process made since the check above.
        // The throw goes to the catch below, so this case is logged like other failures.
        if (!platform::SafeFile::CreateNew(*machine_path_, *shared, kMachineFileMode)) {
            throw fs::filesystem_error("Another process created the file first", *machine_path_,
                                       std::make_error_code(std::errc::file_exists));
        }
        logger_->info(
            "MachineFirstStore: lifted {User} to {Machine}; this state is now shared by every account of the machine.",
            fmt::arg("User", user_path_.string()), fmt::arg("Machine", machine_path_->string()));
    } catch (const fs::filesystem_error& error) {
        logger_->warn("MachineFirstStore: could not lift {User} to {Machine}; staying per-user.\n{Error}",
                      fmt::arg("User", user_path_.string()), fmt::arg("Machine", machine_path_->string()),
                      fmt::arg("Error", error.what()));
    }
}

void MachineFirstStore::MirrorToUserFile(const Content& content, bool machine_written) {
    if (!mirror_) return;
    // Both branches pass Copy::kMirror, so `content` cannot tell from it whether the machine-wide
    // copy took the change; only the handling of a failure differs.
    if (!machine_written) {
        WriteUserFile(content, Copy::kMirror);
        return;
    }
    try {
        WriteUserFile(content, Copy::kMirror);
    } catch (const fs::filesystem_error& error) {
        logger_->warn(
            "MachineFirstStore: wrote {Machine} but could not mirror to {User}; this account may keep reading the "
            "older value.\n{Error}",
            fmt::arg("Machine", machine_path_->string()), fmt::arg("User", user_path_.string()),
            fmt::arg("Error", error.what()));
    }
}

}  // namespace tallyvane::app
