#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::reports {

//! Titles of the revenue and expense accounts (classes 6 and 7) for the
//! synthesis's labels. The program knows the titles of the two-digit groups
//! and of a few accounts; any other account takes its title from the firm's
//! own chart of accounts, when the caller gives it, and then from its group.
//! Read-only tables built once; safe from any thread.
class SintezaAccountNames {
public:
    //! A firm's chart of accounts: code (trimmed) to name.
    using Chart = std::map<std::string, std::string, std::less<>>;

    //! The group's title ("60" gives "Cheltuieli privind stocurile și alte
    //! consumuri"), or the code itself when the group is unknown.
    static std::string Group(std::string_view code);
    //! The best title for the account: the code is trimmed and cut at its
    //! first "."; the title of its longest prefix of at least three
    //! characters the program knows; else the name the firm's chart gives
    //! its synthetic account (a prefix of three or four characters, longest
    //! first); else the group's title; else the trimmed code.
    static std::string Account(std::string_view code, const Chart* chart = nullptr);
    //! The title without its generic opening ("Cheltuieli cu ", "Cheltuieli
    //! privind ", "Venituri din "), the rest starting with a capital letter.
    static std::string Short(std::string_view title);
};

}  // namespace tallyvane::reports
