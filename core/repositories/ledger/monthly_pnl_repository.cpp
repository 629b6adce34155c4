/*
 * Reads a firm's posting ledger, table registru, over a Firebird connection and turns it into
 * month-by-month profit and loss figures, landmark dates, the result standing on 121, recurring
 * monthly profiles and VAT sums. Each public read leases a connection, runs SQL whose columns are
 * mapped by position, and returns plain values. When the caller passes a scope, facts that do not
 * depend on the period, and per-month sums of the whole ledger, go through Remembered under a text
 * key and are then sliced or summed in memory. Without a scope, or for spans that cut a month, the
 * same figures come from statements bounded by date parameters. The two routes have to agree, so
 * both SQL forms are built from the same text and differ in their date condition and, for the 121
 * total, in the grouping.
 */
#include "core/repositories/ledger/monthly_pnl_repository.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "core/common/whole_months.h"
#include "core/connection/firm_connection_lease.h"
#include "core/connection/firm_connection_scope.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;
using std::chrono::year_month_day;

namespace {

// ----- the monthly material (whole months) ---------------------------------------------------------------------

//! Which lines a per-month statement sums: those of a span (@d1 to @d2 for
//! the debits, @d1b to @d2b for the credits), or every dated line of the
//! ledger, read once for a firm's run and sliced by month for its periods.
enum class Lines { kSpan, kWholeLedger };

// The debit and credit halves of a statement bind their own parameter names, so `credits` picks
// which pair of names the text refers to. The whole-ledger form names no parameter, which is why
// its callers pass an empty parameter list.
std::string_view DateFilter(Lines lines, bool credits) {
    // Undated lines belong to no month. They are left out here just as a comparison with a date
    // leaves them out of the span form, because a NULL date satisfies neither.
    if (lines == Lines::kWholeLedger) return "r.data IS NOT NULL";
    return credits ? "r.data >= @d1b AND r.data <= @d2b" : "r.data >= @d1 AND r.data <= @d2";
}

//! The turnover of class 6 and 7 accounts per account and month: their
//! debits (with `debit_filter` on the row) and their credits (with
//! `credit_filter`), summed by account, year and month. Columns: account,
//! year, month, debit, credit.
std::string AccountMonthSql(std::string_view debit_filter, std::string_view credit_filter, Lines lines) {
    // The four placeholders are filled in the order debit dates, debit filter, credit dates,
    // credit filter. A filter is pasted directly behind a closing parenthesis, so a non-empty one
    // must start with white space and AND. A line of 100 that debits 607 and credits 707 lands in
    // both halves: 607 gets a debit of 100 and 707 a credit of 100. There is no ORDER BY, so
    // callers cannot count on the order of the rows.
    return fmt::format(
        "SELECT t.cont, t.an, t.luna, SUM(t.deb) AS Debit, SUM(t.cre) AS Credit\n"
        "FROM (\n"
        "    SELECT r.id_cont_d AS cont, EXTRACT(YEAR FROM r.data) AS an, EXTRACT(MONTH FROM r.data) AS luna,\n"
        "           SUM(r.suma) AS deb, CAST(0 AS NUMERIC(15,2)) AS cre\n"
        "    FROM registru r\n"
        "    WHERE {}\n"
        "      AND (r.id_cont_d STARTING WITH '6' OR r.id_cont_d STARTING WITH '7'){}\n"
        "    GROUP BY r.id_cont_d, EXTRACT(YEAR FROM r.data), EXTRACT(MONTH FROM r.data)\n"
        "    UNION ALL\n"
        "    SELECT r.id_cont_c, EXTRACT(YEAR FROM r.data), EXTRACT(MONTH FROM r.data),\n"
        "           CAST(0 AS NUMERIC(15,2)), SUM(r.suma)\n"
        "    FROM registru r\n"
        "    WHERE {}\n"
        "      AND (r.id_cont_c STARTING WITH '6' OR r.id_cont_c STARTING WITH '7'){}\n"
        "    GROUP BY r.id_cont_c, EXTRACT(YEAR FROM r.data), EXTRACT(MONTH FROM r.data)\n"
        ") t\n"
        "GROUP BY t.cont, t.an, t.luna",
        DateFilter(lines, false), debit_filter, DateFilter(lines, true), credit_filter);
}

//! One per-account-and-month statement, over a span and over the whole ledger.
struct AccountMonthStatement {
    // Passed to Remembered as the key, and all these statements share one row type, so two
    // statements with the same name could not be told apart by the compiler or by the key.
    std::string name;  //!< names the firm run's one read of the whole ledger
    // Needs all four bounds that SpanParameters supplies.
    std::string span;
    // Takes no parameters and covers every dated line, so its rows can serve any window of whole
    // months.
    std::string whole_ledger;
};

// Both texts are made from one pair of filters, so a change to a filter reaches the span read and
// the whole-ledger read together. The results are kept in namespace-scope constants, which means
// the SQL is formatted once and not for each read.
AccountMonthStatement MakeAccountMonthStatement(std::string name, std::string_view debit_filter,
                                                std::string_view credit_filter) {
    return {"monthly profit and loss by month: " + std::move(name),
            AccountMonthSql(debit_filter, credit_filter, Lines::kSpan),
            AccountMonthSql(debit_filter, credit_filter, Lines::kWholeLedger)};
}

//! Class 6 and 7 turnover, closing (121) and take-over (891) legs included.
const AccountMonthStatement kAccountTurnover = MakeAccountMonthStatement("turnover", "", "");

//! Debits of passive and credits of active class 6 and 7 accounts, not
//! against 121 or 891. The chart is asked whether the account has that
//! nature rather than joined, since Saga lets a code stand in it twice and a
//! join would count such an account's postings twice.
const AccountMonthStatement kStorno = MakeAccountMonthStatement(
    "reversals",
    "\n      AND EXISTS (SELECT 1 FROM conturi c WHERE c.cont = r.id_cont_d AND c.tip = 'P')"
    "\n      AND NOT (r.id_cont_c STARTING WITH '121') AND NOT (r.id_cont_c STARTING WITH '891')",
    "\n      AND EXISTS (SELECT 1 FROM conturi c WHERE c.cont = r.id_cont_c AND c.tip = 'A')"
    "\n      AND NOT (r.id_cont_d STARTING WITH '121') AND NOT (r.id_cont_d STARTING WITH '891')");

//! Class 6 and 7 legs against 891 (the take-over note).
const AccountMonthStatement kTakeOverLegs = MakeAccountMonthStatement(
    "take-over legs", " AND r.id_cont_c STARTING WITH '891'", " AND r.id_cont_d STARTING WITH '891'");

//! Net credit turnover of 71x per month, legs against 121 and 891 left out.
std::string StockVariationSql(Lines lines) {
    // Credits count as plus and debits as minus: 1000 credited and 300 debited on 711 in a month
    // give 700. UNION ALL is essential, since a plain UNION would merge two postings of equal
    // amount in the same month into one. The first half here is the credit side yet uses the @d1
    // pair; that makes no difference because SpanParameters binds the same dates to both pairs.
    return fmt::format(
        "SELECT v.an, v.luna, SUM(v.val) AS Valoare\n"
        "FROM (\n"
        "    SELECT EXTRACT(YEAR FROM r.data) AS an, EXTRACT(MONTH FROM r.data) AS luna, r.suma AS val\n"
        "    FROM registru r\n"
        "    WHERE {} AND r.id_cont_c STARTING WITH '71'\n"
        "      AND NOT (r.id_cont_d STARTING WITH '121') AND NOT (r.id_cont_d STARTING WITH '891')\n"
        "    UNION ALL\n"
        "    SELECT EXTRACT(YEAR FROM r.data), EXTRACT(MONTH FROM r.data), -r.suma\n"
        "    FROM registru r\n"
        "    WHERE {} AND r.id_cont_d STARTING WITH '71'\n"
        "      AND NOT (r.id_cont_c STARTING WITH '121') AND NOT (r.id_cont_c STARTING WITH '891')\n"
        ") v\n"
        "GROUP BY v.an, v.luna",
        DateFilter(lines, false), DateFilter(lines, true));
}

// ----- the whole ledger ----------------------------------------------------------------------------------------

//! Seven landmark dates of the ledger, in the order of MonthlyPnl's members.
constexpr const char* kLandmarksSql =
    "SELECT\n"
    "  (SELECT MIN(r.data) FROM registru r\n"
    "    WHERE (r.id_cont_d STARTING WITH '6' OR r.id_cont_d STARTING WITH '7'\n"
    "           OR r.id_cont_c STARTING WITH '6' OR r.id_cont_c STARTING WITH '7')\n"
    "      AND NOT (r.id_cont_d STARTING WITH '891') AND NOT (r.id_cont_c STARTING WITH '891')\n"
    "      AND NOT (r.id_cont_d STARTING WITH '121') AND NOT (r.id_cont_c STARTING WITH '121')) AS FirstPosting,\n"
    "  (SELECT MIN(r.data) FROM registru r\n"
    "    WHERE (r.id_cont_d STARTING WITH '6' OR r.id_cont_d STARTING WITH '7'\n"
    "           OR r.id_cont_c STARTING WITH '6' OR r.id_cont_c STARTING WITH '7')\n"
    "      AND (r.id_cont_d STARTING WITH '891' OR r.id_cont_c STARTING WITH '891')) AS TakeOver,\n"
    "  (SELECT MIN(r.data) FROM registru r WHERE r.id_cont_d <> '' AND r.id_cont_c <> '') AS FirstAnyPosting,\n"
    "  (SELECT MAX(r.data) FROM registru r WHERE r.id_cont_d <> '' AND r.id_cont_c <> '') AS LastPosting,\n"
    "  (SELECT MIN(r.data) FROM registru r\n"
    "    WHERE (r.id_cont_d STARTING WITH '601' OR r.id_cont_d STARTING WITH '602' OR r.id_cont_d STARTING WITH '603'\n"
    "           OR r.id_cont_d STARTING WITH '604' OR r.id_cont_d STARTING WITH '606' OR r.id_cont_d STARTING WITH "
    "'607'\n"
    "           OR r.id_cont_d STARTING WITH '608')\n"
    "      AND r.suma <> 0 AND NOT (r.id_cont_c STARTING WITH '121')) AS FirstStockCost,\n"
    "  (SELECT MIN(r.data) FROM registru r\n"
    "    WHERE r.id_cont_d <> '' AND r.id_cont_c <> ''\n"
    "      AND NOT (r.id_cont_d STARTING WITH '891') AND NOT (r.id_cont_c STARTING WITH '891')) AS FirstAnyOrdinary,\n"
    "  (SELECT MIN(r.data) FROM registru r\n"
    "    WHERE r.id_cont_d <> '' AND r.id_cont_c <> ''\n"
    "      AND (r.id_cont_d STARTING WITH '891' OR r.id_cont_c STARTING WITH '891')) AS FirstAnyTakeOverLeg\n"
    "FROM rdb$database";

//! Days on which class 6 or 7 accounts were closed into 121.
constexpr const char* kClosingDatesSql =
    "SELECT DISTINCT r.data\n"
    "FROM registru r\n"
    "WHERE (r.id_cont_d STARTING WITH '121' AND (r.id_cont_c STARTING WITH '6' OR r.id_cont_c STARTING WITH '7'))\n"
    "   OR (r.id_cont_c STARTING WITH '121' AND (r.id_cont_d STARTING WITH '6' OR r.id_cont_d STARTING WITH '7'))";

//! Years in which some class 6 or 7 account does not net to zero.
constexpr const char* kYearsWithBalanceSql =
    "SELECT DISTINCT s.an\n"
    "FROM (\n"
    "    SELECT t.an, t.cont\n"
    "    FROM (\n"
    "        SELECT EXTRACT(YEAR FROM r.data) AS an, r.id_cont_d AS cont, r.suma AS val\n"
    "        FROM registru r\n"
    "        WHERE r.id_cont_d STARTING WITH '6' OR r.id_cont_d STARTING WITH '7'\n"
    "        UNION ALL\n"
    "        SELECT EXTRACT(YEAR FROM r.data), r.id_cont_c, -r.suma\n"
    "        FROM registru r\n"
    "        WHERE r.id_cont_c STARTING WITH '6' OR r.id_cont_c STARTING WITH '7'\n"
    "    ) t\n"
    "    GROUP BY t.an, t.cont\n"
    "    HAVING SUM(t.val) <> 0\n"
    ") s";

//! Months with a cost of goods sold that is neither a closing nor a take-over leg.
constexpr const char* kGoodsCostMonthsSql =
    "SELECT DISTINCT EXTRACT(YEAR FROM r.data) AS an, EXTRACT(MONTH FROM r.data) AS luna\n"
    "FROM registru r\n"
    "WHERE r.id_cont_d STARTING WITH '607' AND r.suma <> 0\n"
    "  AND NOT (r.id_cont_c STARTING WITH '121') AND NOT (r.id_cont_c STARTING WITH '891')";

//! Validated sales invoices whose day holds a take-over leg and no ordinary
//! posting on the invoice's client account.
constexpr const char* kTakenOverSalesSql =
    "SELECT i.id_iesire\n"
    "FROM iesiri i\n"
    "WHERE i.validat = 'V'\n"
    "  AND EXISTS (SELECT 1 FROM registru r WHERE r.data = i.data\n"
    "              AND (r.id_cont_d STARTING WITH '891' OR r.id_cont_c STARTING WITH '891'))\n"
    "  AND NOT EXISTS (SELECT 1 FROM registru r WHERE r.data = i.data\n"
    "                  AND ((r.id_cont_d = i.cont_cli AND NOT (r.id_cont_c STARTING WITH '891'))\n"
    "                       OR (r.id_cont_c = i.cont_cli AND NOT (r.id_cont_d STARTING WITH '891'))))";

//! The same for validated purchase invoices and their supplier account.
constexpr const char* kTakenOverPurchasesSql =
    "SELECT i.id_intrare\n"
    "FROM intrari i\n"
    "WHERE i.validat = 'V'\n"
    "  AND EXISTS (SELECT 1 FROM registru r WHERE r.data = i.data\n"
    "              AND (r.id_cont_d STARTING WITH '891' OR r.id_cont_c STARTING WITH '891'))\n"
    "  AND NOT EXISTS (SELECT 1 FROM registru r WHERE r.data = i.data\n"
    "                  AND ((r.id_cont_c = i.cont_fur AND NOT (r.id_cont_d STARTING WITH '891'))\n"
    "                       OR (r.id_cont_d = i.cont_fur AND NOT (r.id_cont_c STARTING WITH '891'))))";

// ----- result on 121 and last posting --------------------------------------------------------------------------

//! 121 and every class 6 and 7 account, credit minus debit: up to a date
//! (@la_tot_c, @la_tot_d), or, `by_month`, per month over the whole ledger.
std::string TotalSql(bool by_month) {
    // Goes into both inner selects, so that the two halves of the UNION ALL keep the same number
    // of columns. It is empty when one total up to a date is wanted.
    const std::string_view month =
        by_month ? "EXTRACT(YEAR FROM r.data) AS an, EXTRACT(MONTH FROM r.data) AS luna, " : "";
    // A closing leg cancels itself out: debiting 121 and crediting 607 with 100 adds 100 and takes
    // off 100. The total therefore stays the same whether or not the year has been closed into
    // 121. Total is column 0 in the dated form and column 2 in the monthly form, after year and
    // month, and TotalTo reads it accordingly. COALESCE turns the NULL that SUM gives over no
    // lines into 0.
    return fmt::format(
        "SELECT {}CAST(COALESCE(SUM(t.val), 0) AS NUMERIC(18,2)) AS Total\n"
        "FROM (\n"
        "    SELECT {}r.suma AS val\n"
        "    FROM registru r\n"
        "    WHERE {}\n"
        "      AND (r.id_cont_c STARTING WITH '121' OR r.id_cont_c STARTING WITH '6' OR r.id_cont_c STARTING WITH "
        "'7')\n"
        "    UNION ALL\n"
        "    SELECT {}-r.suma\n"
        "    FROM registru r\n"
        "    WHERE {}\n"
        "      AND (r.id_cont_d STARTING WITH '121' OR r.id_cont_d STARTING WITH '6' OR r.id_cont_d STARTING WITH "
        "'7')\n"
        ") t{}",
        by_month ? "t.an, t.luna, " : "", month, by_month ? "r.data IS NOT NULL" : "r.data <= @la_tot_c", month,
        by_month ? "r.data IS NOT NULL" : "r.data <= @la_tot_d", by_month ? "\nGROUP BY t.an, t.luna" : "");
}

//! What moved between 121 and class 1 (121 itself excepted) or 457 in a span, as seen from 121.
constexpr const char* kTransfersSql =
    "SELECT CAST(COALESCE(SUM(t.val), 0) AS NUMERIC(18,2)) AS Transfers\n"
    "FROM (\n"
    "    SELECT r.suma AS val\n"
    "    FROM registru r\n"
    "    WHERE r.data >= @tr_dela_c AND r.data <= @tr_la_c AND r.id_cont_c STARTING WITH '121'\n"
    "      AND ((r.id_cont_d STARTING WITH '1' AND NOT (r.id_cont_d STARTING WITH '121'))\n"
    "           OR r.id_cont_d STARTING WITH '457')\n"
    "    UNION ALL\n"
    "    SELECT -r.suma\n"
    "    FROM registru r\n"
    "    WHERE r.data >= @tr_dela_d AND r.data <= @tr_la_d AND r.id_cont_d STARTING WITH '121'\n"
    "      AND ((r.id_cont_c STARTING WITH '1' AND NOT (r.id_cont_c STARTING WITH '121'))\n"
    "           OR r.id_cont_c STARTING WITH '457')\n"
    ") t";

//! Take-over legs of the retained result (117 against 891) in a span.
constexpr const char* kRetainedTakeOverSql =
    "SELECT COUNT(*) AS Legs\n"
    "FROM registru r\n"
    "WHERE r.data >= @to117_dela AND r.data <= @to117_la AND r.suma <> 0\n"
    "  AND ((r.id_cont_d STARTING WITH '117' AND r.id_cont_c STARTING WITH '891')\n"
    "       OR (r.id_cont_c STARTING WITH '117' AND r.id_cont_d STARTING WITH '891'))";

// MAX without GROUP BY returns one row even when nothing matches, holding NULL, which reaches the
// caller of GetLastPosting as an empty optional. A line with a NULL account on either side fails
// the comparison and is left out.
constexpr const char* kLastPostingSql =
    "SELECT MAX(r.data) AS LastPosting\n"
    "FROM registru r\n"
    "WHERE r.id_cont_d <> '' AND r.id_cont_c <> '' AND r.data >= @dela AND r.data <= @la";

// ----- recurring entries and VAT legs --------------------------------------------------------------------------

constexpr const char* kLedgerEndSql =
    "SELECT MAX(r.data) AS LedgerEnd\n"
    "FROM registru r\n"
    "WHERE r.id_cont_d <> '' AND r.id_cont_c <> '' AND r.data <= @azi";

// The sums are independent of each other, so one line can feed several: a debit of 641 against 512
// counts under both Salaries and Bank. A transfer between two 512 accounts counts once under Bank,
// since its CASE tests the two sides with OR. ELSE 0 keeps a month that has postings but no match
// for a column at 0 and not NULL. GetRecurringEntries maps these columns by position, so the two
// must change together.
constexpr const char* kRecurringProfileSql =
    "SELECT EXTRACT(YEAR FROM r.data) AS an, EXTRACT(MONTH FROM r.data) AS luna, COUNT(*) AS Postings,\n"
    "  SUM(CASE WHEN r.id_cont_c STARTING WITH '70' AND NOT (r.id_cont_c STARTING WITH '709')\n"
    "           THEN r.suma ELSE 0 END) AS Sales,\n"
    "  SUM(CASE WHEN r.id_cont_d STARTING WITH '641' THEN r.suma ELSE 0 END) AS Salaries,\n"
    "  SUM(CASE WHEN r.id_cont_d STARTING WITH '6811' THEN r.suma ELSE 0 END) AS Depreciation,\n"
    "  SUM(CASE WHEN (r.id_cont_d STARTING WITH '4427' AND (r.id_cont_c STARTING WITH '4426' OR r.id_cont_c STARTING "
    "WITH '4423'))\n"
    "             OR (r.id_cont_c STARTING WITH '4427' AND (r.id_cont_d STARTING WITH '4426' OR r.id_cont_d STARTING "
    "WITH '4423'))\n"
    "             OR (r.id_cont_d STARTING WITH '4424' AND r.id_cont_c STARTING WITH '4426')\n"
    "             OR (r.id_cont_c STARTING WITH '4424' AND r.id_cont_d STARTING WITH '4426')\n"
    "           THEN r.suma ELSE 0 END) AS VatClose,\n"
    "  SUM(CASE WHEN r.id_cont_d STARTING WITH '512' OR r.id_cont_c STARTING WITH '512' THEN r.suma ELSE 0 END) AS "
    "Bank,\n"
    "  SUM(CASE WHEN r.id_cont_c STARTING WITH '401' THEN r.suma ELSE 0 END) AS Purchases\n"
    "FROM registru r\n"
    "WHERE r.id_cont_d <> '' AND r.id_cont_c <> '' AND r.data >= @dela AND r.data <= @la\n"
    "  AND NOT (r.id_cont_d STARTING WITH '121') AND NOT (r.id_cont_c STARTING WITH '121')\n"
    "  AND NOT (r.id_cont_d STARTING WITH '891') AND NOT (r.id_cont_c STARTING WITH '891')\n"
    "GROUP BY EXTRACT(YEAR FROM r.data), EXTRACT(MONTH FROM r.data)";

//! The seven sums of VatLegs' stored members, in their order.
constexpr const char* kVatLegsSql =
    "SELECT\n"
    "  SUM(CASE WHEN r.id_cont_d STARTING WITH '4427' AND r.id_cont_c STARTING WITH '4426' THEN r.suma ELSE 0 END),\n"
    "  SUM(CASE WHEN r.id_cont_d STARTING WITH '4427' AND r.id_cont_c STARTING WITH '4423' THEN r.suma ELSE 0 END),\n"
    "  SUM(CASE WHEN r.id_cont_d STARTING WITH '4424' AND r.id_cont_c STARTING WITH '4426' THEN r.suma ELSE 0 END),\n"
    "  SUM(CASE WHEN r.id_cont_c STARTING WITH '4427' AND NOT (r.id_cont_d STARTING WITH '891')\n"
    "           THEN r.suma ELSE 0 END),\n"
    "  SUM(CASE WHEN r.id_cont_d STARTING WITH '4427' AND NOT (r.id_cont_c STARTING WITH '4426'\n"
    "           OR r.id_cont_c STARTING WITH '4423' OR r.id_cont_c STARTING WITH '891') THEN r.suma ELSE 0 END),\n"
    "  SUM(CASE WHEN r.id_cont_d STARTING WITH '4426' AND NOT (r.id_cont_c STARTING WITH '891')\n"
    "           THEN r.suma ELSE 0 END),\n"
    "  SUM(CASE WHEN r.id_cont_c STARTING WITH '4426' AND NOT (r.id_cont_d STARTING WITH '4427'\n"
    "           OR r.id_cont_d STARTING WITH '4424' OR r.id_cont_d STARTING WITH '891') THEN r.suma ELSE 0 END)\n"
    "FROM registru r\n"
    "WHERE r.id_cont_d <> '' AND r.id_cont_c <> ''\n"
    "  AND (r.id_cont_d STARTING WITH '442' OR r.id_cont_c STARTING WITH '442')\n"
    "  AND r.data >= @dela AND r.data <= @la";

//! The day of the span's last VAT closing.
constexpr const char* kLastVatClosingSql =
    "SELECT MAX(r.data) AS LastClosing\n"
    "FROM registru r\n"
    "WHERE r.data >= @dela AND r.data <= @la\n"
    "  AND ((r.id_cont_d STARTING WITH '4427' AND (r.id_cont_c STARTING WITH '4426' OR r.id_cont_c STARTING WITH "
    "'4423'))\n"
    "       OR (r.id_cont_d STARTING WITH '4424' AND r.id_cont_c STARTING WITH '4426'))";

// ----- helpers -------------------------------------------------------------------------------------------------

std::optional<year_month_day> DateAt(const data::DbRow& row, int ordinal) {
    // MIN and MAX over no matching lines still return a row, so an empty result shows up here as a
    // NULL value and not as a missing row.
    return DbReaderExtensions::GetDateOrNull(row, ordinal);
}

Decimal DecimalAt(const data::DbRow& row, int ordinal) { return DbReaderExtensions::GetDecimalLoose(row, ordinal); }

//! The first value of a one-row statement, or none.
std::optional<year_month_day> OptionalDate(connection::FbConnection& connection, const char* sql,
                                           const data::DbParameters& parameters, std::stop_token stop) {
    // Only column 0 is read, so the statement must select the wanted date first.
    const auto rows = data::DbReader::Query(
        connection, sql, [](const data::DbRow& row) { return DateAt(row, 0); }, parameters, stop);
    // The elements are themselves optional, so the caller gets none both when there is no row and
    // when the one row holds NULL, and cannot tell the two apart.
    return rows.empty() ? std::nullopt : rows.front();
}

// Reads column 0 of a one-row statement as an amount. Unlike OptionalDate it has no empty state: a
// result without rows becomes zero. GetResultOn121 also uses it to read a COUNT, where zero is the
// right meaning of nothing found.
Decimal OptionalAmount(connection::FbConnection& connection, std::string_view sql, const data::DbParameters& parameters,
                       std::stop_token stop) {
    const auto rows = data::DbReader::Query(
        connection, sql, [](const data::DbRow& row) { return DecimalAt(row, 0); }, parameters, stop);
    return rows.empty() ? Decimal() : rows.front();
}

//! The bounds of a per-month statement over a span (Lines::kSpan).
data::DbParameters SpanParameters(year_month_day from, year_month_day to) {
    // Each half of the statement has its own parameter names, so the same two dates are bound
    // twice. Both ends are inclusive, the filters being written with >= and <=.
    return {{"d1", data::Midnight(from)},
            {"d2", data::Midnight(to)},
            {"d1b", data::Midnight(from)},
            {"d2b", data::Midnight(to)}};
}

std::vector<AccountMonth> ReadAccountMonths(connection::FbConnection& connection, std::string_view sql,
                                            const data::DbParameters& parameters, std::stop_token stop) {
    // MapAccount expects the column order of AccountMonthSql: account, year, month, debit, credit.
    // Any statement passed in here has to keep it.
    std::vector<AccountMonth> rows =
        data::DbReader::Query(connection, sql, &MonthlyPnlRepository::MapAccount, parameters, stop);
    // MapAccount has already trimmed the code, so an account made only of blanks counts as empty
    // here.
    std::erase_if(rows, [](const AccountMonth& row) { return row.account.empty(); });
    return rows;
}

//! The statement's account months of [from, to]. In a firm's run, whose
//! periods ask for window after window of whole months, the whole ledger is
//! read once by month and each window keeps its months, in the statement's
//! order; any other span is read on its own.
std::vector<AccountMonth> AccountMonthsOf(connection::FbConnection& connection, const AccountMonthStatement& statement,
                                          year_month_day from, year_month_day to, std::stop_token stop,
                                          connection::FirmConnectionScope* scope) {
    // A monthly sum cannot be split into days. A span such as 10 to 31 March would get the whole
    // of March from the remembered rows, so it is read with its own bounds, and so is every span
    // when there is no scope to remember anything.
    if (scope == nullptr || !common::IsWholeMonths(from, to)) {
        return ReadAccountMonths(connection, statement.span, SpanParameters(from, to), stop);
    }
    // The lambda reads the whole ledger whatever from and to are. It must not depend on them,
    // because its result also answers later calls for other windows under the same name.
    const auto months = connection::FirmConnectionScope::Remembered<std::vector<AccountMonth>>(
        scope, statement.name, [&] { return ReadAccountMonths(connection, statement.whole_ledger, {}, stop); }, stop);
    // The days can be dropped from here on, since the test above has made sure that the window
    // starts and ends on month boundaries.
    const std::chrono::year_month first = from.year() / from.month();
    const std::chrono::year_month last = to.year() / to.month();
    std::vector<AccountMonth> rows;
    for (const AccountMonth& row : months) {
        const std::chrono::year_month month =
            std::chrono::year{row.year} / std::chrono::month{static_cast<unsigned>(row.month)};
        // year_month compares by year and then by month, so windows across a year end work too.
        // For 1 November 2024 to 31 January 2025 the rows of 2024/11, 2024/12 and 2025/1 are kept,
        // and those of 2025/2 are not.
        if (first <= month && month <= last) rows.push_back(row);
    }
    return rows;
}

//! The stock variation of each month of [from, to], whole months only; in a
//! firm's run taken from one read of the whole ledger by month.
std::map<std::chrono::year_month, Decimal> StockVariationOf(connection::FbConnection& connection, year_month_day from,
                                                            year_month_day to, std::stop_token stop,
                                                            connection::FirmConnectionScope* scope) {
    using Months = std::map<std::chrono::year_month, Decimal>;
    // The two arguments belong together: kSpan needs the four bounds of SpanParameters, while
    // kWholeLedger needs an empty list, its text naming no parameters.
    const auto read = [&](Lines lines, const data::DbParameters& parameters) {
        Months months;
        for (const auto& [month, value] : data::DbReader::Query(
                 connection, StockVariationSql(lines),
                 [](const data::DbRow& row) {
                     // Year and month take up columns 0 and 1, which puts the amount in column 2.
                     return std::pair{DbReaderExtensions::GetYearMonthLoose(row, 0), DecimalAt(row, 2)};
                 },
                 parameters, stop)) {
            // The statement groups by year and month, so each month arrives once and the
            // assignment replaces nothing.
            months[month] = value;
        }
        return months;
    };
    // There is no test for whole months here, unlike in AccountMonthsOf. The caller has to pass a
    // span from the first of a month to the last of one, which Get does; otherwise the result
    // would differ with and without a scope.
    if (scope == nullptr) {
        return read(Lines::kSpan, SpanParameters(from, to));
    }
    const auto all = connection::FirmConnectionScope::Remembered<Months>(
        scope, "monthly profit and loss by month: stock variation", [&] { return read(Lines::kWholeLedger, {}); },
        stop);
    // lower_bound finds the first month not before `from` and upper_bound the first one after
    // `to`, so both end months are included even when the map has no entry for them. The month of
    // `from` must not be later than that of `to`, or the two iterators would be in the wrong order
    // for a range.
    return Months(all.lower_bound(from.year() / from.month()), all.upper_bound(to.year() / to.month()));
}

//! 121 and the class 6 and 7 accounts, credit minus debit, up to `at`. In a
//! firm's run a month's end sums the months of one read of the whole ledger.
Decimal TotalTo(connection::FbConnection& connection, year_month_day at, std::stop_token stop,
                connection::FirmConnectionScope* scope) {
    // Monthly sums add up to the balance at a date only if that date closes its month. For 15 June
    // the sum for June would bring in the second half as well, so such a date goes to the dated
    // statement.
    if (scope == nullptr || !common::IsMonthEnd(at)) {
        // One date is bound under two names, one for the credit half of the statement and one for
        // the debit half.
        return OptionalAmount(connection, TotalSql(false),
                              {{"la_tot_c", data::Midnight(at)}, {"la_tot_d", data::Midnight(at)}}, stop);
    }
    using Months = std::vector<std::pair<std::chrono::year_month, Decimal>>;
    const auto months = connection::FirmConnectionScope::Remembered<Months>(
        scope, "monthly profit and loss by month: 121 and classes 6 and 7",
        [&] {
            return data::DbReader::Query(
                connection, TotalSql(true),
                [](const data::DbRow& row) {
                    // Same layout as the monthly stock variation: year and month first, amount in
                    // column 2.
                    return std::pair{DbReaderExtensions::GetYearMonthLoose(row, 0), DecimalAt(row, 2)};
                },
                {}, stop);
        },
        stop);
    // The statement's own total is a NUMERIC(18,2), zero included.
    Decimal total = Decimal::FromScaled(0, 2);
    for (const auto& [month, value] : months) {
        // Adds every month from the start of the ledger, not just those of the year, because the
        // dated statement has no lower bound either. Months without postings have no row and add
        // nothing.
        if (month <= at.year() / at.month()) total = total + value;
    }
    return total;
}

//! What Get reads over the whole ledger, whatever the months asked: the
//! landmark dates, closed years, goods-cost months and taken-over invoices.
MonthlyPnl ReadWholeLedger(connection::FbConnection& connection, std::stop_token stop) {
    // Fills only the members that hold for any period. The turnover, reversal, stock variation and
    // take-over leg members stay empty here, and Get sets them for the months asked.
    MonthlyPnl pnl;
    // rdb$database holds exactly one row, so the seven subqueries come back as one row of seven
    // dates, each NULL where the ledger has no such posting.
    const auto landmarks = data::DbReader::Query(
        connection, kLandmarksSql,
        [](const data::DbRow& row) {
            std::vector<std::optional<year_month_day>> dates;
            // The count must match the number of subqueries in kLandmarksSql, and the indexes used
            // below must match their order. A new landmark needs a change in all three places.
            for (int i = 0; i < 7; ++i) dates.push_back(DateAt(row, i));
            return dates;
        },
        {}, stop);
    if (!landmarks.empty()) {
        const auto& dates = landmarks.front();
        pnl.first_posting = dates[0];
        pnl.take_over = dates[1];
        pnl.first_any_posting = dates[2];
        pnl.last_posting = dates[3];
        pnl.first_stock_cost = dates[4];
        pnl.first_any_ordinary = dates[5];
        pnl.first_any_take_over_leg = dates[6];
    }

    std::vector<year_month_day> closing_dates;
    for (const auto& date : data::DbReader::Query(
             connection, kClosingDatesSql, [](const data::DbRow& row) { return DateAt(row, 0); }, {}, stop)) {
        // DISTINCT keeps NULL as a value of its own, so undated closing lines would yield one row
        // without a date. It is skipped, as it belongs to no year.
        if (date) closing_dates.push_back(*date);
    }
    const auto years_with_balance = data::DbReader::Query(
        connection, kYearsWithBalanceSql,
        [](const data::DbRow& row) { return DbReaderExtensions::GetInt32Loose(row, 0); }, {}, stop);
    // The two queries are combined in memory: the first says on which days something was closed
    // into 121, the second in which years something was left over.
    pnl.years_closed = MonthlyPnlRepository::YearsClosedFrom(closing_dates, years_with_balance);

    for (const std::chrono::year_month month : data::DbReader::Query(
             connection, kGoodsCostMonthsSql,
             [](const data::DbRow& row) { return DbReaderExtensions::GetYearMonthLoose(row, 0); }, {}, stop)) {
        pnl.goods_cost_months.insert(month);
    }
    // Shared by the next two queries, both of which select nothing but the invoice's id.
    const auto invoice_id = [](const data::DbRow& row) { return DbReaderExtensions::GetInt32Loose(row, 0); };
    for (const std::int32_t id : data::DbReader::Query(connection, kTakenOverSalesSql, invoice_id, {}, stop)) {
        pnl.taken_over_sales_invoices.insert(id);
    }
    for (const std::int32_t id : data::DbReader::Query(connection, kTakenOverPurchasesSql, invoice_id, {}, stop)) {
        pnl.taken_over_purchase_invoices.insert(id);
    }
    return pnl;
}

}  // namespace

