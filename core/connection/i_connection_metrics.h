#pragma once

#include "core/connection/connection_metrics_snapshot.h"

namespace tallyvane::connection {

//! The connection figures for the diagnostic bundle.
class IConnectionMetrics {
public:
    virtual ~IConnectionMetrics() = default;
    virtual ConnectionMetricsSnapshot Snapshot() const = 0;
};

}  // namespace tallyvane::connection
