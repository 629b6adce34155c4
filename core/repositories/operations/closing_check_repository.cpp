/*
 * Runs the closing check's queries against a firm database and turns their rows into plain result
 * values. The unvalidated count takes two steps: a catalogue probe tells which tables and columns
 * the firm has, then a UNION statement is built from the rows of kKinds that those columns
 * satisfy. That one table therefore drives the probe, the statement and the order of the results.
 * The two reads over the whole register go through the scope's remembered values, the others query
 * on each call.
 */
#include "core/repositories/operations/closing_check_repository.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/connection/firm_connection_lease.h"
#include "core/connection/firm_connection_scope.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/operations/saga_text.h"

namespace tallyvane::repositories {

namespace {

using std::chrono::year_month_day;

// The payroll statements are kept per month: their year column is the
// lower-case "an", which the catalogue stores as written.
constexpr ClosingCheckRepository::DocumentKind kKinds[] = {
    {1, "intrari", "INTRARI", {"VALIDAT", "DATA"}, ""},
    {2, "intrd", "INTRD", {"VALIDAT", "DATA"}, ""},
    {3, "iesiri", "IESIRI", {"VALIDAT", "DATA"}, ""},
    {4, "export", "EXPORT", {"VALIDAT", "DATA"}, ""},
    {5, "state", "STATE", {"VALIDAT", "LUNA", "an"}, ""},
    {6, "bonuri", "BONURI", {"VALIDAT", "DATA", "IS_OI"}, "AND is_oi = 0"},
    {7, "darefolosinta", "BONURI", {"VALIDAT", "DATA", "IS_OI"}, "AND is_oi = 1"},
    {8, "pred_det", "PRED_DET", {"VALIDAT", "DATA"}, ""},
    {9, "transferuri", "TRANSFERURI", {"VALIDAT", "DATA"}, ""},
    {10, "special", "SPECIAL", {"VALIDAT", "DATA"}, ""},
    {11, "inventar", "INVENTAR", {"VALIDAT", "DATA"}, ""},
};

// Compared exactly, case included, with the table names in kKinds. If the two spellings drift
// apart, STATE gets the date condition on a column its kind does not ask for.
constexpr std::string_view kMonthlyTable = "STATE";

// The names must match @d1 and @d2 in the statements, which compare with >= and <=, so both end
// days belong to the span.
data::DbParameters Span(year_month_day from, year_month_day to) {
    return {{"d1", data::Midnight(from)}, {"d2", data::Midnight(to)}};
}

//! "'A', 'B'": names of the program's own table, quoted as SQL literals.
std::string QuotedList(const std::vector<std::string_view>& names) {
    // Names go in as they stand, with no doubling of quotes, so pass only names taken from kKinds.
    std::string list;
    for (const std::string_view name : names) list += std::string(list.empty() ? "'" : ", '") + std::string(name) + "'";
    return list;
}

std::string BuildProbeSql() {
    std::vector<std::string_view> tables, columns;
    // Keeps the first appearance of each name, so the lists follow the order of kKinds. BONURI
    // serves two kinds but is listed once: eleven kinds give ten tables. The empty third place of
    // a columns array is skipped.
    const auto add = [](std::vector<std::string_view>& names, std::string_view name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    for (const auto& kind : kKinds) {
        add(tables, kind.table);
        for (const std::string_view column : kind.columns) add(columns, column);
    }
    // The two IN lists are independent, so the probe returns any listed column of any listed
    // table; pairing them up is left to BuildUnvalidatedDocumentsSql. Quoted literals compare by
    // exact case, so a year column stored as AN is not found by 'an'.
    return "SELECT TRIM(r.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME)\n"
           "FROM RDB$RELATION_FIELDS rf\n"
           "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME\n"
           "WHERE r.RDB$SYSTEM_FLAG = 0\n"
           "  AND TRIM(r.RDB$RELATION_NAME) IN (" +
           QuotedList(tables) +
           ")\n"
           "  AND TRIM(rf.RDB$FIELD_NAME) IN (" +
           QuotedList(columns) + ")";
}

}  // namespace

std::span<const ClosingCheckRepository::DocumentKind> ClosingCheckRepository::DocumentKinds() noexcept {
    return kKinds;
}

const std::string& ClosingCheckRepository::DocumentColumnsProbeSql() {
    // Built on the first call and shared afterwards; the language makes this initialization happen
    // once even when several threads arrive together.
    static const std::string sql = BuildProbeSql();
    return sql;
}

std::string ClosingCheckRepository::BuildUnvalidatedDocumentsSql(std::span<const TableColumn> existing) {
    // Keys have the form TABLE.COLUMN and ignore case, so "Bonuri.Is_Oi" satisfies BONURI.IS_OI.
    // The set would also accept STATE.AN for "an"; it is the probe's exact comparison that keeps
    // such a column out.
    std::set<std::string, common::OrdinalIgnoreCaseLess> present;
    for (const TableColumn& pair : existing) present.insert(pair.table + "." + pair.column);

    std::string branches;
    bool first = true;
    for (const DocumentKind& kind : kKinds) {
        bool qualifies = true;
        for (const std::string_view column : kind.columns) {
            if (!column.empty() && !present.contains(std::string(kind.table) + "." + std::string(column)))
                qualifies = false;
        }
        // A skipped kind leaves `first` untouched, so the next kind that qualifies opens the
        // union.
        if (!qualifies) continue;
        const std::string order = std::to_string(kind.order);
        const std::string literal = "'" + std::string(kind.kind) + "'";
        // The first branch names the columns ord, kind and n for the whole union, whichever kind
        // it is. Its cast leaves room for the longest key, darefolosinta with 13 characters.
        branches += first ? "  SELECT " + order + " AS ord, CAST(" + literal + " AS VARCHAR(20)) AS kind, COUNT(*) AS n"
                          : "  UNION ALL SELECT " + order + ", " + literal + ", COUNT(*)";
        // Unquoted names are folded to upper case by Firebird, so the lower-case spelling still
        // reaches INTRARI.
        branches += " FROM " + common::ToLowerInvariant(kind.table) + "\n";
        branches += "    WHERE ";
        // "an" needs its quotes: unquoted it would be read as AN, a different column.
        branches += kind.table == kMonthlyTable ? "luna = @luna AND \"an\" = @an" : "data >= @d1 AND data <= @d2";
        // A null VALIDAT must count as unvalidated. Without COALESCE, comparing null with 'V' is
        // neither true nor false and the row would drop out of the count.
        branches += " AND COALESCE(validat,'') <> 'V'";
        // The extra condition brings its own AND, so it only needs a blank before it.
        if (!kind.extra_condition.empty()) branches += " " + std::string(kind.extra_condition);
        branches += "\n";
        first = false;
    }
    // A union without branches would be no valid SQL; the caller takes the empty text as nothing
    // to ask.
    if (branches.empty()) return {};
    // COUNT(*) without grouping gives a row even for zero documents, so the outer condition is
    // what drops kinds with nothing waiting.
    return "SELECT k.ord, k.kind, k.n FROM (\n" + branches + ") k\nWHERE k.n > 0\nORDER BY k.ord";
}

std::string ClosingCheckRepository::ReadCode(const data::DbRow& row, int ordinal) {
    return common::Trim(SagaText(row, ordinal));
}

std::vector<OrphanPartner> ClosingCheckRepository::GetOrphanPartners(const models::FirmInfo& firm, year_month_day from,
                                                                     year_month_day to, std::stop_token stop,
                                                                     connection::FirmConnectionScope* scope) const {
    // Held until the function returns, so both queries run on the same connection.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    auto partners = data::DbReader::Query(
        lease.Connection(), kSupplierOrphansSql,
        [](const data::DbRow& row) {
            // The statement groups by code and takes the smallest name, so a code used on many
            // receipts yields a single partner.
            return OrphanPartner{.is_supplier = true,
                                 .code = ReadCode(row, 0),
                                 .name = data::DbReaderExtensions::GetStringStrippedOrNull(row, 1)};
        },
        Span(from, to), stop);
    // This statement selects the code alone, so a customer's name stays unset.
    auto customers = data::DbReader::Query(
        lease.Connection(), kCustomerOrphansSql,
        [](const data::DbRow& row) { return OrphanPartner{.is_supplier = false, .code = ReadCode(row, 0)}; },
        Span(from, to), stop);
    partners.insert(partners.end(), std::make_move_iterator(customers.begin()),
                    std::make_move_iterator(customers.end()));
    // The SQL filter sees the stored code and this one the trimmed code, so nothing that trims to
    // empty is reported.
    std::erase_if(partners, [](const OrphanPartner& partner) { return partner.code.empty(); });
    return partners;
}

std::vector<UndescribedAccount> ClosingCheckRepository::GetUndescribedAccounts(
    const models::FirmInfo& firm, year_month_day from, year_month_day to, std::stop_token stop,
    connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    auto accounts = data::DbReader::Query(
        lease.Connection(), kUndescribedAccountsSql,
        [](const data::DbRow& row) {
            return UndescribedAccount{row.IsDBNull(0) ? std::string() : common::Trim(row.GetString(0))};
        },
        Span(from, to), stop);
    std::erase_if(accounts, [](const UndescribedAccount& account) { return account.account_code.empty(); });
    return accounts;
}

std::vector<UnvalidatedDocuments> ClosingCheckRepository::GetUnvalidatedDocuments(
    const models::FirmInfo& firm, year_month_day from, year_month_day to, std::stop_token stop,
    connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    // The probe has to run first: a statement naming a table or column the firm lacks would fail
    // as a whole, losing the counts of the other kinds too.
    const auto existing = data::DbReader::Query(
        lease.Connection(), DocumentColumnsProbeSql(),
        [](const data::DbRow& row) {
            return TableColumn{data::DbReaderExtensions::GetStringTrimmed(row, 0),
                               data::DbReaderExtensions::GetStringTrimmed(row, 1)};
        },
        {}, stop);
    const std::string sql = BuildUnvalidatedDocumentsSql(existing);
    // No kind qualifies, so no counting statement is sent.
    if (sql.empty()) return {};

    data::DbParameters parameters;
    // Parameters follow the text: a firm where only STATE qualifies gets luna and an, one without
    // STATE only d1 and d2, and one with both gets all four.
    if (sql.find("@d1") != std::string::npos) parameters = Span(from, to);
    if (sql.find("@luna") != std::string::npos) {
        // Month and year come from `to` alone. A span from 1 February to 31 March 2024 binds luna
        // = 3 and an = 2024, so February's statements are not counted.
        parameters.push_back({"luna", static_cast<std::int32_t>(static_cast<unsigned>(to.month()))});
        parameters.push_back({"an", static_cast<std::int32_t>(to.year())});
    }
    return data::DbReader::Query(
        lease.Connection(), sql,
        [](const data::DbRow& row) {
            // Column 0 is the order number, needed only for sorting in SQL.
            return UnvalidatedDocuments{data::DbReaderExtensions::GetStringStrippedOrNull(row, 1).value_or(""),
                                        data::DbReaderExtensions::GetInt32Loose(row, 2)};
        },
        parameters, stop);
}

// The months ever posted and the capital ever subscribed read the whole register: the same for
// every period of a firm's run, they are read once per run.
std::vector<PostedMonth> ClosingCheckRepository::GetPostedMonths(const models::FirmInfo& firm, std::stop_token stop,
                                                                 connection::FirmConnectionScope* scope) const {
    // The text is the key of the remembered value, so it must differ from the one
    // GetCapitalAllTime uses. The lease is taken inside the callback, so a remembered answer needs
    // no query; with no scope the callback runs on each call.
    return connection::FirmConnectionScope::Remembered<std::vector<PostedMonth>>(
        scope, "closing check posted months",
        [&] {
            const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
            return data::DbReader::Query(
                lease.Connection(), kPostedMonthsSql,
                [](const data::DbRow& row) {
                    return PostedMonth{data::DbReaderExtensions::GetInt32Loose(row, 0),
                                       data::DbReaderExtensions::GetInt32Loose(row, 1)};
                },
                {}, stop);
        },
        stop);
}

common::Decimal ClosingCheckRepository::GetCapitalAllTime(const models::FirmInfo& firm, std::stop_token stop,
                                                          connection::FirmConnectionScope* scope) const {
    return connection::FirmConnectionScope::Remembered<common::Decimal>(
        scope, "closing check capital all time",
        [&] {
            const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
            const auto values = data::DbReader::Query(
                lease.Connection(), kCapitalAllTimeSql,
                [](const data::DbRow& row) { return data::DbReaderExtensions::GetDecimalLoose(row, 0); }, {}, stop);
            // The sums have no grouping, so the query gives one row even for an empty register;
            // zero covers a result without rows.
            return values.empty() ? common::Decimal() : values.front();
        },
        stop);
}

}  // namespace tallyvane::repositories
