#pragma once

#include <cstdint>
#include <stop_token>
#include <vector>

#include "core/repositories/payroll/pontaj_row.h"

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

//! Saga's monthly timesheet (PONTAJ), which the timesheet report prints.
//! Stateless; connection and query failures propagate.
class PontajRepository {
public:
    //! The provider must outlive the repository.
    explicit PontajRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The month's rows by last name, then first name. Throws the
    //! out-of-range argument error of "year" or "month" before any read.
    std::vector<PontajRow> Get(const models::FirmInfo& firm, std::int32_t year, std::int32_t month,
                               std::stop_token stop, connection::FirmConnectionScope* scope = nullptr) const;

    //! One row by position: the seven texts, z1 to z31, the seventeen totals.
    static PontajRow MapRow(const data::DbRow& row);

    static const char* const kSql;

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
