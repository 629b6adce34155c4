#pragma once

#include <string>
#include <vector>

namespace tallyvane::connection {

//! Where a firm's database can be, worked out before anything is opened: the
//! files to try in order and on which server, the fallbacks when they fail,
//! and the folders considered (for the refusal message).
struct FirmConnectionPlan {
    //! The firm's primary folder (path part, no host); the conventional folder
    //! when a stale path override was replaced by it.
    std::string folder;
    //! Database files to try first, in this order.
    std::vector<std::string> candidates;
    //! Server of those files.
    std::string server;
    //! Path of the conventional folder when it is a distinct fallback, else empty.
    std::string conventional_folder;
    //! Files of the conventional fallback; empty when there is none.
    std::vector<std::string> conventional_candidates;
    //! Server of the conventional fallback; `server` when there is none.
    std::string conventional_server;
    //! Files of the primary folder that exist on this computer, for the local
    //! rescue of an unreachable server; empty for local plans and loopback servers.
    std::vector<std::string> local_fallback_candidates;
    //! The folders considered, in order.
    std::vector<std::string> tried;
    //! Neither the firm folder nor the installation root names a host.
    bool is_local = false;
    //! The firm has moved to Saga Cloud and must be refused.
    bool is_cloud = false;

    bool operator==(const FirmConnectionPlan&) const = default;
};

}  // namespace tallyvane::connection
