/*
 * Builds a trial balance from three reads: totals up to the end of the year before, movements of
 * the current year up to the period's end, and the chart's names. Get takes a connection, fetches
 * the two sets of aggregates through the cache when there is one, and hands everything to Merge.
 * Merge joins them by account code and keeps the rows that are to be printed. The SQL builders and
 * the Map functions work in pairs by column position, so a change to a SELECT list must be made in
 * its mapper too.
 */
#include "core/repositories/ledger/trial_balance_repository.h"

#include <limits>
#include <set>
#include <stdexcept>

#include "core/connection/firm_connection_lease.h"
#include "core/connection/firm_connection_scope.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/models/firm_info.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/synthetic_account.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;
using std::chrono::year_month_day;

namespace {

// Keeps a database NULL apart from an empty text.
std::optional<std::string> TextOrNull(const data::DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return row.GetString(ordinal);
}

// Drops the fraction first and checks the range after, so 12.9 gives 12 and 2,147,483,648 throws
// instead of wrapping round.
std::int32_t TruncateToInt32(const Decimal& value) {
    const std::int64_t whole = value.Truncate().ToInt64();
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max()) {
        throw std::overflow_error("Value was either too large or too small for an Int32.");
    }
    return static_cast<std::int32_t>(whole);
}

}  // namespace

// The year of `from` decides where prior years end and the current year begins, even when `to`
// lies in a later year. Without a cache the aggregates are read anew on each call.
std::vector<BalantaRow> TrialBalanceRepository::Get(const models::FirmInfo& firm, year_month_day from,
                                                    year_month_day to, std::span<const std::string> accounts,
                                                    std::stop_token stop, BalanceAggregateCache* cache,
                                                    connection::FirmConnectionScope* scope) const {
    // Normalized once, so the queries and the cache keys below are made from the same selection.
    const AccountSelection selection = AccountSelection::Normalize(accounts);

    // The lease is held to the end of the call, because all the reads use the connection it gives.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    connection::FbConnection& connection = lease.Connection();
    const auto prior = PriorYears(connection, firm, from.year(), selection, cache, stop);
    const auto current = CurrentPeriod(connection, firm, from, to, selection, cache, stop);
    // The chart's names are the same for every period of a firm's run: read once per run.
    const auto names = connection::FirmConnectionScope::Remembered<std::vector<AccountName>>(
        scope, "trial balance: account names",
        [&] { return data::DbReader::Query(connection, NamesSql(), &MapName, {}, stop); }, stop);
    return Merge(*prior, *current, names);
}

// Gives the totals of all postings up to and including 31 December of the year before: for 2024
// the cut-off is 2023-12-31. The result depends on the firm, the year and the selection but not on
// the month, so these three make the key and the months of one year can share one load.
std::shared_ptr<const std::vector<PriorAggregate>> TrialBalanceRepository::PriorYears(
    connection::FbConnection& connection, const models::FirmInfo& firm, std::chrono::year year,
    const AccountSelection& selection, BalanceAggregateCache* cache, std::stop_token stop) {
    const year_month_day cut_off = (year - std::chrono::years{1}) / std::chrono::December / 31;
    const auto load = [&] { return LoadPriorYears(connection, cut_off, selection, stop); };
    if (cache == nullptr) return std::make_shared<const std::vector<PriorAggregate>>(load());
    const BalanceAggregateCache::Key key{firm.IdentityKey(), static_cast<std::int32_t>(static_cast<int>(year)),
                                         AccountSelection::CacheToken(selection)};
    return cache->GetOrLoadPriorYears(key, load, stop);
}

