#pragma once

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/db_value.h"
#include "core/repositories/operations/activity_operation.h"
#include "core/repositories/operations/activity_operator.h"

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

//! An installation's operators by code (ordinal comparison).
using ActivityOperatorMap = std::map<std::string, ActivityOperator, std::less<>>;

//! Reads what the operator-activity report is made of: the rows of a firm's
//! modification log (MMOD) in a period, and the operators of a Saga
//! installation from its master database (OAMENI). Only reads; stateless.
//!
//! OAMENI may hold the operators' passwords: it is read only through the
//! columns this class names (code, login, names), never with "*", and its rows
//! are never logged.
class ActivityRepository {
public:
    //! The provider must outlive the repository.
    explicit ActivityRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The log rows written from `from` at midnight up to, not including, the
    //! midnight after `to`, ordered by operator then time; rows whose
    //! operation code is X (either case) left out, rows without a code kept.
    //! None when the firm database has no MMOD table.
    std::optional<std::vector<ActivityOperation>> GetOperations(const models::FirmInfo& firm,
                                                                std::chrono::year_month_day from,
                                                                std::chrono::year_month_day to, std::stop_token stop,
                                                                connection::FirmConnectionScope* scope = nullptr) const;
    //! The operators of the installation at `install_root`, read from its
    //! master database, which is opened and closed here: empty when OAMENI is
    //! missing or has no COD column; the first row of a code repeated wins.
    //! Failures to open or read propagate.
    ActivityOperatorMap GetOperators(std::string_view install_root, std::stop_token stop) const;

    //! The half-open span [from at 00:00, the day after `to` at 00:00).
    static std::pair<data::DbDateTime, data::DbDateTime> Window(std::chrono::year_month_day from,
                                                                std::chrono::year_month_day to);
    //! One row of kOperationsSql.
    static ActivityOperation MapOperation(const data::DbRow& row);

    //! The operator columns the program reads, in the order it selects them.
    static constexpr std::array<std::string_view, 4> kOperatorColumns = {"COD", "UTILIZATOR", "NUME", "PRENUME"};
    //! Those of kOperatorColumns that `existing` holds (compared ignoring
    //! case), in kOperatorColumns' order; empty unless COD is among them.
    static std::vector<std::string_view> SelectOperatorColumns(std::span<const std::string> existing);
    //! "SELECT o.cod, o.nume FROM oameni o" over the selected columns, named
    //! from the program's own list; none when there is nothing to select.
    static std::optional<std::string> BuildOperatorsSql(std::span<const std::string> existing);

    static constexpr const char* kHasLogSql =
        "SELECT COUNT(*) FROM rdb$relations r WHERE TRIM(r.rdb$relation_name) = 'MMOD'";
    static constexpr const char* kOperationsSql =
        "SELECT m.\"user\", m.tabela, m.tip_op, m.data FROM mmod m\n"
        "WHERE m.data >= @d1 AND m.data < @d2 AND (m.tip_op IS NULL OR UPPER(m.tip_op) <> 'X')\n"
        "ORDER BY m.\"user\", m.data";
    static constexpr const char* kOperatorColumnsSql =
        "SELECT TRIM(rf.rdb$field_name) FROM rdb$relation_fields rf WHERE TRIM(rf.rdb$relation_name) = 'OAMENI'";

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
