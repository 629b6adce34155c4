#pragma once

#include <optional>
#include <stop_token>
#include <string>

#include "core/models/firm_info.h"
#include "core/repositories/firms/firm_listing.h"

namespace tallyvane::repositories {

//! The firm catalogue: which firms exist, what a firm's letterhead says and
//! who the accountant is.
class IFirmRepository {
public:
    virtual ~IFirmRepository() = default;

    //! Every installation's firms, then the imported Saga Web firms; an
    //! unreadable installation is skipped (and reported when no firm came from any).
    virtual FirmListing ListFirmsWithInstallStatus(std::stop_token stop) = 0;
    //! A copy of the firm with its letterhead filled from the firm's own
    //! database, or the same firm when that holds no record. Failures are thrown.
    virtual models::FirmInfoPtr EnrichWithLetterhead(const models::FirmInfoPtr& firm, std::stop_token stop) = 0;
    //! The first person of the primary installation's people, family name
    //! first; none when there is nobody. Failures are thrown.
    virtual std::optional<std::string> GetAccountantSignatory(std::stop_token stop) = 0;
};

}  // namespace tallyvane::repositories
