#include "core/connection/firm_connection_lease.h"

#include "core/connection/firm_connection_scope.h"
#include "core/connection/i_connection_provider.h"

namespace tallyvane::connection {

FirmConnectionLease FirmConnectionLease::Acquire(IConnectionProvider& provider, const models::FirmInfo& firm,
                                                 FirmConnectionScope* scope, std::stop_token stop) {
    if (scope != nullptr) return FirmConnectionLease(scope->GetConnection(stop));
    return FirmConnectionLease(provider.OpenFirm(firm, stop));
}

FirmConnectionLease::FirmConnectionLease(FbConnection& borrowed) : connection_(&borrowed) {}

FirmConnectionLease::FirmConnectionLease(FbConnection&& owned) : owned_(std::move(owned)), connection_(&*owned_) {}

FirmConnectionLease::FirmConnectionLease(FirmConnectionLease&& other) noexcept
    : owned_(std::move(other.owned_)), connection_(owned_ ? &*owned_ : other.connection_) {
    other.owned_.reset();
}

}  // namespace tallyvane::connection