MonthlyPnl MonthlyPnlRepository::Get(const models::FirmInfo& firm, year_month_day from, year_month_day to,
                                     std::stop_token stop, connection::FirmConnectionScope* scope) const {
    // The span is widened to whole months before anything is read: 10 February to 15 March 2025
    // becomes 1 February to 31 March. All four monthly reads below get these dates, which lets
    // them use the remembered sums and meets the precondition of StockVariationOf.
    const year_month_day first = from.year() / from.month() / 1;
    // month_day_last resolves to the real last day, so February gives the 28th or, in a leap year,
    // the 29th.
    const year_month_day last = std::chrono::year_month_day_last(to.year(), std::chrono::month_day_last(to.month()));

    // The connection used below is a reference obtained from the lease, so the lease is kept in a
    // local variable until the method returns.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    connection::FbConnection& connection = lease.Connection();
    // The whole ledger's facts are the same for every period of a firm's run: read once per run.
    MonthlyPnl pnl = connection::FirmConnectionScope::Remembered<MonthlyPnl>(
        scope, "monthly profit and loss: whole ledger", [&] { return ReadWholeLedger(connection, stop); }, stop);
    // pnl is a value of its own, so filling in the monthly members does not alter what later
    // periods of the run get for the whole ledger.
    pnl.accounts = AccountMonthsOf(connection, kAccountTurnover, first, last, stop, scope);
    pnl.variatie_stocuri = StockVariationOf(connection, first, last, stop, scope);
    pnl.storno = AccountMonthsOf(connection, kStorno, first, last, stop, scope);
    pnl.take_over_legs = AccountMonthsOf(connection, kTakeOverLegs, first, last, stop, scope);
    return pnl;
}

