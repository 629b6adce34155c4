#include "core/connection/saga_options.h"

#include <fmt/format.h>

namespace tallyvane::connection {

SagaInstallList SagaOptions::EffectiveInstalls() const {
    if (installs && !installs->empty()) return *installs;
    return {SagaInstall{saga_folder, models::SagaProduct::ContabilitateFinanciara}};
}

std::string SagaOptions::ToString() const {
    return fmt::format("SagaOptions {{ SagaFolder = {}, Server = {}, Port = {}, ReadMode = {} }}", saga_folder, server,
                       port, connection::ToString(read_mode));
}

}  // namespace tallyvane::connection
