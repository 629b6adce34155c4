#include "core/output/files/replaceable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "core/common/exception_message.h"
#include "core/common/operation_canceled.h"
#include "core/common/random_id.h"
#include "core/common/system_error_text.h"
#include "platform/file_lock_probe.h"

namespace tallyvane::output {

namespace {

//! Free space below which a failed write is taken for a full disk: a write
//! fails for want of space with less than a block or two left, whatever the
//! error the library that wrote the file made of it.
constexpr std::uintmax_t kNearlyFull = 64 * 1024;

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

bool ExistsQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

bool IsNoSpace(const std::error_code& code) {
    return code == std::errc::no_space_on_device ||
           (code.value() == EDQUOT &&
            (code.category() == std::generic_category() || code.category() == std::system_category()));
}

//! Whether the failure, or one nested inside it, says the disk has no space.
bool SaysNoSpace(const std::exception& error) {
    if (const auto* system = dynamic_cast<const std::system_error*>(&error); system && IsNoSpace(system->code())) {
        return true;
    }
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        return SaysNoSpace(inner);
    } catch (...) {
    }
    return false;
}

//! Whether the failed write of a file in `folder` is the full disk's: the
//! error says so, or the libraries that wrote the file (the workbook's zip,
//! the PDF surface, a stream) lost the reason and the disk has no room left.
bool DiskIsFull(const std::filesystem::path& folder, const std::exception& error) {
    if (SaysNoSpace(error)) return true;
    std::error_code unknown;
    const auto space = std::filesystem::space(folder, unknown);
    return !unknown && space.available < kNearlyFull;
}

//! Puts the temporary file's content on the disk, so the rename never gives
//! the target's name to content a crash or a full disk could still lose.
void FlushToDisk(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        throw std::filesystem::filesystem_error("cannot flush the file to disk", path,
                                                std::error_code(error, std::generic_category()));
    }
    ::close(fd);
}

}  // namespace

ReplaceableFile::Outcome ReplaceableFile::Write(const std::filesystem::path& target, const WriteProcedure& write) {
    std::filesystem::path temporary;
    try {
        temporary = WriteTemporary(target, write);
    } catch (...) {
        return Outcome{.error = common::ExceptionMessage(std::current_exception()),
                       .target_exists = ExistsQuietly(target)};
    }
    // On Linux an open file can always be renamed over; a target another
    // program holds is left alone the way Windows leaves a file open in Excel.
    std::error_code moved;
    if (!platform::FileLockProbe::IsHeld(target)) {
        std::filesystem::rename(temporary, target, moved);
        if (!moved) return Outcome{.written = target};
    }
    const auto fallback = FallbackPath(target);
    std::error_code fallback_moved;
    std::filesystem::rename(temporary, fallback, fallback_moved);
    if (!fallback_moved) return Outcome{.written = fallback};
    TryDelete(temporary);
    return Outcome{.error = fallback_moved.message(), .target_exists = ExistsQuietly(target)};
}

void ReplaceableFile::WriteWhole(const std::filesystem::path& target, const WriteProcedure& write) {
    Commit(WriteTemporary(target, write), target);
}

std::filesystem::path ReplaceableFile::WriteTemporary(const std::filesystem::path& target,
                                                      const WriteProcedure& write) {
    const std::filesystem::path temporary = WriteUnflushed(target, write);
    Flush(temporary, target);
    return temporary;
}

namespace {

//! Runs `step` on the temporary file of `target`: whatever it throws removes
//! the temporary first, and a failure the full disk caused becomes a DiskFullException.
template <class Step>
void OnTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target, Step&& step) {
    try {
        step();
    } catch (const common::OperationCanceled&) {
        ReplaceableFile::TryDelete(temporary);
        throw;
    } catch (const std::exception& error) {
        // Free space is measured while the partial file still takes its room.
        const bool full = DiskIsFull(FolderOf(target), error);
        ReplaceableFile::TryDelete(temporary);
        if (full) std::throw_with_nested(DiskFullException(ReplaceableFile::DiskFullMessage(target)));
        throw;
    } catch (...) {
        ReplaceableFile::TryDelete(temporary);
        throw;
    }
}

}  // namespace

std::filesystem::path ReplaceableFile::WriteUnflushed(const std::filesystem::path& target,
                                                      const WriteProcedure& write) {
    std::filesystem::path temporary;
    try {
        temporary = CreateTemporary(target);
    } catch (const std::filesystem::filesystem_error& error) {
        // A folder with no room left for even an empty file's entry.
        if (SaysNoSpace(error)) std::throw_with_nested(DiskFullException(DiskFullMessage(target)));
        // A folder that takes no new file: said with the file the user asked for, not our temporary one.
        std::throw_with_nested(std::runtime_error("Fișierul „" + target.filename().string() +
                                                  "” nu a putut fi scris în folderul „" + FolderOf(target).string() +
                                                  "”: " + common::SystemErrorReason(error.code()) + "."));
    }
    OnTemporary(temporary, target, [&] { write(temporary); });
    return temporary;
}

void ReplaceableFile::Flush(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    OnTemporary(temporary, target, [&] { FlushToDisk(temporary); });
}

void ReplaceableFile::Commit(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    std::error_code moved;
    std::filesystem::rename(temporary, target, moved);
    if (!moved) return;
    TryDelete(temporary);
    throw std::filesystem::filesystem_error("cannot put the file in place", temporary, target, moved);
}

std::filesystem::path ReplaceableFile::CreateTemporary(const std::filesystem::path& target) {
    // The run root may be a shared folder: the temporary file is created here,
    // under a name nobody can guess and only if no file or link has that name
    // yet, so the content never goes through something another user put there.
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        auto temporary =
            FolderOf(target) / (target.stem().string() + ".tmp-" + common::NewShortId() + target.extension().string());
        if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) {
            std::fclose(file);
            return temporary;
        }
        if (errno != EEXIST) {
            throw std::filesystem::filesystem_error("cannot create the temporary file", temporary,
                                                    std::error_code(errno, std::generic_category()));
        }
    }
    throw std::filesystem::filesystem_error("no free name for the temporary file", target,
                                            std::make_error_code(std::errc::file_exists));
}

std::filesystem::path ReplaceableFile::FallbackPath(const std::filesystem::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return FolderOf(path) / fmt::format("{}-{:02}{:02}{:02}{}", path.stem().string(), local.tm_hour, local.tm_min,
                                        local.tm_sec, path.extension().string());
}

std::string ReplaceableFile::DiskFullMessage(const std::filesystem::path& path) {
    return "Discul este plin: fișierul „" + path.filename().string() + "” nu a putut fi scris complet în „" +
           FolderOf(path).string() + "”. Eliberați spațiu pe disc și rulați din nou.";
}

void ReplaceableFile::TryDelete(const std::filesystem::path& path) noexcept {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace tallyvane::output
