#pragma once

#include <vector>

namespace tallyvane::repositories {
struct BalantaRow;
}

namespace tallyvane::reports {

//! The order trial-balance lines are printed in: by account code without
//! surrounding blanks, with the "ro-RO" collation, letter case significant.
//! A code sorts before every longer code it begins ("401", "401.A", "4011").
class AccountCodeOrder {
public:
    //! Sorts the rows in place; rows with equal codes keep their order.
    static void StableSort(std::vector<repositories::BalantaRow>& rows);
};

}  // namespace tallyvane::reports
