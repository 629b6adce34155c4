/*
 * Builds the SQL of the account sheets, maps its rows, and lays the period's ledger lines out as
 * movements with running balances. A ScheduleSql row goes through MapAgg and ToScheduleRow to
 * become a schedule line, whose opening net is where MovementLists starts the account's balance.
 * MovementsSql rows become RawMovement through MapRaw and are handed out by Lines, either from a
 * list or decoded from records. MovementLists goes through them twice: Count must have seen every
 * line before Place hands out positions, and Place must run before Set writes. Its maps keep the
 * state between these steps, so one object serves one layout.
 */
#include "core/repositories/ledger/account_sheet_queries.h"

#include "core/common/record_codec.h"
#include "core/common/text.h"
#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/span_records.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;

namespace {

std::optional<std::string> TextOrNull(const data::DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return row.GetString(ordinal);
}

std::optional<std::string> TrimmedOrNull(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return common::Trim(*text);
}

//! A net on the side of its sign: (debit, credit).
std::pair<Decimal, Decimal> SplitBySign(const Decimal& net) {
    // A zero net gives two default zeros, so its decimal places are dropped: 0.00 comes out as 0
    // on both sides.
    if (net.Sign() > 0) return {net, Decimal()};
    if (net.Sign() < 0) return {Decimal(), -net};
    return {Decimal(), Decimal()};
}

}  // namespace

std::string AccountSheetQueries::ScheduleSql(const AccountSelection& selection, AccountColumns columns, Chart chart) {
    const std::string debit = "r." + std::string(columns.debit);
    const std::string credit = "r." + std::string(columns.credit);
    // For March 2024, a posting of 10 February falls in bucket 1 (opening), 5 March in 2 (period)
    // and 2 April in 0, which no sum counts. A null date satisfies neither comparison and lands in
    // ELSE, the opening. UNION ALL keeps both sides of a line, even when they name the same
    // account. The chart is grouped by code before the join so that a code entered twice there
    // can't double the account's row; the two MINs are independent, so name and type may come from
    // different chart rows.
    return "SELECT a.cont, c.denumire, c.tip, a.opening_net, a.rulaj_d, a.rulaj_c, a.in_period_count\n"
           "FROM (\n"
           "    SELECT b.cont,\n"
           "           SUM(CASE WHEN b.bucket = 1 THEN b.deb - b.cre ELSE 0 END) AS opening_net,\n"
           "           SUM(CASE WHEN b.bucket = 2 THEN b.deb ELSE 0 END) AS rulaj_d,\n"
           "           SUM(CASE WHEN b.bucket = 2 THEN b.cre ELSE 0 END) AS rulaj_c,\n"
           "           SUM(CASE WHEN b.bucket = 2 THEN 1 ELSE 0 END) AS in_period_count\n"
           "    FROM (\n"
           "        SELECT mm.cont, mm.deb, mm.cre,\n"
           "               CASE WHEN mm.data > @la THEN 0 WHEN mm.data >= @dela THEN 2 ELSE 1 END AS bucket\n"
           "        FROM (\n"
           "            SELECT " +
           debit +
           " AS cont, r.suma AS deb, CAST(0 AS NUMERIC(15,2)) AS cre, r.data\n"
           "            FROM registru r\n"
           "            WHERE " +
           AccountSelection::Predicate(debit, selection) +
           "\n"
           "            UNION ALL\n"
           "            SELECT " +
           credit +
           " AS cont, CAST(0 AS NUMERIC(15,2)) AS deb, r.suma AS cre, r.data\n"
           "            FROM registru r\n"
           "            WHERE " +
           AccountSelection::Predicate(credit, selection) +
           "\n"
           "        ) mm\n"
           "    ) b\n"
           "    GROUP BY b.cont\n"
           ") a\n" +
           (chart == Chart::kDefinedOnly ? "INNER" : "LEFT") +
           " JOIN (SELECT cont, MIN(denumire) AS denumire, MIN(tip) AS tip FROM conturi GROUP BY cont) c"
           " ON c.cont = a.cont\n"
           "ORDER BY a.cont";
}

