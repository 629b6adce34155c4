#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::platform {

//! The accounts of this computer by name, and the owners of running programs
//! (the names of numbers are AccountNames's).
class Accounts {
public:
    //! The account the program runs as.
    static unsigned CurrentUser() noexcept;
    //! The account of that name; none when there is none.
    static std::optional<unsigned> FindUser(std::string_view name) noexcept;
    //! The accounts that run a program of one of these names now, each once,
    //! in the order of the process numbers; processes that end meanwhile or
    //! cannot be looked at are passed over.
    static std::vector<unsigned> RunningProgramOwners(std::span<const std::string_view> program_names);
};

}  // namespace tallyvane::platform
