#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"
#include "core/data/db_value.h"

namespace tallyvane::repositories {

//! One purchased line of a goods receipt, in lei or in a foreign currency
//! (valued in lei), as the supplies listing prints it. The members other
//! than `account`, `warehouse_code`, `document_id` and `in_currency`, in this
//! order, are the listing's columns; those serve its grouping, its split of
//! stock purchases from the others and its document count. Texts lose their
//! trailing blanks; null stays null; null amounts read as 0.
struct AprovizionareRow {
    data::DbDateTime date{};                     //!< the receipt's date
    std::optional<std::string> document_number;  //!< the receipt's number
    std::optional<std::string> warehouse;        //!< the warehouse name on the line
    std::optional<std::string> account;          //!< the line's account
    std::optional<std::string> product_name;
    std::optional<std::string> product_code;
    std::optional<std::string> unit;
    common::Decimal vat_rate;  //!< percent
    common::Decimal quantity;
    common::Decimal unit_price;  //!< in lei
    common::Decimal value;       //!< in lei, without VAT
    common::Decimal vat;         //!< deductible VAT of the line
    common::Decimal total;
    std::optional<std::string> supplier_name;  //!< from the receipt
    std::optional<std::string> supplier_code;  //!< from the receipt
    std::optional<std::string> line_note;
    std::optional<std::string> warehouse_code;  //!< the line's warehouse code
    std::int32_t document_id = 0;               //!< the receipt (its lines share it)
    //! From the receipts in a foreign currency, which Saga numbers apart from
    //! those in lei: a receipt is its id together with this flag.
    bool in_currency = false;

    bool operator==(const AprovizionareRow&) const = default;
};

}  // namespace tallyvane::repositories