// Gives the same rows as MonthlyPnl::storno but for the exact days asked. Get widens its span and
// this method does not: from 10 to 31 March the row for month 3 holds only the postings of those
// days.
std::vector<AccountMonth> MonthlyPnlRepository::GetStorno(const models::FirmInfo& firm, year_month_day from,
                                                          year_month_day to, std::stop_token stop,
                                                          connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return AccountMonthsOf(lease.Connection(), kStorno, from, to, stop, scope);
}

// Like GetStorno, keeps to the exact days, so the first and last month can be partial sums.
std::vector<AccountMonth> MonthlyPnlRepository::GetTakeOver(const models::FirmInfo& firm, year_month_day from,
                                                            year_month_day to, std::stop_token stop,
                                                            connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return AccountMonthsOf(lease.Connection(), kTakeOverLegs, from, to, stop, scope);
}

ResultOn121 MonthlyPnlRepository::GetResultOn121(const models::FirmInfo& firm, year_month_day date,
                                                 std::stop_token stop, connection::FirmConnectionScope* scope) const {
    // With a date of 30 June 2025 the year starts on 1 January 2025 and the year before ends on 31
    // December 2024. Going through sys_days lets the subtraction cross the year boundary.
    const year_month_day year_start = date.year() / std::chrono::January / 1;
    const year_month_day year_before = std::chrono::sys_days{year_start} - std::chrono::days{1};

    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    connection::FbConnection& connection = lease.Connection();
    const Decimal at_date = TotalTo(connection, date, stop, scope);
    // 31 December is a month end, so in a firm's run this call can always be answered from the
    // monthly sums, even if the date itself falls within a month.
    const Decimal before = TotalTo(connection, year_before, stop, scope);
    // Transfers are signed as seen from 121: a credit of 121 is plus, a debit is minus. Moving
    // last year's profit out of 121 thus yields a negative amount that reduces the balance brought
    // forward.
    const Decimal transfers = OptionalAmount(connection, kTransfersSql,
                                             {{"tr_dela_c", data::Midnight(year_start)},
                                              {"tr_la_c", data::Midnight(date)},
                                              {"tr_dela_d", data::Midnight(year_start)},
                                              {"tr_la_d", data::Midnight(date)}},
                                             stop);
    // This is a count of legs and not a sum of money, so it is only tested for being above zero.
    const Decimal retained_take_over =
        OptionalAmount(connection, kRetainedTakeOverSql,
                       {{"to117_dela", data::Midnight(year_start)}, {"to117_la", data::Midnight(date)}}, stop);
    // Balances taken over this year through the take-over note bring the
    // retained result with them: nothing of the previous years stands on 121.
    if (retained_take_over > 0) return {at_date, Decimal()};
    // The first value is the whole balance at the date, the second the part of it left from
    // previous years. Say 5000 stood there at the end of last year, 3000 of it went to 117 this
    // year, and this year has earned 1200. The first value is then 5000 - 3000 + 1200 = 3200 and
    // the second 5000 - 3000 = 2000, leaving 1200 for the current year.
    return {at_date, before + transfers};
}

