/*
 * Turns one month's TICHETE rows of a firm into payslip lines. Get checks the month, leases a
 * connection and passes the rows mapped by MapRow to Lines, which merges, filters and sorts them
 * in memory. DisplayRank gives that sort its order of kinds. Lines and DisplayRank need no
 * connection, so they also work on rows built by hand.
 */
#include "core/repositories/payroll/tichete_repository.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"
#include "core/repositories/payroll/payroll_month.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

namespace {

// The index of an entry is the rank DisplayRank returns, so moving or inserting one reorders the
// lines.
constexpr std::array<std::string_view, 8> kDisplayOrder{
    "Tichete de masa",  "Tichete de vacanta", "Tichete culturale",  "Tichete cadou",
    "Tichete de cresa", "Avantaje in natura", "Activitati casnice", "Indemnizatie hrana",
};

//! Ordinal ignoring case; an absent text before any other.
int CompareCodes(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    // Two absent texts give 0, which lets the sort go on to its next key.
    if (!a || !b) return a ? 1 : (b ? -1 : 0);
    return common::CompareOrdinalIgnoreCase(*a, *b);
}

// The view points into the given string, so it holds only while that string lives unchanged.
std::optional<std::string_view> View(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

}  // namespace

// MapRow reads these columns by position, 0 to 4, so both must change together.
const char* const TicheteRepository::kSql =
    "SELECT t.cod_sal, t.denumire, t.nr, t.pret, t.total\n"
    "FROM tichete t\n"
    "WHERE t.\"an\" = @an AND t.luna = @luna\n"
    "ORDER BY t.cod_sal, t.denumire, t.pret";

std::vector<TicheteLine> TicheteRepository::Get(const models::FirmInfo& firm, std::int32_t year, std::int32_t month,
                                                std::stop_token stop, connection::FirmConnectionScope* scope) const {
    // Stays ahead of the lease, so a bad year or month fails before a connection is taken.
    const PayrollMonth payroll_month = PayrollMonth::Of(year, month);
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return Lines(data::DbReader::Query(lease.Connection(), kSql, &MapRow, payroll_month.YearAndMonth(), stop));
}

std::int32_t TicheteRepository::DisplayRank(const std::optional<std::string_view>& kind) {
    if (!kind) return static_cast<std::int32_t>(kDisplayOrder.size());
    const std::string trimmed = common::Trim(*kind);
    for (std::size_t rank = 0; rank < kDisplayOrder.size(); ++rank) {
        if (common::EqualsOrdinalIgnoreCase(trimmed, kDisplayOrder[rank])) return static_cast<std::int32_t>(rank);
    }
    return static_cast<std::int32_t>(kDisplayOrder.size());
}

TicheteLine TicheteRepository::MapRow(const data::DbRow& row) {
    return {DbReaderExtensions::GetStringStrippedOrNull(row, 0), DbReaderExtensions::GetStringStrippedOrNull(row, 1),
            DbReaderExtensions::GetInt32Loose(row, 2), DbReaderExtensions::GetDecimalLoose(row, 3),
            DbReaderExtensions::GetDecimalLoose(row, 4)};
}

std::vector<TicheteLine> TicheteRepository::Lines(std::vector<TicheteLine> rows) {
    // Unit values compare by their value, so 10 and 10.00 are one key.
    using Key = std::tuple<std::optional<std::string>, std::optional<std::string>, common::Decimal>;
    // Holds positions in merged, which stay valid when the vector grows. The key compares texts
    // with their case, so "A1" and "a1" remain two lines.
    std::map<Key, std::size_t> index;
    std::vector<TicheteLine> merged;
    for (TicheteLine& row : rows) {
        // The key copies the texts before the row is moved from, and size() is the position the
        // row is about to take.
        const auto [at, added] = index.try_emplace(Key{row.employee_code, row.kind, row.unit_value}, merged.size());
        if (added) {
            merged.push_back(std::move(row));
        } else {
            merged[at->second].count += row.count;
            merged[at->second].total += row.total;
        }
    }
    // Runs after the merge because a correction cancels only in the sum: 50 and -50 give 0. The
    // positions in index no longer hold from here on.
    std::erase_if(merged, [](const TicheteLine& line) { return line.total.IsZero(); });
    // Lines equal under every key, such as "A1" and "a1" with the same kind and value, keep the
    // order they were read in.
    std::stable_sort(merged.begin(), merged.end(), [](const TicheteLine& a, const TicheteLine& b) {
        if (const int codes = CompareCodes(a.employee_code, b.employee_code); codes != 0) return codes < 0;
        const std::int32_t rank_a = DisplayRank(View(a.kind)), rank_b = DisplayRank(View(b.kind));
        if (rank_a != rank_b) return rank_a < rank_b;
        // Separates the kinds that share rank 8, an absent one first.
        if (const int kinds = CompareCodes(a.kind, b.kind); kinds != 0) return kinds < 0;
        return a.unit_value < b.unit_value;
    });
    return merged;
}

}  // namespace tallyvane::repositories
