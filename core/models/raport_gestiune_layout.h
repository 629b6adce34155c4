#pragma once

namespace tallyvane::models {

//! Layout of the stock report.
enum class RaportGestiuneLayout {
    Sinteza = 0,  //!< the summary stock report
    Zilnic = 1,   //!< the day-by-day stock report in Saga's model
};

}  // namespace tallyvane::models
