#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/common/text_case.h"

namespace tallyvane::repositories {
struct BalantaRow;
}

namespace tallyvane::reports {

class AccountNames;

//! The account hierarchy of a printed trial balance: above the analytics of
//! a synthetic account, and above the four-digit synthetic accounts of a
//! three-digit one, stands a bold parent line with their sum. The rows the
//! repository gives carry each account's own postings only; the parent
//! lines are computed here. Totals are never taken from parent lines.
class SyntheticParentRows {
public:
    //! Account codes compared ignoring letter case.
    using CodeSet = std::unordered_set<std::string, common::OrdinalIgnoreCaseHash, common::OrdinalIgnoreCaseEqual>;

    //! The rows with a parent row added for every account that has
    //! descendants among them, or put in the place of the row of such an
    //! account (its own amounts then print once, inside the parent), ordered
    //! by code so that a parent comes before its descendants. A parent that
    //! is not itself a row takes its name from `names`; one whose sums are
    //! all zero is left out. The input rows are not changed.
    static std::vector<repositories::BalantaRow> Interleave(std::span<const repositories::BalantaRow> rows,
                                                            const AccountNames& names);

    //! The parent codes of a code, nearest first: the dotted levels
    //! ("401.A.B" gives "401.A", "401"), then, for a code of at least four
    //! characters starting with three ASCII digits, the three-digit synthetic
    //! and any longer prefix that is among `present` ("40111" gives "4011"
    //! when present, then "401").
    static std::vector<std::string> Ancestors(std::string_view code, const CodeSet& present);
};

}  // namespace tallyvane::reports
