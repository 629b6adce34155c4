#pragma once

#include <chrono>
#include <stop_token>

#include "core/repositories/tax/fiscal_register.h"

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

//! Saga's fiscal closings of profit-tax payers (INCH_CV lines, INCHIDERI
//! records). Stateless: one repository serves every firm, concurrently.
class InchidereFiscalaRepository {
public:
    //! The provider must outlive the repository.
    explicit InchidereFiscalaRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The latest closing of `as_of`'s year at or before its month, or why
    //! there is none: no INCH_CV table (whatever the regime), a micro-enterprise,
    //! no such closing. A database with INCH_CV but without INCHIDERI fails;
    //! query failures and cancellation propagate.
    FiscalRegister Get(const models::FirmInfo& firm, std::chrono::year_month_day as_of, std::stop_token stop,
                       connection::FirmConnectionScope* scope = nullptr) const;

    //! One closing line: account, name, amount, non-deductible and taxed part.
    static RegistruFiscalRow MapRow(const data::DbRow& row);
    //! The closing record: prior-year loss, legal reserve, bonus, sponsorship.
    static RegistruFiscalFooter MapFooter(const data::DbRow& row);

    static constexpr const char* kProbeSql =
        "SELECT COUNT(*) FROM rdb$relations r WHERE TRIM(r.rdb$relation_name) = 'INCH_CV'";
    static constexpr const char* kClosingSql =
        "SELECT FIRST 1 c.\"an\", c.luna FROM inch_cv c\n"
        "WHERE c.\"an\" = @an AND c.luna <= @luna\n"
        "ORDER BY c.luna DESC";
    static constexpr const char* kLinesSql =
        "SELECT c.cont, c.denumire, c.suma, c.neded, c.impozitat FROM inch_cv c\n"
        "WHERE c.\"an\" = @an AND c.luna = @luna\n"
        "ORDER BY c.cont";
    static constexpr const char* kFooterSql =
        "SELECT FIRST 1 i.pierdere_p, i.rezerva, i.bonif, i.ch_sp FROM inchideri i\n"
        "WHERE i.an_i = @an AND i.luna_i = @luna\n"
        "ORDER BY i.pk DESC";

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