// Takes one of three ways. Without a cache it queries the period directly. Whole months of one
// year are worked out from a month-by-month read of that year, so several months need not each run
// a query. Other periods, such as 10 to 20 March, are queried and cached under their exact dates.
std::shared_ptr<const std::vector<CurrentAggregate>> TrialBalanceRepository::CurrentPeriod(
    connection::FbConnection& connection, const models::FirmInfo& firm, year_month_day from, year_month_day to,
    const AccountSelection& selection, BalanceAggregateCache* cache, std::stop_token stop) {
    const auto load = [&] { return LoadCurrentPeriod(connection, from, to, selection, stop); };
    if (cache == nullptr) return std::make_shared<const std::vector<CurrentAggregate>>(load());
    if (CurrentYearMonths::IsWholeMonthsOfOneYear(from, to)) {
        const std::chrono::month last_month = cache->LastMonthToRead(from.year(), to);
        // The last month read is part of the key, because a year read up to March holds fewer rows
        // than one read up to June and must not stand in for it.
        const BalanceAggregateCache::YearKey key{
            firm.IdentityKey(), static_cast<std::int32_t>(static_cast<int>(from.year())),
            static_cast<unsigned>(last_month), AccountSelection::CacheToken(selection)};
        const auto year = cache->GetOrLoadCurrentYear(
            key, [&] { return LoadCurrentYear(connection, from.year(), last_month, selection, stop); }, stop);
        // The cached object holds the year by months; the period's aggregates are worked out from
        // it for each call and belong to the caller.
        return std::make_shared<const std::vector<CurrentAggregate>>(year->Period(from, to));
    }
    const BalanceAggregateCache::PeriodKey key{firm.IdentityKey(), from, to, AccountSelection::CacheToken(selection)};
    return cache->GetOrLoadCurrentPeriod(key, load, stop);
}

// Reads the postings from 1 January to the end of `last_month`, grouped by pair of accounts and
// month, and splits each pair into one row a side. A March group of 100 with debit 5121 and credit
// 4111 gives a debit row for 5121 and a credit row for 4111, both with the same month and amounts.
CurrentYearMonths TrialBalanceRepository::LoadCurrentYear(connection::FbConnection& connection, std::chrono::year year,
                                                          std::chrono::month last_month,
                                                          const AccountSelection& selection, std::stop_token stop) {
    const year_month_day year_start = year / std::chrono::January / 1;
    // `last` finds the month's real end, so February 2024 ends on the 29th.
    const year_month_day end = year_month_day{year / last_month / std::chrono::last};
    const auto pairs =
        data::DbReader::Query(connection, CurrentYearMonthsSql(selection), &MapCurrentYearPair,
                              {{"anCrt", data::Midnight(year_start)}, {"d2", data::Midnight(end)}}, stop);
    std::vector<CurrentYearMonths::Row> rows;
    // A pair gives at most two rows, one for each side that is selected.
    rows.reserve(2 * pairs.size());
    for (const CurrentYearPair& pair : pairs) {
        // A line with one account on both sides counts on each.
        if (pair.debit_cont) {
            rows.push_back({.cont = *pair.debit_cont, .debit = true, .month = pair.month, .side = pair.side});
        }
        if (pair.credit_cont) {
            rows.push_back({.cont = *pair.credit_cont, .debit = false, .month = pair.month, .side = pair.side});
        }
    }
    return CurrentYearMonths(year, last_month, rows);
}

std::vector<PriorAggregate> TrialBalanceRepository::LoadPriorYears(connection::FbConnection& connection,
                                                                   year_month_day cut_off,
                                                                   const AccountSelection& selection,
                                                                   std::stop_token stop) {
    return data::DbReader::Query(connection, PriorYearsSql(selection), &MapPrior, {{"anPrec", data::Midnight(cut_off)}},
                                 stop);
}

// Reads from 1 January even when the period starts later, because the same rows feed the year's
// totals; `d1` only marks where the period's turnover begins.
std::vector<CurrentAggregate> TrialBalanceRepository::LoadCurrentPeriod(connection::FbConnection& connection,
                                                                        year_month_day from, year_month_day to,
                                                                        const AccountSelection& selection,
                                                                        std::stop_token stop) {
    const year_month_day year_start = from.year() / std::chrono::January / 1;
    return data::DbReader::Query(
        connection, CurrentYearSql(selection), &MapCurrent,
        {{"anCrt", data::Midnight(year_start)}, {"d1", data::Midnight(from)}, {"d2", data::Midnight(to)}}, stop);
}

