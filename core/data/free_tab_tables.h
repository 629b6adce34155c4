#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/catalog_status.h"
#include "core/data/vfp_file_read.h"

namespace tallyvane::data {

struct FreeTabLocation;

//! The FreeTab tables the catalogues read, and their description for the
//! diagnostic bundle.
class FreeTabTables {
public:
    static constexpr std::string_view kBicTable = "FreeTab/bic.dbf";
    static constexpr std::string_view kCaenTable = "FreeTab/caen.dbf";
    //! Both tables, in the order the diagnostics list them.
    static constexpr std::array<std::string_view, 2> Tables = {kBicTable, kCaenTable};

    //! What reading a table file gave.
    struct FileCheck {
        VfpFileStatus status = VfpFileStatus::Missing;
        std::int64_t size = 0;  //!< bytes read; 0 when not read
        std::optional<std::string> error;

        bool operator==(const FileCheck&) const = default;
    };

    //! A table's file in the folder of a location, for a catalogue to parse.
    struct TableRead {
        CatalogStatus status = CatalogStatus::Missing;  //!< Loaded when `bytes` were read
        std::optional<std::vector<std::uint8_t>> bytes;
        std::optional<std::string> error;  //!< for Unreadable
    };

    static FileCheck Check(const std::filesystem::path& path);

    //! One line on how the table parses ("parse: Loaded; header 12 record(s),
    //! 11 live; fields found: COD, DESCRIERE; missing: (none); codes 11"); no
    //! value when the file cannot be read. `table` is kBicTable (case ignored)
    //! for the BIC table; anything else is taken as the CAEN table. A field
    //! lying beyond the record length throws std::out_of_range.
    static std::optional<std::string> DescribeParse(const std::filesystem::path& path, std::string_view table);

    //! Reads `table` from the location's folder: NotOnThisComputer without a
    //! folder, Missing without the file, Unreadable with the failure's text.
    static TableRead Read(const FreeTabLocation& location, std::string_view table);
};

}  // namespace tallyvane::data
