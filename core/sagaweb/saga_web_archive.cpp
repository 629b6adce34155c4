/*
 * Finds the one Firebird backup of a download, describes it, reads its header and copies it out,
 * straight from a bare .fbk or through libzip. The path's extension alone picks the route.
 * Describe goes through TryListBackup, which holds failures back so that they can be turned into
 * messages for the user, while ReadHeader and Extract open the download themselves and let errors
 * pass. Nothing is kept between calls, so a download that changes in between is seen anew.
 * Archives and descriptors have owners that close them on every way out, exceptions included.
 */
#include "core/sagaweb/saga_web_archive.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <memory>
#include <vector>

#include "core/common/operation_canceled.h"
#include "core/sagaweb/store_errors.h"
#include "platform/unique_fd.h"

namespace tallyvane::sagaweb {

namespace {

// Extract holds one block of this size, so its own buffer stays the same however large the backup
// is; a stop request is noticed once per block.
constexpr std::size_t kCopyBuffer = 64 * 1024;

// `error` is an errno value; the generic category lets handlers compare it with std::errc.
[[noreturn]] void ThrowFileError(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

std::string FileNameOf(const std::filesystem::path& path) { return path.filename().string(); }

// `suffix` must be given in lower case, since the letters of `text` alone are folded: ".FBK"
// matches ".fbk", but not the other way round. Folding covers A to Z and does not depend on the
// locale.
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

//! The extension from the last dot of the file name, dot included; empty without one.
std::string_view ExtensionOf(std::string_view path) {
    // The dot is looked for after the last slash, so "/d.zip/a" has no extension. A name that is
    // all extension keeps it: ".zip" gives ".zip", where std::filesystem would give nothing. The
    // result points into `path` and must not outlive it.
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

// Archives are opened just for reading, so there is nothing to write back; zip_discard closes
// without saving and has no failure to report.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

// Declared after its archive wherever it is used, so the entry is closed before the archive it
// reads from.
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFile = std::unique_ptr<zip_file_t, ZipFileCloser>;

//! A zip error as the failure it stands for: a system error for the file's
//! input and output, a ZipFormatException for everything the reader found
//! wrong in the archive.
[[noreturn]] void ThrowZipError(zip_error_t* error, const std::filesystem::path& path) {
    const int code = zip_error_code_zip(error);
    // Copied at once because the text belongs to `error`, which OpenArchive releases while the
    // exception is on its way out.
    const std::string text = zip_error_strerror(error);
    // Kept apart from the other failures so that a caller can tell a missing file from one that
    // cannot be read.
    if (code == ZIP_ER_NOENT) ThrowFileError("cannot open the archive", path, ENOENT);
    // Both conditions must hold: an input or output code that also carries an errno. A file that
    // is no zip, or an entry with a bad checksum, falls through to ZipFormatException.
    if (zip_error_system_type(error) == ZIP_ET_SYS &&
        (code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_SEEK || code == ZIP_ER_CLOSE)) {
        // Zero would mean success in an error_code, so EIO stands in when libzip has no system
        // error to give.
        const int system = zip_error_code_system(error);
        ThrowFileError("cannot read the archive", path, system != 0 ? system : EIO);
    }
    throw ZipFormatException(text);
}

ZipArchive OpenArchive(const std::filesystem::path& path) {
    int code = 0;
    // Cleared first so that a value left by an earlier call is not taken for the reason of this
    // failure.
    errno = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    // Saved before anything else runs, because later library calls may overwrite errno.
    const int system = errno;
    if (archive == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // Both throwing helpers below leave by exception, so the error is released by a
        // destructor.
        struct Fini {
            zip_error_t* error;
            ~Fini() { zip_error_fini(error); }
        } fini{&error};
        // These codes use the errno saved above; the others, a missing file among them, are sorted
        // by ThrowZipError.
        if (code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_SEEK) {
            ThrowFileError("cannot open the archive", path, system != 0 ? system : EIO);
        }
        ThrowZipError(&error, path);
    }
    return ZipArchive(archive);
}

//! The part of an entry's name that is its file name: after the last slash,
//! and for an entry not made on a Unix system after the last backslash too.
std::string_view EntryFileName(std::string_view name, bool made_on_unix) {
    // In a Unix file name the backslash is an ordinary character, so it cuts only in entries made
    // elsewhere: "export\x.fbk" becomes "x.fbk" there and stays whole for Unix.
    const std::size_t cut = made_on_unix ? name.find_last_of('/') : name.find_last_of("/\\");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

//! The indexes of the archive's entries whose file name ends with ".fbk".
std::vector<zip_uint64_t> BackupEntries(zip_t* archive, const std::filesystem::path& path, bool stop_at_second) {
    // With `stop_at_second` the result is not a full list: it holds at most two indexes, which is
    // enough to tell one backup from several without walking a long archive to its end.
    std::vector<zip_uint64_t> found;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (name == nullptr) ThrowZipError(zip_get_error(archive), path);
        zip_uint8_t system = ZIP_OPSYS_UNIX;
        zip_uint32_t attributes = 0;
        // When the maker is unknown, the entry is treated as not made on Unix and both kinds of
        // slash cut the name.
        if (zip_file_get_external_attributes(archive, static_cast<zip_uint64_t>(i), 0, &system, &attributes) != 0) {
            system = ZIP_OPSYS_DOS;
        }
        // A folder entry such as "x.fbk/" has an empty file name after the last slash, so it is
        // not counted as a backup.
        if (!EndsWithIgnoreCase(EntryFileName(name, system == ZIP_OPSYS_UNIX), ".fbk")) continue;
        found.push_back(static_cast<zip_uint64_t>(i));
        if (stop_at_second && found.size() > 1) break;
    }
    return found;
}

BackupEntry EntryOf(zip_t* archive, zip_uint64_t index, const std::filesystem::path& path) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat) != 0) ThrowZipError(zip_get_error(archive), path);
    BackupEntry entry;
    entry.entry_name = stat.name != nullptr ? stat.name : "";
    // The `valid` bits tell which fields libzip filled in. An unknown size becomes 0, and Extract
    // then refuses the entry as soon as it yields a byte.
    entry.length = (stat.valid & ZIP_STAT_SIZE) != 0 ? static_cast<std::int64_t>(stat.size) : 0;
    if ((stat.valid & ZIP_STAT_MTIME) != 0) {
        // libzip turned the stored clock time into a moment with mktime; the
        // local clock gives the stored clock time back.
        entry.entry_time = LocalClock::FromSystem(std::chrono::system_clock::from_time_t(stat.mtime));
    }
    return entry;
}

//! The archive's one backup entry, or the refusal naming the file.
zip_uint64_t FindEntry(zip_t* archive, const std::filesystem::path& path) {
    const std::vector<zip_uint64_t> found = BackupEntries(archive, path, false);
    if (found.size() != 1) {
        throw SagaWebImportException(models::FailureReason::SnapshotRestoreFailed,
                                     SagaWebArchive::NoSingleBackupMessage(path));
    }
    return found.front();
}

platform::UniqueFd OpenForReading(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowFileError("cannot open the backup", path, errno);
    return platform::UniqueFd(fd);
}

std::size_t ReadSome(int fd, std::span<unsigned char> buffer, const std::filesystem::path& path) {
    // Returns 0 at the end of the file and may return less than the buffer holds, so callers loop.
    // The buffer must not be empty, or the 0 would look like the end. A read interrupted by a
    // signal is repeated.
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) ThrowFileError("cannot read the backup", path, errno);
    }
}

