#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/common/log.h"

namespace tallyvane::sagaweb {

//! The accounts the Firebird server runs as on this computer: it restores the
//! backups into the private store, so the store's access list grants them.
class FirebirdServiceAccounts {
public:
    //! The server's program names (the process names Linux shows).
    static constexpr std::array<std::string_view, 5> kProgramNames = {"firebird", "fbserver", "fb_inet_server",
                                                                      "fbguard", "fb_smp_server"};
    //! The account the Debian server package runs the server as, granted also
    //! while the server is stopped.
    static constexpr std::string_view kPackageAccount = "firebird";

    //! The package's account when it exists, then the accounts running a
    //! server program now, each once; root is left out (it may do everything
    //! anyway). Never fails: what cannot be looked up is left out.
    static std::vector<unsigned> Discover(const common::Logger& logger);

    //! The account of that name, none for a blank name, root, or a name that is
    //! no account (then with the warning "Saga Web: the account {Account} of
    //! service {Service} does not resolve; not granted.").
    static std::optional<unsigned> ToAccount(std::string_view name, const common::Logger& logger,
                                             std::string_view service);
};

}  // namespace tallyvane::sagaweb
