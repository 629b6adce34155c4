#pragma once

#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! The exempt base of one sales invoice under one code of Saga's sales
//! journal, with the VAT its zero-rate lines carry (Saga files it there too).
struct ExemptCodeSlice {
    std::string code;  //!< a sales-journal code ("12", "14", "16", "17" ...)
    common::Decimal baza;
    common::Decimal tva;

    //! The code, "=" and the base in the invariant form: "14=250.00".
    std::string ToString() const { return code + "=" + baza.ToString(); }

    bool operator==(const ExemptCodeSlice&) const = default;
};

}  // namespace tallyvane::repositories
