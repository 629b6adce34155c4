/*
 * Gets a database's transaction counters from one of two sources and judges from them whether a
 * sweep is due. An open attachment answers with a binary information block that is walked item by
 * item; without one, the numbers are picked out of header statistics text. Both fill the same
 * struct, which WouldStartSweep evaluates without touching the database.
 */
#include "core/connection/sweep_counters.h"

#include <ibase.h>

#include <array>
#include <charconv>
#include <string_view>

#include "core/common/text.h"
#include "core/connection/fb_api.h"

namespace tallyvane::connection {

namespace {

//! What the engine sweeps at when a database's header names no interval.
constexpr std::int64_t kEngineDefaultSweepInterval = 20000;

//! The number at the end of a header statistics line, after its label.
std::optional<std::int64_t> NumberAfter(std::string_view line, std::string_view label) {
    // A line such as "\tOldest snapshot\t\t48 " loses its outer blanks here, then its label, then
    // the tabs in between, which leaves "48".
    const std::string text = common::Trim(line);
    if (!std::string_view(text).starts_with(label)) return std::nullopt;
    const std::string rest = common::Trim(std::string_view(text).substr(label.size()));
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // The number must fill the rest of the line: an empty rest, trailing text or a value too large
    // for 64 bits gives none.
    if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    return value;
}

}  // namespace

bool SweepCounters::WouldStartSweep() const noexcept {
    if (sweep_interval <= 0) return false;
    // next_transaction is the latest number given out, so a transaction starting alone gets the
    // one after it. With oldest_interesting 8 and an interval of 20, a next_transaction of 27
    // gives 28 - 8 = 20, not yet past; 28 gives 21 and a sweep.
    const std::int64_t needed = active_transactions > 0 ? oldest_active : next_transaction + 1;
    return needed - oldest_interesting > sweep_interval;
}

SweepCounters SweepCounters::Of(Firebird::IAttachment* attachment) {
    static constexpr std::array<unsigned char, 7> kItems = {isc_info_oldest_transaction,
                                                            isc_info_oldest_active,
                                                            isc_info_oldest_snapshot,
                                                            isc_info_next_transaction,
                                                            isc_info_sweep_interval,
                                                            isc_info_active_tran_count,
                                                            isc_info_end};
    std::array<unsigned char, 128> answer{};
    fb::Status status;
    attachment->getInfo(&status, static_cast<unsigned>(kItems.size()), kItems.data(),
                        static_cast<unsigned>(answer.size()), answer.data());
    SweepCounters counters;
    const unsigned char* at = answer.data();
    const unsigned char* const end = answer.data() + answer.size();
    while (at + 3 <= end && *at != isc_info_end && *at != isc_info_truncated) {
        const unsigned char item = *at;
        // Each item is a tag byte, a two-byte length and the value. The length is checked against
        // the buffer before the value is read, and it also carries the walk past tags the switch
        // does not handle.
        const auto length = static_cast<short>(isc_portable_integer(at + 1, 2));
        at += 3;
        if (length < 0 || at + length > end) break;
        const std::int64_t value = isc_portable_integer(at, length);
        at += length;
        switch (item) {
            case isc_info_oldest_transaction: counters.oldest_interesting = value; break;
            case isc_info_oldest_active: counters.oldest_active = value; break;
            case isc_info_oldest_snapshot: counters.oldest_snapshot = value; break;
            case isc_info_next_transaction: counters.next_transaction = value; break;
            case isc_info_sweep_interval: counters.sweep_interval = value; break;
            case isc_info_active_tran_count: counters.active_transactions = value; break;
            default: break;
        }
    }
    return counters;
}

std::optional<SweepCounters> SweepCounters::FromHeaderStatistics(const std::vector<std::string>& lines) {
    std::optional<std::int64_t> oit, oat, ost, next, interval;
    // A later line with the same label replaces the earlier number; a line whose number does not
    // parse leaves it as it was.
    for (const std::string& line : lines) {
        if (auto value = NumberAfter(line, "Oldest transaction")) oit = value;
        if (auto value = NumberAfter(line, "Oldest active")) oat = value;
        if (auto value = NumberAfter(line, "Oldest snapshot")) ost = value;
        if (auto value = NumberAfter(line, "Next transaction")) next = value;
        if (auto value = NumberAfter(line, "Sweep interval:")) interval = value;
    }
    if (!oit || !oat || !ost || !next) return std::nullopt;
    return SweepCounters{.oldest_interesting = *oit,
                         .oldest_active = *oat,
                         .oldest_snapshot = *ost,
                         .next_transaction = *next,
                         .sweep_interval = interval.value_or(kEngineDefaultSweepInterval)};
}

}  // namespace tallyvane::connection
