#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/data/db_parameters.h"
#include "core/repositories/ledger/deferred_account_row.h"
#include "core/repositories/ledger/deferred_movement_row.h"
#include "core/repositories/ledger/movement_list.h"

namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

class AccountSelection;
class SpanRecords;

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

    //! A period's ledger lines, to go through more than once: a list, or the
    //! run's records of the period's days, decoded again on every pass, so
    //! that a large firm's month is never held as a list beside the
    //! movements made of it.
    class Lines {
    public:
        Lines(std::span<const RawMovement> held) : view_(held) {}
        Lines(const std::vector<RawMovement>& held) : view_(held) {}
        explicit Lines(std::vector<RawMovement>&& owned) : owned_(std::move(owned)), view_(owned_) {}
        //! The records of the days from `from` to `to`.
        Lines(std::shared_ptr<const SpanRecords> records, std::chrono::sys_days from, std::chrono::sys_days to,
              std::stop_token stop);
        // A moved list keeps its storage, which the view points into; a copy would not.
        Lines(Lines&&) noexcept = default;
        Lines& operator=(Lines&&) noexcept = default;
        Lines(const Lines&) = delete;
        Lines& operator=(const Lines&) = delete;

        //! Each line in the statement's order.
        void ForEach(const std::function<void(const RawMovement&)>& each) const;

    private:
        std::vector<RawMovement> owned_;
        std::span<const RawMovement> view_;
        std::shared_ptr<const SpanRecords> records_;
        std::chrono::sys_days from_{}, to_{};
        std::stop_token stop_;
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

    //! Lays out the movements of a set of accounts, account after account,
    //! each account's in the order of its lines and starting from its
    //! schedule line's opening net. The lines are gone through twice: first
    //! to count each account's movements, then to set each movement in its
    //! place, so that the movements are made once, into a list of their exact
    //! size, and a large firm's month never holds them twice.
    class MovementLists {
    public:
        explicit MovementLists(std::span<const DeferredAccountRow> schedule);
        //! Each account starting from the opening given for it (trimmed code).
        explicit MovementLists(std::map<std::string, common::Decimal, std::less<>> opening)
            : opening_(std::move(opening)) {}

        //! The account has a schedule line.
        bool HasSheet(const std::string& account) const { return opening_.contains(account); }
        //! The movements of the lines' sides whose trimmed account `keep`
        //! admits (a line's debit side before its credit side), with the
        //! balance after each (an account without a schedule line starts from
        //! 0), the accounts one after another in the order given: an account
        //! not given is left out, one given twice comes once.
        template <class Keep>
        MovementList InOrder(const Lines& lines, Keep keep, std::span<const std::string> accounts) && {
            CountSides(lines, keep);
            return Fill(lines, keep, accounts);
        }
        //! The same, the accounts in the order they first moved.
        template <class Keep>
        MovementList InFirstMovementOrder(const Lines& lines, Keep keep) && {
            CountSides(lines, keep);
            const std::vector<std::string> order = std::move(first_moved_);
            return Fill(lines, keep, order);
        }

    private:
        //! An account's movements: how many, and where the next one goes once placed.
        struct Sheet {
            std::size_t count = 0;
            std::optional<std::size_t> next;
            common::Decimal balance;
        };

        //! Calls `side` with each admitted side of every line: the account,
        //! the line, the other side's account, the debit and the credit.
        template <class Keep, class Side>
        static void ForEachSide(const Lines& lines, Keep& keep, Side side);
        template <class Keep>
        void CountSides(const Lines& lines, Keep& keep) {
            ForEachSide(lines, keep, [this](const std::string& account, auto&&...) { Count(account); });
        }
        template <class Keep>
        MovementList Fill(const Lines& lines, Keep& keep, std::span<const std::string> accounts) {
            MovementList movements;
            movements.Resize(Place(accounts));
            ForEachSide(lines, keep,
                        [&](const std::string& account, const RawMovement& line, std::optional<std::string> counterpart,
                            common::Decimal debit, common::Decimal credit) {
                            Set(movements, account, line, std::move(counterpart), std::move(debit), std::move(credit));
                        });
            return movements;
        }
        void Count(const std::string& account);
        //! Gives each account given its first place and opening balance; the number of movements placed.
        std::size_t Place(std::span<const std::string> accounts);
        void Set(MovementList& movements, const std::string& account, const RawMovement& line,
                 std::optional<std::string> counterpart, common::Decimal debit, common::Decimal credit);

        std::map<std::string, common::Decimal, std::less<>> opening_;
        std::map<std::string, Sheet, std::less<>> sheets_;
        std::vector<std::string> first_moved_;
    };

    //! A side's account trimmed; none stays none.
    static std::optional<std::string> Trimmed(const std::optional<std::string>& account);
};

template <class Keep, class Side>
void AccountSheetQueries::MovementLists::ForEachSide(const Lines& lines, Keep& keep, Side side) {
    lines.ForEach([&](const RawMovement& line) {
        std::optional<std::string> debit = Trimmed(line.debit_account);
        std::optional<std::string> credit = Trimmed(line.credit_account);
        if (debit && keep(*debit)) side(*debit, line, credit, line.amount, common::Decimal());
        if (credit && keep(*credit)) side(*credit, line, debit, common::Decimal(), line.amount);
    });
}

}  // namespace tallyvane::repositories
