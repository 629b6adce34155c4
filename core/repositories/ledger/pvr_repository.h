#pragma once

#include <chrono>
#include <stop_token>
#include <vector>

#include "core/repositories/ledger/imobilizare_row.h"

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

//! The fixed assets a firm held at a date, from Saga's register (PVR): those
//! entered on or before it and not sold or disposed of by it. An asset
//! disposed of on the date itself has left. Stateless: one repository serves
//! every firm, concurrently. Connection and query failures propagate.
class PvrRepository {
public:
    //! The provider must outlive the repository.
    explicit PvrRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! By account, then entry date, then inventory number; values as stored.
    std::vector<ImobilizareRow> Get(const models::FirmInfo& firm, std::chrono::year_month_day as_of,
                                    std::stop_token stop, connection::FirmConnectionScope* scope = nullptr) const;

    static ImobilizareRow MapRow(const data::DbRow& row);

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
