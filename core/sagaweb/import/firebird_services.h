#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

namespace tallyvane::sagaweb {

//! Who talks to a Firebird server's services manager. Holds a password: never
//! logged or shown.
struct FirebirdServiceLogin {
    std::string host;
    int port = 3050;
    std::string user;
    std::string password;
};

//! The services interface of a Firebird server through libfbclient, over the
//! network protocol only. Failures of the server are connection::FbException.
class FirebirdServices {
public:
    //! The server's version text (isc_info_svc_server_version).
    static std::string ServerVersion(const FirebirdServiceLogin& login);
    //! Has the server restore `backup` into `database`, which it creates and
    //! which must not exist (create only, never replace), writing a progress
    //! line every `verbose_interval` records restored; each line the server
    //! writes goes to `on_line`. A stop request leaves the job to the server,
    //! which may go on writing the database for a while, and throws
    //! common::OperationCanceled (within about a second).
    static void Restore(const FirebirdServiceLogin& login, const std::string& backup, const std::string& database,
                        int verbose_interval, const std::function<void(std::string_view line)>& on_line,
                        std::stop_token stop);
};

}  // namespace tallyvane::sagaweb
