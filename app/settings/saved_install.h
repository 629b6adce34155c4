#pragma once

#include <optional>
#include <string>

#include "core/models/saga_product.h"

namespace tallyvane::app {

//! One Saga installation as the settings file keeps it. Its product is known only when someone
//! stated it (the user, the installation scan or a look at its master database); an installation
//! saved without one is asked again at the next start rather than taken for double entry.
struct SavedInstall {
    std::string path;
    std::optional<models::SagaProduct> product;

    bool operator==(const SavedInstall&) const = default;
};

}  // namespace tallyvane::app
