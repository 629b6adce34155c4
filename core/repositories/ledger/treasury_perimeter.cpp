/*
 * Matches account codes by prefix without trimming them, so "5121.01" counts as available funds,
 * while " 5121" and the settlement account "5125" do not.
 */
#include "core/repositories/ledger/treasury_perimeter.h"

#include <algorithm>

namespace tallyvane::repositories {

bool TreasuryPerimeter::StartsWithAny(std::string_view account, std::span<const std::string_view> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [account](std::string_view prefix) { return account.starts_with(prefix); });
}

bool TreasuryPerimeter::IsDisponibil(std::string_view account) {
    return StartsWithAny(account, kCasa) || StartsWithAny(account, kBanca);
}

}  // namespace tallyvane::repositories
