#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/common/decimal.h"
#include "core/repositories/ledger/balanta_row.h"

namespace tallyvane::repositories {

//! Profit-and-loss figures of trial-balance lines by the rules of the Romanian
//! chart of accounts. Pure functions; the shared column pairs are read-only.
class SintezaPnl {
public:
    //! Which amounts of a line count as its debit and credit side.
    struct Cols {
        std::function<common::Decimal(const BalantaRow&)> debit;
        std::function<common::Decimal(const BalantaRow&)> credit;
    };

    //! Year to date: the current-year totals up to the period end.
    static const Cols& ColsCumulat();
    //! The period's own turnover.
    static const Cols& ColsLuna();

    //! The code without surrounding white space; "" for none.
    static std::string Code(const std::optional<std::string_view>& account_code);
    //! The account's credit is turnover: its trimmed code starts with 701 to
    //! 708 or with 7411. Raw codes with blanks around them are accepted.
    static bool IsCifraAfaceriCredit(std::string_view account_code);
    //! A trade discount granted, which reduces turnover: the trimmed code has at
    //! least three characters and starts with 709.
    static bool IsTradeDiscountGranted(std::string_view account_code);
    //! The turnover: credits of the turnover accounts less debits of 709.
    static common::Decimal CifraAfaceriIn(std::span<const BalantaRow> lines, const Cols& cols);
};

}  // namespace tallyvane::repositories
