#pragma once

#include <filesystem>
#include <string_view>

namespace tallyvane::platform {

//! The current user's own folder for temporary files that hold a client's
//! figures (a report staged for printing): "tallyvane-<uid>" in the system's
//! temporary folder (TMPDIR), mode 0700. Made when missing and checked every
//! time: a link, another owner or access for others is refused, so nobody
//! else can read what is staged there or plant anything in it.
class PrivateTempFolder {
public:
    //! The folder, made when missing. Throws std::filesystem::filesystem_error
    //! when it cannot be made or fails its checks.
    static std::filesystem::path Get();
    //! The same folder in the user's runtime folder (XDG_RUNTIME_DIR, an
    //! absolute path) when that is held in memory (tmpfs or ramfs), with the
    //! same checks; Get() when there is none such. For files that live only
    //! while a helper program runs and that it syncs to disk as it goes (a
    //! browser's profile): in memory the sync costs nothing.
    static std::filesystem::path GetInMemory();
    //! Creates a new file at `path` with mode 0600 and writes `content`; fails
    //! when anything is there already (a link included). Throws
    //! std::filesystem::filesystem_error; a partly written file is removed.
    static void CreateFile(const std::filesystem::path& path, std::string_view content);
    //! Makes a new folder of mode 0700 inside `parent`, its name `prefix` and
    //! six random characters (mkdtemp). Throws std::filesystem::filesystem_error.
    static std::filesystem::path MakeUniqueFolder(const std::filesystem::path& parent, std::string_view prefix);
};

}  // namespace tallyvane::platform
