/*
 * Stores register lines in packed form and rebuilds them on request. Add puts the texts into
 * texts_, the currency fields into legs_ and the rest into a fixed-size entry that refers to both.
 * At reverses this for one line, and Rows does so for the whole list.
 */
#include "core/repositories/ledger/cash_bank_row_list.h"

#include <string>

namespace tallyvane::repositories {

CashBankRowList::CashBankRowList(std::initializer_list<CashBankRow> rows)
    : CashBankRowList(std::span<const CashBankRow>(rows.begin(), rows.size())) {}

CashBankRowList::CashBankRowList(std::span<const CashBankRow> rows) {
    Reserve(rows.size());
    for (const CashBankRow& row : rows) Add(row);
}

void CashBankRowList::Add(const CashBankRow& row) {
    std::uint32_t leg = kNone;
    // A line in lei has none of the three; any one present is kept as given.
    if (row.currency_amount || row.exchange_rate || row.currency) {
        legs_.push_back(CurrencyLeg{.amount = row.currency_amount,
                                    .exchange_rate = row.exchange_rate,
                                    .currency = texts_.InternOptional(row.currency)});
        // The position is stored counting from 1, so the third leg is stored as 3 and At reads it
        // from legs_[2].
        leg = static_cast<std::uint32_t>(legs_.size());
    }
    // The date is kept as a bare tick count, which At turns back into a date as microseconds.
    entries_.PushBack(Entry{.inflow = row.inflow,
                            .outflow = row.outflow,
                            .opening_balance = row.opening_balance,
                            .closing_balance = row.closing_balance,
                            .date = row.date.time_since_epoch().count(),
                            .line_number = row.line_number,
                            .document_number = texts_.InternOptional(row.document_number),
                            .description = texts_.InternOptional(row.description),
                            .counterpart_account = texts_.InternOptional(row.counterpart_account),
                            .currency_leg = leg});
}

// The line is built anew on each call and returned by value, so changing it does not change the
// list.
CashBankRow CashBankRowList::At(std::size_t index) const {
    const Entry entry = entries_.At(index);
    CashBankRow row{.line_number = entry.line_number,
                    .document_number = texts_.OptionalString(entry.document_number),
                    .date = data::DbDateTime(std::chrono::microseconds(entry.date)),
                    .description = texts_.OptionalString(entry.description),
                    .counterpart_account = texts_.OptionalString(entry.counterpart_account),
                    .inflow = entry.inflow,
                    .outflow = entry.outflow,
                    .opening_balance = entry.opening_balance,
                    .closing_balance = entry.closing_balance};
    if (entry.currency_leg != kNone) {
        const CurrencyLeg& leg = legs_[entry.currency_leg - 1];
        row.currency_amount = leg.amount;
        row.exchange_rate = leg.exchange_rate;
        row.currency = texts_.OptionalString(leg.currency);
    }
    return row;
}

// Expands every line into a full record with its own strings, giving up the packed form's saving
// for a long register.
std::vector<CashBankRow> CashBankRowList::Rows() const {
    std::vector<CashBankRow> rows;
    rows.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) rows.push_back(At(i));
    return rows;
}

// Counts the capacity of legs_ and not its size, so room allocated but not yet filled is included.
std::size_t CashBankRowList::Bytes() const {
    return sizeof(*this) + texts_.Bytes() + entries_.Bytes() + legs_.capacity() * sizeof(CurrencyLeg);
}

}  // namespace tallyvane::repositories
