#pragma once

#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/repositories/ledger/chart_account.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection
namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

//! Reads a firm's chart of accounts (Saga's conturi): every account with its
//! name, type, blocked flag and currency, once per firm run with a scope
//! (every period and report of the run gets that read), anew on every call
//! without one. The prefix reads filter the whole chart in memory. Stateless:
//! one repository serves every firm, concurrently. Connection, query and
//! conversion failures propagate; with a scope its connection is borrowed,
//! else one is opened and closed again.
class ChartOfAccountsRepository {
public:
    //! The provider must outlive the repository.
    explicit ChartOfAccountsRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The whole chart, ordered by code.
    std::vector<ChartAccount> GetAll(const models::FirmInfo& firm, std::stop_token stop,
                                     connection::FirmConnectionScope* scope = nullptr) const;
    //! The accounts whose trimmed code starts with `prefix` (ignoring case),
    //! in chart order; an empty code never matches.
    std::vector<ChartAccount> GetByPrefix(const models::FirmInfo& firm, std::string_view prefix, std::stop_token stop,
                                          connection::FirmConnectionScope* scope = nullptr) const;
    //! The accounts MatchesAnyPrefix accepts, in chart order.
    std::vector<ChartAccount> GetByPrefixes(const models::FirmInfo& firm, std::span<const std::string> prefixes,
                                            std::stop_token stop,
                                            connection::FirmConnectionScope* scope = nullptr) const;

    //! The code, trimmed at both ends, starts with one of the prefixes
    //! (ordinal, ignoring case; the prefixes are taken as given). An empty
    //! code matches nothing; a code of blanks only an empty prefix.
    static bool MatchesAnyPrefix(std::string_view code, std::span<const std::string> prefixes);

    //! One row of "SELECT cont, denumire, tip, blocat, cod_valuta".
    static ChartAccount MapAccount(const data::DbRow& row);

    static constexpr const char* kSql = "SELECT cont, denumire, tip, blocat, cod_valuta FROM conturi ORDER BY cont";

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
