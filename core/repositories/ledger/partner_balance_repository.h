#pragma once

#include <chrono>
#include <map>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "core/repositories/ledger/partida_simpla_balance.h"
#include "core/repositories/ledger/partner_balance_row.h"
#include "core/repositories/ledger/partner_info.h"
#include "core/repositories/ledger/partner_side.h"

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

//! What each client (or supplier) of one firm owed at the start of a period,
//! what was charged to it within the period and what was settled within it.
//! A double-entry firm's answer comes from the general ledger's partner
//! accounts (411… for clients, 40… for suppliers) joined to the partner
//! records; a single-entry firm's is rebuilt from its validated documents,
//! the ledger articles on partner accounts and the settlement postings.
//! Rows come back unsorted. Stateless: one repository serves every firm,
//! concurrently. Connection and query failures propagate; with a scope its
//! connection is borrowed, else one is opened and closed again.
class PartnerBalanceRepository {
public:
    //! The provider must outlive the repository.
    explicit PartnerBalanceRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! A double-entry firm's balance for [from, to], both inclusive: one row
    //! per analytic account with a partner record and anything to show. With
    //! `include_unlisted`, accounts with postings but no partner record
    //! (411… for clients, 401… for suppliers) get a row too, named from the
    //! chart of accounts.
    std::vector<PartnerBalanceRow> Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                       std::chrono::year_month_day to, PartnerSide side, std::stop_token stop,
                                       connection::FirmConnectionScope* scope = nullptr,
                                       bool include_unlisted = false) const;

    //! A single-entry firm's balance for [first_day, last_day], with the
    //! settlements of the period that reach no partner, the analytic
    //! accounts several partner records share, and a blank main account.
    PartidaSimplaBalance GetPartidaSimpla(const models::FirmInfo& firm, std::chrono::year_month_day first_day,
                                          std::chrono::year_month_day last_day, PartnerSide side, std::stop_token stop,
                                          connection::FirmConnectionScope* scope = nullptr) const;

    //! The partner shown for each analytic account: the first record of the
    //! account, unless a later one owns the account and it does not.
    static std::map<std::string, PartnerInfo> ResolveDisplayPartners(std::span<const PartnerInfo> partners);
    //! The record's code, trimmed, is the account's part after its last "."
    //! (letter case ignored): 00023 owns 4111.00023; nobody owns 4111.
    static bool OwnsAnalitic(const PartnerInfo& partner);
    //! One row of "SELECT cod, denumire, cod_fiscal, judet, analitic".
    static PartnerInfo MapPartner(const data::DbRow& row);

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
