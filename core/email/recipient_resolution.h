#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tallyvane::email {

//! Where a firm's recipients stand.
enum class RecipientState {
    Confirmed = 0,   //!< addresses the user confirmed for the firm's current tax id
    CifChanged = 1,  //!< confirmed for another tax id (or none): to be confirmed again
    Suggested = 2,   //!< nothing confirmed, but Saga holds an address for the firm
    Missing = 3,     //!< nothing confirmed and nothing in Saga
};

//! To whom a firm's reports would go, and why.
struct RecipientResolution {
    RecipientState state = RecipientState::Missing;
    std::vector<std::string> addresses;         //!< empty unless Confirmed
    std::optional<std::string> suggestion;      //!< the firm's address in Saga, trimmed
    std::optional<std::string> office_warning;  //!< an address looks like the accounting office's own

    //! Confirmed with at least one address: the only case a firm is sent to.
    bool CanSend() const noexcept { return state == RecipientState::Confirmed && !addresses.empty(); }

    bool operator==(const RecipientResolution&) const = default;
};

}  // namespace tallyvane::email
