#pragma once

#include <string>

#include "core/email/offset_date_time.h"

namespace tallyvane::email {

//! The addresses the user confirmed for one client firm, with the firm's tax
//! id at that moment: a later change of tax id means the firm must be
//! confirmed again.
struct FirmRecipient {
    std::string identity_key;     //!< FirmInfo::IdentityKey of the firm
    std::string firm_name;        //!< the firm's name when confirmed
    std::string cif;              //!< the firm's tax id when confirmed
    std::string addresses;        //!< one or more addresses in one text, joined by "; "
    OffsetDateTime confirmed_at;  //!< the computer's clock when confirmed

    bool operator==(const FirmRecipient&) const = default;
};

}  // namespace tallyvane::email
