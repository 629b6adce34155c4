#pragma once

#include "core/connection/i_connection_metrics.h"
#include "core/connection/i_connection_provider.h"
#include "core/connection/i_local_rescue_notifier.h"

namespace tallyvane::connection {

class FirebirdConnectionProvider;

//! The IConnectionProvider the rest of the program is given: forwards every
//! call to the process's one FirebirdConnectionProvider and returns its answer
//! unchanged. Holds no state of its own.
class RoutingConnectionProvider : public IConnectionProvider, public ILocalRescueNotifier, public IConnectionMetrics {
public:
    //! The provider must outlive the router.
    explicit RoutingConnectionProvider(FirebirdConnectionProvider& provider) : provider_(provider) {}

    FbConnection OpenMaster(std::stop_token stop) override;
    FbConnection OpenMaster(std::string_view saga_folder, std::stop_token stop) override;
    FbConnection OpenFirm(const models::FirmInfo& firm, std::stop_token stop) override;
    bool WasServedFromLocalRescue(const models::FirmInfo& firm) const override;
    ConnectionMetricsSnapshot Snapshot() const override;

private:
    FirebirdConnectionProvider& provider_;
};

}  // namespace tallyvane::connection
