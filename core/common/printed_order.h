#pragma once

#include <string_view>

#include "core/common/ro_culture.h"

namespace tallyvane::common {

//! Compares names by the "ro-RO" collation (ă after a, â after ă, î after i,
//! ș after s, ț after t; the cedilla forms ş and ţ count as ș and ț). Usable
//! as the comparer of std::sort (a strict weak ordering) from any number of
//! threads at once.
class NameCollation {
public:
    enum class LetterCase { Significant, Ignored };

    constexpr explicit NameCollation(LetterCase letter_case) : letter_case_(letter_case) {}

    //! Negative when `a` sorts before `b`, 0 when the collation finds them
    //! equal, positive otherwise.
    int Compare(std::string_view a, std::string_view b) const;

    bool operator()(std::string_view a, std::string_view b) const { return Compare(a, b) < 0; }

private:
    LetterCase letter_case_;  //!< whether "ana" and "Ana" are different names
};

//! The one order every printed list of names is sorted in.
class PrintedOrder {
public:
    //! The culture whose collation the comparers use.
    static constexpr std::string_view Culture = RoCulture::Name();
    //! Letter case significant: warehouses of the goods-received notes, partners of the balances.
    static constexpr NameCollation Names{NameCollation::LetterCase::Significant};
    //! Letter case ignored: the cross-firm dashboards and the run status matrix.
    static constexpr NameCollation NamesIgnoringCase{NameCollation::LetterCase::Ignored};
};

}  // namespace tallyvane::common
