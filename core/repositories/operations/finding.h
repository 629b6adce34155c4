#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/repositories/operations/severity.h"

namespace tallyvane::repositories {

//! One problem a closing check found in a firm's books, in the words the
//! closing-check report prints. Members in the order of its CSV and JSON forms.
struct Finding {
    Severity severity = Severity::Critical;
    std::string rule_id;  //!< the rule that found it, "A1" to "A14"
    std::string account;  //!< the account concerned, or a group such as "(parteneri)"; empty when none
    std::optional<std::chrono::year_month_day> date;  //!< the day concerned, when there is one
    std::optional<std::string> document;              //!< the document concerned, when there is one
    std::string message;                              //!< the statement of the problem, its cause and legal basis
    std::string headline;                             //!< a short title; empty when the rule gives none
    std::string fix_location;                         //!< where in Saga the accountant corrects it

    bool operator==(const Finding&) const = default;
};

}  // namespace tallyvane::repositories