// Both days are included, and the result is none when no posting with both accounts falls between
// them. The answer is read anew on each call, with or without a scope, because it depends on the
// exact span.
std::optional<year_month_day> MonthlyPnlRepository::GetLastPosting(const models::FirmInfo& firm, year_month_day from,
                                                                   year_month_day to, std::stop_token stop,
                                                                   connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return OptionalDate(lease.Connection(), kLastPostingSql,
                        {{"dela", data::Midnight(from)}, {"la", data::Midnight(to)}}, stop);
}

RecurringEntries MonthlyPnlRepository::GetRecurringEntries(const models::FirmInfo& firm, year_month_day today,
                                                           int months, std::stop_token stop,
                                                           connection::FirmConnectionScope* scope) const {
    // Every period of a firm's run asks for the same day and span: one read serves them all.
    const std::string key =
        fmt::format("recurring entries to {}-{}-{} over {} months", static_cast<int>(today.year()),
                    static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()), months);
    // The key carries the day and the number of months, the two arguments the result depends on.
    // It does not carry the firm, so the scope passed in has to belong to that same firm.
    return connection::FirmConnectionScope::Remembered<RecurringEntries>(
        scope, key,
        [&] {
            // The lease is taken inside the lambda, so a call answered from the remembered value
            // does not ask for a connection.
            const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
            connection::FbConnection& connection = lease.Connection();
            RecurringEntries entries;
            // The window is anchored to the last posting up to today and not to today itself, so
            // books that are some months behind still yield a window with postings in it.
            entries.ledger_end = OptionalDate(connection, kLedgerEndSql, {{"azi", data::Midnight(today)}}, stop);
            // With no posting up to today there is no month to count back from. The entries go
            // back with no end date and no months, and that outcome is remembered like any other.
            if (!entries.ledger_end) return entries;

            const std::chrono::year_month end_month = entries.ledger_end->year() / entries.ledger_end->month();
            // The end month is one of the months counted, hence the minus one. With 12 months and
            // a last posting on 14 March 2025 the window is April 2024 to March 2025. Zero or a
            // negative number is raised to 1, which leaves the end month alone.
            const std::chrono::year_month start_month = end_month - std::chrono::months{std::max(months, 1) - 1};
            const year_month_day dela = start_month / 1;
            // The window runs to the last day of the end month, beyond the last posting found, so
            // a line dated after today but within that month is counted too.
            const year_month_day la =
                std::chrono::year_month_day_last(end_month.year(), std::chrono::month_day_last(end_month.month()));
            for (auto& [month, profile] : data::DbReader::Query(
                     connection, kRecurringProfileSql,
                     [](const data::DbRow& row) {
                         // The positions follow the select list of kRecurringProfileSql: 0 and 1
                         // are year and month, 2 is the number of postings, and 3 to 8 are the
                         // sums.
                         return std::pair{DbReaderExtensions::GetYearMonthLoose(row, 0),
                                          RecurringMonth{.postings = DbReaderExtensions::GetInt32Loose(row, 2),
                                                         .sales = DecimalAt(row, 3),
                                                         .salaries = DecimalAt(row, 4),
                                                         .depreciation = DecimalAt(row, 5),
                                                         .vat_close = DecimalAt(row, 6),
                                                         .bank = DecimalAt(row, 7),
                                                         .purchases = DecimalAt(row, 8)}};
                     },
                     {{"dela", data::Midnight(dela)}, {"la", data::Midnight(la)}}, stop)) {
                // Only months with at least one qualifying posting get an entry, so a gap in the
                // map means a month without such postings.
                entries.months[month] = profile;
            }
            return entries;
        },
        stop);
}

