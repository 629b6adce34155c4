/*
 * Keeps records in a spool and, beside it, a short index of days that turns a period into a range
 * of record numbers. Append fills both in day order, and this order is what lets Range search the
 * index by halves instead of reading records. CountOf and ForEach both go through Range, so they
 * agree on what a period holds.
 */
#include "core/repositories/ledger/span_records.h"

#include <algorithm>
#include <stdexcept>

#include "core/common/operation_canceled.h"
#include "core/common/record_spool.h"

namespace tallyvane::repositories {

namespace {

//! How often a long slice looks at its stop token.
constexpr std::size_t kStopCheckEvery = 4096;

}  // namespace

SpanRecords::SpanRecords(std::size_t memory_limit) : spool_(std::make_unique<common::RecordSpool>(memory_limit)) {}

// Defined here because the header only declares RecordSpool, and destroying or replacing the
// unique_ptr needs the complete type.
SpanRecords::~SpanRecords() = default;
SpanRecords::SpanRecords(SpanRecords&&) noexcept = default;
SpanRecords& SpanRecords::operator=(SpanRecords&&) noexcept = default;

std::size_t SpanRecords::Count() const noexcept { return spool_->Count(); }

bool SpanRecords::Spilled() const noexcept { return spool_->Spilled(); }

void SpanRecords::Append(std::chrono::sys_days day, std::string_view record) {
    if (!days_.empty() && day < days_.back().first)
        throw std::logic_error("The rows of a span must come in the order of their days.");
    // The spool's count before the append is the number this record is about to get, so a day's
    // entry points at its first record.
    if (days_.empty() || days_.back().first != day) days_.emplace_back(day, spool_->Count());
    spool_->Append(record);
}

void SpanRecords::FinishAppending() {
    spool_->FinishAppending();
    days_.shrink_to_fit();
}

// Gives a half-open range. With days 31 Jan at 0, 1 Mar at 3, 31 Dec at 4 and six records, 1 Feb
// to 1 Mar gives {3, 4} and December gives {4, 6}.
std::pair<std::size_t, std::size_t> SpanRecords::Range(std::chrono::sys_days from, std::chrono::sys_days to) const {
    const auto by_day = [](const auto& entry, std::chrono::sys_days day) { return entry.first < day; };
    const auto first = std::lower_bound(days_.begin(), days_.end(), from, by_day);
    const auto after = std::upper_bound(days_.begin(), days_.end(), to,
                                        [](std::chrono::sys_days day, const auto& entry) { return day < entry.first; });
    // Covers a period between two days with rows and also one whose `from` is after its `to`.
    if (first >= after) return {0, 0};
    return {first->second, after == days_.end() ? spool_->Count() : after->second};
}

std::size_t SpanRecords::CountOf(std::chrono::sys_days from, std::chrono::sys_days to) const {
    const auto [begin, end] = Range(from, to);
    return end - begin;
}

void SpanRecords::ForEach(std::chrono::sys_days from, std::chrono::sys_days to,
                          const std::function<void(std::string_view)>& each, std::stop_token stop) const {
    const auto [begin, end] = Range(from, to);
    if (begin == end) return;
    common::RecordSpool::Reader reader(*spool_);
    for (std::size_t i = begin; i < end; ++i) {
        // The first check comes before the first record, then one every 4096; a period without
        // records returns before any check.
        if ((i - begin) % kStopCheckEvery == 0) common::ThrowIfStopRequested(stop);
        each(reader.At(i));
    }
}

}  // namespace tallyvane::repositories