// A line with both accounts selected comes back once here, unlike in the schedule; its sides are
// separated later by ForEachSide. The sort decides the order in which running balances build up,
// so id_nota and pk settle ties within a date and document number.
std::string AccountSheetQueries::MovementsSql(const AccountSelection& selection, AccountColumns columns) {
    const std::string debit = "r." + std::string(columns.debit);
    const std::string credit = "r." + std::string(columns.credit);
    return "SELECT r.data, r.ndp, r.explicatie, " + debit + ", " + credit +
           ", r.suma\n"
           "FROM registru r\n"
           "WHERE r.data BETWEEN @dela AND @la\n"
           "  AND (" +
           AccountSelection::Predicate(debit, selection) + " OR " + AccountSelection::Predicate(credit, selection) +
           ")\n"
           "ORDER BY r.data, r.ndp, r.id_nota, r.pk";
}

data::DbParameters AccountSheetQueries::PeriodParameters(std::chrono::year_month_day from,
                                                         std::chrono::year_month_day to) {
    return {{"dela", data::Midnight(from)}, {"la", data::Midnight(to)}};
}

// The ordinals follow the select list of ScheduleSql and must change together with it. A sum over
// nothing but null amounts is null in SQL and is read as a zero without places.
AccountSheetQueries::ScheduleAgg AccountSheetQueries::MapAgg(const data::DbRow& row) {
    return {DbReaderExtensions::GetStringTrimmed(row, 0),
            TextOrNull(row, 1),
            TextOrNull(row, 2),
            DbReaderExtensions::GetDecimalLoose(row, 3),
            DbReaderExtensions::GetDecimalLoose(row, 4),
            DbReaderExtensions::GetDecimalLoose(row, 5),
            DbReaderExtensions::GetInt32Loose(row, 6)};
}

// Ordinals follow MovementsSql. Accounts stay untrimmed here; ForEachSide trims them before
// matching.
AccountSheetQueries::RawMovement AccountSheetQueries::MapRaw(const data::DbRow& row) {
    return {row.GetDateTime(0), TextOrNull(row, 1), TextOrNull(row, 2),
            TextOrNull(row, 3), TextOrNull(row, 4), DbReaderExtensions::GetDecimalLoose(row, 5)};
}

std::string AccountSheetQueries::RawMovement::Encode(const RawMovement& line) {
    common::RecordWriter record;
    // The fields carry no names, so Decode must read them in exactly this order. The date is
    // written as microseconds since the epoch: midnight of 1 January 2024 is 1704067200000000.
    record.Int(line.date.time_since_epoch().count())
        .Text(line.document_number)
        .Text(line.description)
        .Text(line.debit_account)
        .Text(line.credit_account)
        .Amount(line.amount);
    return record.Record();
}

AccountSheetQueries::RawMovement AccountSheetQueries::RawMovement::Decode(std::string_view record) {
    common::RecordReader fields(record);
    RawMovement line;
    line.date = std::chrono::local_time<std::chrono::microseconds>(std::chrono::microseconds(fields.Int()));
    line.document_number = fields.Text();
    line.description = fields.Text();
    line.debit_account = fields.Text();
    line.credit_account = fields.Text();
    line.amount = fields.Amount();
    return line;
}

std::optional<DeferredAccountRow> AccountSheetQueries::ToScheduleRow(const ScheduleAgg& agg) {
    const Decimal closing = agg.opening_net + agg.rulaj_d - agg.rulaj_c;
    // The count keeps an account whose nets are both zero but which was posted in the period, such
    // as one debited and credited 50.00, or one with only a line without an amount. An account
    // settled before the period, or posted only after it, has a count of 0 and gets no line.
    if (agg.opening_net.IsZero() && closing.IsZero() && agg.in_period_count <= 0) return std::nullopt;
    const auto [opening_debit, opening_credit] = SplitBySign(agg.opening_net);
    const auto [closing_debit, closing_credit] = SplitBySign(closing);
    return DeferredAccountRow{.account_code = common::Trim(agg.cont),
                              .account_name = TrimmedOrNull(agg.name),
                              .account_type = TrimmedOrNull(agg.tip),
                              .opening_debit = opening_debit,
                              .opening_credit = opening_credit,
                              .period_debit = agg.rulaj_d,
                              .period_credit = agg.rulaj_c,
                              .closing_debit = closing_debit,
                              .closing_credit = closing_credit};
}