// A posting counts once for its debit account and once for its credit account, so each side is
// summed apart with zero in the other column. The outer query then folds an account's two rows
// into one: (401, 30, 0) and (401, 0, 100) become 401 with debit 30 and credit 100. MapPrior reads
// the columns in this order.
std::string TrialBalanceRepository::PriorYearsSql(const AccountSelection& selection) {
    return "SELECT s.cont, SUM(s.deb) AS PriorDebit, SUM(s.cre) AS PriorCredit\n"
           "FROM (\n"
           "    SELECT r.id_cont_d AS cont, SUM(r.suma) AS deb, CAST(0 AS NUMERIC(15,2)) AS cre\n"
           "    FROM registru r\n"
           "    WHERE r.data <= @anPrec AND " +
           AccountSelection::Predicate("r.id_cont_d", selection) +
           "\n"
           "    GROUP BY r.id_cont_d\n"
           "    UNION ALL\n"
           "    SELECT r.id_cont_c AS cont, CAST(0 AS NUMERIC(15,2)) AS deb, SUM(r.suma) AS cre\n"
           "    FROM registru r\n"
           "    WHERE r.data <= @anPrec AND " +
           AccountSelection::Predicate("r.id_cont_c", selection) +
           "\n"
           "    GROUP BY r.id_cont_c\n"
           ") s\n"
           "GROUP BY s.cont";
}

// Gets turnover and year totals from the same rows: each posting from 1 January to `d2` goes into
// the year's totals, and the CASE adds it to turnover only from `d1` on. For 10 to 20 March,
// debits of 100 on 5 January and 40 on 15 March give a turnover of 40, a year total of 140 and a
// count of 2. The posting count therefore covers the year up to `d2`, not just the period.
std::string TrialBalanceRepository::CurrentYearSql(const AccountSelection& selection) {
    return "SELECT s.cont, SUM(s.turn_d) AS DebitTurnover, SUM(s.turn_c) AS CreditTurnover, "
           "SUM(s.cy_d) AS CurrentYearDebit, SUM(s.cy_c) AS CurrentYearCredit, SUM(s.n) AS PostingCount\n"
           "FROM (\n"
           "    SELECT r.id_cont_d AS cont,\n"
           "           SUM(CASE WHEN r.data >= @d1 THEN r.suma ELSE 0 END) AS turn_d,\n"
           "           CAST(0 AS NUMERIC(15,2)) AS turn_c,\n"
           "           SUM(r.suma) AS cy_d,\n"
           "           CAST(0 AS NUMERIC(15,2)) AS cy_c,\n"
           "           COUNT(*) AS n\n"
           "    FROM registru r\n"
           "    WHERE r.data >= @anCrt AND r.data <= @d2 AND " +
           AccountSelection::Predicate("r.id_cont_d", selection) +
           "\n"
           "    GROUP BY r.id_cont_d\n"
           "    UNION ALL\n"
           "    SELECT r.id_cont_c AS cont,\n"
           "           CAST(0 AS NUMERIC(15,2)) AS turn_d,\n"
           "           SUM(CASE WHEN r.data >= @d1 THEN r.suma ELSE 0 END) AS turn_c,\n"
           "           CAST(0 AS NUMERIC(15,2)) AS cy_d,\n"
           "           SUM(r.suma) AS cy_c,\n"
           "           COUNT(*) AS n\n"
           "    FROM registru r\n"
           "    WHERE r.data >= @anCrt AND r.data <= @d2 AND " +
           AccountSelection::Predicate("r.id_cont_c", selection) +
           "\n"
           "    GROUP BY r.id_cont_c\n"
           ") s\n"
           "GROUP BY s.cont";
}

