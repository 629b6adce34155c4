/*
 * Passes each call straight to the one borrowed provider, so opened connections, local-rescue
 * answers and metrics all come from the same object; nothing is cached or caught here, and a
 * failure to open reaches the caller as the provider threw it.
 */
#include "core/connection/routing_connection_provider.h"

#include "core/connection/firebird_connection_provider.h"

namespace tallyvane::connection {

FbConnection RoutingConnectionProvider::OpenMaster(std::stop_token stop) { return provider_.OpenMaster(stop); }

FbConnection RoutingConnectionProvider::OpenMaster(std::string_view saga_folder, std::stop_token stop) {
    return provider_.OpenMaster(saga_folder, stop);
}

FbConnection RoutingConnectionProvider::OpenFirm(const models::FirmInfo& firm, std::stop_token stop) {
    return provider_.OpenFirm(firm, stop);
}

bool RoutingConnectionProvider::WasServedFromLocalRescue(const models::FirmInfo& firm) const {
    return provider_.WasServedFromLocalRescue(firm);
}

ConnectionMetricsSnapshot RoutingConnectionProvider::Snapshot() const { return provider_.Snapshot(); }

}  // namespace tallyvane::connection
