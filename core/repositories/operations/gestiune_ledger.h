#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/data/db_value.h"
#include "core/repositories/operations/gestiune_ledger_row.h"

namespace tallyvane::repositories {

//! The sums of a run of ledger rows.
struct GestiuneTurnover {
    common::Decimal intrari;
    common::Decimal iesiri;

    static GestiuneTurnover Of(std::span<const GestiuneLedgerRow> rows);
};

//! One day of a warehouse's stock ledger: its value at the start of the day
//! and the day's documents.
struct GestiuneDay {
    data::DbDateTime date{};
    common::Decimal sold_initial;
    std::vector<GestiuneLedgerRow> rows;

    common::Decimal Intrari() const { return GestiuneTurnover::Of(rows).intrari; }
    common::Decimal Iesiri() const { return GestiuneTurnover::Of(rows).iesiri; }
    //! sold_initial + receipts − issues.
    common::Decimal SoldFinal() const;

    bool operator==(const GestiuneDay&) const = default;
};

//! One warehouse's stock ledger for a period: its opening value and its
//! documents in date order.
struct GestiuneLedger {
    std::string cod;       //!< the warehouse's code; "371" for the merged ledger of global-value warehouses
    std::string gestiune;  //!< the caption: the warehouse's name, else its code; "Gestiune globala 371" when merged
    std::vector<GestiuneLedgerRow> rows;
    common::Decimal sold_initial;

    common::Decimal Intrari() const { return GestiuneTurnover::Of(rows).intrari; }
    common::Decimal Iesiri() const { return GestiuneTurnover::Of(rows).iesiri; }
    //! sold_initial + receipts − issues.
    common::Decimal SoldFinal() const;
    //! The rows cut into runs of one date (the whole date-time compared),
    //! each day opening with the value the previous one closed with, the
    //! first with the ledger's opening. Computed anew on every call.
    std::vector<GestiuneDay> Days() const;

    bool operator==(const GestiuneLedger&) const = default;
};

}  // namespace tallyvane::repositories
