#pragma once

namespace tallyvane::repositories {
struct BalantaRow;
}

namespace tallyvane::reports {

//! Adding trial-balance lines together, as the synthetic roll-up and the
//! parent rows do: only the six stored amounts add up, every printed figure
//! is computed from them.
class BalantaRowSum {
public:
    //! Adds the row's six stored amounts to those of `sum`.
    static void Add(repositories::BalantaRow& sum, const repositories::BalantaRow& row);
};

}  // namespace tallyvane::reports
