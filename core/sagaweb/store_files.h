#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tallyvane::sagaweb {

//! Whole-file reads and writes of the store's small text files, with the
//! failures of the system as std::filesystem::filesystem_error.
class StoreFiles {
public:
    //! The file's bytes, a leading UTF-8 byte-order mark dropped.
    static std::string ReadText(const std::filesystem::path& path);
    //! Writes the bytes in place of whatever is there (created when missing),
    //! and flushes them to the disk before returning.
    static void WriteText(const std::filesystem::path& path, std::string_view text);
    //! Renames, failing with EEXIST when something is already at `to`.
    static void MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
    //! Whether anything (a link included) is at the path; false when that
    //! cannot be told.
    static bool Exists(const std::filesystem::path& path) noexcept;
};

}  // namespace tallyvane::sagaweb
