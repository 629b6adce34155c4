#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/sagaweb/backup_entry.h"
#include "core/sagaweb/gbak_header.h"

namespace tallyvane::sagaweb {

//! The rules of Saga Web downloads: a .zip archive holding exactly one
//! Firebird backup (.fbk, in any folder of the archive, any letter case), or a
//! bare .fbk file. A path whose extension is ".fbk" is a bare backup; any other
//! path is opened as a zip archive. Archives are read with libzip and never
//! held in memory whole.
//!
//! Failures of the zip reader are ZipFormatException (not a zip, cut short,
//! damaged); failures of the file system are std::filesystem::filesystem_error.
class SagaWebArchive {
public:
    //! Whether the file name's extension is exactly ".zip" or ".fbk", any letter case.
    static bool HasCandidateExtension(std::string_view path);
    //! Whether the path names a bare backup (extension ".fbk", any letter case).
    static bool IsBareBackup(std::string_view path);

    //! What listing an archive gave: its one backup, or the error that stopped it.
    struct Listing {
        std::optional<BackupEntry> entry;
        std::exception_ptr error;  //!< a zip-reader, input-output or access failure; empty otherwise
    };

    //! The archive's single backup; no entry (and no error) when it holds none
    //! or more than one. Zip-reader, input-output and access failures come back
    //! as the listing's error; other errors are thrown.
    static Listing TryListBackup(const std::filesystem::path& path);
    //! The backup of a download, or a SagaWebImportException naming the file:
    //! still being written, not a complete archive, or not holding exactly one
    //! backup. File-system errors of a bare .fbk are thrown as they come.
    static BackupEntry Describe(const std::filesystem::path& path);
    //! The header of the download's backup (at most 512 bytes read). File-system
    //! and zip-reader errors are thrown; an archive without exactly one backup
    //! is a SagaWebImportException.
    static GbakHeader ReadHeader(const std::filesystem::path& path);
    //! Writes the backup's bytes to `destination`, which is created and must
    //! not exist yet. An archive entry that yields more or fewer bytes than it
    //! declares is refused as damaged (ZipFormatException), so that a forged
    //! size never fills the disk. A stop request ends it with
    //! common::OperationCanceled; a partly written destination stays for the
    //! caller to delete.
    static void Extract(const std::filesystem::path& path, const std::filesystem::path& destination,
                        std::stop_token stop);

    //! "„<file name>” nu conține o copie de siguranță Saga (un singur fișier .FBK)."
    static std::string NoSingleBackupMessage(const std::filesystem::path& path);
};

}  // namespace tallyvane::sagaweb
