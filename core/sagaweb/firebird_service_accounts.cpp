/*
 * Collects the accounts that the Firebird server may run under, so the store's access list can
 * grant them. Discover joins the package's account, resolved through ToAccount, with the owners of
 * running server programs; both sources pass through one filter that drops root and duplicates.
 */
#include "core/sagaweb/firebird_service_accounts.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/common/text.h"
#include "platform/accounts.h"

namespace tallyvane::sagaweb {

std::vector<unsigned> FirebirdServiceAccounts::Discover(const common::Logger& logger) {
    std::vector<unsigned> accounts;
    // Account 0 is root. The order of discovery is kept, so the package's account stays first.
    const auto add = [&accounts](unsigned account) {
        if (account != 0 && std::find(accounts.begin(), accounts.end(), account) == accounts.end()) {
            accounts.push_back(account);
        }
    };
    // Asked first so that a computer without the package does not log ToAccount's warning about an
    // unresolved account.
    if (platform::Accounts::FindUser(kPackageAccount)) {
        if (const auto packaged = ToAccount(kPackageAccount, logger, "firebird3.0-server")) add(*packaged);
    }
    // A failed process lookup keeps the package's account found above.
    try {
        for (const unsigned owner : platform::Accounts::RunningProgramOwners(kProgramNames)) add(owner);
    } catch (const std::exception& error) {
        logger->warn("Saga Web: the accounts running the Firebird server could not be read. {Error}",
                     fmt::arg("Error", common::DescribeException(error)));
    }
    if (accounts.empty()) {
        logger->warn("Saga Web: no account of the Firebird server was found; only root is granted.");
    }
    return accounts;
}

std::optional<unsigned> FirebirdServiceAccounts::ToAccount(std::string_view name, const common::Logger& logger,
                                                           std::string_view service) {
    const std::string trimmed = common::Trim(name);
    if (trimmed.empty() || trimmed == "root") return std::nullopt;
    const auto account = platform::Accounts::FindUser(trimmed);
    if (!account) {
        logger->warn("Saga Web: the account {Account} of service {Service} does not resolve; not granted.",
                     fmt::arg("Account", trimmed), fmt::arg("Service", service));
        return std::nullopt;
    }
    // Catches an account with another name that still resolves to root's number.
    if (*account == 0) return std::nullopt;
    return account;
}

}  // namespace tallyvane::sagaweb
