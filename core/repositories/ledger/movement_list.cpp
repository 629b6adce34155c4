/*
 * Packs movement rows into fixed-size entries and rebuilds the rows on reading. Add and Set both
 * pass through EntryOf, which puts the texts into texts_ and keeps their numbers; At looks the
 * numbers up again. An entry therefore means something only beside the text table of its own list,
 * which is why copying and comparing work on rebuilt rows and not on entries.
 */
#include "core/repositories/ledger/movement_list.h"

#include <stdexcept>
#include <string>

namespace tallyvane::repositories {

namespace {

using Moment = std::chrono::local_time<std::chrono::microseconds>;

}  // namespace

MovementList::MovementList(std::initializer_list<DeferredMovementRow> rows)
    : MovementList(std::span<const DeferredMovementRow>(rows.begin(), rows.size())) {}

MovementList::MovementList(std::span<const DeferredMovementRow> rows) {
    entries_.Reserve(rows.size());
    for (const DeferredMovementRow& row : rows) Add(row);
}

MovementList::MovementList(const MovementList& other) {
    entries_.Reserve(other.size());
    for (std::size_t i = 0; i < other.size(); ++i) Add(other.At(i));
}

// The copy is built whole before it is moved in, so a copy that throws leaves this list as it was.
MovementList& MovementList::operator=(const MovementList& other) {
    if (this != &other) *this = MovementList(other);
    return *this;
}

void MovementList::Resize(std::size_t count) { entries_.Resize(count); }

void MovementList::Set(std::size_t index, const Fields& movement) {
    // Checked before EntryOf runs, so a wrong index adds no text to the table.
    if (index >= size()) throw std::out_of_range("No movement numbered " + std::to_string(index));
    entries_.Set(index, EntryOf(movement));
}

void MovementList::Add(const DeferredMovementRow& row) { entries_.PushBack(EntryOf(Fields::Of(row))); }

// The view points into the row's own string, so the row must outlive the Fields made from it. An
// absent text stays absent and an empty one stays present.
std::optional<std::string_view> MovementList::Fields::View(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

MovementList::Fields MovementList::Fields::Of(const DeferredMovementRow& row) {
    return Fields{.account_code = row.account_code,
                  .date = row.date,
                  .document_number = View(row.document_number),
                  .description = View(row.description),
                  .counterpart_account = View(row.counterpart_account),
                  .debit = row.debit,
                  .credit = row.credit,
                  .running_balance = row.running_balance};
}

// Not const, since interning may add to texts_. Dates before the epoch become negative counts:
// midnight of 31 December 1969 is -86,400,000,000.
MovementList::Entry MovementList::EntryOf(const Fields& movement) {
    return Entry{.debit = movement.debit,
                 .credit = movement.credit,
                 .running_balance = movement.running_balance,
                 .date = movement.date.time_since_epoch().count(),
                 .account = texts_.InternOptional(movement.account_code),
                 .document_number = texts_.InternOptional(movement.document_number),
                 .description = texts_.InternOptional(movement.description),
                 .counterpart_account = texts_.InternOptional(movement.counterpart_account)};
}

// An entry left blank by Resize has no account number and reads back with the account "", the same
// as a row given with an empty code.
DeferredMovementRow MovementList::At(std::size_t index) const {
    const Entry entry = entries_.At(index);
    return DeferredMovementRow{.account_code = std::string(texts_.OptionalText(entry.account).value_or("")),
                               .date = Moment(std::chrono::microseconds(entry.date)),
                               .document_number = texts_.OptionalString(entry.document_number),
                               .description = texts_.OptionalString(entry.description),
                               .counterpart_account = texts_.OptionalString(entry.counterpart_account),
                               .debit = entry.debit,
                               .credit = entry.credit,
                               .running_balance = entry.running_balance};
}

std::vector<DeferredMovementRow> MovementList::Rows() const {
    std::vector<DeferredMovementRow> rows;
    rows.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) rows.push_back(At(i));
    return rows;
}

std::size_t MovementList::Bytes() const { return sizeof(*this) + texts_.Bytes() + entries_.Bytes(); }

// Two lists filled in different orders may number the same text differently, so equality is judged
// on the rows.
bool operator==(const MovementList& left, const MovementList& right) {
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (left.At(i) != right.At(i)) return false;
    }
    return true;
}

}  // namespace tallyvane::repositories
