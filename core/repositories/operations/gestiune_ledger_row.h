#pragma once

#include <optional>
#include <string>

#include "core/common/decimal.h"
#include "core/data/db_value.h"

namespace tallyvane::repositories {

//! One document of a warehouse's daily stock ledger, as Saga's stock-ledger
//! procedure values it. The members up to `iesiri`, in this order, are the
//! report's columns; `document_type` only tells the procedure's opening
//! line apart.
struct GestiuneLedgerRow {
    std::string gestiune;                        //!< the caption of the ledger it belongs to
    data::DbDateTime date{};                     //!< the document's date, at midnight
    std::optional<std::string> document_number;  //!< trailing blanks removed
    std::optional<std::string> description;      //!< the explanation, trailing blanks removed
    common::Decimal intrari;                     //!< receipts at value
    common::Decimal iesiri;                      //!< issues at value
    std::string document_type;                   //!< the procedure's tip_doc, trailing blanks removed; "" for null

    bool operator==(const GestiuneLedgerRow&) const = default;
};

}  // namespace tallyvane::repositories