void WriteAll(int fd, const unsigned char* bytes, std::size_t size, const std::filesystem::path& path) {
    // One write may take just a part: of 65536 bytes with 40000 written, the next round sends the
    // remaining 25536. Without the loop the copy would have holes.
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowFileError("cannot write the backup copy", path, errno);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

std::size_t ReadEntry(zip_file_t* file, std::span<unsigned char> buffer, const std::filesystem::path& path) {
    // 0 means the end of the entry. libzip compares the checksum once the entry has been read to
    // its end, so a damaged entry may show up as an error only after its bytes were handed out.
    const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
    if (got < 0) ThrowZipError(zip_file_get_error(file), path);
    return static_cast<std::size_t>(got);
}

}  // namespace

// Looks at the name alone; the file need not exist or be what its name says.
bool SagaWebArchive::HasCandidateExtension(std::string_view path) {
    const std::string_view extension = ExtensionOf(path);
    return extension.size() == 4 && (EndsWithIgnoreCase(extension, ".zip") || EndsWithIgnoreCase(extension, ".fbk"));
}

// Decides the route in Describe, ReadHeader and Extract. Whatever is not ".fbk" is opened as an
// archive, even a name HasCandidateExtension would turn down.
bool SagaWebArchive::IsBareBackup(std::string_view path) {
    const std::string_view extension = ExtensionOf(path);
    return extension.size() == 4 && EndsWithIgnoreCase(extension, ".fbk");
}

