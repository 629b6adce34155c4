#pragma once

#include <array>
#include <span>
#include <string_view>

namespace tallyvane::repositories {

//! The ledger accounts that hold a firm's money: cash, bank, and the
//! accounts money passes through between them (internal transfers, amounts
//! in course of settlement). Codes are matched by prefix, ordinally.
class TreasuryPerimeter {
public:
    //! Cash in lei and in currency.
    static constexpr std::array<std::string_view, 2> kCasa{"5311", "5314"};
    //! Bank accounts in lei and in currency.
    static constexpr std::array<std::string_view, 2> kBanca{"5121", "5124"};
    //! Internal transfers and amounts in course of settlement.
    static constexpr std::array<std::string_view, 2> kDecontare{"581", "5125"};
    //! The whole perimeter: cash, then bank, then settlement.
    static constexpr std::array<std::string_view, 6> kAll{"5311", "5314", "5121", "5124", "581", "5125"};

    //! The account starts with one of the prefixes, tried in order; an empty
    //! account never matches.
    static bool StartsWithAny(std::string_view account, std::span<const std::string_view> prefixes);
    //! Available funds: a cash or a bank account.
    static bool IsDisponibil(std::string_view account);
    //! A settlement account: one the money only passes through.
    static bool IsDecontare(std::string_view account) { return StartsWithAny(account, kDecontare); }
};

}  // namespace tallyvane::repositories