// Lets the ForEachSide template in the header reach the trimming helper, which is local to this
// file.
std::optional<std::string> AccountSheetQueries::Trimmed(const std::optional<std::string>& account) {
    return TrimmedOrNull(account);
}

// Leaves the owned list and the view empty; ForEach chooses its source by whether `records_` is
// set, so null records give no lines.
AccountSheetQueries::Lines::Lines(std::shared_ptr<const SpanRecords> records, std::chrono::sys_days from,
                                  std::chrono::sys_days to, std::stop_token stop)
    : records_(std::move(records)), from_(from), to_(to), stop_(std::move(stop)) {}

void AccountSheetQueries::Lines::ForEach(const std::function<void(const RawMovement&)>& each) const {
    if (!records_) {
        for (const RawMovement& line : view_) each(line);
        return;
    }
    // Each line is decoded for its call only, so `each` must not keep a reference to it.
    SpanRows<RawMovement>::ForEach(
        *records_, from_, to_, [&](RawMovement&& line) { each(line); }, stop_);
}

AccountSheetQueries::MovementLists::MovementLists(std::span<const DeferredAccountRow> schedule) {
    // The first line of a code gives its opening, as a map built in order would keep it.
    for (const DeferredAccountRow& row : schedule) opening_.emplace(row.account_code, row.OpeningNet());
}

void AccountSheetQueries::MovementLists::Count(const std::string& account) {
    const auto [sheet, added] = sheets_.try_emplace(account);
    // Noted once per account, at its first side, which gives InFirstMovementOrder its order.
    if (added) first_moved_.push_back(account);
    ++sheet->second.count;
}

// Turns the counts into consecutive blocks: with 2 movements for 5121 and 3 for 401, given in that
// order, 5121 starts at 0, 401 at 2, and the result is 5.
std::size_t AccountSheetQueries::MovementLists::Place(std::span<const std::string> accounts) {
    std::size_t placed = 0;
    for (const std::string& account : accounts) {
        const auto sheet = sheets_.find(account);
        // An account without movements takes no room. One already placed is skipped, since placing
        // it again would move its block and count its movements twice.
        if (sheet == sheets_.end() || sheet->second.next) continue;
        sheet->second.next = placed;
        placed += sheet->second.count;
        if (const auto opening = opening_.find(account); opening != opening_.end()) {
            sheet->second.balance = opening->second;
        }
    }
    return placed;
}

void AccountSheetQueries::MovementLists::Set(MovementList& movements, const std::string& account,
                                             const RawMovement& line, std::optional<std::string> counterpart,
                                             Decimal debit, Decimal credit) {
    // Accounts counted but not placed are dropped here. The second pass must admit the same sides
    // as the first, or an account would write past its block into the next one.
    const auto found = sheets_.find(account);
    if (found == sheets_.end() || !found->second.next) return;
    Sheet& sheet = found->second;
    // The balance is debit-positive and includes this movement: from an opening of 100.00, a debit
    // of 50.00 shows 150.00 and a following credit of 30.00 shows 120.00.
    sheet.balance = sheet.balance + debit - credit;
    movements.Set((*sheet.next)++,
                  MovementList::Fields{.account_code = account,
                                       .date = line.date,
                                       .document_number = MovementList::Fields::View(line.document_number),
                                       .description = MovementList::Fields::View(line.description),
                                       .counterpart_account = MovementList::Fields::View(counterpart),
                                       .debit = debit,
                                       .credit = credit,
                                       .running_balance = sheet.balance});
}

}  // namespace tallyvane::repositories
