#pragma once

#include <string>
#include <string_view>

#include "core/repositories/operations/activity_repository.h"
#include "core/repositories/operations/activity_user_label.h"

namespace tallyvane::reports {

//! How the activity reports name a Saga operator code.
class ActivityUserLabels {
public:
    //! "Utilizator 7 (cod necunoscut în configurarea locală)".
    static std::string Unknown(std::string_view code);
    //! "Utilizator 7 (numele nu a putut fi citit)".
    static std::string Unread(std::string_view code);
    //! The label of `code` among the installation's operators, looked up by
    //! the exact code; `operators` null when the installation's list could
    //! not be read. A known operator shows as "Pop Ana (cod 7)": the family
    //! and given names, else the login, else "Utilizator 7".
    static repositories::ActivityUserLabel For(std::string_view code,
                                               const repositories::ActivityOperatorMap* operators);
};

}  // namespace tallyvane::reports
