#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

namespace tallyvane::sagaweb {

//! Who talks to a Firebird server's services manager. Holds a password: never
//! logged or shown.
struct FirebirdServiceLogin {
    std::string host;  //!< as the client takes it: "127.0.0.1", "[::1]"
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
    //! Pulls the backup's next bytes into the buffer; returns how many, 0 at its end.
    using ByteSource = std::function<std::size_t(std::span<unsigned char> buffer)>;

    //! Has the server restore a backup into `database`, which it creates and
    //! which must not exist (create only, never replace), writing a progress
    //! line every `verbose_interval` records restored; each line the server
    //! writes goes to `on_line`. The backup travels as the service's standard
    //! input, pulled from `backup` as the server asks for it, so the server
    //! never opens a file of ours: a backup that ends before the restore is
    //! done is answered with its end, which the server's restore takes as a
    //! read error (an FbException). A stop request sends nothing more, detaches
    //! and throws common::OperationCanceled (within about a second).
    static void Restore(const FirebirdServiceLogin& login, const ByteSource& backup, const std::string& database,
                        int verbose_interval, const std::function<void(std::string_view line)>& on_line,
                        std::stop_token stop);
};

}  // namespace tallyvane::sagaweb
