#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/descriptor_access.h"

namespace tallyvane::email {

//! An object's owner and access rules as read through its open descriptor,
//! for the checks of the protected e-mail folder.
struct AclSnapshot {
    std::string name;                           //!< the path it was read for
    unsigned owner = 0;                         //!< the owning account
    unsigned group = 0;                         //!< the owning group
    std::vector<platform::AccessRule> entries;  //!< in the list's order, the mask applied
    bool is_link = false;                       //!< a symbolic link stands where the object was expected

    bool operator==(const AclSnapshot&) const = default;
};

//! An account as the checks need it.
struct AccountInfo {
    bool is_user = false;  //!< a person's account, not one the system keeps for a service
    std::string name;

    bool operator==(const AccountInfo&) const = default;
};

//! Names and kinds of the computer's accounts and groups.
class IAccountLookup {
public:
    virtual ~IAccountLookup() = default;
    //! The account of that number; none when there is none.
    virtual std::optional<AccountInfo> User(unsigned user) const = 0;
    //! The group's name; none when there is none.
    virtual std::optional<std::string> Group(unsigned group) const = 0;
};

//! The system's accounts: a person's account is one numbered from 1000 to
//! 60000, the range Debian gives to accounts of people (below it the system's
//! own and services', above it nobody and the like).
class PosixAccountLookup : public IAccountLookup {
public:
    static constexpr unsigned kFirstPersonAccount = 1000;
    static constexpr unsigned kLastPersonAccount = 60000;

    std::optional<AccountInfo> User(unsigned user) const override;
    std::optional<std::string> Group(unsigned group) const override;
};

}  // namespace tallyvane::email
