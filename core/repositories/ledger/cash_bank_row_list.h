#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/index_iterator.h"
#include "core/common/record_array.h"
#include "core/common/text_table.h"
#include "core/repositories/ledger/cash_bank_row.h"

namespace tallyvane::repositories {

//! A cash or bank register's lines, kept while the register's formats are
//! written from them: a large firm's bank account has tens of thousands of
//! lines in a month, and as a row each would cost 288 bytes and a heap block
//! for most explanations. Every text (document, explanation, counterpart,
//! currency) is stored once in the list, a line keeps its numbers in an entry
//! of 96 bytes, and the currency amount and rate of the few currency legs lie
//! apart; past a few thousand lines the entries go to a scratch file, so that
//! the memory a list takes is its distinct texts. A line is made again as a
//! row when it is read.
class CashBankRowList {
public:
    CashBankRowList() = default;
    CashBankRowList(std::initializer_list<CashBankRow> rows);
    explicit CashBankRowList(std::span<const CashBankRow> rows);
    CashBankRowList(CashBankRowList&&) noexcept = default;
    CashBankRowList& operator=(CashBankRowList&&) noexcept = default;
    CashBankRowList(const CashBankRowList&) = delete;
    CashBankRowList& operator=(const CashBankRowList&) = delete;

    //! Room for `count` lines: in memory, or at once in the scratch file when they would go there.
    void Reserve(std::size_t count) { entries_.Reserve(count); }
    void Add(const CashBankRow& row);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    //! The line at `index`, made again.
    CashBankRow At(std::size_t index) const;
    //! Every line made again, in order.
    std::vector<CashBankRow> Rows() const;
    //! The memory the list takes.
    std::size_t Bytes() const;

    using Iterator = common::IndexIterator<CashBankRowList, CashBankRow>;
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    static constexpr std::uint32_t kNone = common::TextTable::kAbsent;  //!< no text or leg; the others are stored + 1

    //! All zero bytes is a blank line: no texts, zero amounts.
    struct Entry {
        common::Decimal inflow;
        common::Decimal outflow;
        common::Decimal opening_balance;
        common::Decimal closing_balance;
        std::int64_t date = 0;  //!< microseconds since the epoch
        std::int32_t line_number = 0;
        std::uint32_t document_number = kNone;
        std::uint32_t description = kNone;
        std::uint32_t counterpart_account = kNone;
        std::uint32_t currency_leg = kNone;  //!< in legs_
    };
    //! What a line may carry of a foreign currency; each part may be absent.
    struct CurrencyLeg {
        std::optional<common::Decimal> amount;
        std::optional<common::Decimal> exchange_rate;
        std::uint32_t currency = kNone;
    };

    common::TextTable texts_;
    common::Records<Entry> entries_;
    std::vector<CurrencyLeg> legs_;
};

}  // namespace tallyvane::repositories
