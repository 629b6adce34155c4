#pragma once

#include <chrono>
#include <stop_token>
#include <vector>

#include "core/repositories/operations/bon_consum_row.h"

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

//! Reads the consumption of a firm for a period: the lines of Saga's
//! consumption vouchers, then the consumptions posted straight in the
//! ledger (an expense of 60x but not 607 credited to a stock account of
//! class 3) that no voucher posted, so nothing counts twice. Two statements
//! on one connection. Stateless: one repository serves every firm,
//! concurrently. Connection and query failures propagate.
class BonConsumRepository {
public:
    //! The provider must outlive the repository.
    explicit BonConsumRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! Vouchers and postings dated in [from, to], both days included: the
    //! voucher lines by date, voucher and line, then the postings by date
    //! and line.
    std::vector<BonConsumRow> Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                  std::chrono::year_month_day to, std::stop_token stop,
                                  connection::FirmConnectionScope* scope = nullptr) const;

    static BonConsumRow MapRow(const data::DbRow& row);
    static BonConsumRow MapLedgerRow(const data::DbRow& row);

    static const char* const kVouchersSql;
    static const char* const kLedgerSql;

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
