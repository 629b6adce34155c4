#pragma once

#include <functional>
#include <optional>
#include <stop_token>
#include <string_view>

#include "core/common/log.h"
#include "core/connection/saga_folder_test_result.h"
#include "core/connection/saga_options.h"

namespace tallyvane::connection {

class FirebirdConnectionProvider;
class IConnectionProvider;

//! Backs the connection-test button of the settings window: opens a Saga
//! folder or server form with a throw-away provider, lists its firms and
//! detects the Saga product. The settings window runs it on a worker thread.
class SagaFolderConnectionTester {
public:
    //! Lists the firms of the installation under test through the provider
    //! made for the test (with the options of the test, imported Saga Web
    //! firms left out) and gives their count. The firm catalogue supplies it.
    using FirmCounter =
        std::function<int(IConnectionProvider& provider, const SagaOptions& options, std::stop_token stop)>;

    //! `logger` is the test provider's; none discards its lines.
    SagaFolderConnectionTester(SagaOptions current, FirmCounter count_firms, common::Logger logger = nullptr);

    //! Ok with the firm count and the product (none when detection failed),
    //! or a failure carrying the failure's own message. A stop request
    //! propagates as common::OperationCanceled, never as a result.
    SagaFolderTestResult Test(std::string_view folder, std::stop_token stop) const;

    //! The settings of the test: the folder under test as SagaFolder, Safe
    //! reading, and one install, the configured one with the folder's root
    //! (keeping its product) or the folder as double entry.
    SagaOptions OptionsFor(std::string_view folder) const;

    //! The product of the folder's master database, none when it cannot be told.
    static std::optional<models::SagaProduct> TryClassify(FirebirdConnectionProvider& provider, std::string_view folder,
                                                          std::stop_token stop);

private:
    SagaOptions current_;
    FirmCounter count_firms_;
    common::Logger logger_;
};

}  // namespace tallyvane::connection
