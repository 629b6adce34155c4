#include "core/connection/firm_connection_scope.h"

#include "core/connection/i_connection_provider.h"

namespace tallyvane::connection {

FirmConnectionScope::FirmConnectionScope(IConnectionProvider& provider, std::shared_ptr<const models::FirmInfo> firm)
    : provider_(provider), firm_(std::move(firm)) {}

FirmConnectionScope::~FirmConnectionScope() { Dispose(); }

FbConnection& FirmConnectionScope::GetConnection(std::stop_token stop) {
    if (connection_ && !connection_->IsOpen()) connection_.reset();
    if (!connection_) connection_.emplace(provider_.OpenFirm(*firm_, stop));
    return *connection_;
}

void FirmConnectionScope::Dispose() noexcept { connection_.reset(); }

}  // namespace tallyvane::connection
