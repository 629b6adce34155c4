#pragma once

#include <string>

namespace tallyvane::repositories {

//! How a Saga operator is printed by the activity reports.
struct ActivityUserLabel {
    std::string code;          //!< operator code
    std::string label;         //!< text shown for the operator
    bool is_known = false;     //!< the code was found among the installation's operators
    bool name_unread = false;  //!< the installation's operators could not be read

    //! The same code in two firms of one installation denotes the same person.
    bool KeyedByInstall() const noexcept { return is_known || name_unread; }

    bool operator==(const ActivityUserLabel&) const = default;
};

}  // namespace tallyvane::repositories
