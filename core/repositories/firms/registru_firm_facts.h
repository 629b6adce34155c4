#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace tallyvane::repositories {

//! What the freshness checks of one firm in one run share: facts of the
//! whole ledger register rather than of a span, read with the firm's first
//! check and reused by the later ones; and, in a run that checks several
//! spans of the firm, the counts the verdict is made of per day of the run,
//! read once, so that each span adds up its days instead of counting anew.
//! Made empty for each firm of a run and used by that firm's checks one
//! after another (no lock).
class RegistruFirmFacts {
public:
    //! What a check counts over its span.
    struct Counts {
        std::int32_t registru = 0;     //!< register rows
        std::int32_t validated = 0;    //!< validated purchase and sales documents
        std::int32_t unvalidated = 0;  //!< the others

        Counts& operator+=(const Counts& other) noexcept {
            registru += other.registru;
            validated += other.validated;
            unvalidated += other.unvalidated;
            return *this;
        }
        bool operator==(const Counts&) const = default;
    };
    using DailyCounts = std::map<std::chrono::sys_days, Counts>;

    RegistruFirmFacts() = default;
    //! The facts of a firm whose run checks several spans within the days
    //! from `from` to `to`: their counts are read per day, once.
    RegistruFirmFacts(std::chrono::year_month_day from, std::chrono::year_month_day to) : run_{{from, to}} {}

    //! Whether the facts have been read.
    bool Known() const noexcept { return known_; }
    //! The latest date of the whole register; none for an empty register.
    std::optional<std::chrono::year_month_day> LastPostedDate() const noexcept { return last_posted_date_; }

    void Remember(std::optional<std::chrono::year_month_day> last_posted_date) noexcept {
        last_posted_date_ = last_posted_date;
        known_ = true;
    }

    //! The run's days, when the counts are read per day; none otherwise.
    const std::optional<std::pair<std::chrono::year_month_day, std::chrono::year_month_day>>& Run() const noexcept {
        return run_;
    }
    //! Whether the span's counts are added up from the run's daily counts.
    bool CountsByDay(std::chrono::year_month_day from, std::chrono::year_month_day to) const noexcept {
        return run_ && run_->first <= from && to <= run_->second && from <= to;
    }
    bool DaysKnown() const noexcept { return days_.has_value(); }
    void RememberDays(DailyCounts days) { days_ = std::move(days); }
    //! The counts of the days from `from` to `to`, both included, from the remembered days.
    Counts CountsOf(std::chrono::year_month_day from, std::chrono::year_month_day to) const {
        Counts counts;
        if (!days_) return counts;
        const auto end = days_->upper_bound(std::chrono::sys_days(to));
        for (auto day = days_->lower_bound(std::chrono::sys_days(from)); day != end; ++day) counts += day->second;
        return counts;
    }

private:
    bool known_ = false;
    std::optional<std::chrono::year_month_day> last_posted_date_;
    std::optional<std::pair<std::chrono::year_month_day, std::chrono::year_month_day>> run_;
    std::optional<DailyCounts> days_;
};

}  // namespace tallyvane::repositories
