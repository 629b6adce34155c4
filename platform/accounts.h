#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::platform {

//! The accounts and groups of this computer, by their numbers.
class Accounts {
public:
    //! The account the program runs as.
    static unsigned CurrentUser() noexcept;
    //! The account's name; none when the number has no account.
    static std::optional<std::string> UserName(unsigned user) noexcept;
    //! The group's name; none when the number has no group.
    static std::optional<std::string> GroupName(unsigned group) noexcept;
    //! The account of that name; none when there is none.
    static std::optional<unsigned> FindUser(std::string_view name) noexcept;
    //! The accounts that run a program of one of these names now, each once,
    //! in the order of the process numbers; processes that end meanwhile or
    //! cannot be looked at are passed over.
    static std::vector<unsigned> RunningProgramOwners(std::span<const std::string_view> program_names);
};

}  // namespace tallyvane::platform
