#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/saga_product.h"
#include "core/sagaweb/local_clock.h"

namespace tallyvane::sagaweb {

//! Members of a JSON object that this program does not know, in the order
//! they were read: each name with its value as compact JSON text. Written back
//! after the known members, so a file of a later version survives a rewrite.
using UnknownJsonMembers = std::vector<std::pair<std::string, std::string>>;

//! One Saga Web copy in the store's catalogue (snapshots.json): which firm, in
//! which slot, from which backup.
struct SnapshotRecord {
    std::string product = "C";  //!< "C" (double entry) or "PS" (single entry): the slot's product folder
    std::string code;           //!< the copy's code within its product, zero-padded to four digits: the slot folder
    std::string cui;            //!< the firm's fiscal code, normalised (SnapshotStore::NormalizeCui)
    //! The fiscal code as the firm's books write it ("RO13311416"), which its reports print; none for
    //! a copy imported before it was kept (the normalised code stands in)
    std::optional<std::string> fiscal_code;
    std::string name;                            //!< the name shown for the firm
    std::string name_source = "cui";             //!< "du" (the backup's DU), "typed" (renamed), "cui" (none known)
    std::optional<std::string> registry_number;  //!< the firm's trade-registry number
    LocalClock::Time taken_at = LocalClock::kMinimum;          //!< when the backup was made, as its header says
    LocalClock::Time imported_at = LocalClock::kMinimum;       //!< when it was imported
    std::string source_file_name;                              //!< the backup's name (the .fbk entry)
    std::int64_t source_file_size = 0;                         //!< the size of the file the user imported
    LocalClock::Time source_file_time = LocalClock::kMinimum;  //!< that file's modification time
    std::int64_t registru_rows = 0;                            //!< rows of the firm's REGISTRU
    std::optional<UnknownJsonMembers> unknown;                 //!< members of a later version, kept

    bool operator==(const SnapshotRecord&) const = default;

    //! PartidaSimpla exactly when the product is "PS".
    models::SagaProduct SagaProduct() const noexcept;
    //! The record as the store uses it: an empty product reads "C", an empty
    //! name source "cui", a blank name "CUI " and the normalised fiscal code.
    SnapshotRecord Normalize() const;
};

//! The whole catalogue document.
struct SnapshotCatalog {
    std::int32_t version = 1;  //!< every write stores 1; a read takes any number
    std::vector<SnapshotRecord> snapshots;
    std::optional<UnknownJsonMembers> unknown;
};

}  // namespace tallyvane::sagaweb
