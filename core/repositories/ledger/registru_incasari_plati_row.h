#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"
#include "core/data/db_value.h"

namespace tallyvane::repositories {

//! One line of the receipts-and-payments register of a single-entry firm, as
//! Saga's own register procedure (REGISTRU_IP) returns it.
struct RegistruIncasariPlatiRow {
    std::int32_t line_number = 0;                   //!< nr_crt; null reads as 0
    data::DbDateTime date{};                        //!< data
    std::optional<std::string> document_number;     //!< ndp, trailing blanks removed
    std::optional<std::string> description;         //!< explicatie, trailing blanks removed
    std::optional<std::string> description_detail;  //!< explicatie_ext, cleaned by Detail
    std::optional<std::string> operation_code;      //!< tip_o, trailing blanks removed
    std::optional<std::string> operation_name;      //!< tip_o_den, trailing blanks removed
    common::Decimal receipts_cash;                  //!< inc_n; null reads as 0
    common::Decimal receipts_bank;                  //!< inc_b
    common::Decimal payments_cash;                  //!< plati_n
    common::Decimal payments_bank;                  //!< plati_b
};

}  // namespace tallyvane::repositories
