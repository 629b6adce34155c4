#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/data/vfp_file_read.h"
#include "core/data/vfp_shape.h"

namespace tallyvane::data {

//! Reads Saga's FreeTab reference tables, dBASE files of the Visual FoxPro
//! kind, without a database engine: the whole file in memory, the field
//! descriptors walked, the chosen fields of every live record decoded from
//! Windows-1250. Only reads: never writes, locks or creates a file. Every
//! operation works on the bytes it is given and is safe from any thread.
class VfpTable {
public:
    using Row = std::vector<std::string>;

    //! Reads a whole file, its name matched ignoring letter case. Never
    //! throws: a missing file or folder gives Missing, any other failure
    //! Unreadable with its text.
    static VfpFileRead ReadFile(const std::filesystem::path& path);

    //! One row per live record, in file order, each holding the decoded value
    //! of every requested field (names compared ignoring case; of two fields
    //! with one name the later counts), in the order of `fields`. Empty for a
    //! short file, an implausible header or a field the table lacks; a
    //! truncated last record ends the rows quietly. Throws std::out_of_range
    //! when a requested field reaches beyond the record length.
    static std::vector<Row> ReadRows(std::span<const std::uint8_t> data, const std::vector<std::string>& fields);

    //! The table's shape for diagnostics; never throws.
    static VfpShape Inspect(std::span<const std::uint8_t> data, const std::vector<std::string>& required);

    //! A field name: ASCII up to the first zero byte, trimmed.
    static std::string ReadName(std::span<const std::uint8_t> bytes);
    //! A field value: Windows-1250 (the five undefined bytes give U+FFFD), the
    //! cedilla S and T turned into their comma-below forms, trimmed.
    static std::string Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace tallyvane::data
