/*
 * Fetches a firm's log rows for a span of days, and an installation's operators through whichever
 * of a fixed list of columns its table has. Log reads use a leased firm connection and first probe
 * for the table. Operator reads open the master database, list the table's columns, build the
 * statement from them and pick fields by position, so the order set by SelectOperatorColumns also
 * governs the row mapping.
 */
#include "core/repositories/operations/activity_repository.h"

#include <algorithm>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/common/utf8.h"
#include "core/connection/fb_connection.h"
#include "core/connection/firm_connection_lease.h"
#include "core/connection/i_connection_provider.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/operations/saga_text.h"

namespace tallyvane::repositories {

std::pair<data::DbDateTime, data::DbDateTime> ActivityRepository::Window(std::chrono::year_month_day from,
                                                                         std::chrono::year_month_day to) {
    // With an exclusive end, a write in the last fraction of the final day is kept. The day is
    // added to a day count, so 29 February 2024 gives 1 March without calendar handling.
    return {data::Midnight(from), data::DbDateTime{std::chrono::local_days{to} + std::chrono::days{1}}};
}

ActivityOperation ActivityRepository::MapOperation(const data::DbRow& row) {
    ActivityOperation operation;
    operation.user = common::Trim(SagaText(row, 0));
    operation.table = row.IsDBNull(1) ? std::string() : common::Trim(row.GetString(1));
    const std::string code = row.IsDBNull(2) ? std::string() : common::Trim(row.GetString(2));
    // Only the first character counts. A null, empty or blank code becomes a space, which Classify
    // counts as 5; letter case is kept, since Classify folds it.
    operation.operation = code.empty() ? U' ' : common::DecodeUtf8At(code, 0).code_point;
    operation.at = row.GetDateTime(3);
    return operation;
}

std::optional<std::vector<ActivityOperation>> ActivityRepository::GetOperations(
    const models::FirmInfo& firm, std::chrono::year_month_day from, std::chrono::year_month_day to,
    std::stop_token stop, connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    const auto tables = data::DbReader::Query(
        lease.Connection(), kHasLogSql,
        [](const data::DbRow& row) { return data::DbReaderExtensions::GetInt32Loose(row, 0); }, {}, stop);
    // Checked before the main query, which would fail on a missing table. A log without rows in
    // the window gives an empty vector instead, so the two cases stay distinct.
    if (tables.empty() || tables.front() == 0) return std::nullopt;
    const auto [start, end] = Window(from, to);
    return data::DbReader::Query(lease.Connection(), kOperationsSql, &MapOperation, {{"d1", start}, {"d2", end}}, stop);
}

std::vector<std::string_view> ActivityRepository::SelectOperatorColumns(std::span<const std::string> existing) {
    std::vector<std::string_view> selected;
    // The outer loop runs over the program's list, so the result keeps that order however the
    // table is laid out: PRENUME, NUME, COD gives COD, NUME, PRENUME.
    for (const std::string_view column : kOperatorColumns) {
        const bool present = std::any_of(existing.begin(), existing.end(), [&](const std::string& name) {
            return common::EqualsOrdinalIgnoreCase(common::Trim(name), column);
        });
        if (present) selected.push_back(column);
    }
    // COD heads the list, so if it was found it is the first one selected. This guarantees that
    // column 0 of the statement is the code.
    if (selected.empty() || selected.front() != kOperatorColumns.front()) selected.clear();
    return selected;
}

std::optional<std::string> ActivityRepository::BuildOperatorsSql(std::span<const std::string> existing) {
    const auto selected = SelectOperatorColumns(existing);
    if (selected.empty()) return std::nullopt;
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < selected.size(); ++i) {
        sql += (i == 0 ? "o." : ", o.") + common::ToLowerInvariant(selected[i]);
    }
    return sql + " FROM oameni o";
}

ActivityOperatorMap ActivityRepository::GetOperators(std::string_view install_root, std::stop_token stop) const {
    connection::FbConnection master = provider_.OpenMaster(install_root, stop);
    const auto existing = data::DbReader::Query(
        master, kOperatorColumnsSql,
        [](const data::DbRow& row) { return common::Trim(data::DbReaderExtensions::GetStringTrimmed(row, 0)); }, {},
        stop);
    // BuildOperatorsSql makes the same selection from the same names, so an index into this vector
    // is also a column index in the statement.
    const auto selected = SelectOperatorColumns(existing);
    const auto sql = BuildOperatorsSql(existing);
    if (!sql) return {};

    // The place of each optional column in the statement, -1 when not selected.
    const auto position = [&selected](std::string_view column) {
        // With COD and NUME selected, NUME gives 1, UTILIZATOR and PRENUME give -1.
        const auto at = std::find(selected.begin(), selected.end(), column);
        return at == selected.end() ? -1 : static_cast<int>(at - selected.begin());
    };
    const int login = position("UTILIZATOR"), last_name = position("NUME"), first_name = position("PRENUME");
    const auto optional_text = [](const data::DbRow& row, int at) -> std::optional<std::string> {
        // The sign is tested first because -1 is not a column index. A missing column and a null
        // both give none, while a blank text gives an empty string.
        if (at < 0 || row.IsDBNull(at)) return std::nullopt;
        return common::Trim(row.GetString(at));
    };
    const auto operators = data::DbReader::Query(
        master, *sql,
        [&](const data::DbRow& row) {
            return ActivityOperator{.code = common::TrimEnd(SagaText(row, 0)),
                                    .login = optional_text(row, login),
                                    .last_name = optional_text(row, last_name),
                                    .first_name = optional_text(row, first_name)};
        },
        {}, stop);
    master.Close();

    ActivityOperatorMap map;
    for (const ActivityOperator& op : operators) {
        // Rows whose code is null or blank are dropped. The statement has no ORDER BY, so the
        // first row is the first one the database delivers.
        if (!op.code.empty()) map.emplace(op.code, op);  // a repeated code keeps its first row
    }
    return map;
}

}  // namespace tallyvane::repositories
