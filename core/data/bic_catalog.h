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

//! A bank of the BIC table: its BIC and name. The empty entry (not found)
//! stands both for an unknown bank code and for one that several BICs share.
struct BankEntry {
    bool found = false;
    std::string bic;
    std::string name;

    bool operator==(const BankEntry&) const = default;
};

//! Saga's bank list (FreeTab/bic.dbf, fields BIC and DENUMIRE): banks by their
//! four-letter code and the State Treasury branches by their three-digit code,
//! as the payment orders name them. Immutable once built; catalogues that
//! loaded are kept per install root for the life of the process.
class BicCatalog {
public:
    //! The catalogue of an install root: the kept one, else loaded through the
    //! locator (and kept when it loaded). A blank root gives Missing without
    //! asking the locator. Never throws for a missing or malformed table.
    static std::shared_ptr<const BicCatalog> For(std::string_view install_root, FreeTabLocator& locator);
    //! Reads and parses the table of a location; never throws.
    static BicCatalog Load(const FreeTabLocation& location);
    //! Builds the catalogue from the table's bytes: Loaded, or Unrecognised
    //! when no row is a bank or a treasury branch. Throws std::out_of_range
    //! for a field lying beyond the record length.
    static BicCatalog Parse(std::span<const std::uint8_t> bytes);

    //! The treasury branch name of a three-digit code; none when unknown.
    std::optional<std::string> TreasuryBranchName(std::string_view code) const;
    //! The bank of a four-character bank code; the empty entry when the code is
    //! unknown or ambiguous.
    BankEntry Bank(std::string_view code) const;

    CatalogStatus Status() const { return status_; }
    //! The failure text when Unreadable.
    const std::optional<std::string>& Error() const { return error_; }
    //! Where the table was looked for.
    const std::optional<FreeTabLocation>& Location() const { return location_; }
    //! The location's folder joined with the table; none without a folder.
    std::optional<std::string> OpenedPath() const;
    //! Bank codes that have exactly one BIC.
    int BankCount() const;
    //! Bank codes that several BICs share.
    int AmbiguousBankCount() const;
    int TreasuryBranchCount() const { return static_cast<int>(treasury_branches_.size()); }

private:
    template <class Value>
    using MapIgnoringCase =
        std::unordered_map<std::string, Value, common::OrdinalIgnoreCaseHash, common::OrdinalIgnoreCaseEqual>;

    MapIgnoringCase<std::string> treasury_branches_;
    MapIgnoringCase<BankEntry> banks_;
    CatalogStatus status_ = CatalogStatus::Missing;
    std::optional<std::string> error_;
    std::optional<FreeTabLocation> location_;
};

}  // namespace tallyvane::data
