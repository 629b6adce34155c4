#pragma once

#include <memory>
#include <optional>
#include <stop_token>

#include "core/connection/fb_connection.h"

namespace tallyvane::models {
struct FirmInfo;
}

namespace tallyvane::connection {

class IConnectionProvider;

//! One firm connection shared by the reports of one firm and period, opened
//! on the first request. Used by one flow at a time; takes no lock.
class FirmConnectionScope {
public:
    //! Opens nothing yet. The provider must outlive the scope.
    FirmConnectionScope(IConnectionProvider& provider, std::shared_ptr<const models::FirmInfo> firm);
    ~FirmConnectionScope();
    FirmConnectionScope(const FirmConnectionScope&) = delete;
    FirmConnectionScope& operator=(const FirmConnectionScope&) = delete;

    //! The held connection, reopened when it was found closed; a failed open
    //! leaves nothing held, so the next request tries again. The connection
    //! stays the scope's: callers must not close it.
    FbConnection& GetConnection(std::stop_token stop);
    //! Closes the held connection, if any.
    void Dispose() noexcept;

    const models::FirmInfo& Firm() const noexcept { return *firm_; }

private:
    IConnectionProvider& provider_;
    std::shared_ptr<const models::FirmInfo> firm_;
    std::optional<FbConnection> connection_;
};

}  // namespace tallyvane::connection
