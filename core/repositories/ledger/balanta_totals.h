#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/common/decimal.h"
#include "core/repositories/ledger/balanta_row.h"

namespace tallyvane::repositories {

//! The totals of a trial balance, or of one account class of it, in every
//! figure a layout prints. They are summed per synthetic account, not per
//! line: a synthetic account's lines are added up first and only its opening
//! and closing nets are split by its function letter, so analytics with
//! balances on opposite sides net out inside their synthetic account.
//! Turnover totals equal the plain sums of the lines; split totals may not.
struct BalantaTotals {
    common::Decimal ini_d, ini_c;            //!< preceding sums: brought forward plus the year before the period
    common::Decimal rul_d, rul_c;            //!< period turnover
    common::Decimal tot_d, tot_c;            //!< total sums: brought forward plus the current-year totals
    common::Decimal fin_d, fin_c;            //!< closing balances, split
    common::Decimal sold_ini_d, sold_ini_c;  //!< balances brought forward into the year, split
    common::Decimal rul_prec_d, rul_prec_c;  //!< turnover of the year before the period
    common::Decimal rul_an_d, rul_an_c;      //!< current-year totals through the period end

    bool operator==(const BalantaTotals&) const = default;

    //! A net balance put on its debit and credit sides.
    struct Sides {
        common::Decimal debit;
        common::Decimal credit;
        bool operator==(const Sides&) const = default;
    };

    //! Puts a net balance (debit positive) on a side by the account's function
    //! letter, the first character of the trimmed type in upper case: 'A'
    //! keeps it on the debit side even when negative, 'P' puts it on the
    //! credit side with its sign reversed, any other letter or none puts it on
    //! the side its sign says.
    static Sides SplitByFunction(const common::Decimal& balance, std::string_view account_type);
    static Sides SplitByFunction(const common::Decimal& balance, const std::optional<std::string>& account_type) {
        return SplitByFunction(balance, account_type ? std::string_view(*account_type) : std::string_view{});
    }

    //! The totals of the rows, grouped by synthetic account (keys compared
    //! ignoring case). A group takes the type of its own synthetic line, else
    //! the first type met among its analytics, else none. No rows: all zero.
    static BalantaTotals For(std::span<const BalantaRow> rows);
    //! The same over rows held elsewhere (a class's share of a trial balance).
    static BalantaTotals For(std::span<const BalantaRow* const> rows);

    //! The trimmed code cut before its first '.': SyntheticAccount::Key.
    static std::string SyntheticKey(std::string_view account_code);
};

}  // namespace tallyvane::repositories
