#pragma once

// Test support: tests whose texts show the computer's local time run in
// Bucharest's time zone (UTC+2 in winter, UTC+3 in summer) with a folder of
// their own.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "testing/files/temp_folder_test.h"

namespace tallyvane::email {

class BucharestTimeTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        if (const char* zone = std::getenv("TZ")) saved_ = zone;
        // The rule itself rather than a zone name, so no time-zone database is needed.
        ::setenv("TZ", "EET-2EEST,M3.5.0/3,M10.5.0/4", 1);
        ::tzset();
    }
    void TearDown() override {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
        TempFolderTest::TearDown();
    }

private:
    std::optional<std::string> saved_;
};

}  // namespace tallyvane::email
