#pragma once

// Test support only (no production code includes it): Saga databases opened
// straight through the embedded engine, where a repository test needs no
// connection behaviour of the program's own provider.

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <stop_token>
#include <string_view>

#include "core/connection/i_connection_provider.h"
#include "core/models/firm_info.h"
#include "testing/connection/fb_test_connection.h"

namespace tallyvane::testing {

//! A firm's database at <install root>/<code>/cont_baza.fdb and an
//! installation's master at <install root>/config.fdb, both embedded; counts
//! what it opened.
class EmbeddedSagaProvider : public connection::IConnectionProvider {
public:
    connection::FbConnection OpenMaster(std::stop_token) override {
        throw std::logic_error("the tests name the installation");
    }
    connection::FbConnection OpenMaster(std::string_view saga_folder, std::stop_token stop) override {
        ++master_opens;
        return Open(std::filesystem::path(saga_folder) / "config.fdb", stop);
    }
    connection::FbConnection OpenFirm(const models::FirmInfo& firm, std::stop_token stop) override {
        ++firm_opens;
        return Open(std::filesystem::path(firm.install_root) / firm.code / "cont_baza.fdb", stop);
    }

    std::atomic<int> master_opens{0};
    std::atomic<int> firm_opens{0};

private:
    static connection::FbConnection Open(const std::filesystem::path& database, std::stop_token stop) {
        if (!std::filesystem::exists(database)) throw std::runtime_error("no database at " + database.string());
        return connection::FbConnection::Open(
            *connection::TestConnectionOptions(connection::FbRoute::Embedded, database), stop);
    }
};

}  // namespace tallyvane::testing
