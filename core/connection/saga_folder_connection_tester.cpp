/*
 * Tries out a Saga folder with settings derived from the current ones and a provider that lives
 * for one call. Test first counts the firms through the supplied callback, then asks TryClassify
 * for the product, and turns failures into a result the settings window can show. Only a count
 * failure fails the test; a product that cannot be told is left empty. A requested stop leaves
 * both steps as an exception.
 */
#include "core/connection/saga_folder_connection_tester.h"

#include <spdlog/spdlog.h>

#include "core/common/operation_canceled.h"
#include "core/connection/connection_failure_classifier.h"
#include "core/connection/firebird_connection_provider.h"
#include "core/connection/saga_installs.h"
#include "core/connection/saga_product_probe.h"

namespace tallyvane::connection {

// A missing logger is replaced at once, so the later logging call needs no null check.
SagaFolderConnectionTester::SagaFolderConnectionTester(SagaOptions current, FirmCounter count_firms,
                                                       common::Logger logger)
    : current_(std::move(current)),
      count_firms_(std::move(count_firms)),
      logger_(logger ? std::move(logger) : common::NullLogger()) {}

SagaOptions SagaFolderConnectionTester::OptionsFor(std::string_view folder) const {
    SagaOptions options = current_;
    options.saga_folder = folder;
    // A fixed mode also spares the test the probe that Auto would run first.
    options.read_mode = ReadMode::Safe;
    SagaInstall install{std::string(folder), models::SagaProduct::ContabilitateFinanciara};
    if (current_.installs) {
        // The first configured install with the same root wins and is copied whole, so the list
        // keeps its configured spelling: "/srv/b/" finds "/srv/b", while saga_folder stays
        // "/srv/b/".
        for (const SagaInstall& configured : *current_.installs) {
            if (SagaInstalls::SameRoot(configured.path, folder)) {
                install = configured;
                break;
            }
        }
    }
    // A new list replaces the pointer in the copied options; the list shared with current_ is not
    // altered.
    options.installs = std::make_shared<const SagaInstallList>(SagaInstallList{install});
    return options;
}

SagaFolderTestResult SagaFolderConnectionTester::Test(std::string_view folder, std::stop_token stop) const {
    const SagaOptions options = OptionsFor(folder);
    // Its own metrics and memory, dropped with the call.
    FirebirdConnectionProvider provider(options, logger_);
    try {
        SagaFolderTestResult result;
        // Counting comes first because its exception decides the outcome; classification
        // afterwards can only add the product.
        result.firm_count = count_firms_(provider, options, stop);
        result.product = TryClassify(provider, folder, stop);
        result.ok = true;
        return result;
    } catch (const std::exception& failure) {
        // Cancellation is also how an expired deadline shows up. It propagates only when the
        // caller asked to stop; otherwise it becomes an ordinary failure result.
        if (dynamic_cast<const common::OperationCanceled*>(&failure) != nullptr && stop.stop_requested()) throw;
        if (ConnectionFailureClassifier::Classify(failure) == models::FailureReason::AuthFailed) {
            // The server's English words stay in the log, for support.
            logger_->warn("Connection test of {Folder}: the Firebird server refused the login. {Error}",
                          fmt::arg("Folder", std::string(folder)),
                          fmt::arg("Error", common::DescribeException(failure)));
            // The shared text has no final full stop, so one is added to make it a sentence.
            SagaFolderTestResult refused =
                SagaFolderTestResult::Failure(std::string(ConnectionFailureClassifier::kRefusedLoginText) + ".");
            refused.login_refused = true;
            return refused;
        }
        return SagaFolderTestResult::Failure(failure.what());
    }
}

std::optional<models::SagaProduct> SagaFolderConnectionTester::TryClassify(FirebirdConnectionProvider& provider,
                                                                           std::string_view folder,
                                                                           std::stop_token stop) {
    try {
        FbConnection master = provider.OpenMaster(folder, stop);
        return SagaProductProbe::Classify(master, stop);
    } catch (const common::OperationCanceled&) {
        // A time-out falls through to "none", like the other failures swallowed below, so the firm
        // count already obtained is not lost.
        if (stop.stop_requested()) throw;
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace tallyvane::connection