SagaWebArchive::Listing SagaWebArchive::TryListBackup(const std::filesystem::path& path) {
    Listing listing;
    try {
        const ZipArchive archive = OpenArchive(path);
        const std::vector<zip_uint64_t> found = BackupEntries(archive.get(), path, true);
        if (found.size() == 1) listing.entry = EntryOf(archive.get(), found.front(), path);
    } catch (const std::exception& error) {
        // These three kinds say something about the download and go into the listing. Anything
        // else, running out of memory for instance, is rethrown unchanged.
        if (dynamic_cast<const ZipFormatException*>(&error) == nullptr && !StoreErrors::IsIo(error) &&
            !StoreErrors::IsAccessDenied(error)) {
            throw;
        }
        // Keeps the rule that a listing does not carry both an entry and an error.
        listing.entry.reset();
        // Holds the exception with its own type, which Describe needs to choose its message.
        listing.error = std::current_exception();
    }
    return listing;
}

BackupEntry SagaWebArchive::Describe(const std::filesystem::path& path) {
    // A bare backup has no listing, so name, size and time come from the file system and its
    // content is not looked at.
    if (IsBareBackup(path.string())) {
        BackupEntry entry;
        entry.entry_name = FileNameOf(path);
        entry.length = static_cast<std::int64_t>(std::filesystem::file_size(path));
        entry.entry_time = LocalClock::FromFile(std::filesystem::last_write_time(path));
        return entry;
    }
    Listing listing = TryListBackup(path);
    if (listing.entry) return *listing.entry;
    // Stands for an archive with no backup or several, and also for a missing file, which the
    // conditions below leave alone. It starts with the closing quote because the file name goes in
    // front of it.
    std::string tail = "” nu conține o copie de siguranță Saga (un singur fișier .FBK).";
    if (listing.error) {
        // Rethrown to sort the failure by type. ZipFormatException has to be caught first, since
        // the general handler would otherwise take it.
        try {
            std::rethrow_exception(listing.error);
        } catch (const ZipFormatException&) {
            tail =
                "” nu este o arhivă zip completă: fișierul este încă în curs de descărcare sau descărcarea s-a "
                "întrerupt. Așteptați să se termine descărcarea sau descărcați copia din nou.";
        } catch (const std::exception& error) {
            // A missing file counts as an input failure too, so it is excluded by name: telling
            // the user to wait for it would be no help.
            if ((StoreErrors::IsIo(error) && !StoreErrors::IsNotFound(error)) || StoreErrors::IsAccessDenied(error)) {
                tail =
                    "” nu poate fi citit acum: fișierul este încă în curs de descărcare sau este deschis în alt "
                    "program. Așteptați să se termine descărcarea, apoi încercați din nou.";
            }
        }
    }
    throw SagaWebImportException(models::FailureReason::SnapshotRestoreFailed, "„" + FileNameOf(path) + tail);
}

