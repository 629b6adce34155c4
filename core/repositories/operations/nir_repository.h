#pragma once

#include <chrono>
#include <stop_token>
#include <vector>

#include "core/repositories/operations/nir_gestiune.h"
#include "core/repositories/operations/nir_row.h"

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

//! Reads what the goods-received notes (NIR) print: a firm's warehouses with
//! their stock accounts and storekeepers, and the lines of the receipts of a
//! period with their document, supplier and article data. A receipt whose
//! supplier has no partner record keeps its lines, named as the receipt
//! names its supplier; a supplier code shared by several partner records
//! reads the first of them, so no line comes twice. Stateless: one
//! repository serves every firm, concurrently. Connection and query
//! failures propagate.
class NirRepository {
public:
    //! The provider must outlive the repository.
    explicit NirRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! Global-value and quantitative warehouses with a name, sorted by name
    //! (ro-RO, letter case significant); warehouses of one name keep the
    //! order read, the global-value ones first.
    std::vector<NirGestiune> GetGestiuni(const models::FirmInfo& firm, std::stop_token stop,
                                         connection::FirmConnectionScope* scope = nullptr) const;
    //! The lines of the receipts dated in [from, to], both days included, by
    //! note number, then receipt, then line.
    std::vector<NirRow> Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                            std::chrono::year_month_day to, std::stop_token stop,
                            connection::FirmConnectionScope* scope = nullptr) const;

    static NirGestiune MapGestiune(const data::DbRow& row);
    static NirRow MapNir(const data::DbRow& row);

    static const char* const kGestiuniSql;
    static const std::string& LinesSql();

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
