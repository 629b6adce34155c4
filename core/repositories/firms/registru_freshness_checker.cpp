#include "core/repositories/firms/registru_freshness_checker.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/models/firm_info.h"

namespace tallyvane::repositories {

namespace {

using data::DbReaderExtensions;

//! The span's counts, read by every check.
constexpr std::string_view kSpanCounts =
    "SELECT (SELECT COUNT(*) FROM registru WHERE data >= @d1 AND data <= @d2), "
    "(SELECT COUNT(*) FROM intrari WHERE data >= @d1 AND data <= @d2 AND COALESCE(validat,'') = 'V') + "
    "(SELECT COUNT(*) FROM iesiri WHERE data >= @d1 AND data <= @d2 AND COALESCE(validat,'') = 'V'), "
    "(SELECT COUNT(*) FROM intrari WHERE data >= @d1 AND data <= @d2 AND COALESCE(validat,'') <> 'V') + "
    "(SELECT COUNT(*) FROM iesiri WHERE data >= @d1 AND data <= @d2 AND COALESCE(validat,'') <> 'V')";

//! The span's counts alone; the register's last posting date is read apart.
const std::string kCountsSql = std::string(kSpanCounts) + " FROM rdb$database";

constexpr const char* kCensusSql = "SELECT COUNT(*), MIN(data), MAX(data) FROM registru";

//! The same counts per day over a run's days, each row a day, which count
//! (0 register rows, 1 validated documents, 2 the others) and its number.
constexpr const char* kDailyCountsSql =
    "SELECT data, 0, COUNT(*) FROM registru WHERE data >= @d1 AND data <= @d2 GROUP BY data "
    "UNION ALL SELECT data, 1, COUNT(*) FROM intrari "
    "WHERE data >= @d1 AND data <= @d2 AND COALESCE(validat,'') = 'V' GROUP BY data "
    "UNION ALL SELECT data, 1, COUNT(*) FROM iesiri "
    "WHERE data >= @d1 AND data <= @d2 AND COALESCE(validat,'') = 'V' GROUP BY data "
    "UNION ALL SELECT data, 2, COUNT(*) FROM intrari "
    "WHERE data >= @d1 AND data <= @d2 AND COALESCE(validat,'') <> 'V' GROUP BY data "
    "UNION ALL SELECT data, 2, COUNT(*) FROM iesiri "
    "WHERE data >= @d1 AND data <= @d2 AND COALESCE(validat,'') <> 'V' GROUP BY data";

//! The last posting date inside one window of days; a window's bounds are
//! left out where the window is open on that side.
constexpr const char* kLastPostedAfterSql = "SELECT MAX(data) FROM registru WHERE data > @d2";
constexpr const char* kLastPostedWithinSql = "SELECT MAX(data) FROM registru WHERE data >= @d1 AND data <= @d2";
constexpr const char* kLastPostedBeforeSql = "SELECT MAX(data) FROM registru WHERE data < @d1";

data::DbParameters Days(std::chrono::year_month_day from, std::chrono::year_month_day to) {
    return {{"d1", data::Midnight(from)}, {"d2", data::Midnight(to)}};
}

std::optional<std::chrono::year_month_day> LastPostedIn(connection::FbConnection& connection, const char* sql,
                                                        std::chrono::year_month_day from,
                                                        std::chrono::year_month_day to, std::stop_token stop) {
    const auto rows = data::DbReader::Query(
        connection, sql, [](const data::DbRow& row) { return DbReaderExtensions::GetDateOrNull(row, 0); },
        Days(from, to), stop);
    return rows.empty() ? std::nullopt : rows.front();
}

//! The register's last posting date, the MAX over the whole register. Saga
//! indexes `data` ascending only, so a bare MAX reads every row: on a large
//! firm as long as a month's trial balance. Asked window by window from the
//! latest days back (after the run, its last month, the rest of it, before
//! it), each window a range of the index, the first window that holds a
//! posting holds the latest one; books worked up to the run's end stop at
//! its last month, and only a register empty from the run on is read whole.
std::optional<std::chrono::year_month_day> ReadLastPosted(connection::FbConnection& connection,
                                                          std::chrono::year_month_day from,
                                                          std::chrono::year_month_day to, std::stop_token stop) {
    if (auto last = LastPostedIn(connection, kLastPostedAfterSql, from, to, stop)) return last;
    const std::chrono::year_month_day last_month{to.year(), to.month(), std::chrono::day{1}};
    const std::chrono::year_month_day within_from = std::max(from, last_month);
    if (auto last = LastPostedIn(connection, kLastPostedWithinSql, within_from, to, stop)) return last;
    if (from < within_from) {
        const std::chrono::year_month_day before_last_month{std::chrono::sys_days(within_from) - std::chrono::days{1}};
        if (auto last = LastPostedIn(connection, kLastPostedWithinSql, from, before_last_month, stop)) return last;
    }
    return LastPostedIn(connection, kLastPostedBeforeSql, from, to, stop);
}

//! The run's counts per day, read once for all the firm's spans.
RegistruFirmFacts::DailyCounts ReadDailyCounts(connection::FbConnection& connection, std::chrono::year_month_day from,
                                               std::chrono::year_month_day to, std::stop_token stop) {
    struct DayCount {
        std::chrono::sys_days day;
        std::int32_t kind = 0;
        std::int32_t count = 0;
    };
    RegistruFirmFacts::DailyCounts days;
    for (const DayCount& row : data::DbReader::Query(
             connection, kDailyCountsSql,
             [](const data::DbRow& row) {
                 return DayCount{std::chrono::sys_days(row.GetDate(0)), DbReaderExtensions::GetInt32Loose(row, 1),
                                 DbReaderExtensions::GetInt32Loose(row, 2)};
             },
             Days(from, to), stop)) {
        RegistruFirmFacts::Counts& counts = days[row.day];
        (row.kind == 0 ? counts.registru : row.kind == 1 ? counts.validated : counts.unvalidated) += row.count;
    }
    return days;
}

}  // namespace

RegistruFreshness RegistruFreshnessChecker::Check(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                  std::chrono::year_month_day to, std::stop_token stop,
                                                  connection::FirmConnectionScope* scope, RegistruFirmFacts* facts) {
    // Why the shared date gives every span the verdict the full statement
    // gives: the date is a fact of the whole register, the same for every
    // span of the firm, so read once it is what each span's statement would
    // read, unless Saga posts while the run goes on (and then every report of
    // the run reads a moving register anyway, one statement at a time). The
    // counts, which decide whether a span is stale at all, are still read for
    // every span. The date only tells a stale span (no register row, validated
    // documents) whether anything is posted after it ("interior gap") or not
    // ("not yet worked", with the date printed).
    auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    if (facts != nullptr && facts->CountsByDay(from, to)) {
        // A span's counts are the sums of its days' counts, read once over the run's days.
        if (!facts->DaysKnown()) {
            facts->RememberDays(ReadDailyCounts(lease.Connection(), facts->Run()->first, facts->Run()->second, stop));
        }
        if (!facts->Known()) {
            facts->Remember(ReadLastPosted(lease.Connection(), facts->Run()->first, facts->Run()->second, stop));
        }
        const RegistruFirmFacts::Counts counts = facts->CountsOf(from, to);
        return Evaluate(counts.registru, counts.validated, counts.unvalidated, facts->LastPostedDate(), from);
    }
    const bool shared = facts != nullptr && facts->Known();
    const std::optional<std::chrono::year_month_day> last_posted =
        shared ? facts->LastPostedDate() : ReadLastPosted(lease.Connection(), from, to, stop);
    if (facts != nullptr && !shared) facts->Remember(last_posted);
    const auto rows = data::DbReader::Query(
        lease.Connection(), kCountsSql,
        [&](const data::DbRow& row) {
            return Evaluate(DbReaderExtensions::GetInt32Loose(row, 0), DbReaderExtensions::GetInt32Loose(row, 1),
                            DbReaderExtensions::GetInt32Loose(row, 2), last_posted, from);
        },
        Days(from, to), stop);
    // rdb$database has exactly one row.
    return rows.empty() ? Evaluate(0, 0, 0, last_posted, from) : rows.front();
}

RegistruCensus RegistruFreshnessChecker::Census(const models::FirmInfo& firm, std::stop_token stop,
                                                connection::FirmConnectionScope* scope) {
    auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    const auto rows = data::DbReader::Query(
        lease.Connection(), kCensusSql,
        [](const data::DbRow& row) {
            return RegistruCensus{.rows = DbReaderExtensions::GetDecimalLoose(row, 0).ToInt64(),
                                  .first = DbReaderExtensions::GetDateOrNull(row, 1),
                                  .last = DbReaderExtensions::GetDateOrNull(row, 2)};
        },
        {}, stop);
    return rows.empty() ? RegistruCensus{} : rows.front();
}

RegistruFreshness RegistruFreshnessChecker::Evaluate(std::int32_t registru_rows, std::int32_t validated_source_doc_rows,
                                                     std::int32_t unvalidated_source_doc_rows,
                                                     std::optional<std::chrono::year_month_day> last_posted_date,
                                                     std::chrono::year_month_day period_start) {
    return RegistruFreshness{.is_stale = registru_rows == 0 && validated_source_doc_rows > 0,
                             .registru_rows = registru_rows,
                             .validated_source_doc_rows = validated_source_doc_rows,
                             .unvalidated_source_doc_rows = unvalidated_source_doc_rows,
                             .last_posted_date = last_posted_date,
                             .period_start = period_start};
}

}  // namespace tallyvane::repositories
