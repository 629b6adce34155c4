#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/decimal.h"
#include "core/data/db_value.h"

namespace tallyvane::repositories {

//! One line of consumption: a line of a consumption voucher ("Bon de
//! consum") or a consumption posted straight in the ledger ("Notă
//! contabilă"). The members up to `credit_account`, in this order, are the
//! report's columns; `voucher_id`, `keeper` and `recipient` serve the
//! voucher forms. Texts lose their trailing blanks; null stays null.
struct BonConsumRow {
    //! The `source` of a voucher line and of a ledger posting.
    static constexpr std::string_view kVoucher = "Bon de consum";
    static constexpr std::string_view kLedgerNote = "Notă contabilă";

    std::optional<std::string> document_number;  //!< the voucher's number, or the posting's document
    data::DbDateTime date{};                     //!< the voucher's or the posting's date
    std::optional<std::string> warehouse;        //!< the warehouse named on the voucher
    std::optional<std::string> explanation;
    std::optional<std::string> product_name;
    std::optional<std::string> product_code;
    std::optional<std::string> unit;
    std::optional<std::string> type;            //!< the article type's name
    std::optional<common::Decimal> quantity;    //!< a voucher line's (0 when Saga holds none); none on a posting
    std::optional<common::Decimal> unit_price;  //!< a voucher line's (0 when Saga holds none); none on a posting
    common::Decimal value;                      //!< the line's value, or the amount posted
    std::string source;                         //!< kVoucher or kLedgerNote
    std::optional<std::string> debit_account;   //!< a posting's
    std::optional<std::string> credit_account;  //!< a posting's
    std::int32_t voucher_id = 0;                //!< the voucher (all its lines share it); 0 on a posting
    std::optional<std::string> keeper;          //!< the storekeeper of the voucher's warehouse
    std::optional<std::string> recipient;       //!< who received the goods, as the voucher names them

    bool IsLedgerNote() const { return source == kLedgerNote; }

    bool operator==(const BonConsumRow&) const = default;
};

}  // namespace tallyvane::repositories
