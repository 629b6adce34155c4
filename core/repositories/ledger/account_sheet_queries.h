#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/data/db_parameters.h"
#include "core/repositories/ledger/deferred_account_row.h"
#include "core/repositories/ledger/deferred_movement_row.h"

namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

class AccountSelection;

//! What the account sheets and the deferred-accounts statement share: the
//! two statements over Saga's ledger (an all-history schedule that buckets
//! every posting before, inside or after the period, and the period's lines),
//! their row maps, and the building of the movements with running balances.
//! The statements differ only in the account selection, the account columns
//! and whether an account must be in the chart.
class AccountSheetQueries {
public:
    //! One account of the schedule statement, as read.
    struct ScheduleAgg {
        std::string cont;  //!< trailing blanks removed; empty for a null code
        std::optional<std::string> name;
        std::optional<std::string> tip;
        common::Decimal opening_net;       //!< debit − credit of the postings before the period
        common::Decimal rulaj_d;           //!< debits of the period
        common::Decimal rulaj_c;           //!< credits of the period
        std::int32_t in_period_count = 0;  //!< sides posted in the period

        bool operator==(const ScheduleAgg&) const = default;
    };

    //! One ledger line of the period, as read.
    struct RawMovement {
        std::chrono::local_time<std::chrono::microseconds> date{};
        std::optional<std::string> document_number;
        std::optional<std::string> description;
        std::optional<std::string> debit_account;   //!< as stored (blank-padded)
        std::optional<std::string> credit_account;  //!< as stored (blank-padded)
        common::Decimal amount;

        bool operator==(const RawMovement&) const = default;

        //! The line as one spool record, and back.
        static std::string Encode(const RawMovement& line);
        static RawMovement Decode(std::string_view record);
    };

    //! The two columns that name a ledger line's accounts.
    struct AccountColumns {
        std::string_view debit;
        std::string_view credit;
    };
    //! The accounts as posted (a compound note's summed side is "%").
    static constexpr AccountColumns kPosted{"cont_d", "cont_c"};
    //! The accounts the posted ones resolve to.
    static constexpr AccountColumns kResolved{"id_cont_d", "id_cont_c"};

    //! Which accounts the schedule keeps.
    enum class Chart {
        kDefinedOnly,  //!< only accounts the chart defines (inner join)
        kAny,          //!< every account; those outside the chart without name and type (left join)
    };

    //! The schedule statement (parameters @dela, @la): every ledger line of
    //! the selected accounts, whatever its date, once per selected side,
    //! summed per account into the opening net, the period's debits and
    //! credits and the number of period postings; joined with the chart
    //! (one name and type per code: the smallest), ordered by account code.
    //! Columns: cont, denumire, tip, opening_net, rulaj_d, rulaj_c, in_period_count.
    static std::string ScheduleSql(const AccountSelection& selection, AccountColumns columns, Chart chart);
    //! The period's ledger lines with a selected account on either side
    //! (parameters @dela, @la), by date, document number, note and line.
    //! Columns: data, ndp, explicatie, the debit and credit accounts, suma.
    static std::string MovementsSql(const AccountSelection& selection, AccountColumns columns);
    //! @dela and @la: the period's first and last day at midnight.
    static data::DbParameters PeriodParameters(std::chrono::year_month_day from, std::chrono::year_month_day to);

    static ScheduleAgg MapAgg(const data::DbRow& row);
    static RawMovement MapRaw(const data::DbRow& row);
    //! The schedule line of an account; none when the opening and closing
    //! nets are zero and nothing was posted in the period.
    static std::optional<DeferredAccountRow> ToScheduleRow(const ScheduleAgg& agg);

    //! Collects the movements of a set of accounts, each starting from its
    //! schedule line's opening net, and remembers the order in which the
    //! accounts first moved.
    class MovementLists {
    public:
        explicit MovementLists(std::span<const DeferredAccountRow> schedule);
        //! Each account starting from the opening given for it (trimmed code).
        explicit MovementLists(std::map<std::string, common::Decimal, std::less<>> opening)
            : opening_(std::move(opening)) {}

        //! The account has a schedule line.
        bool HasSheet(const std::string& account) const { return opening_.contains(account); }
        //! Appends one side of `line` to the account's list, with the balance
        //! after it (an account without a schedule line starts from 0).
        void Emit(const std::string& account, const RawMovement& line, std::optional<std::string> counterpart,
                  common::Decimal debit, common::Decimal credit);
        //! Both sides of a line, the debit first, each where `keep` admits
        //! its trimmed account.
        template <class Keep>
        void EmitSides(const RawMovement& line, Keep keep);
        //! The accounts' lists one after another, in the order given.
        std::vector<DeferredMovementRow> Concatenate(std::span<const std::string> accounts) &&;
        //! The lists in the order the accounts first moved.
        std::vector<DeferredMovementRow> InFirstMovementOrder() && {
            return std::move(*this).Concatenate(first_moved_);
        }

    private:
        std::map<std::string, common::Decimal, std::less<>> opening_;
        std::map<std::string, std::vector<DeferredMovementRow>, std::less<>> lists_;
        std::vector<std::string> first_moved_;
    };

    //! A side's account trimmed; none stays none.
    static std::optional<std::string> Trimmed(const std::optional<std::string>& account);
};

template <class Keep>
void AccountSheetQueries::MovementLists::EmitSides(const RawMovement& line, Keep keep) {
    const std::optional<std::string> debit = Trimmed(line.debit_account);
    const std::optional<std::string> credit = Trimmed(line.credit_account);
    if (debit && keep(*debit)) Emit(*debit, line, credit, line.amount, common::Decimal());
    if (credit && keep(*credit)) Emit(*credit, line, debit, common::Decimal(), line.amount);
}

}  // namespace tallyvane::repositories
