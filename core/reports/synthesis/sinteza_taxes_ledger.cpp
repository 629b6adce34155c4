// The walk over the state-obligation postings: obligation kinds, payment
// channels, the ledger per kind and month, and the obligations moved from
// one tax account to another.

#include <algorithm>
#include <array>

#include "core/common/text.h"
#include "core/reports/synthesis/sinteza_taxes.h"

namespace tallyvane::reports {

using common::Decimal;
using Kind = SintezaTaxes::Kind;
using MovedChunk = SintezaTaxes::MovedChunk;

namespace {

constexpr std::array<std::string_view, 7> kPaymentPrefixes = {"5121", "5124", "5311", "5314", "542", "473", "4482"};

int MonthIndex(int year, int month) { return year * 12 + month - 1; }

bool Termless(std::string_view account) {
    return account.starts_with("891") || SintezaTaxes::PaymentPrefixOf(account).has_value();
}

bool IsDated(Kind kind) { return SintezaTaxes::RowOf(kind).dated; }

//! One posting with its trimmed accounts and their kinds.
struct Row {
    std::string debit;
    std::string credit;
    std::optional<Kind> kd;
    std::optional<Kind> kc;
    int year;
    int month;
    Decimal amount;
};

Row ReadRow(const SintezaTaxes::Posting& posting) {
    Row row{common::Trim(posting.debit),
            common::Trim(posting.credit),
            std::nullopt,
            std::nullopt,
            posting.year,
            posting.month,
            posting.amount};
    row.kd = SintezaTaxes::KindOf(row.debit);
    row.kc = SintezaTaxes::KindOf(row.credit);
    return row;
}

bool InsideOneKind(const Row& row) { return row.kd && row.kc && *row.kd == *row.kc; }

//! The working state of one trace: the open obligations of each kind, oldest
//! first (undated ones first of all), the amounts taken from a kind beyond
//! what it had open, and the chunks delivered into each kind.
class MoveTracer {
public:
    std::map<Kind, std::vector<MovedChunk>> moved;

    //! Removes `amount` from the kind's open chunks (with a preferred month,
    //! that month's newest chunks first, then the oldest) and returns what it
    //! removed; what no chunk holds becomes prepaid and an undated chunk.
    std::vector<MovedChunk> Take(Kind kind, Decimal amount, std::optional<std::pair<int, int>> preference) {
        std::vector<MovedChunk> taken;
        std::vector<MovedChunk>& open = open_[kind];
        const auto take_from = [&](std::vector<MovedChunk>::iterator chunk) {
            const Decimal x = std::min(chunk->amount, amount);
            MovedChunk part = *chunk;
            part.amount = x;
            taken.push_back(part);
            amount -= x;
            if (x == chunk->amount) {
                open.erase(chunk);
            } else {
                chunk->amount -= x;
            }
        };
        if (preference) {
            while (amount > 0 && !open.empty() && open.back().year == preference->first &&
                   open.back().month == preference->second) {
                take_from(open.end() - 1);
            }
        }
        while (amount > 0 && !open.empty()) take_from(open.begin());
        if (amount > 0) {
            prepaid_[kind] += amount;
            taken.push_back({0, 0, kind, amount});
        }
        return taken;
    }

    //! Adds an obligation to the kind, first netted against what was prepaid;
    //! returns what stays open of it.
    std::optional<MovedChunk> Push(Kind kind, MovedChunk chunk) {
        Decimal& prepaid = prepaid_[kind];
        const Decimal x = std::min(prepaid, chunk.amount);
        prepaid -= x;
        if (chunk.amount - x <= 0) return std::nullopt;
        chunk.amount -= x;
        std::vector<MovedChunk>& open = open_[kind];
        auto position = open.begin();
        for (auto it = open.begin(); it != open.end(); ++it) {
            if (std::pair{it->year, it->month} <= std::pair{chunk.year, chunk.month}) position = it + 1;
        }
        open.insert(position, chunk);
        return chunk;
    }

    //! Moves taken chunks into the destination: what arose in the month of
    //! the move falls due like the destination; an older chunk keeps its
    //! month when its kind is dated and becomes undated otherwise.
    void Deliver(Kind destination, const std::vector<MovedChunk>& chunks, int year, int month) {
        for (MovedChunk chunk : chunks) {
            if (chunk.month != 0 && chunk.year == year && chunk.month == month) {
                chunk.due_kind = destination;
            } else if (chunk.month != 0 && !IsDated(chunk.due_kind)) {
                chunk.year = 0;
                chunk.month = 0;
            }
            if (auto pushed = Push(destination, chunk)) moved[destination].push_back(*pushed);
        }
    }

