#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/common/index_iterator.h"
#include "core/common/record_array.h"
#include "core/common/text_table.h"
#include "core/repositories/ledger/deferred_movement_row.h"

namespace tallyvane::repositories {

//! A period's account-sheet movements, kept while the sheets' formats are
//! written from them: a large firm's month has tens of thousands, its year
//! hundreds of thousands, and as a row each would cost 208 bytes and a heap
//! block for most explanations. Every text (account, document, explanation,
//! counterpart) is stored once in the list and a movement keeps its number
//! in an entry of 72 bytes; past a few thousand movements the entries go to
//! a scratch file, so that the memory a list takes is its distinct texts. A
//! movement is made again as a row when it is read.
class MovementList {
public:
    MovementList() = default;
    MovementList(std::initializer_list<DeferredMovementRow> rows);
    explicit MovementList(std::span<const DeferredMovementRow> rows);
    MovementList(MovementList&&) noexcept = default;
    MovementList& operator=(MovementList&&) noexcept = default;
    //! A copy stores the texts again: the numbers name texts of its own.
    MovementList(const MovementList& other);
    MovementList& operator=(const MovementList& other);

    //! A movement's parts where they lie: the list stores each text once
    //! itself, so a movement read from the ledger is never first made as a row.
    struct Fields {
        std::string_view account_code;
        std::chrono::local_time<std::chrono::microseconds> date{};
        std::optional<std::string_view> document_number;
        std::optional<std::string_view> description;
        std::optional<std::string_view> counterpart_account;
        common::Decimal debit;
        common::Decimal credit;
        common::Decimal running_balance;

        static Fields Of(const DeferredMovementRow& row);
        static std::optional<std::string_view> View(const std::optional<std::string>& text);
    };

    //! Makes the list `count` movements long, the new ones blank until Set.
    void Resize(std::size_t count);
    void Set(std::size_t index, const Fields& movement);
    void Set(std::size_t index, const DeferredMovementRow& row) { Set(index, Fields::Of(row)); }
    void Add(const DeferredMovementRow& row);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    //! The movement at `index`, made again.
    DeferredMovementRow At(std::size_t index) const;
    //! The account of the movement at `index`, without making the movement.
    std::string_view AccountCode(std::size_t index) const {
        return texts_.OptionalText(entries_.At(index).account).value_or("");
    }
    //! Every movement made again, in order.
    std::vector<DeferredMovementRow> Rows() const;
    //! The memory the list takes.
    std::size_t Bytes() const;

    using Iterator = common::IndexIterator<MovementList, DeferredMovementRow>;
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

    friend bool operator==(const MovementList& left, const MovementList& right);

private:
    static constexpr std::uint32_t kNone = common::TextTable::kAbsent;

    //! All zero bytes is a blank movement: no texts, zero amounts.
    struct Entry {
        common::Decimal debit;
        common::Decimal credit;
        common::Decimal running_balance;
        std::int64_t date = 0;  //!< microseconds since the epoch, local
        std::uint32_t account = kNone;
        std::uint32_t document_number = kNone;
        std::uint32_t description = kNone;
        std::uint32_t counterpart_account = kNone;
    };

    Entry EntryOf(const Fields& movement);

    common::TextTable texts_;
    common::Records<Entry> entries_;
};

}  // namespace tallyvane::repositories
