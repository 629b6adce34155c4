#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/common/text_case.h"
#include "core/data/catalog_status.h"
#include "core/data/free_tab_location.h"

namespace tallyvane::data {

class FreeTabLocator;

//! CAEN code to description, codes compared ignoring case.
using CaenTable =
    std::unordered_map<std::string, std::string, common::OrdinalIgnoreCaseHash, common::OrdinalIgnoreCaseEqual>;

//! How the latest load of an install root's CAEN table went.
struct CaenLoadOutcome {
    CatalogStatus status = CatalogStatus::Missing;
    std::optional<std::string> error;
    std::optional<FreeTabLocation> location;

    bool operator==(const CaenLoadOutcome&) const = default;
};

//! The result of loading a CAEN table.
struct CaenLoad {
    std::shared_ptr<const CaenTable> table;  //!< never null; empty unless Loaded
    CatalogStatus status = CatalogStatus::Missing;
    std::optional<std::string> error;
};

//! Saga's CAEN activity codes (FreeTab/caen.dbf, fields COD and DESCRIERE),
//! as the fiscal register of single-entry firms describes the firm's
//! activity. Tables that hold codes are kept per install root for the life of
//! the process; a failed load is tried again at the next request. Safe from
//! any thread.
class CaenCatalog {
public:
    //! The description of a code (trimmed, case ignored); none when the root
    //! or the code is blank or the code is not in the table.
    static std::optional<std::string> Describe(std::string_view install_root, std::string_view code,
                                               FreeTabLocator& locator);
    //! How loading the root's table went: Missing for a blank root, Loaded
    //! (nothing more) for a kept table, else the latest load's outcome, loading
    //! first when there was none.
    static CaenLoadOutcome LoadOutcome(std::string_view install_root, FreeTabLocator& locator);
    //! The root's table: the kept one, else loaded through the locator (and
    //! kept when it holds codes); an empty table when it could not be had.
    static std::shared_ptr<const CaenTable> Table(std::string_view install_root, FreeTabLocator& locator);
    //! Reads and parses the table of a location; never throws.
    static CaenLoad Load(const FreeTabLocation& location);
    //! The codes of the table's bytes; a later row with the same code wins.
    //! Throws std::out_of_range for a field lying beyond the record length.
    static CaenTable Parse(std::span<const std::uint8_t> bytes);
};

}  // namespace tallyvane::data
