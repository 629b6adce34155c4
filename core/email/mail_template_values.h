#pragma once

#include <string>

namespace tallyvane::email {

//! The values of one message's template fields.
struct MailTemplateValues {
    std::string firma;     //!< the client firm's name: {firma}
    std::string perioada;  //!< the label of the period the reports cover: {perioada}
    std::string cabinet;   //!< the accounting office's name: {cabinet}

    bool operator==(const MailTemplateValues&) const = default;
};

}  // namespace tallyvane::email
