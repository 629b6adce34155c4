#pragma once

#include <chrono>
#include <stop_token>
#include <string>
#include <vector>

#include "core/repositories/operations/aprovizionare_row.h"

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

//! Reads every purchased line of a firm's goods receipts in a period, in lei
//! (intrari, intr_det) and in a foreign currency (intrd, intrd_det, valued in
//! lei), whatever their account, state or warehouse, ordered so that the
//! supplies listing prints them warehouse by warehouse. One statement, after
//! a look at the catalogue: a firm database without intrd (older ones have
//! none) reads its receipts in lei alone. Stateless: one repository serves
//! every firm, concurrently. Connection and query failures propagate.
class AprovizionariRepository {
public:
    //! The provider must outlive the repository.
    explicit AprovizionariRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The lines of receipts dated in [from, to], both days included, by
    //! warehouse code, date, receipt and line.
    std::vector<AprovizionareRow> Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                      std::chrono::year_month_day to, std::stop_token stop,
                                      connection::FirmConnectionScope* scope = nullptr) const;

    static AprovizionareRow MapRow(const data::DbRow& row);

    //! The lines statement, with or without its half over intrd.
    static const std::string& Sql(bool currency);

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
