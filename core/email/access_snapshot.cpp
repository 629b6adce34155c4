/*
 * Answers account and group questions from the system's account names, adding only the judgement
 * whether a number belongs to a person.
 */
#include "core/email/access_snapshot.h"

#include "platform/account_names.h"

namespace tallyvane::email {

std::optional<AccountInfo> PosixAccountLookup::User(unsigned user) const {
    auto name = platform::AccountNames::User(user);
    if (!name) return std::nullopt;
    // Both ends count as persons: 999 gives false, 1000 and 60000 true, 60001 false.
    return AccountInfo{.is_user = user >= kFirstPersonAccount && user <= kLastPersonAccount, .name = std::move(*name)};
}

std::optional<std::string> PosixAccountLookup::Group(unsigned group) const {
    return platform::AccountNames::Group(group);
}

}  // namespace tallyvane::email
