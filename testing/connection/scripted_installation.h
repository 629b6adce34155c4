#pragma once

// Test support only (no production code includes it): the connection layer
// the catalogue tests read Saga-shaped installations through, and small
// installations written statement by statement for the cases the generated
// ones do not hold.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/connection/firebird_connection_provider.h"
#include "testing/connection/saga_test_server.h"
#include "testing/saga/firebird_database.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/saga_fixture.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::testing {

//! Settings for the test server with these installations (the first is the
//! primary folder); none when the environment names no server.
inline std::optional<connection::SagaOptions> InstallsOptions(std::vector<connection::SagaInstall> installs) {
    auto options = connection::TestServerOptions(installs.front().path);
    if (!options) return std::nullopt;
    options->installs = std::make_shared<const connection::SagaInstallList>(std::move(installs));
    return options;
}

inline connection::SagaInstall InstallOf(const SagaInstallation& installation) {
    return {installation.root.string(), installation.data.product == testing::FixtureProduct::PartidaSimpla
                                            ? models::SagaProduct::PartidaSimpla
                                            : models::SagaProduct::ContabilitateFinanciara};
}

//! A hand-written installation: config.fdb from the master's scripts, and per
//! firm folder a cont_baza.fdb from its own; shared with the server. Each
//! script is committed before the next runs, so tables made by one can be
//! filled by the next.
class ScriptedInstallation {
public:
    using Scripts = std::vector<std::string>;

    ScriptedInstallation(const Scripts& master_scripts, const std::vector<std::pair<std::string, Scripts>>& firms)
        : folder_("tallyvane-scripted") {
        Write(root() / "config.fdb", master_scripts);
        for (const auto& [code, scripts] : firms) Write(root() / code / "cont_baza.fdb", scripts);
        testing::ShareWithFirebirdServer(root());
    }

    std::filesystem::path root() const { return folder_.Path() / "saga"; }

private:
    static void Write(const std::filesystem::path& file, const Scripts& scripts) {
        std::filesystem::create_directories(file.parent_path());
        auto database = testing::FirebirdDatabase::Create(file);
        for (const auto& script : scripts) database.ExecuteScript(script);
        database.Close();
    }

    testing::TempFolder folder_;
};

}  // namespace tallyvane::testing
