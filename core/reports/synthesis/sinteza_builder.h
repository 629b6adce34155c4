#pragma once

#include <chrono>
#include <string>

namespace tallyvane::reports {

//! Builds the financial synthesis of a firm. For now it holds the Romanian name of a reported span,
//! which the run's issue list and the e-mail distribution show as well.
class SintezaBuilder {
public:
    //! "martie 2025", "trimestrul II 2025", "semestrul I 2025", "anul 2025"; any other span joins
    //! two month names with " – " ("februarie – aprilie 2025", "noiembrie 2024 – ianuarie 2025").
    //! Days never appear: a span within one month is named like the whole month.
    static std::string PeriodLabel(std::chrono::year_month_day from, std::chrono::year_month_day to);
};

}  // namespace tallyvane::reports
