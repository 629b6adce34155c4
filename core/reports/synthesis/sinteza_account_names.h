#pragma once

#include <string>
#include <string_view>

namespace tallyvane::reports {

//! Titles of the revenue and expense accounts (classes 6 and 7) for the
//! synthesis's labels: the titles of the general chart of accounts for
//! companies, for its synthetic accounts and its two-digit groups. Read-only
//! tables built once; safe from any thread.
class SintezaAccountNames {
public:
    //! The group's title ("60" gives "Cheltuieli privind stocurile și alte
    //! consumuri"), or the code itself when the group is unknown.
    static std::string Group(std::string_view code);
    //! The best title for the account: the code is trimmed and cut at its
    //! first "."; the title of its longest prefix of at least three
    //! characters the chart knows ("6028.01" and "60281" take 6028's);
    //! else the group's title; else the trimmed code.
    static std::string Account(std::string_view code);
    //! The title without its generic opening ("Cheltuieli cu ", "Cheltuieli
    //! privind ", "Venituri din "), the rest starting with a capital letter.
    static std::string Short(std::string_view title);
};

}  // namespace tallyvane::reports
