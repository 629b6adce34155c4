#pragma once

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <vector>

#include "core/repositories/payroll/concediu_row.h"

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

//! Saga's medical leaves (CONCEDII), which the timesheet marks on its days.
//! Stateless; connection and query failures propagate.
class ConcediiRepository {
public:
    //! The provider must outlive the repository.
    explicit ConcediiRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The leaves that overlap the month. Throws the out-of-range argument
    //! error of "year" or "month" before any read.
    std::vector<ConcediuRow> GetForMonth(const models::FirmInfo& firm, std::int32_t year, std::int32_t month,
                                         std::stop_token stop, connection::FirmConnectionScope* scope = nullptr) const;
    //! The leaves with a day in [from, to] (one that ends on `from` or starts
    //! on `to` included), by employee code, then first day. A leave without
    //! its first or last day fails the read.
    std::vector<ConcediuRow> Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                 std::chrono::year_month_day to, std::stop_token stop,
                                 connection::FirmConnectionScope* scope = nullptr) const;

    static ConcediuRow MapRow(const data::DbRow& row);

    static const char* const kSql;

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
