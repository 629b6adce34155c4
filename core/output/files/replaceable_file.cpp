#include "core/output/files/replaceable_file.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <exception>

#include <fmt/format.h>

#include "core/common/random_id.h"
#include "platform/file_lock_probe.h"

namespace tallyvane::output {

namespace {

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::string MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "eroare necunoscută";
    }
}

bool ExistsQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

}  // namespace

ReplaceableFile::Outcome ReplaceableFile::Write(const std::filesystem::path& target, const WriteProcedure& write) {
    std::filesystem::path temporary;
    try {
        temporary = CreateTemporary(target);
        write(temporary);
    } catch (...) {
        const auto error = std::current_exception();
        TryDelete(temporary);
        return Outcome{.error = MessageOf(error), .target_exists = ExistsQuietly(target)};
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

void ReplaceableFile::TryDelete(const std::filesystem::path& path) noexcept {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace tallyvane::output
