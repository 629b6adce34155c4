#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/sagaweb/saga_web_import_exception.h"

namespace tallyvane::sagaweb {

//! What the first bytes of a Firebird backup (gbak) file say about it: the
//! record of the backup program, a list of numbered attributes.
struct GbakHeader {
    //! Only this many bytes of a backup are ever read.
    static constexpr std::size_t kBytesRead = 512;

    std::int32_t format = 0;                             //!< the backup format version (attribute 2)
    std::optional<std::chrono::local_seconds> taken_at;  //!< when it was taken, as the backup states it (attribute 1)
    std::optional<std::string> source_path;              //!< the database it was taken from (attribute 7)

    //! Formats 8, 9 and 10: what a Firebird 3 server restores.
    bool IsRestorableByFirebird3() const noexcept { return format >= 8 && format <= 10; }

    //! Pulls bytes into the buffer it is given; returns how many, 0 at the end.
    using ByteSource = std::function<std::size_t(std::span<unsigned char> buffer)>;

    //! Reads until kBytesRead bytes have arrived or the source ends, and parses them.
    static GbakHeader Read(const ByteSource& source);
    //! Parses the bytes; throws NotABackup() for bytes that are no backup header.
    static GbakHeader Parse(std::span<const unsigned char> bytes);
    //! The asctime text of attribute 1 ("Wed Dec  4 09:05:00 2024"), NUL and blanks
    //! around it and doubled blanks inside ignored; none when it is no such text
    //! (English names only, the day of the week matching the date).
    static std::optional<std::chrono::local_seconds> ParseAscTime(std::string_view text);
    //! The little-endian integer of the first four bytes at most; 0 for none.
    static std::int32_t ReadInt(std::span<const unsigned char> data) noexcept;
    //! "Fișierul nu este o copie de siguranță Firebird (.FBK) validă."
    static SagaWebImportException NotABackup();
};

}  // namespace tallyvane::sagaweb
