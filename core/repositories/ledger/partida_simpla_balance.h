#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/partner_balance_row.h"

namespace tallyvane::repositories {

//! A settlement posted within the period to a client or supplier account
//! that is no partner's own analytic account: it reaches no partner.
struct UnattributedSettlement {
    std::int32_t nota_id = 0;  //!< the accounting note
    std::chrono::year_month_day date;
    std::string account;                      //!< the partner-side account it was posted to
    std::optional<std::string> registru_cod;  //!< the posting's partner code, when it has one
    common::Decimal amount;

    bool operator==(const UnattributedSettlement&) const = default;
};

//! An analytic account several partner records share: they print as one row.
struct SharedAnalytic {
    std::string analitic;
    std::vector<std::string> codes;  //!< the records' codes, trimmed, in record order

    bool operator==(const SharedAnalytic&) const = default;
};

//! A single-entry firm's client or supplier balance with what stays unplaced.
struct PartidaSimplaBalance {
    std::vector<PartnerBalanceRow> rows;
    std::vector<UnattributedSettlement> unattributed;  //!< by date, then note
    std::vector<SharedAnalytic> shared_analytics;      //!< by account
    //! "CLI" or "FUR" when the side's main account is blank in the firm's settings (C_CONF).
    std::optional<std::string> blank_conf_account;

    bool operator==(const PartidaSimplaBalance&) const = default;
};

}  // namespace tallyvane::repositories
