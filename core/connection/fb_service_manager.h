#pragma once

#include <stop_token>
#include <string>
#include <vector>

#include "core/connection/fb_connection_options.h"

namespace Firebird {
class IService;
}

namespace tallyvane::connection {

//! The service manager of a Firebird server, attached with the login and
//! route of a database attach, for what the server can tell about a database
//! without attaching it. Move-only; destroying it detaches.
class FbServiceManager {
public:
    //! Attaches the service manager of the server `options` name (host and
    //! port; never the embedded engine). A failure is thrown as an attach of
    //! the database would throw it: an FbException, with the socket error
    //! nested for a server that could not be reached.
    static FbServiceManager Attach(const FbConnectionOptions& options, const std::stop_token& stop);

    FbServiceManager(FbServiceManager&& other) noexcept;
    FbServiceManager& operator=(FbServiceManager&& other) noexcept;
    ~FbServiceManager();

    //! The server's version text (isc_info_svc_server_version).
    std::string ServerVersion();
    //! The database files the server has attachments to now, as it names them.
    std::vector<std::string> DatabasesInUse();
    //! The lines of the server's header page statistics of `database`, which
    //! it reads from the file without attaching it. A failure (the file cannot
    //! be opened, say) is an FbException.
    std::vector<std::string> HeaderStatistics(const std::string& database);
    //! The attachment, for a caller that runs a service job of its own on it.
    Firebird::IService* Get() const noexcept { return service_; }

private:
    explicit FbServiceManager(Firebird::IService* service) noexcept : service_(service) {}
    void Detach() noexcept;

    Firebird::IService* service_ = nullptr;
};

}  // namespace tallyvane::connection
