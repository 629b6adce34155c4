#pragma once

// Test support: the Firebird server of the tests (TALLYVANE_TEST_FB_HOST, _PORT, _USER, _PASSWORD,
// set by scripts/firebird-server) as the program's Saga connection settings.

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace tallyvane::app {

//! Whether the environment names the test server.
inline bool HasTestServer() {
    return std::getenv("TALLYVANE_TEST_FB_HOST") != nullptr && std::getenv("TALLYVANE_TEST_FB_PASSWORD") != nullptr;
}

//! The program's environment variables for Saga:Server, Port, User and Password, with their values.
inline std::vector<std::pair<std::string, std::string>> TestServerSagaSettings() {
    std::vector<std::pair<std::string, std::string>> settings;
    for (const auto& [name, from] :
         std::vector<std::pair<std::string, std::string>>{{"TALLYVANE_Saga__Server", "TALLYVANE_TEST_FB_HOST"},
                                                          {"TALLYVANE_Saga__Port", "TALLYVANE_TEST_FB_PORT"},
                                                          {"TALLYVANE_Saga__User", "TALLYVANE_TEST_FB_USER"},
                                                          {"TALLYVANE_Saga__Password", "TALLYVANE_TEST_FB_PASSWORD"}}) {
        const char* value = std::getenv(from.c_str());
        settings.emplace_back(name, value != nullptr ? value : "");
    }
    return settings;
}

//! Sets them in this process's environment, or takes them away.
inline void SetTestServerSagaSettings(bool set) {
    for (const auto& [name, value] : TestServerSagaSettings()) {
        if (set) {
            ::setenv(name.c_str(), value.c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
}

}  // namespace tallyvane::app
