#pragma once

#include <chrono>
#include <stop_token>
#include <string>
#include <vector>

#include "core/repositories/operations/vanzare_row.h"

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

//! Reads every sold line of a firm's sales documents in a period, in lei
//! (iesiri, ies_det) and in a foreign currency (export, export_det), with
//! the markup Saga stored on each, ordered so that the sales listing prints
//! them warehouse by warehouse; and whether the firm keeps warehouses at
//! all. Two statements on one connection, after a look at the catalogue: a
//! firm database without export (older ones have none) reads its sales in
//! lei alone. Stateless: one repository serves every firm, concurrently.
//! Connection and query failures (a database without gestiuni among them)
//! propagate.
class VanzariRepository {
public:
    //! What one read gives.
    struct SalesListing {
        std::vector<VanzareRow> rows;    //!< by warehouse code, date, document and line
        bool firm_has_gestiuni = false;  //!< Saga's warehouse table (gestiuni) has a row

        bool operator==(const SalesListing&) const = default;
    };

    //! The provider must outlive the repository.
    explicit VanzariRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The lines of documents dated in [from, to], both days included.
    SalesListing Get(const models::FirmInfo& firm, std::chrono::year_month_day from, std::chrono::year_month_day to,
                     std::stop_token stop, connection::FirmConnectionScope* scope = nullptr) const;

    static VanzareRow MapRow(const data::DbRow& row);

    //! The lines statement, with or without its half over export.
    static const std::string& Sql(bool exports);
    static const char* const kGestiuniCountSql;

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
