#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"
#include "core/data/db_value.h"

namespace tallyvane::repositories {

//! One line of a goods receipt, with its document, supplier and article
//! data, as the goods-received notes print it. Texts lose their trailing
//! blanks (the padding of Saga's CHAR columns) and keep the rest; null stays
//! null unless said otherwise; null amounts read as 0. The notes' form
//! assignment copies a line with another `warehouse_name`; a read line is
//! never changed.
struct NirRow {
    data::DbDateTime date{};                    //!< the receipt's date; the notes print its day
    std::int32_t document_id = 0;               //!< the receipt (intrari.id_intrare): one note per receipt
    std::optional<std::string> warehouse_name;  //!< the line's warehouse name as typed
    //! The supplier's name from the partner list, else the name written on
    //! the receipt when the supplier has no partner record.
    std::optional<std::string> supplier_name;
    std::optional<std::string> supplier_code;
    std::optional<std::string> supplier_cif;     //!< none when the supplier has no partner record
    std::optional<std::string> document_number;  //!< the supplier's document
    std::optional<std::string> document_note;    //!< the receipt's extra information
    std::optional<std::string> receipt_number;   //!< the note's number, trimmed; none when blank
    std::optional<std::string> warehouse_code;   //!< the line's warehouse code, trimmed; none when blank
    std::optional<std::string> product_code;
    std::optional<std::string> product_name;  //!< as written on the line
    std::optional<std::string> unit;
    std::optional<std::string> line_note;
    common::Decimal quantity;
    common::Decimal unit_price;
    common::Decimal line_base;   //!< the line's value without VAT
    common::Decimal line_total;  //!< the line's total as Saga stores it
    common::Decimal markup;
    common::Decimal selling_price;
    common::Decimal vat_rate;  //!< percent: 19 is 19 %
    common::Decimal deductible_vat;
    std::optional<std::string> stock_account;  //!< the account the line debits
    std::optional<std::string> barcode;        //!< the article's, none without an article record
    std::optional<std::string> nomenclature_code;
    std::optional<std::string> cpv_code;

    bool operator==(const NirRow&) const = default;
};

}  // namespace tallyvane::repositories
