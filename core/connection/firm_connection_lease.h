#pragma once

#include <optional>
#include <stop_token>

#include "core/connection/fb_connection.h"

namespace tallyvane::models {
struct FirmInfo;
}

namespace tallyvane::connection {

class FirmConnectionScope;
class IConnectionProvider;

//! A repository's connection for one call: the scope's, borrowed, when there
//! is a scope; otherwise one opened for this call and closed with the lease.
class FirmConnectionLease {
public:
    //! Open failures propagate; no lease is made then.
    static FirmConnectionLease Acquire(IConnectionProvider& provider, const models::FirmInfo& firm,
                                       FirmConnectionScope* scope, std::stop_token stop);

    FirmConnectionLease(FirmConnectionLease&& other) noexcept;
    FirmConnectionLease& operator=(FirmConnectionLease&&) = delete;
    FirmConnectionLease(const FirmConnectionLease&) = delete;
    FirmConnectionLease& operator=(const FirmConnectionLease&) = delete;
    ~FirmConnectionLease() = default;

    //! The open connection to use.
    FbConnection& Connection() const noexcept { return *connection_; }
    //! True when the lease opened the connection and closes it on its end.
    bool Owned() const noexcept { return owned_.has_value(); }

private:
    explicit FirmConnectionLease(FbConnection& borrowed);
    explicit FirmConnectionLease(FbConnection&& owned);

    std::optional<FbConnection> owned_;
    FbConnection* connection_;
};

}  // namespace tallyvane::connection
