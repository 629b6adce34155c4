#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/tax/state_obligations_repository.h"
#include "core/repositories/tax/vat_registration.h"

namespace tallyvane::reports {

//! The firm's obligations to the state budget at a day, for the taxes page
//! of the extended synthesis: per kind of tax or contribution, what is owed,
//! what of it is not yet due (with its due dates) and what is past due, what
//! was paid this year, the payments month by month against the year before,
//! the settlement accounts and the VAT status. Built from the state-obligation
//! postings by a walk that classifies accounts into obligation kinds and
//! payment channels and traces the obligations moved from one tax account to
//! another. Static and pure.
class SintezaTaxes {
public:
    //! The kind of a state-budget obligation. The numbering is fixed.
    enum class Kind {
        Tva = 0,
        Profit = 1,
        ProfitMinim = 2,
        Micro = 3,
        Specific = 4,
        Salarii = 5,
        Cas = 6,
        Cass = 7,
        Cam = 8,
        Alte446 = 9,
        Fonduri447 = 10,
        Alte4481 = 11,
    };

    //! One row of the tax kinds table.
    struct KindRow {
        std::string_view code;   //!< the kind's account prefix ("4423")
        std::string_view label;  //!< "TVA de plată"
        Kind kind;
        bool dated;  //!< the kind has a legal due date
    };

    using Posting = repositories::StateObligationsRepository::Posting;
    using Data = repositories::StateObligationsRepository::Data;

    //! An obligation moved into a kind from another: the month whose due-date
    //! rule applies, for `due_kind`; month 0 (and year 0) is undated and never
    //! falls due by date.
    struct MovedChunk {
        int year = 0;
        int month = 0;
        Kind due_kind = Kind::Tva;
        common::Decimal amount;

        std::string ToString() const;
        bool operator==(const MovedChunk&) const = default;
    };

    //! An opening balance taken over through 891: the latest month such a leg was booked and the net amount.
    struct TakeOverEntry {
        int year = 0;
        int month = 0;
        common::Decimal amount;

        bool operator==(const TakeOverEntry&) const = default;
    };

    //! The obligations by kind, month and payment channel, walked from the postings.
    struct Ledger {
        std::map<Kind, common::Decimal> balance;  //!< credits less debits of the kind's accounts
        //! What arose per kind, year and month: credits against neither a payment channel, 891 nor another kind.
        std::map<std::tuple<Kind, int, int>, common::Decimal> accrual;
        //! Payments less refunds per kind, year and month.
        std::map<std::tuple<Kind, int, int>, common::Decimal> paid;
        //! The part of the payments that went through 473 or 4482, per channel and year.
        std::map<std::pair<std::string, int>, common::Decimal> via;
        //! The obligations moved into each kind.
        std::map<Kind, std::vector<MovedChunk>> moved;
        //! The smallest month index (year × 12 + month − 1) of any posting.
        std::optional<int> earliest;
        std::map<Kind, TakeOverEntry> take_over;

        std::string ToString() const;
        bool operator==(const Ledger&) const = default;
    };

    //! A not-yet-due part of a balance.
    struct Term {
        int year = 0;
        int month = 0;                        //!< the month in which it arose
        std::chrono::year_month_day nominal;  //!< the legal due date
        std::chrono::year_month_day due;      //!< the day it is really due
        common::Decimal amount;

        std::string ToString() const;
        bool operator==(const Term&) const = default;
    };

    //! One obligation kind on the taxes page.
    struct Line {
        Kind kind = Kind::Tva;
        std::string code;
        std::string label;
        bool dated = false;
        common::Decimal balance;
        std::vector<Term> future;  //!< newest month first
        std::optional<common::Decimal> not_yet_due;
        std::optional<common::Decimal> past_due;
        common::Decimal paid_ytd;
        //! The part of the balance taken over through 891 whose own due date has not passed. Not printed.
        common::Decimal take_over_not_yet_due;

        std::string ToString() const;
        bool operator==(const Line&) const = default;
    };

    //! VAT payable still shown on 4423 by a firm that is no VAT payer.
    struct NonPayer4423 {
        common::Decimal balance;                         //!< credit balance of the 4423 legs
        common::Decimal preluat;                         //!< taken over through 891
        std::vector<std::chrono::year_month_day> dates;  //!< the take-over days, ascending
        bool other_legs = false;                         //!< some 4423 leg is not an opening balance

        std::string ToString() const;
        bool operator==(const NonPayer4423&) const = default;
    };

    //! The taxes page.
    struct Result {
        std::chrono::year_month_day to;  //!< the day the obligations are evaluated at
        std::vector<Line> lines;         //!< in table order, the kinds with a balance or a payment this year
        common::Decimal total;
        common::Decimal not_yet_due;
        common::Decimal past_due;
        common::Decimal balance_473;
        common::Decimal balance_4482;
        common::Decimal balance_4424;
        std::vector<common::Decimal> paid_months;        //!< January to the month of `to`
        std::vector<common::Decimal> paid_prior_months;  //!< the same months of the year before
        common::Decimal paid_via_473_ytd;
        common::Decimal paid_via_4482_ytd;
        repositories::StateObligationsRepository::VatStatus vat;
        repositories::StateObligationsRepository::CashVatStatus cash_vat;
        std::optional<NonPayer4423> non_payer_vat;
        //! The last day of the latest month of the year, up to `to`'s, with an opening balance taken over. Not printed.
        std::optional<std::chrono::year_month_day> taken_over_through;
        bool date_short = false;  //!< set by the caller: the books stop before the period's end. Not printed.
        common::Decimal cleared_from_473_last_12;

        std::string ToString() const;
        bool operator==(const Result&) const = default;
    };

    //! The tax kinds table, in its order.
    static std::span<const KindRow> Kinds();
    static const KindRow& RowOf(Kind kind);
    //! "Tva", "Profit", …
    static std::string_view KindName(Kind kind);

    //! The 25th of the month after the given one.
    static std::chrono::year_month_day Next25(int year, int month);
    //! The legal due date of an obligation of a dated kind that arose in the
    //! month; std::out_of_range for an undated kind.
    static std::chrono::year_month_day NominalDue(Kind k, int year, int month, repositories::VatRegistration vat);

    //! The kind whose code is the account's longest matching prefix (trimmed account).
    static std::optional<Kind> KindOf(std::string_view account);
    //! The payment channel the account starts with; none for 5125 (sums on their way).
    static std::optional<std::string_view> PaymentPrefixOf(std::string_view account);
    //! Both accounts have a kind and the kinds differ.
    static bool IsMove(std::optional<Kind> debit, std::optional<Kind> credit);
    //! The ledger of the postings.
    static Ledger Walk(std::span<const Posting> postings);
    static Ledger Walk(const Data& data) { return Walk(data.Postings()); }
    //! The obligations moved between kinds, with the month and kind whose due date they keep.
    static std::map<Kind, std::vector<MovedChunk>> TraceMoves(std::span<const Posting> postings);

    //! The taxes page at `to`.
    static Result Compute(const Data& data, std::chrono::year_month_day to);
    static std::optional<NonPayer4423> NonPayerVatOf(const Data& data);
    //! Obligations settled from 473 in the twelve months ending with `to`'s, net.
    static common::Decimal ClearedFrom473(std::span<const Posting> postings, std::chrono::year_month_day to);
};

}  // namespace tallyvane::reports
