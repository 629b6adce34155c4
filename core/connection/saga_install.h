#pragma once

#include <string>

#include "core/models/saga_product.h"

namespace tallyvane::connection {

//! One Saga installation: its root (a local folder or the host:path server
//! form) and the product its firms are booked in.
struct SagaInstall {
    std::string path;
    models::SagaProduct product = models::SagaProduct::ContabilitateFinanciara;

    bool operator==(const SagaInstall&) const = default;
};

}  // namespace tallyvane::connection