    std::map<Kind, Decimal> Prepaid() const { return prepaid_; }

private:
    std::map<Kind, std::vector<MovedChunk>> open_;
    std::map<Kind, Decimal> prepaid_;
};

}  // namespace

std::optional<Kind> SintezaTaxes::KindOf(std::string_view account) {
    const std::string trimmed = common::Trim(account);
    const KindRow* best = nullptr;
    for (const KindRow& row : Kinds()) {
        if (trimmed.starts_with(row.code) && (best == nullptr || row.code.size() > best->code.size())) best = &row;
    }
    return best ? std::optional<Kind>(best->kind) : std::nullopt;
}

std::optional<std::string_view> SintezaTaxes::PaymentPrefixOf(std::string_view account) {
    const std::string trimmed = common::Trim(account);
    if (trimmed.starts_with("5125")) return std::nullopt;
    for (const std::string_view prefix : kPaymentPrefixes) {
        if (trimmed.starts_with(prefix)) return prefix;
    }
    return std::nullopt;
}

bool SintezaTaxes::IsMove(std::optional<Kind> debit, std::optional<Kind> credit) {
    return debit && credit && *debit != *credit;
}

SintezaTaxes::Ledger SintezaTaxes::Walk(std::span<const Posting> postings) {
    Ledger ledger;
    for (const Posting& posting : postings) {
        const Row row = ReadRow(posting);
        const int index = MonthIndex(row.year, row.month);
        if (!ledger.earliest || index < *ledger.earliest) ledger.earliest = index;
        if (InsideOneKind(row)) continue;
        const Decimal& a = row.amount;
        if (row.kc) {
            ledger.balance[*row.kc] += a;
            if (!row.debit.starts_with("891")) {
                if (const auto channel = PaymentPrefixOf(row.debit)) {
                    ledger.paid[{*row.kc, row.year, row.month}] -= a;
                    if (*channel == "473" || *channel == "4482") ledger.via[{std::string(*channel), row.year}] -= a;
                } else if (!row.kd) {
                    ledger.accrual[{*row.kc, row.year, row.month}] += a;
                }
            }
        }
        if (row.kd) {
            ledger.balance[*row.kd] -= a;
            if (!row.credit.starts_with("891")) {
                if (const auto channel = PaymentPrefixOf(row.credit)) {
                    ledger.paid[{*row.kd, row.year, row.month}] += a;
                    if (*channel == "473" || *channel == "4482") ledger.via[{std::string(*channel), row.year}] += a;
                }
            }
        }
    }
    // The opening balances taken over through 891, with the latest month they were booked in.
    const auto take_over_leg = [&](Kind kind, const Decimal& amount, int year, int month) {
        TakeOverEntry& entry = ledger.take_over[kind];
        if (std::pair{year, month} > std::pair{entry.year, entry.month}) {
            entry.year = year;
            entry.month = month;
        }
        entry.amount += amount;
    };
    for (const Posting& posting : postings) {
        const Row row = ReadRow(posting);
        if (InsideOneKind(row)) continue;
        if (row.kc && row.debit.starts_with("891")) take_over_leg(*row.kc, row.amount, row.year, row.month);
        if (row.kd && row.credit.starts_with("891")) take_over_leg(*row.kd, -row.amount, row.year, row.month);
    }
    ledger.moved = TraceMoves(postings);
    return ledger;
}

std::map<Kind, std::vector<MovedChunk>> SintezaTaxes::TraceMoves(std::span<const Posting> postings) {
    std::vector<Row> rows;
    for (const Posting& posting : postings) {
        Row row = ReadRow(posting);
        if ((row.kd || row.kc) && !InsideOneKind(row)) rows.push_back(std::move(row));
    }
    if (std::none_of(rows.begin(), rows.end(), [](const Row& row) { return IsMove(row.kd, row.kc); })) return {};

    std::map<std::pair<int, int>, std::vector<const Row*>> months;  // in ascending (year, month) order
    for (const Row& row : rows) months[{row.year, row.month}].push_back(&row);

    MoveTracer tracer;
    struct Move {
        Kind source;
        Kind destination;
        Decimal amount;
    };
    for (const auto& [key, group] : months) {
        const auto [year, month] = key;
        std::vector<const Row*> plain;
        std::vector<Move> moves;
        for (const Row* row : group) {
            if (IsMove(row->kd, row->kc)) {
                moves.push_back(row->amount >= 0 ? Move{*row->kd, *row->kc, row->amount}
                                                 : Move{*row->kc, *row->kd, -row->amount});
            } else {
                plain.push_back(row);
            }
        }
        // Payments first: they settle what was open before this month.
        for (const Row* row : plain) {
            if (row->kd && row->amount > 0) tracer.Take(*row->kd, row->amount, std::nullopt);
            if (row->kc && row->amount < 0 && Termless(row->debit)) tracer.Take(*row->kc, -row->amount, std::nullopt);
        }
        // Moves covered by what was prepaid on the source go now; the rest after this month's obligations.
        std::map<Kind, Decimal> available = tracer.Prepaid();
        std::vector<Move> leftovers;
        for (const Move& move : moves) {
            Decimal& left = available[move.source];
            const Decimal x = std::min(left, move.amount);
            left -= x;
            if (x > 0) tracer.Deliver(move.destination, tracer.Take(move.source, x, std::nullopt), year, month);
            if (move.amount - x > 0) leftovers.push_back({move.source, move.destination, move.amount - x});
        }
        // This month's obligations and refunds.
        std::vector<std::pair<Kind, Decimal>> credits;  // in the order the kinds first appear
        const auto credit_of = [&](Kind kind) -> Decimal& {
            for (auto& [k, sum] : credits) {
                if (k == kind) return sum;
            }
            return credits.emplace_back(kind, Decimal()).second;
        };
        for (const Row* row : plain) {
            if (row->kc) {
                if (Termless(row->debit)) {
                    if (row->amount > 0) tracer.Push(*row->kc, {0, 0, *row->kc, row->amount});
                } else {
                    credit_of(*row->kc) += row->amount;
                }
            }
            if (row->kd && row->amount < 0) tracer.Push(*row->kd, {0, 0, *row->kd, -row->amount});
        }
        for (const auto& [kind, sum] : credits) {
            if (sum < 0) {
                tracer.Take(kind, -sum, std::nullopt);
            } else if (sum > 0) {
                tracer.Push(kind, {year, month, kind, sum});
            }
        }
        for (const Move& move : leftovers) {
            tracer.Deliver(move.destination, tracer.Take(move.source, move.amount, std::pair{year, month}), year,
                           month);
        }
    }
    return std::move(tracer.moved);
}

}  // namespace tallyvane::reports