// A pair is kept when either account is selected, and the two flags tell which side may be
// counted: with only 401 selected, a pair of debit 401 and credit 5121 has the flags 1 and 0.
// Without them the unselected 5121 would get a row as well. `lines` counts all postings of the
// group, `valued` only those whose amount is not NULL.
std::string TrialBalanceRepository::CurrentYearMonthsSql(const AccountSelection& selection) {
    // One scan and one sort of the year's lines, grouped by the pair of
    // accounts and the month; the selection is tested on the groups, not on
    // every line, and each side is split off in the program. Grouping each
    // side apart read and sorted the year twice.
    return "SELECT g.cont_d, g.cont_c,\n"
           "       CASE WHEN " +
           AccountSelection::Predicate("g.cont_d", selection) +
           " THEN 1 ELSE 0 END AS debit_selected,\n"
           "       CASE WHEN " +
           AccountSelection::Predicate("g.cont_c", selection) +
           " THEN 1 ELSE 0 END AS credit_selected,\n"
           "       g.m, g.amount, g.lines, g.valued\n"
           "FROM (\n"
           "    SELECT r.id_cont_d AS cont_d, r.id_cont_c AS cont_c, EXTRACT(MONTH FROM r.data) AS m,\n"
           "           SUM(r.suma) AS amount, COUNT(*) AS lines, COUNT(r.suma) AS valued\n"
           "    FROM registru r\n"
           "    WHERE r.data >= @anCrt AND r.data <= @d2\n"
           "    GROUP BY r.id_cont_d, r.id_cont_c, EXTRACT(MONTH FROM r.data)\n"
           ") g\n"
           "WHERE " +
           AccountSelection::Predicate("g.cont_d", selection) + " OR " +
           AccountSelection::Predicate("g.cont_c", selection);
}

// Grouping gives one row a code even if the chart repeats it. MIN passes over NULLs and picks name
// and type independently of each other.
const char* TrialBalanceRepository::NamesSql() {
    return "SELECT c.cont, MIN(c.denumire) AS denumire, MIN(c.tip) AS tip FROM conturi c GROUP BY c.cont";
}

// Joins the three lists by code. The maps hold pointers into the spans, so these must stay in
// place for the whole call. A row is made for each code found among the aggregates, never for one
// that only the chart knows, and a synthetic account gets none just because its analytics have
// one.
std::vector<BalantaRow> TrialBalanceRepository::Merge(std::span<const PriorAggregate> prior,
                                                      std::span<const CurrentAggregate> current,
                                                      std::span<const AccountName> names) {
    std::map<std::string, const PriorAggregate*> prior_by_code;
    for (const PriorAggregate& aggregate : prior) prior_by_code[aggregate.cont] = &aggregate;
    std::map<std::string, const CurrentAggregate*> current_by_code;
    for (const CurrentAggregate& aggregate : current) current_by_code[aggregate.cont] = &aggregate;
    std::map<std::string, const AccountName*> name_by_code;
    for (const AccountName& name : names) name_by_code.emplace(name.cont, &name);  // the first row of a code

    // The set joins the codes of both sources without repeats, so an account with only a prior
    // balance or only current movements still gets a row. Its order puts a synthetic account just
    // before its analytics: "401", "401.A", "4011".
    std::set<std::string> codes;
    for (const auto& [code, aggregate] : prior_by_code) codes.insert(code);
    for (const auto& [code, aggregate] : current_by_code) codes.insert(code);

    std::vector<BalantaRow> rows;
    rows.reserve(codes.size());
    for (const std::string& code : codes) {  // ordinal order
        BalantaRow& row = rows.emplace_back();
        row.account_code = code;
        // An account the chart does not list keeps its row, without a name or type.
        if (const auto it = name_by_code.find(code); it != name_by_code.end()) {
            row.account_name = it->second->denumire;
            row.account_type = it->second->tip;
        }
        if (const auto it = current_by_code.find(code); it != current_by_code.end()) {
            row.debit_turnover = it->second->debit_turnover;
            row.credit_turnover = it->second->credit_turnover;
            row.current_year_debit_total = it->second->current_year_debit;
            row.current_year_credit_total = it->second->current_year_credit;
            row.posting_count = it->second->posting_count;
        }
        if (const auto it = prior_by_code.find(code); it != prior_by_code.end()) {
            row.prior_year_debit_total = it->second->debit;
            row.prior_year_credit_total = it->second->credit;
        }
    }

    // Must run over all the rows before the loop below moves some of them out, since a family's
    // sums also need the rows that are not printed.
    const auto rolled_up = RollUpToSynthetic(rows);
    std::vector<BalantaRow> printed;
    for (BalantaRow& row : rows) {
        if (SyntheticAccount::IsAcceptable(row.account_code) &&
            !SyntheticAccount::IsOffBalanceSheet(row.account_code) && IsPrinted(row, rolled_up)) {
            printed.push_back(std::move(row));
        }
    }
    return printed;
}

