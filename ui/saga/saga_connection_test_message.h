#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace tallyvane::connection {
struct SagaFolderTestResult;
}

namespace tallyvane::ui {

//! How the line under the installations list is coloured: success, warning or danger text.
enum class TestResultSeverity {
    Success = 0,
    Warning = 1,
    Danger = 2,
};

//! The Romanian line that tells the user how the connection test of a Saga installation went.
class SagaConnectionTestMessage {
public:
    //! "Conexiune reușită — 20 de firme găsite." (Success), the no-firms warning for a connection that
    //! found none, or "Eșec: " and the test's error as it came (Danger).
    static std::pair<std::string, TestResultSeverity> Format(const connection::SagaFolderTestResult& result);
    //! "o firmă", "0 firme", "19 firme", "20 de firme", "101 firme", "120 de firme": the preposition
    //! "de" stands before a number whose last two digits are 00 or 20 to 99.
    static std::string Firms(std::int32_t count);
};

}  // namespace tallyvane::ui
