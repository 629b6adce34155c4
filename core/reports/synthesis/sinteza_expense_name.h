#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::reports {

//! Shortens an expense name as Saga's chart of accounts stores it, often in
//! capitals ("CHELTUIELI CU ENERGIA ȘI APA"), to what a chart label needs
//! ("Energia și apa"). Pure; the expression is compiled once.
class SintezaExpenseName {
public:
    //! The name trimmed, without a leading "(ALTE) CHELTUIELI CU / PRIVIND /
    //! DE / DIN / LA" (CHELT. and CHLT… too, in any case), re-cased; a name
    //! that does not start so, or would keep no letter, comes back trimmed.
    static std::string Short(const std::optional<std::string_view>& name);
    //! The text lower-cased when `lower`, then its first character upper-cased.
    static std::string Recase(std::string_view text, bool lower);
};

}  // namespace tallyvane::reports
