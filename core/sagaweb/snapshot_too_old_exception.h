#pragma once

#include <chrono>
#include <stdexcept>
#include <string>

namespace tallyvane::sagaweb {

//! The refusal of a report of an imported Saga Web firm whose backup was taken
//! before the end of the reported period: the report would silently miss the
//! documents posted after the backup. The failure classifier recognises it by
//! type (SnapshotTooOld).
class SnapshotTooOldException : public std::runtime_error {
public:
    SnapshotTooOldException(std::string firm_name, std::chrono::local_seconds taken_at,
                            std::chrono::year_month_day period_end);

    //! The Romanian message naming the firm, the backup time and the period's last day.
    static std::string BuildMessage(std::string_view firm_name, std::chrono::local_seconds taken_at,
                                    std::chrono::year_month_day period_end);

    const std::string& FirmName() const noexcept { return firm_name_; }
    std::chrono::local_seconds TakenAt() const noexcept { return taken_at_; }
    std::chrono::year_month_day PeriodEnd() const noexcept { return period_end_; }

private:
    std::string firm_name_;
    std::chrono::local_seconds taken_at_;
    std::chrono::year_month_day period_end_;
};

}  // namespace tallyvane::sagaweb
