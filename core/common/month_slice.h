#pragma once

#include <vector>

namespace tallyvane::common {

//! The rows of one calendar month, in the order they came in; registers that
//! print monthly subtotals over a longer period print one slice per month.
template <class T>
struct MonthSlice {
    int Year = 0;
    int Month = 0;  //!< 1 to 12
    std::vector<T> Rows;

    bool operator==(const MonthSlice&) const = default;
};

}  // namespace tallyvane::common
