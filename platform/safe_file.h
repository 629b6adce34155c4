#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::platform {

//! Whether a symbolic link at a file's own path may be gone through.
enum class LinkPolicy {
    Follow,  //!< a link is read through and its target replaced (the user's own folders)
    Refuse,  //!< a link is refused: nothing is read through it or written in its place (shared folders)
};

//! What lies at a path, looked at without following a link there.
enum class PathKind { Missing, Regular, Directory, SymbolicLink, Other };

//! Small whole-file reads and writes that never leave half a file and, in a folder other accounts
//! can write, never go through a link someone planted there.
class SafeFile {
public:
    //! The whole content, or none when nothing is at the path. Throws std::filesystem::filesystem_error
    //! for every other failure, a refused link included (too many levels of symbolic links).
    static std::optional<std::string> Read(const std::filesystem::path& path, LinkPolicy links);

    //! Replaces the file with `content` in one step: a temporary file in the same folder is written,
    //! flushed to disk and renamed over the target, so a crash leaves either the old file or the new
    //! one. The folder is created when missing. `mode` sets the new file's permission bits regardless
    //! of the umask; none keeps the umask's. Under LinkPolicy::Refuse a link at the path is refused;
    //! under Follow the link's target is replaced. Throws std::filesystem::filesystem_error.
    static void Replace(const std::filesystem::path& path, std::string_view content, LinkPolicy links,
                        std::optional<unsigned> mode = std::nullopt);

    //! Writes `content` as a new file at `path` only when nothing is there yet (a link included); the
    //! file appears whole or not at all. False when something is already at the path. Throws
    //! std::filesystem::filesystem_error for every other failure.
    static bool CreateNew(const std::filesystem::path& path, std::string_view content,
                          std::optional<unsigned> mode = std::nullopt);

    //! What is at the path, not following a link there; Missing also when it cannot be looked at.
    static PathKind KindOf(const std::filesystem::path& path) noexcept;
};

}  // namespace tallyvane::platform
