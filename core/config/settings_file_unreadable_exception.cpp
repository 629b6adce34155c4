#include "core/config/settings_file_unreadable_exception.h"

#include <fmt/format.h>

#include <optional>

#include "core/common/system_error_text.h"
#include "platform/account_names.h"
#include "platform/accounts.h"

namespace tallyvane::config {

namespace fs = std::filesystem;

namespace {

std::string Describe(const fs::path& path, std::error_code reason) {
    std::error_code ignored;
    const fs::path real = fs::weakly_canonical(path, ignored);
    const fs::path named = real.empty() ? path : real;
    // The file the account met it by, when that is a link to the one that holds the settings.
    const std::string through = named == path ? std::string() : fmt::format(" (la care duce {})", path.string());
    if (!common::IsAccessRefused(reason)) {
        return fmt::format("Fișierul de setări {}{} nu poate fi citit: {}.", named.string(), through, reason.message());
    }
    const unsigned account_id = platform::Accounts::CurrentUser();
    const std::string account = platform::AccountNames::User(account_id).value_or(std::to_string(account_id));
    // The package gives the administrator's settings to the group "users"; a file whose group
    // cannot be told is most likely that one.
    // A file in a folder the account may not enter cannot be looked at: its folder's group is the one.
    std::optional<std::string> owning_group = platform::AccountNames::GroupOfFile(named);
    if (!owning_group) owning_group = platform::AccountNames::GroupOfFile(named.parent_path());
    const std::string group = owning_group.value_or("users");
    return fmt::format(
        "Contul {0} nu are voie să citească fișierul de setări {1}{2}: îl pot citi doar conturile grupului {3}. "
        "Administratorul calculatorului adaugă contul în grup cu comanda „sudo adduser {0} {3}”; apoi "
        "deconectați-vă și autentificați-vă din nou, pentru ca apartenența la grup să aibă efect.",
        account, named.string(), through, group);
}

}  // namespace

SettingsFileUnreadableException::SettingsFileUnreadableException(const fs::path& path, std::error_code reason)
    : fs::filesystem_error("Cannot read the settings file", path, reason), message_(Describe(path, reason)) {}

bool SettingsFileUnreadableException::IsRefused() const noexcept { return common::IsAccessRefused(code()); }

}  // namespace tallyvane::config
