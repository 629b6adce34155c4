#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/decimal.h"
#include "core/data/db_value.h"

namespace tallyvane::repositories {

//! One line of the exchange differences of a span: either a month-end
//! revaluation of a currency balance that Saga saved, or an exchange
//! difference posted in the ledger at the settlement of a currency document.
//! Source tells them apart. Difference has one sign for both kinds: positive
//! is an expense from exchange differences, negative an income. A plain
//! record without value equality: two rows are two lines.
struct DiferenteCursRow {
    static constexpr std::string_view kSavedRevaluation = "Reevaluare salvată";
    static constexpr std::string_view kLedgerNote = "Notă contabilă";

    std::int32_t year = 0;
    std::int32_t month = 0;  //!< 1 to 12
    //! The revalued account, or the 665 or 765 side of a ledger note; never null.
    std::string account_code;
    std::optional<std::string> account_name;
    std::optional<std::string> account_type;  //!< A, P or B; revaluations only
    std::string currency;                     //!< never null, empty when not stored
    // A revaluation's figures as Saga saved them; none on a ledger note.
    std::optional<common::Decimal> balance_lei;
    std::optional<common::Decimal> balance_currency;
    std::optional<common::Decimal> rate;  //!< the closing rate Saga used
    std::optional<common::Decimal> balance_recalculated;
    common::Decimal difference;
    std::optional<bool> is_validated;  //!< revaluations: Saga could validate the currency balance
    std::string source = std::string(kSavedRevaluation);
    // A ledger note's posting; none on a revaluation.
    std::optional<data::DbDateTime> date;
    std::optional<std::string> document_number;
    std::optional<std::string> journal_kind;
    std::optional<std::string> counter_account;
    std::optional<std::string> explanation;

    //! The row comes from a ledger note (its Source, compared ordinally).
    bool IsLedgerNote() const { return source == kLedgerNote; }
};

}  // namespace tallyvane::repositories
