#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace tallyvane::platform {

//! A nameless file for data too large to keep in memory while a report is
//! written (the lines of a long register). It lives in the temporary folder
//! (TMPDIR), only this account may read it, and it is gone from the disk once
//! closed, or when the process ends by any way. Not for sharing between
//! threads without a lock of the caller's.
class ScratchFile {
public:
    //! Creates it in `folder`, or in the system's temporary folder when empty.
    //! Throws std::filesystem::filesystem_error when it cannot be created.
    explicit ScratchFile(const std::filesystem::path& folder = {});
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    //! Adds the bytes at the end. Throws std::filesystem::filesystem_error
    //! (a full disk among others).
    void Append(std::string_view bytes);
    //! Writes the bytes at `offset`, over what is there and past the end; a
    //! gap left before them reads as zeros. Throws std::filesystem::filesystem_error.
    void WriteAt(std::uint64_t offset, std::string_view bytes);
    //! Reads up to `size` bytes from `offset` into `buffer`; fewer only at the
    //! end of the file. Safe from several threads at once. Throws
    //! std::filesystem::filesystem_error.
    std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const;
    //! Bytes appended so far.
    std::uint64_t Size() const noexcept { return size_; }

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace tallyvane::platform
