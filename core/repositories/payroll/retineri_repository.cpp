/*
 * Reads a month's withholdings joined to the employees' computed salaries, works out each row's
 * amount and adds the rows up into lines. Get runs the query, MapRow copies a row by position, and
 * Lines calls Bases and RetineriCalculator for each row before grouping. Amounts are rounded per
 * row and then added, so a sum over two sheets can differ from one rounding of the total.
 */
#include "core/repositories/payroll/retineri_repository.h"

#include <map>
#include <tuple>

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"
#include "core/repositories/payroll/payroll_month.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;

namespace {

//! The deducted-from text after which the taxable-gross and net bases are not available.
constexpr std::string_view kFromGrossWorked = "Salariu af. timp lucrat";

// The view points into the given string, which must outlive it; Lines passes fields of rows that
// stay unchanged for the whole call.
std::optional<std::string_view> View(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

}  // namespace

// A withholding without a start or an end day is never read.
const char* const RetineriRepository::kSql =
    "SELECT r.cod_sal, r.denumire, r.cont, r.scazut, r.aplicat, r.procent, r.suma, r.s_max, r.data_i,\n"
    "  c.salariu, c.spor_perm, c.brut, c.brut_impoz, c.net, c.tichete, c.tichete_h\n"
    "FROM retineri r\n"
    "JOIN calcule c ON c.cod = r.cod_sal\n"
    "JOIN state st ON c.id = st.id\n"
    "WHERE st.\"an\" = @an AND st.luna = @luna AND r.data_s >= @d1 AND r.data_i <= @d2\n"
    "ORDER BY r.cod_sal, r.scazut, r.denumire";

// The month is checked before the lease is taken, so a bad one acquires no connection.
std::vector<RetinereLine> RetineriRepository::Get(const models::FirmInfo& firm, std::int32_t year, std::int32_t month,
                                                  std::stop_token stop, connection::FirmConnectionScope* scope) const {
    const PayrollMonth payroll_month = PayrollMonth::Of(year, month);
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return Lines(data::DbReader::Query(lease.Connection(), kSql, &MapRow, payroll_month.YearMonthAndDays(), stop), year,
                 month);
}

// The ordinals follow the select list of kSql, so the two must change together.
RetineriRepository::RawRet RetineriRepository::MapRow(const data::DbRow& row) {
    const auto text = [&row](int ordinal) { return DbReaderExtensions::GetStringStrippedOrNull(row, ordinal); };
    const auto amount = [&row](int ordinal) { return DbReaderExtensions::GetDecimalLoose(row, ordinal); };
    RawRet raw;
    raw.employee_code = text(0);
    raw.name = text(1);
    raw.account = text(2);
    raw.deducted_from = text(3);
    raw.applied_to = text(4);
    raw.percent = amount(5);
    raw.fixed = amount(6);
    raw.cap = amount(7);
    raw.start = DbReaderExtensions::GetDateOrNull(row, 8);
    raw.base_salary = amount(9);
    raw.permanent_bonus = amount(10);
    raw.gross = amount(11);
    raw.taxable_gross = amount(12);
    raw.net = amount(13);
    raw.meal_vouchers = amount(14);
    raw.food_allowance = amount(15);
    return raw;
}

// A base of 0 is not the same as an unknown one: MonthlyAmount still takes the fixed amount. In
// the ordinary case a net pay of 2000 with vouchers of 200 and a food allowance of 50 gives a net
// base of 1750.
RetineriBases RetineriRepository::Bases(const RawRet& raw) {
    const bool from_gross_worked = raw.deducted_from && raw.deducted_from->starts_with(kFromGrossWorked);
    return {raw.base_salary, raw.base_salary + raw.permanent_bonus, raw.gross,
            from_gross_worked ? Decimal{0} : raw.taxable_gross,
            from_gross_worked ? Decimal{0} : raw.net - raw.meal_vouchers - raw.food_allowance};
}

std::vector<RetinereLine> RetineriRepository::Lines(const std::vector<RawRet>& rows, std::int32_t year,
                                                    std::int32_t month) {
    using Key = std::tuple<std::optional<std::string>, std::optional<std::string>, std::optional<std::string>>;
    std::vector<RetinereLine> lines;
    std::vector<bool> unanimous;
    std::map<Key, std::size_t> index;
    for (const RawRet& raw : rows) {
        const Decimal amount = RetineriCalculator::MonthlyAmount(year, month, View(raw.applied_to), raw.percent,
                                                                 raw.fixed, raw.cap, raw.start, Bases(raw));
        // lines.size() is the position the push_back below fills, so index and lines must grow
        // together. Absent parts of the key compare equal, so an employee's rows without a name
        // can share a line.
        const auto [at, added] = index.try_emplace(Key{raw.employee_code, raw.name, raw.deducted_from}, lines.size());
        if (added) {
            lines.push_back({raw.employee_code, raw.name, raw.account, raw.deducted_from, amount});
            unanimous.push_back(true);
            continue;
        }
        RetinereLine& line = lines[at->second];
        line.amount += amount;
        // An absent account against a named one counts as a disagreement too.
        if (line.account != raw.account) unanimous[at->second] = false;
    }
    std::vector<RetinereLine> kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!unanimous[i]) lines[i].account.reset();
        // Tested after the summing, so amounts of 50 and -50 cancel out and drop the line, while
        // the order of the rest is kept.
        if (!lines[i].amount.IsZero()) kept.push_back(std::move(lines[i]));
    }
    return kept;
}

}  // namespace tallyvane::repositories