// Joins two readings of the same sums. The closing legs are taken over the whole span, while the
// activity on 4426 and 4427 is taken only from the days after the span's last VAT closing, which
// is the part not yet closed.
VatLegs MonthlyPnlRepository::GetVatLegs(const models::FirmInfo& firm, year_month_day from, year_month_day to,
                                         std::stop_token stop, connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    connection::FbConnection& connection = lease.Connection();
    const VatLegs whole = Legs(connection, from, to, stop);
    // The statement is limited to the same span, so the day found is never after `to`. A closing
    // before `from` is not seen.
    const std::optional<year_month_day> last_closing = OptionalDate(
        connection, kLastVatClosingSql, {{"dela", data::Midnight(from)}, {"la", data::Midnight(to)}}, stop);

    VatLegs open;
    // No closing in the span means that all of its activity is still open, and the sums already
    // read serve without a second query.
    if (!last_closing) {
        open = whole;
    } else if (*last_closing < to) {
        // Starts on the day after the closing, so whatever was posted on the closing day counts as
        // closed. For January to March with the last closing on 28 February, the open part is 1 to
        // 31 March. If the closing falls on `to` itself no days remain, and `open` keeps its
        // default values; the test also prevents a span that starts after its end.
        open = Legs(connection, std::chrono::sys_days{*last_closing} + std::chrono::days{1}, to, stop);
    }
    return VatLegs{.collected_to_deductible = whole.collected_to_deductible,
                   .payable = whole.payable,
                   .recoverable = whole.recoverable,
                   .collected_activity = open.collected_activity,
                   .collected_other = open.collected_other,
                   .deductible_activity = open.deductible_activity,
                   .deductible_other = open.deductible_other};
}

