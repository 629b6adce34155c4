#pragma once

#include <string_view>
#include <vector>

#include "core/models/firm_info.h"

namespace tallyvane::sagaweb {

//! The firms imported from Saga Web backups, as the firm catalogue and the
//! connection provider see them.
class ISnapshotFirmSource {
public:
    virtual ~ISnapshotFirmSource() = default;

    //! One firm per restored backup whose database file exists, in catalogue
    //! order; first completes any interrupted swap of the store. A store that
    //! cannot be read, is refused or is busy gives what can be listed.
    virtual std::vector<models::FirmInfoPtr> ListFirms() = 0;

    //! The first restored copy whose fiscal code equals `cif` after the
    //! store's normalisation; null for a blank code or when none matches.
    virtual models::FirmInfoPtr FindByCui(std::string_view cif) = 0;
};

}  // namespace tallyvane::sagaweb
