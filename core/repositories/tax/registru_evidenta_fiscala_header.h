#pragma once

#include <optional>
#include <string>

namespace tallyvane::repositories {

//! The header of the single-entry fiscal register.
struct RegistruEvidentaFiscalaHeader {
    std::string period_label;  //!< the register's period as printed
    std::optional<std::string> caen_code;
    std::optional<std::string> caen_description;  //!< from the CAEN catalogue

    //! "cod caen 6201 Activități de realizare a soft-ului la comandă": the code
    //! and, when there is one, the activity; empty without a code.
    std::string SourceOfIncome() const;
};

}  // namespace tallyvane::repositories
