#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"
#include "core/data/db_value.h"

namespace tallyvane::repositories {

//! One sold line of a sales document, in lei or in a foreign currency, as
//! the sales listing prints it. The members other than `warehouse_code`,
//! `document_id` and `in_currency`, with MarkupPercent() after `markup`, are
//! the listing's columns in this order; those serve its grouping and its
//! document count. Texts lose their trailing blanks; null stays null; null
//! amounts read as 0.
struct VanzareRow {
    data::DbDateTime date{};                     //!< the document's date
    std::optional<std::string> document_number;  //!< the document's number
    std::optional<std::string> warehouse;        //!< the warehouse name on the line
    std::optional<std::string> product_name;
    std::optional<std::string> product_code;
    std::optional<std::string> unit;
    common::Decimal vat_rate;  //!< percent
    common::Decimal quantity;
    common::Decimal unit_price;  //!< the selling price of a unit
    common::Decimal value;       //!< without VAT
    common::Decimal markup;      //!< the trade markup Saga stored on the line
    common::Decimal vat;
    common::Decimal total;
    std::optional<std::string> customer_name;  //!< from the document
    std::optional<std::string> customer_code;  //!< from the document
    std::optional<std::string> line_note;
    std::optional<std::string> warehouse_code;  //!< the line's warehouse code
    std::int32_t document_id = 0;               //!< the document (its lines share it)
    //! From the sales in a foreign currency (exports), which Saga numbers
    //! apart from those in lei: a document is its id together with this flag.
    bool in_currency = false;

    //! The markup as a percentage of the line's cost (value less markup),
    //! exact: 20 for a value of 120 with a markup of 20; 0 when the cost is 0.
    common::Decimal MarkupPercent() const;

    bool operator==(const VanzareRow&) const = default;
};

}  // namespace tallyvane::repositories
