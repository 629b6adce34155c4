#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/common/decimal.h"
#include "core/data/db_value.h"

namespace tallyvane::repositories {

//! One line of the journal register: a ledger line of Saga's REGISTRU in
//! journal order. The texts are as stored, blanks and Firebird's padding
//! included; whoever prints them trims them.
struct RegistruJurnalRow {
    std::optional<std::string> document_number;  //!< ndp
    data::DbDateTime date{};                     //!< data
    std::optional<std::string> description;      //!< explicatie
    std::optional<std::string> debit_account;    //!< cont_d
    std::optional<std::string> credit_account;   //!< cont_c
    //! suma when the debit account, trimmed, is longer than two characters; else 0.
    common::Decimal debit;
    //! suma when the credit account, trimmed, is longer than two characters; else 0.
    common::Decimal credit;
    std::optional<std::string> entry_type;  //!< tip

    bool operator==(const RegistruJurnalRow&) const = default;

    //! The line as one spool record, and back.
    static std::string Encode(const RegistruJurnalRow& line);
    static RegistruJurnalRow Decode(std::string_view record);
};

}  // namespace tallyvane::repositories
