#include "core/repositories/firms/registru_freshness_checker.h"

#include <array>

#include "core/common/text_case.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/models/firm_info.h"

namespace tallyvane::repositories {

namespace {

using data::DbReaderExtensions;

constexpr const char* kCheckSql =
    "SELECT (SELECT COUNT(*) FROM registru WHERE data >= @d1 AND data <= @d2), "
    "(SELECT COUNT(*) FROM intrari WHERE data >= @d1 AND data <= @d2 AND COALESCE(validat,'') = 'V') + "
    "(SELECT COUNT(*) FROM iesiri WHERE data >= @d1 AND data <= @d2 AND COALESCE(validat,'') = 'V'), "
    "(SELECT COUNT(*) FROM intrari WHERE data >= @d1 AND data <= @d2 AND COALESCE(validat,'') <> 'V') + "
    "(SELECT COUNT(*) FROM iesiri WHERE data >= @d1 AND data <= @d2 AND COALESCE(validat,'') <> 'V'), "
    "(SELECT MAX(data) FROM registru) FROM rdb$database";

constexpr const char* kCensusSql = "SELECT COUNT(*), MIN(data), MAX(data) FROM registru";

//! Journal registers, trial balances, partner balances, cash and bank
//! registers, closing checks, inventory register, profit-and-loss ledger,
//! operator activity.
constexpr std::array<std::string_view, 12> kRegisterReaders = {"rj",  "rjs",       "balVerS", "balVerAnalit",  "bf",
                                                               "bcl", "rcasa",     "rbanca",  "closing-check", "reginv",
                                                               "cpp", "activitate"};
//! Single-entry firms keep no partner ledger in the register, and their
//! activity report does not read it.
constexpr std::array<std::string_view, 3> kDoubleEntryOnly = {"bf", "bcl", "activitate"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& keys, std::string_view key) {
    for (const auto candidate : keys) {
        if (common::EqualsOrdinalIgnoreCase(candidate, key)) return true;
    }
    return false;
}

std::optional<std::chrono::year_month_day> DateOrNull(const data::DbRow& row, int ordinal) {
    const auto value = DbReaderExtensions::GetDateTimeOrNull(row, ordinal);
    if (!value) return std::nullopt;
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(*value));
}

}  // namespace

RegistruFreshness RegistruFreshnessChecker::Check(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                  std::chrono::year_month_day to, std::stop_token stop,
                                                  connection::FirmConnectionScope* scope) {
    auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    const auto rows = data::DbReader::Query(
        lease.Connection(), kCheckSql,
        [from](const data::DbRow& row) {
            return Evaluate(DbReaderExtensions::GetInt32Loose(row, 0), DbReaderExtensions::GetInt32Loose(row, 1),
                            DbReaderExtensions::GetInt32Loose(row, 2), DateOrNull(row, 3), from);
        },
        {{"d1", data::Midnight(from)}, {"d2", data::Midnight(to)}}, stop);
    // rdb$database has exactly one row.
    return rows.empty() ? Evaluate(0, 0, 0, std::nullopt, from) : rows.front();
}

RegistruCensus RegistruFreshnessChecker::Census(const models::FirmInfo& firm, std::stop_token stop,
                                                connection::FirmConnectionScope* scope) {
    auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    const auto rows = data::DbReader::Query(
        lease.Connection(), kCensusSql,
        [](const data::DbRow& row) {
            return RegistruCensus{.rows = DbReaderExtensions::GetDecimalLoose(row, 0).ToInt64(),
                                  .first = DateOrNull(row, 1),
                                  .last = DateOrNull(row, 2)};
        },
        {}, stop);
    return rows.empty() ? RegistruCensus{} : rows.front();
}

bool RegistruFreshnessChecker::AffectsReport(std::string_view report_key, models::SagaProduct product) {
    if (!Contains(kRegisterReaders, report_key)) return false;
    return product != models::SagaProduct::PartidaSimpla || !Contains(kDoubleEntryOnly, report_key);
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