// Maps a row of AccountMonthSql by position. The code is trimmed because a fixed-width column pads
// it with blanks, which would keep it from matching the same account written without them.
AccountMonth MonthlyPnlRepository::MapAccount(const data::DbRow& row) {
    return {.year = DbReaderExtensions::GetInt32Loose(row, 1),
            .month = DbReaderExtensions::GetInt32Loose(row, 2),
            .account = DbReaderExtensions::GetStringTrimmed(row, 0),
            .debit = DecimalAt(row, 3),
            .credit = DecimalAt(row, 4)};
}

// Works on its arguments alone, with no database access. Closing dates of 31 December 2023, 30
// June 2024 and 31 December 2024, with 2024 among the years with a balance, give just 2023. The
// dates need not be sorted and may repeat, since the result is a set.
std::set<std::int32_t> MonthlyPnlRepository::YearsClosedFrom(std::span<const year_month_day> closing_dates,
                                                             std::span<const std::int32_t> years_with_balance) {
    const std::set<std::int32_t> with_balance(years_with_balance.begin(), years_with_balance.end());
    std::set<std::int32_t> closed;
    for (const year_month_day& date : closing_dates) {
        const std::int32_t year = static_cast<int>(date.year());
        // Closings on other days, such as at the end of each month, do not make a year closed, and
        // neither does one on 31 December if some class 6 or 7 account still has a balance in that
        // year.
        if (date.month() == std::chrono::December && date.day() == std::chrono::day{31} &&
            !with_balance.contains(year)) {
            closed.insert(year);
        }
    }
    return closed;
}

// One reading of the seven sums for a span with both ends included. GetVatLegs calls it for the
// whole span and, where needed, again for the days after the last closing.
VatLegs MonthlyPnlRepository::Legs(connection::FbConnection& connection, year_month_day from, year_month_day to,
                                   std::stop_token stop) {
    const auto rows = data::DbReader::Query(
        connection, kVatLegsSql,
        [](const data::DbRow& row) {
            // The statement gives its columns no names, so this order is the only link between a
            // sum and its member. Swapping two CASE lines in kVatLegsSql without doing so here
            // would exchange figures with no error.
            return VatLegs{.collected_to_deductible = DecimalAt(row, 0),
                           .payable = DecimalAt(row, 1),
                           .recoverable = DecimalAt(row, 2),
                           .collected_activity = DecimalAt(row, 3),
                           .collected_other = DecimalAt(row, 4),
                           .deductible_activity = DecimalAt(row, 5),
                           .deductible_other = DecimalAt(row, 6)};
        },
        {{"dela", data::Midnight(from)}, {"la", data::Midnight(to)}}, stop);
    return rows.empty() ? VatLegs{} : rows.front();
}

}  // namespace tallyvane::repositories
