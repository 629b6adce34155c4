/*
 * Turns the configured account roots into prefix lists and separates two kinds of posting from
 * settlements. The list builders pass through Present, so an unset root never becomes an empty
 * prefix, which would match any account. Both posting tests check the counterpart first, then
 * require a match on one list and no match on another.
 */
#include "core/repositories/ledger/ps_accounts.h"

#include <algorithm>

namespace tallyvane::repositories {

namespace {

bool Blank(const std::optional<std::string>& account) { return !account || account->empty(); }

}  // namespace

std::vector<std::string> PsAccounts::ClientDocumentAccounts() const {
    return Present({cli, cli_deb, "4118", "4511", "4531"});
}

std::vector<std::string> PsAccounts::ClientArticleAccounts() const { return Present({cli, cli_deb}); }

std::vector<std::string> PsAccounts::SupplierDocumentAccounts() const {
    return Present({fur, fur_imob, fur_cred, "4511", "4531"});
}

std::vector<std::string> PsAccounts::SupplierAssociatedAccounts() const { return Present({fur, fur_imob, fur_cred}); }

std::vector<std::string> PsAccounts::SupplierArticleAccounts() const { return Present({fur, fur_imob}); }

// Looks at the main account alone: a supplier side with fur blank gives "FUR" even when fur_imob
// or fur_cred is set.
std::optional<std::string> PsAccounts::BlankMainAccount(PartnerSide side) const {
    if (side == PartnerSide::Supplier) return Blank(fur) ? std::optional<std::string>("FUR") : std::nullopt;
    return Blank(cli) ? std::optional<std::string>("CLI") : std::nullopt;
}

// The exclusion matters when roots nest: with cli "46" and cli_deb "461", account "461" against
// "401" matches the debtors but also starts with "46", so the result is false.
bool PsAccounts::IsClientCompensation(std::string_view account, std::string_view counterpart) const {
    return counterpart.starts_with("401") && StartsWithAny(account, Present({cli_deb, "4511"})) &&
           !StartsWithAny(account, Present({cli, "4118", "4531"}));
}

bool PsAccounts::IsSupplierCreditorOffset(std::string_view account, std::string_view counterpart) const {
    return counterpart.starts_with("411") && StartsWithAny(account, Present({fur_cred})) &&
           !StartsWithAny(account, Present({fur, fur_imob, "4511", "4531"}));
}

std::vector<std::string> PsAccounts::Present(std::initializer_list<std::optional<std::string>> accounts) {
    std::vector<std::string> present;
    for (const std::optional<std::string>& account : accounts) {
        // Blank comes first because dereferencing an absent optional is undefined. A repeat keeps
        // its first position.
        if (Blank(account) || std::find(present.begin(), present.end(), *account) != present.end()) continue;
        present.push_back(*account);
    }
    return present;
}

bool PsAccounts::StartsWithAny(std::string_view text, std::span<const std::string> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const std::string& prefix) { return text.starts_with(prefix); });
}

}  // namespace tallyvane::repositories
