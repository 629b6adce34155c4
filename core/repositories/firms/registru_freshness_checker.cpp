#include "core/repositories/firms/registru_freshness_checker.h"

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

//! The counts and the register's last posting date. Saga indexes `data`
//! ascending only, so the MAX reads the whole register: on a large firm
//! about as long as the month's trial balance.
const std::string kCheckSql = std::string(kSpanCounts) + ", (SELECT MAX(data) FROM registru) FROM rdb$database";
//! The counts alone, for a firm whose last posting date is already known.
const std::string kCountsSql = std::string(kSpanCounts) + " FROM rdb$database";

constexpr const char* kCensusSql = "SELECT COUNT(*), MIN(data), MAX(data) FROM registru";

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
    const bool shared = facts != nullptr && facts->Known();
    auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    const auto rows = data::DbReader::Query(
        lease.Connection(), shared ? kCountsSql : kCheckSql,
        [&](const data::DbRow& row) {
            return Evaluate(DbReaderExtensions::GetInt32Loose(row, 0), DbReaderExtensions::GetInt32Loose(row, 1),
                            DbReaderExtensions::GetInt32Loose(row, 2),
                            shared ? facts->LastPostedDate() : DbReaderExtensions::GetDateOrNull(row, 3), from);
        },
        {{"d1", data::Midnight(from)}, {"d2", data::Midnight(to)}}, stop);
    // rdb$database has exactly one row.
    auto freshness =
        rows.empty() ? Evaluate(0, 0, 0, shared ? facts->LastPostedDate() : std::nullopt, from) : rows.front();
    if (facts != nullptr && !shared) facts->Remember(freshness.last_posted_date);
    return freshness;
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
