/*
 * Finds the product of saved installations that lack one and writes the list back. Complete takes
 * the question as a function and so needs no database itself; MasterProbe makes the one that opens
 * the master through Firebird. A failed question and a failed save each end as a warning in the
 * log, with no product or false as the result.
 */
#include "app/host/install_product_completion.h"

#include <spdlog/spdlog.h>

#include "app/settings/user_config.h"
#include "core/connection/firebird_connection_provider.h"
#include "core/connection/saga_options.h"
#include "core/connection/saga_product_probe.h"
#include "core/models/saga_products.h"

namespace tallyvane::app {

InstallProductCompletion::Probe InstallProductCompletion::MasterProbe(const connection::SagaOptions& saga,
                                                                      common::Logger logger) {
    // Options and logger are captured by value, so the probe may outlive the arguments it was made
    // from.
    return [saga, logger](const std::string& path, std::stop_token stop) -> std::optional<models::SagaProduct> {
        try {
            // Made anew for each question; declared before the master, it is destroyed after it.
            connection::FirebirdConnectionProvider provider(saga, logger);
            auto master = provider.OpenMaster(path, stop);
            return connection::SagaProductProbe::Classify(master, stop);
        } catch (const std::exception& error) {
            logger->warn("The master database of {Path} could not be asked for its product: {Error}",
                         fmt::arg("Path", path), fmt::arg("Error", common::DescribeException(error)));
            return std::nullopt;
        }
    };
}

bool InstallProductCompletion::Complete(const UserConfig& settings, const Probe& probe, common::Logger logger,
                                        std::stop_token stop) {
    // Only what the program saved: an installation the administrator's file names is not copied into
    // the office's file by being asked for its product.
    auto installs = settings.ReadSavedInstallsInCopies();
    bool found = false;
    for (auto& install : installs) {
        // A stop request skips the remaining installations but does not return, so products found
        // before it are still saved below.
        if (install.product || stop.stop_requested()) continue;
        install.product = probe(install.path, stop);
        if (!install.product) continue;
        found = true;
        logger->info("The Saga installation {Path} was saved without its product; its master tells {Product}.",
                     fmt::arg("Path", install.path),
                     fmt::arg("Product", models::SagaProducts::ToDisplayName(*install.product)));
    }
    // With nothing learned the settings are not written at all.
    if (!found) return false;
    try {
        // The whole list goes back, including the installations that still have no product.
        settings.UpdateInstalls(installs);
        return true;
    } catch (const std::exception& error) {
        logger->warn("The products of the Saga installations could not be saved: {Error}",
                     fmt::arg("Error", common::DescribeException(error)));
        return false;
    }
}

}  // namespace tallyvane::app
