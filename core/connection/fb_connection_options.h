#pragma once

#include <optional>
#include <string>

#include "core/connection/fb_server_type.h"

namespace tallyvane::connection {

//! Everything one Firebird attach needs. Holds a password: it has no text
//! form and must never be logged or shown.
struct FbConnectionOptions {
    std::string database;     //!< the database path on the server (or on this computer when embedded)
    std::string data_source;  //!< the server's host; unused when embedded
    int port = 3050;          //!< the server's port; unused when embedded
    FbServerType server_type = FbServerType::Default;
    std::string user;
    std::string password;
    std::string charset = "UTF8";
    int dialect = 3;
    std::optional<int> connect_timeout_seconds;  //!< the client's connect time-out; none leaves the client's own
    //! Open without firing the database's triggers (ON CONNECT ones above all), as every attach of the
    //! program does: only a test that shows what a trigger would do turns it off.
    bool no_db_triggers = true;
    //! Log in with the Srp plugins only and refuse a connection the server does not encrypt: for a
    //! host other than this computer, so that the password never crosses the network in a weaker form.
    bool strict_remote_auth = false;
};

}  // namespace tallyvane::connection
