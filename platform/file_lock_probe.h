#pragma once

#include <filesystem>
#include <optional>

namespace tallyvane::platform {

//! Whether another program holds a file open for exclusive use.
//!
//! On Windows a viewer that has a report open makes writing it fail with a
//! sharing violation. On Linux an open file never blocks a writer, so the
//! same question is asked through advisory locks: a lock of the POSIX kind
//! (office suites take those) or of the BSD kind on the whole file counts as
//! the file being held. This program's own writers hold both kinds while they
//! write, so two writers never write one file at once.
class FileLockProbe {
public:
    //! An exclusive claim on a file, released when the object goes away.
    class Hold {
    public:
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        friend class FileLockProbe;
        explicit Hold(int fd) noexcept : fd_(fd) {}
        int fd_ = -1;  //!< the descriptor that owns both locks
    };

    //! True when another holder has the file locked; false when the file does
    //! not exist or cannot be opened for writing (access denied is no lock).
    //! Asking takes no exclusive lock, so two that ask at once never see each other.
    static bool IsHeld(const std::filesystem::path& path);

    //! Takes both locks on the file, creating it (empty) when it is missing.
    //! No value when another holder has it; an error to open or lock it
    //! otherwise throws std::filesystem::filesystem_error.
    static std::optional<Hold> TryHold(const std::filesystem::path& path);
};

}  // namespace tallyvane::platform
