#pragma once

#include <chrono>
#include <optional>

namespace tallyvane::repositories {

//! What the freshness checks of one firm in one run share: facts of the
//! whole ledger register rather than of a span, read with the firm's first
//! check and reused by the later ones. Made empty for each firm of a run and
//! used by that firm's checks one after another (no lock).
class RegistruFirmFacts {
public:
    //! Whether the facts have been read.
    bool Known() const noexcept { return known_; }
    //! The latest date of the whole register; none for an empty register.
    std::optional<std::chrono::year_month_day> LastPostedDate() const noexcept { return last_posted_date_; }

    void Remember(std::optional<std::chrono::year_month_day> last_posted_date) noexcept {
        last_posted_date_ = last_posted_date;
        known_ = true;
    }

private:
    bool known_ = false;
    std::optional<std::chrono::year_month_day> last_posted_date_;
};

}  // namespace tallyvane::repositories
