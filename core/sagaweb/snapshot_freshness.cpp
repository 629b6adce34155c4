#include "core/sagaweb/snapshot_freshness.h"

#include "core/common/ro_culture.h"

namespace tallyvane::sagaweb {

using namespace std::chrono;
using common::RoCulture;

namespace {

year_month_day DateOf(local_seconds time) { return year_month_day{floor<days>(time)}; }

}  // namespace

local_seconds SnapshotFreshness::PeriodClosedAt(year_month_day period_end) {
    return local_days{period_end} + hours{23} + minutes{59} + seconds{59};
}

local_seconds SnapshotFreshness::PostingDeadline(year_month_day period_end) {
    const year_month next_month = year_month{period_end.year(), period_end.month()} + months{1};
    return local_days{next_month / 25};
}

std::optional<SnapshotTooOldException> SnapshotFreshness::Refusal(const models::FirmInfo& firm,
                                                                  year_month_day period_end) {
    const auto& taken_at = firm.snapshot_taken_at;
    if (!taken_at || *taken_at >= PeriodClosedAt(period_end)) return std::nullopt;
    return SnapshotTooOldException(firm.name, *taken_at, period_end);
}

std::optional<std::string> SnapshotFreshness::Caution(const models::FirmInfo& firm, year_month_day period_end) {
    const auto& taken_at = firm.snapshot_taken_at;
    if (!taken_at) return std::nullopt;
    const local_seconds deadline = PostingDeadline(period_end);
    if (*taken_at < PeriodClosedAt(period_end) || *taken_at >= deadline) return std::nullopt;
    const local_days deadline_day = floor<days>(deadline);
    return "Copia este anterioară termenului din " + RoCulture::ShortDate(year_month_day{deadline_day}) +
           " (decontul de TVA): documentele perioadei înregistrate în Saga Web după realizarea copiei nu apar în "
           "raport; pentru o situație completă importați o copie făcută după " +
           RoCulture::ShortDate(year_month_day{deadline_day - days{1}});
}

std::string SnapshotFreshness::ProvenanceText(local_seconds taken_at) {
    return "Sursa datelor: copie de siguranță Saga Web din " + RoCulture::ShortDateTime(taken_at);
}

std::optional<std::string> SnapshotFreshness::ProvenanceLine(const models::FirmInfo& firm) {
    if (!firm.snapshot_taken_at) return std::nullopt;
    return ProvenanceText(*firm.snapshot_taken_at);
}

std::optional<std::string> SnapshotFreshness::DisplaySuffix(const models::FirmInfo& firm) {
    if (!firm.snapshot_taken_at) return std::nullopt;
    return "(Saga Web, " + RoCulture::ShortDate(DateOf(*firm.snapshot_taken_at)) + ")";
}

year_month_day SnapshotFreshness::Clock(const models::FirmInfo& firm, year_month_day today) {
    if (!firm.snapshot_taken_at) return today;
    const year_month_day taken = DateOf(*firm.snapshot_taken_at);
    return taken < today ? taken : today;
}

}  // namespace tallyvane::sagaweb
