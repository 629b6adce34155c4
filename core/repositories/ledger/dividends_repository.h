#pragma once

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "core/common/decimal.h"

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

//! Every posting of one firm up to a date that touches the accounts of
//! dividends and of settlements with the associates (457, 463, 456), as raw
//! legs; the financial synthesis classifies them. Stateless: one repository
//! serves every firm, concurrently. Connection and query failures propagate.
class DividendsRepository {
public:
    //! One posting.
    struct Leg {
        std::chrono::year_month_day date;
        std::int32_t pk = 0;  //!< the posting's key
        std::string debit;    //!< trailing blanks removed; "" when null
        std::string credit;   //!< the same
        common::Decimal suma;

        bool operator==(const Leg&) const = default;
    };

    //! The provider must outlive the repository.
    explicit DividendsRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The legs dated on or before `to` with both accounts set, by date then key.
    std::vector<Leg> GetLegs(const models::FirmInfo& firm, std::chrono::year_month_day to, std::stop_token stop,
                             connection::FirmConnectionScope* scope = nullptr) const;

    static Leg MapLeg(const data::DbRow& row);

    static constexpr const char* kSql =
        "SELECT r.data, r.pk, r.id_cont_d, r.id_cont_c, r.suma\n"
        "FROM registru r\n"
        "WHERE r.data <= @la_pana AND r.id_cont_d <> '' AND r.id_cont_c <> ''\n"
        "  AND (r.id_cont_d STARTING WITH '457' OR r.id_cont_c STARTING WITH '457'\n"
        "       OR r.id_cont_d STARTING WITH '463' OR r.id_cont_c STARTING WITH '463'\n"
        "       OR r.id_cont_d STARTING WITH '456' OR r.id_cont_c STARTING WITH '456')\n"
        "ORDER BY r.data, r.pk";

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