// Sums postings and prior balance for each family, the synthetic account together with its
// analytics. If 401 is all zero and 401.A has 2 postings, prior debit 30 and prior credit 100, the
// family "401" gets a count of 2 and a net of -70. A code without a '.' is its own key, because
// substr then takes the whole text.
std::map<std::string, TrialBalanceRepository::RolledUp> TrialBalanceRepository::RollUpToSynthetic(
    std::span<const BalantaRow> rows) {
    std::map<std::string, RolledUp> rolled_up;
    for (const BalantaRow& row : rows) {
        // Codes are as read (trailing blanks already gone), not trimmed again.
        RolledUp& family = rolled_up[row.account_code.substr(0, row.account_code.find('.'))];
        family.posting_count += row.posting_count;
        family.prior_net += row.prior_year_debit_total - row.prior_year_credit_total;
    }
    return rolled_up;
}

// An analytic account is judged by its own figures alone. A synthetic one prints as soon as its
// family has a posting or a net prior balance, even when its own figures are zero.
bool TrialBalanceRepository::IsPrinted(const BalantaRow& row, const std::map<std::string, RolledUp>& rolled_up) {
    if (row.account_code.find('.') != std::string::npos) return !row.IsEmpty();
    const auto it = rolled_up.find(row.account_code);
    // Does not arise for rows that went into the roll-up, as each code without a '.' is a key
    // there.
    if (it == rolled_up.end()) return false;
    if (it->second.posting_count > 0 || it->second.prior_net != 0) return true;
    // A family that nets to zero still prints a synthetic account with a
    // balance of its own: its analytics then carry the opposite balance and
    // print, and without it the trial balance would not balance.
    return !row.IsEmpty();
}

// The ordinals follow the SELECT list of PriorYearsSql: code, debit, credit.
PriorAggregate TrialBalanceRepository::MapPrior(const data::DbRow& row) {
    return {DbReaderExtensions::GetStringTrimmed(row, 0), DbReaderExtensions::GetDecimalLoose(row, 1),
            DbReaderExtensions::GetDecimalLoose(row, 2)};
}

// The ordinals follow CurrentYearSql. The posting count is a SUM in the query, so it is read as a
// decimal and narrowed with a range check.
TrialBalanceRepository::CurrentAggregate TrialBalanceRepository::MapCurrent(const data::DbRow& row) {
    return {DbReaderExtensions::GetStringTrimmed(row, 0), DbReaderExtensions::GetDecimalLoose(row, 1),
            DbReaderExtensions::GetDecimalLoose(row, 2),  DbReaderExtensions::GetDecimalLoose(row, 3),
            DbReaderExtensions::GetDecimalLoose(row, 4),  TruncateToInt32(DbReaderExtensions::GetDecimalLoose(row, 5))};
}

TrialBalanceRepository::CurrentYearPair TrialBalanceRepository::MapCurrentYearPair(const data::DbRow& row) {
    // A flag of 0 gives no code at all, which is how LoadCurrentYear knows to leave that side out;
    // an empty code on a selected side would still be a value.
    const auto selected_code = [&](int code, int selected) -> std::optional<std::string> {
        if (DbReaderExtensions::GetInt32Loose(row, selected) == 0) return std::nullopt;
        return DbReaderExtensions::GetStringTrimmed(row, code);
    };
    // Columns 0 and 1 are the accounts, 2 and 3 their flags, then month, amount and the two
    // counts, as CurrentYearMonthsSql lists them.
    return {.debit_cont = selected_code(0, 2),
            .credit_cont = selected_code(1, 3),
            .month = static_cast<unsigned>(DbReaderExtensions::GetInt32Loose(row, 4)),
            .side = {.amount = DbReaderExtensions::GetDecimalLoose(row, 5),
                     .lines = TruncateToInt32(DbReaderExtensions::GetDecimalLoose(row, 6)),
                     .valued = TruncateToInt32(DbReaderExtensions::GetDecimalLoose(row, 7))}};
}

// The code is trimmed to match the codes of the aggregates in Merge; a NULL name or type stays
// absent.
TrialBalanceRepository::AccountName TrialBalanceRepository::MapName(const data::DbRow& row) {
    return {DbReaderExtensions::GetStringTrimmed(row, 0), TextOrNull(row, 1), TextOrNull(row, 2)};
}

}  // namespace tallyvane::repositories
