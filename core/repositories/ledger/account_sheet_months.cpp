#include "core/repositories/ledger/account_sheet_months.h"

#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"
#include "core/repositories/ledger/account_selection.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;
using std::chrono::year_month_day;

namespace {

std::int32_t MonthIndex(year_month_day day) {
    return static_cast<std::int32_t>(static_cast<int>(day.year())) * 12 +
           static_cast<std::int32_t>(static_cast<unsigned>(day.month())) - 1;
}

std::optional<std::string> TextOrNull(const data::DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return row.GetString(ordinal);
}

//! One of the schedule statement's sums: the non-null terms added up, or a
//! null (read as a zero without places) when every term was null. The terms
//! are NUMERIC with two places, so a sum of zeros still has them.
class NullableSum {
public:
    void Add(const Decimal& amount) {
        sum_ += amount;
        has_term_ = true;
    }
    //! A term that is zero: a line the sum's CASE sends to its ELSE 0.
    void AddZero() { has_term_ = true; }
    Decimal Value() const { return has_term_ ? sum_ : Decimal(); }

private:
    Decimal sum_ = Decimal::FromScaled(0, 2);
    bool has_term_ = false;
};

}  // namespace

AccountSheetMonths::AccountSheetMonths(std::span<const Row> rows) {
    for (const Row& row : rows) {
        // The statement orders by code, so an account's rows come together.
        if (accounts_.empty() || accounts_.back().cont != row.cont) {
            accounts_.push_back(Account{.cont = row.cont, .name = row.name, .tip = row.tip, .entries = {}});
        }
        accounts_.back().entries.push_back(Entry{.month = row.month, .debit = row.debit, .side = row.side});
    }
    for (Account& account : accounts_) account.entries.shrink_to_fit();
}

bool AccountSheetMonths::Answers(year_month_day from, year_month_day to) {
    if (!from.ok() || !to.ok() || to < from) return false;
    return from.day() == std::chrono::day{1} && to == year_month_day{to.year() / to.month() / std::chrono::last};
}

std::vector<AccountSheetQueries::ScheduleAgg> AccountSheetMonths::Period(year_month_day from, year_month_day to) const {
    const std::int32_t first = MonthIndex(from);
    const std::int32_t last = MonthIndex(to);
    std::vector<AccountSheetQueries::ScheduleAgg> period;
    period.reserve(accounts_.size());
    for (const Account& account : accounts_) {
        // Each ledger side is a term of every sum: its amount where the
        // statement's bucket takes it, a zero where the CASE falls to ELSE 0,
        // a null where the amount it takes is null. A line without a date
        // lands in no WHEN, so it counts before the period.
        NullableSum opening;
        NullableSum debits;
        NullableSum credits;
        std::int32_t in_period = 0;
        for (const Entry& entry : account.entries) {
            const Side& side = entry.side;
            if (side.lines == 0) continue;
            const bool before = !entry.month || *entry.month < first;
            const bool after = !before && *entry.month > last;
            if (after) {
                opening.AddZero();
                debits.AddZero();
                credits.AddZero();
            } else if (before) {
                if (side.valued > 0) opening.Add(entry.debit ? side.amount : -side.amount);
                debits.AddZero();
                credits.AddZero();
            } else {
                opening.AddZero();
                in_period += side.lines;
                NullableSum& own = entry.debit ? debits : credits;
                NullableSum& other = entry.debit ? credits : debits;
                if (side.valued > 0) own.Add(side.amount);
                other.AddZero();  // the other side's column is a cast zero on this line
            }
        }
        period.push_back(AccountSheetQueries::ScheduleAgg{.cont = account.cont,
                                                          .name = account.name,
                                                          .tip = account.tip,
                                                          .opening_net = opening.Value(),
                                                          .rulaj_d = debits.Value(),
                                                          .rulaj_c = credits.Value(),
                                                          .in_period_count = in_period});
    }
    return period;
}

std::string AccountSheetMonths::Sql(const AccountSelection& selection, AccountSheetQueries::AccountColumns columns,
                                    AccountSheetQueries::Chart chart) {
    const auto side = [&](std::string_view column, const char* debit) {
        const std::string account = "r." + std::string(column);
        return "        SELECT " + account + " AS cont, " + debit +
               " AS debit, r.suma,\n"
               "               EXTRACT(YEAR FROM r.data) * 12 + EXTRACT(MONTH FROM r.data) - 1 AS m\n"
               "        FROM registru r\n"
               "        WHERE " +
               AccountSelection::Predicate(account, selection) + "\n";
    };
    return "SELECT a.cont, c.denumire, c.tip, a.debit, a.m, a.amount, a.lines, a.valued\n"
           "FROM (\n"
           "    SELECT mm.cont, mm.debit, mm.m, SUM(mm.suma) AS amount, COUNT(*) AS lines, COUNT(mm.suma) AS valued\n"
           "    FROM (\n" +
           side(columns.debit, "1") + "        UNION ALL\n" + side(columns.credit, "0") +
           "    ) mm\n"
           "    GROUP BY mm.cont, mm.debit, mm.m\n"
           ") a\n" +
           (chart == AccountSheetQueries::Chart::kDefinedOnly ? "INNER" : "LEFT") +
           " JOIN (SELECT cont, MIN(denumire) AS denumire, MIN(tip) AS tip FROM conturi GROUP BY cont) c"
           " ON c.cont = a.cont\n"
           "ORDER BY a.cont";
}

AccountSheetMonths::Row AccountSheetMonths::Map(const data::DbRow& row) {
    return {.cont = DbReaderExtensions::GetStringTrimmed(row, 0),
            .name = TextOrNull(row, 1),
            .tip = TextOrNull(row, 2),
            .debit = DbReaderExtensions::GetInt32Loose(row, 3) != 0,
            .month =
                row.IsDBNull(4) ? std::nullopt : std::optional<std::int32_t>(DbReaderExtensions::GetInt32Loose(row, 4)),
            .side = {.amount = DbReaderExtensions::GetDecimalLoose(row, 5),
                     .lines = DbReaderExtensions::GetInt32Loose(row, 6),
                     .valued = DbReaderExtensions::GetInt32Loose(row, 7)}};
}

}  // namespace tallyvane::repositories
