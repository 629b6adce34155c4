#pragma once

#include <stop_token>
#include <string>
#include <vector>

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

//! What a balance sheet computed by account formulas needs of a firm's
//! database: Saga's formulas (FB), which only firms that set the computed
//! balance sheet up have, and the chart of accounts with each account's
//! function. It reads and lightly cleans; choosing a formula set and
//! evaluating it is the caller's. A firm without formulas gets none and the
//! chart all the same. Not cached: every call reads again. Stateless: one
//! repository serves every firm, concurrently. Connection and query failures
//! propagate.
class BalanceSheetFormulaRepository {
public:
    //! One formula: of a set, for a balance-sheet row.
    struct FbRow {
        std::string lunaan;  //!< the set's month-year key, trimmed
        std::string sec;     //!< the balance-sheet row (nr_sec), trimmed; never empty
        std::string exp;     //!< the expression exactly as stored

        bool operator==(const FbRow&) const = default;
    };
    //! One account of the chart.
    struct ChartRow {
        std::string code;     //!< trimmed
        std::string type;     //!< "A", "P" or "B", trimmed; "" when none
        bool padded = false;  //!< the stored code is followed by at least one blank

        bool operator==(const ChartRow&) const = default;
    };
    struct Data {
        std::vector<FbRow> fb;        //!< rows with a line number above 0, in the database's order
        std::vector<ChartRow> chart;  //!< every row of the chart, in the database's order
    };

    //! The provider must outlive the repository.
    explicit BalanceSheetFormulaRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    Data Get(const models::FirmInfo& firm, std::stop_token stop,
             connection::FirmConnectionScope* scope = nullptr) const;

    static FbRow MapFormula(const data::DbRow& row);
    static ChartRow MapAccount(const data::DbRow& row);

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
