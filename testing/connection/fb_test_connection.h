#pragma once

// Test support only (no production code includes it): how tests reach a
// database they created, through the Firebird server the test environment
// names (TALLYVANE_TEST_FB_HOST/PORT/USER/PASSWORD) or the embedded engine.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/connection/fb_connection_options.h"

namespace tallyvane::connection {

enum class FbRoute { Server, Embedded };

inline const char* ToString(FbRoute route) { return route == FbRoute::Server ? "Server" : "Embedded"; }

//! The options to open `database` by `route`; none through the server when
//! the environment does not name one (the test then skips).
inline std::optional<FbConnectionOptions> TestConnectionOptions(FbRoute route, const std::filesystem::path& database) {
    FbConnectionOptions options;
    options.database = database.string();
    options.user = "SYSDBA";
    if (route == FbRoute::Embedded) {
        options.server_type = FbServerType::Embedded;
        return options;
    }
    const char* host = std::getenv("TALLYVANE_TEST_FB_HOST");
    const char* port = std::getenv("TALLYVANE_TEST_FB_PORT");
    const char* user = std::getenv("TALLYVANE_TEST_FB_USER");
    const char* password = std::getenv("TALLYVANE_TEST_FB_PASSWORD");
    if (host == nullptr || port == nullptr || password == nullptr) return std::nullopt;
    options.data_source = host;
    options.port = std::atoi(port);
    if (user != nullptr) options.user = user;
    options.password = password;
    options.connect_timeout_seconds = 5;
    return options;
}

}  // namespace tallyvane::connection