GbakHeader SagaWebArchive::ReadHeader(const std::filesystem::path& path) {
    if (IsBareBackup(path.string())) {
        const platform::UniqueFd file = OpenForReading(path);
        // The parser pulls its bytes through a callback, so the same code reads a file and an
        // archive entry.
        return GbakHeader::Read([&](std::span<unsigned char> buffer) { return ReadSome(file.Get(), buffer, path); });
    }
    const ZipArchive archive = OpenArchive(path);
    const zip_uint64_t index = FindEntry(archive.get(), path);
    const ZipFile entry(zip_fopen_index(archive.get(), index, 0));
    // Asked of the archive, because without an opened entry there is no entry to hold the error.
    if (!entry) ThrowZipError(zip_get_error(archive.get()), path);
    return GbakHeader::Read([&](std::span<unsigned char> buffer) { return ReadEntry(entry.get(), buffer, path); });
}

void SagaWebArchive::Extract(const std::filesystem::path& path, const std::filesystem::path& destination,
                             std::stop_token stop) {
    // Readable and writable by the owner and by the accounts the folder's
    // default access list names (the Firebird server restores from it).
    const int out = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
    if (out < 0) ThrowFileError("cannot create the backup copy", destination, errno);
    // From here on the destination exists: a later failure, even a download that cannot be opened,
    // leaves it behind empty or partly written.
    const platform::UniqueFd target(out);
    std::vector<unsigned char> buffer(kCopyBuffer);

    if (IsBareBackup(path.string())) {
        const platform::UniqueFd source = OpenForReading(path);
        for (;;) {
            common::ThrowIfStopRequested(stop);
            const std::size_t got = ReadSome(source.Get(), buffer, path);
            // A bare file declares no size to compare with, so its end is simply where the copy
            // ends.
            if (got == 0) return;
            WriteAll(target.Get(), buffer.data(), got, destination);
        }
    }

    const ZipArchive archive = OpenArchive(path);
    const zip_uint64_t index = FindEntry(archive.get(), path);
    // Taken from the archive's listing before any data is read, as the limit for the loop below.
    const std::int64_t declared = EntryOf(archive.get(), index, path).length;
    const ZipFile entry(zip_fopen_index(archive.get(), index, 0));
    if (!entry) ThrowZipError(zip_get_error(archive.get()), path);
    std::int64_t copied = 0;
    for (;;) {
        common::ThrowIfStopRequested(stop);
        const std::size_t got = ReadEntry(entry.get(), buffer, path);
        if (got == 0) break;
        copied += static_cast<std::int64_t>(got);
        // Checked before the write, so the destination does not grow past the declared size. With
        // 1000 declared and 4096 bytes in the first read, nothing of that block is written.
        if (copied > declared) {
            throw ZipFormatException("copia are mai mult decât cei " + std::to_string(declared) +
                                     " octeți pe care arhiva îi declară pentru ea");
        }
        WriteAll(target.Get(), buffer.data(), got, destination);
    }
    // The loop stops only entries that are too long; one that ends early is caught here, after its
    // bytes were written.
    if (copied != declared) {
        throw ZipFormatException("copia se termină după " + std::to_string(copied) + " din cei " +
                                 std::to_string(declared) + " octeți pe care arhiva îi declară pentru ea");
    }
}

// Describe builds the same sentence from its own text, so a change of wording has to be made in
// both places.
std::string SagaWebArchive::NoSingleBackupMessage(const std::filesystem::path& path) {
    return "„" + FileNameOf(path) + "” nu conține o copie de siguranță Saga (un singur fișier .FBK).";
}

}  // namespace tallyvane::sagaweb
