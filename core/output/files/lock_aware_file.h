#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace tallyvane::output {

//! A report file could not be written because another program holds it open
//! (a PDF viewer, a spreadsheet program). The message is the user's.
class LockedFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

//! The " (2)" rule for report files: a report whose file is held open by a
//! viewer is written beside it under "<name> (2).<ext>" instead of failing;
//! only when both names are held does the report fail.
class LockAwareFile {
public:
    //! Writes the whole file at the path it is given.
    using WriteProcedure = std::function<void(const std::filesystem::path&)>;

    //! Writes the file through a ReplaceableFile temporary and, once it is
    //! complete, gives it the path's name, or SuffixedPath's when the path is
    //! held by another program; returns the path written. Two writers of one
    //! file each write their own temporary, so neither sees the other's half.
    //! Throws LockedFileException with LockedMessage(path) when both are held
    //! (nothing is left behind); every other failure propagates as
    //! ReplaceableFile::WriteTemporary gives it.
    static std::filesystem::path Write(const std::filesystem::path& path, const WriteProcedure& write);

    //! The second half of Write, for content already in a complete, flushed
    //! temporary file (ReplaceableFile): gives it `path`, or the suffixed
    //! name when a viewer holds `path`; where it went. When both are held
    //! the temporary is removed and LockedFileException thrown.
    static std::filesystem::path Place(const std::filesystem::path& temporary, const std::filesystem::path& path);

    //! "Jurnal.pdf" -> "Jurnal (2).pdf", in the same folder.
    static std::filesystem::path SuffixedPath(const std::filesystem::path& path);

    //! "Fișierul „<name>” este deschis în altă aplicație (...)": what the user
    //! is told when the report could not be written at all.
    static std::string LockedMessage(const std::filesystem::path& path);

    //! Whether a failure means "held by another program".
    static bool IsFileLockedException(const std::exception& error);

    //! Whether another program holds the file now; false for a missing file
    //! and when access is denied.
    static bool IsLocked(const std::filesystem::path& path);
};

}  // namespace tallyvane::output
