#pragma once

#include <chrono>
#include <cstdint>
#include <stop_token>

#include "core/repositories/ledger/diferente_curs_row.h"
#include "core/repositories/ledger/revaluation_register.h"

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

//! Gathers a firm's exchange differences of a span of months: the month-end
//! revaluations Saga saved in its DC table, and the differences posted in
//! the ledger at settlement (665 debited, 765 credited), without the notes
//! the saved revaluations themselves posted. It computes no revaluation of
//! its own. A database without DC is not an error: the register says so and
//! nothing else is read. Database and connection failures propagate.
//! Stateless: one repository serves every firm, concurrently.
class DiferenteCursRepository {
public:
    //! The provider must outlive the repository.
    explicit DiferenteCursRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The revaluations of the months from `from` to `to` and the ledger
    //! notes dated in [from, to].
    RevaluationRegister Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                            std::chrono::year_month_day to, std::stop_token stop,
                            connection::FirmConnectionScope* scope = nullptr) const;

    //! year × 12 + month, the month number the DC filter compares.
    static std::int32_t MonthOrdinal(std::chrono::year_month_day date);
    //! One row of the saved-revaluation statement.
    static DiferenteCursRow MapRow(const data::DbRow& row);
    //! One row of the ledger-note statement.
    static DiferenteCursRow MapLedgerRow(const data::DbRow& row);

    static const char* TableProbeSql();
    static const char* RevaluationSql();
    static const char* LedgerSql();

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
