#pragma once

#include <string>
#include <string_view>

namespace tallyvane::repositories {

//! The account-code rules every ledger report shares. Saga pads codes with
//! blanks, so each rule looks at the code with white space trimmed at both
//! ends. A synthetic code has no '.'; an analytic one is the synthetic code,
//! '.' and a suffix ("401.MEGA").
class SyntheticAccount {
public:
    //! The synthetic account a code belongs to: the trimmed code up to its
    //! first '.' (" 401.MEGA.X " gives "401", "5121" stays "5121").
    static std::string Key(std::string_view code);
    //! A real account: the trimmed code starts with a letter or a decimal
    //! digit, so "", "%" and ".401" are not accounts.
    static bool IsAcceptable(std::string_view code);
    //! Classes 8 and 9, kept outside the balance sheet: the trimmed code starts
    //! with '8' or '9'.
    static bool IsOffBalanceSheet(std::string_view code);
};

}  // namespace tallyvane::repositories
