#pragma once

#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "core/common/log.h"
#include "core/models/saga_product.h"

namespace tallyvane::connection {
struct SagaOptions;
}

namespace tallyvane::app {

class UserConfig;

//! Installations saved without their product (by hand, by an older version, or a location typed in
//! the first-run setup) are asked at start: their master database tells single entry from double
//! entry, and the answer is saved, so their firms get the reports of their kind from the first
//! window on. A master that does not answer now is asked again at the next start; meanwhile its
//! firms count as double entry, as the settings read them.
class InstallProductCompletion {
public:
    //! The product of the installation at `path` (a local folder or host:path); none when its master
    //! cannot be asked now.
    using Probe = std::function<std::optional<models::SagaProduct>(const std::string& path, std::stop_token stop)>;

    //! Asks the master through the Saga connection settings, as a run would open it.
    static Probe MasterProbe(const connection::SagaOptions& saga, common::Logger logger);

    //! Fills in and saves the products the probe tells; true when the settings file changed. Never
    //! throws: a file that cannot be rewritten is logged and left as it is.
    static bool Complete(const UserConfig& settings, const Probe& probe, common::Logger logger,
                         std::stop_token stop = {});
};

}  // namespace tallyvane::app
