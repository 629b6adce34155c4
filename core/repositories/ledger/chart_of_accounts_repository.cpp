/*
 * Loads a firm's chart through one query and answers the prefix reads by filtering that result, so
 * every read goes through GetAll. GetAll hands the query to the scope as a callback, and a
 * connection is leased only when that callback runs. Rows become accounts in MapAccount, which
 * relies on the column order of kSql. Matching trims the code for the comparison only, and the
 * accounts returned keep their stored code.
 */
#include "core/repositories/ledger/chart_of_accounts_repository.h"

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/connection/firm_connection_lease.h"
#include "core/connection/firm_connection_scope.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"

namespace tallyvane::repositories {
namespace {

//! The trimmed code starts with the prefix, letter case ignored. Upper
//! casing keeps the number of characters, so a byte prefix of the upper-cased
//! texts is a character prefix.
bool StartsWithIgnoreCase(std::string_view code, std::string_view prefix) {
    // Only the code is trimmed: " 5311.01 " matches "5311", but "5311" does not match " 5311".
    return common::ToUpperInvariant(common::Trim(code)).starts_with(common::ToUpperInvariant(prefix));
}

template <class Keep>
std::vector<ChartAccount> Filter(std::vector<ChartAccount> accounts, Keep keep) {
    // erase_if keeps the order of what remains, so the filtered lists stay in the query's order.
    std::erase_if(accounts, [&](const ChartAccount& account) { return !keep(account.code); });
    return accounts;
}

}  // namespace

std::vector<ChartAccount> ChartOfAccountsRepository::GetAll(const models::FirmInfo& firm, std::stop_token stop,
                                                            connection::FirmConnectionScope* scope) const {
    return connection::FirmConnectionScope::Remembered<std::vector<ChartAccount>>(
        scope, "chart of accounts",
        [&] {
            // The lease is held until Query has returned its finished vector, so the connection
            // outlasts the reading of the rows.
            const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
            return data::DbReader::Query(lease.Connection(), kSql, &MapAccount, {}, stop);
        },
        stop);
}

std::vector<ChartAccount> ChartOfAccountsRepository::GetByPrefix(const models::FirmInfo& firm, std::string_view prefix,
                                                                 std::stop_token stop,
                                                                 connection::FirmConnectionScope* scope) const {
    return Filter(GetAll(firm, stop, scope),
                  [&](const std::string& code) { return !code.empty() && StartsWithIgnoreCase(code, prefix); });
}

std::vector<ChartAccount> ChartOfAccountsRepository::GetByPrefixes(const models::FirmInfo& firm,
                                                                   std::span<const std::string> prefixes,
                                                                   std::stop_token stop,
                                                                   connection::FirmConnectionScope* scope) const {
    // Each account is tested once against the whole prefix list, so overlapping prefixes such as
    // "5" and "512" don't list it twice.
    return Filter(GetAll(firm, stop, scope), [&](const std::string& code) { return MatchesAnyPrefix(code, prefixes); });
}

bool ChartOfAccountsRepository::MatchesAnyPrefix(std::string_view code, std::span<const std::string> prefixes) {
    // Tested before trimming: every string starts with an empty prefix, so without this line an
    // empty code would match one.
    if (code.empty()) return false;
    for (const std::string& prefix : prefixes) {
        if (StartsWithIgnoreCase(code, prefix)) return true;
    }
    return false;
}

ChartAccount ChartOfAccountsRepository::MapAccount(const data::DbRow& row) {
    ChartAccount account;
    account.code = row.GetString(0);
    // A null name or type stays absent, distinct from an empty text.
    if (!row.IsDBNull(1)) account.name = row.GetString(1);
    if (!row.IsDBNull(2)) account.type = row.GetString(2);
    account.is_blocked = data::DbReaderExtensions::GetInt32Loose(row, 3) != 0;
    if (!row.IsDBNull(4)) account.currency_code = data::DbReaderExtensions::GetStringTrimmed(row, 4);
    return account;
}

}  // namespace tallyvane::repositories
