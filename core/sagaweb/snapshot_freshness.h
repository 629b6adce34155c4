#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/models/firm_info.h"
#include "core/sagaweb/snapshot_too_old_exception.h"

namespace tallyvane::sagaweb {

//! The rules that keep reports of firms imported from Saga Web backups honest:
//! such a firm is a frozen copy, so documents posted after the backup are
//! missing from it. A firm without snapshot_taken_at is never affected.
//! Date-times are local wall-clock times, like Saga's.
class SnapshotFreshness {
public:
    //! The period's close: its last day at 23:59:59.
    static std::chrono::local_seconds PeriodClosedAt(std::chrono::year_month_day period_end);
    //! The 25th of the month after the period's last month at 00:00 (the VAT return's date).
    static std::chrono::local_seconds PostingDeadline(std::chrono::year_month_day period_end);

    //! For a backup taken before the period's close, the exception the report
    //! job fails with (returned, not thrown); otherwise none.
    static std::optional<SnapshotTooOldException> Refusal(const models::FirmInfo& firm,
                                                          std::chrono::year_month_day period_end);
    //! For a backup taken at or after the period's close but before the
    //! posting deadline, the Romanian caution printed with the report.
    static std::optional<std::string> Caution(const models::FirmInfo& firm, std::chrono::year_month_day period_end);
    //! "Sursa datelor: copie de siguranță Saga Web din dd.MM.yyyy, HH:mm".
    static std::string ProvenanceText(std::chrono::local_seconds taken_at);
    //! ProvenanceText of the firm's backup time; none for a firm without one.
    static std::optional<std::string> ProvenanceLine(const models::FirmInfo& firm);
    //! "(Saga Web, dd.MM.yyyy)" shown after the firm's name; none without a backup.
    static std::optional<std::string> DisplaySuffix(const models::FirmInfo& firm);
    //! The date reports treat as today: the backup's date when it is earlier than `today`.
    static std::chrono::year_month_day Clock(const models::FirmInfo& firm, std::chrono::year_month_day today);
};

}  // namespace tallyvane::sagaweb
