#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/balanta_layout.h"

namespace tallyvane::repositories {
struct BalantaRow;
struct BalantaTotals;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

//! Which column groups a trial-balance layout prints and which amount goes
//! in each column, for one line and for a set of totals. Every group is a
//! Debit and a Credit column, so a layout has 8 or 10 amount columns. A
//! layout value outside the four known ones prints as SumePrecedente.
class BalantaColumns {
public:
    //! The group labels in print order ("Sume precedente", "Rulaje perioadă" ...).
    static std::span<const std::string_view> GroupLabels(repositories::BalantaLayout layout);
    //! Number of column groups: 4 or 5.
    static int GroupCount(repositories::BalantaLayout layout) { return static_cast<int>(GroupLabels(layout).size()); }
    //! A line's amounts, debit then credit for each group; the closing pair
    //! is the line's closing balance split by its function letter.
    static std::vector<common::Decimal> Values(const repositories::BalantaRow& row, repositories::BalantaLayout layout);
    //! The totals' amounts in the same positions.
    static std::vector<common::Decimal> Values(const repositories::BalantaTotals& totals,
                                               repositories::BalantaLayout layout);
};

}  // namespace tallyvane::reports
