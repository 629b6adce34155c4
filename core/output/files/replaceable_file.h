#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace tallyvane::output {

//! A file could not be written whole because the disk that holds its folder
//! is full. The message is the user's; the failure that showed it is nested.
class DiskFullException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

//! The one way this program writes a file a user keeps (every report file,
//! the status matrix, the dashboards, the e-mail send log): the content goes
//! to a temporary file beside the target, is flushed to disk and takes the
//! target's name only when complete, so a full disk, a lost folder or a
//! cancellation never leaves half a file and never destroys the previous one.
class ReplaceableFile {
public:
    //! Writes the whole file at the path it is given.
    using WriteProcedure = std::function<void(const std::filesystem::path&)>;

    //! What became of one write.
    struct Outcome {
        //! Where the new content went: the target or the fallback; none when it was not written.
        std::optional<std::filesystem::path> written;
        //! For content that was not written, the failure's message.
        std::optional<std::string> error;
        //! For content that was not written, whether a file is at the target.
        bool target_exists = false;
    };

    //! Writes the file through a temporary one and says what became of it.
    //! A target held open by another program stays as it is, and this run's
    //! content goes to FallbackPath. Never throws for a failed write.
    static Outcome Write(const std::filesystem::path& target, const WriteProcedure& write);

    //! Writes the file through a temporary one and renames it over the target.
    //! Every failure propagates after the temporary is removed; one the full
    //! disk caused is a DiskFullException.
    static void WriteWhole(const std::filesystem::path& target, const WriteProcedure& write);

    //! The first half of a write: runs the procedure on a new temporary file
    //! beside the target and flushes it to disk; returns its path, for
    //! Commit or TryDelete. On failure nothing is left and the failure
    //! propagates, one the full disk caused as a DiskFullException.
    static std::filesystem::path WriteTemporary(const std::filesystem::path& target, const WriteProcedure& write);

    //! WriteTemporary in two steps, for a caller that writes several files
    //! and lets their flushes overlap: the temporary file with its content,
    //! not yet flushed (failures as WriteTemporary's)...
    static std::filesystem::path WriteUnflushed(const std::filesystem::path& target, const WriteProcedure& write);
    //! ...and its flush, which must succeed before Commit. A failed flush
    //! removes the temporary and propagates, the full disk's as a DiskFullException.
    static void Flush(const std::filesystem::path& temporary, const std::filesystem::path& target);

    //! Renames a complete temporary file over `target`; when that fails the
    //! temporary is removed and a std::filesystem::filesystem_error thrown.
    static void Commit(const std::filesystem::path& temporary, const std::filesystem::path& target);

    //! Creates an empty "<name>.tmp-<random><ext>" beside the target, failing
    //! rather than opening a file or link that is already there.
    static std::filesystem::path CreateTemporary(const std::filesystem::path& target);

    //! "<folder>/<name>-HHmmss<ext>" with the local time of day.
    static std::filesystem::path FallbackPath(const std::filesystem::path& path);

    //! "Discul este plin: ...": what the user is told when the file at `path`
    //! could not be written because its disk is full.
    static std::string DiskFullMessage(const std::filesystem::path& path);

    //! Removes the file if it is there; every failure is ignored.
    static void TryDelete(const std::filesystem::path& path) noexcept;
};

}  // namespace tallyvane::output
