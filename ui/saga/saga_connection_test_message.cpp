/*
 * Turns a connection test's result into one line and its severity, looking at failure first, then
 * at a count of zero, so the firm count matters only for a connection that worked.
 */
#include "ui/saga/saga_connection_test_message.h"

#include "core/connection/saga_folder_test_result.h"

namespace tallyvane::ui {

std::pair<std::string, TestResultSeverity> SagaConnectionTestMessage::Format(
    const connection::SagaFolderTestResult& result) {
    if (!result.ok) return {"Eșec: " + result.error.value_or(""), TestResultSeverity::Danger};
    if (result.firm_count == 0) {
        return {
            "Conexiune reușită, dar nu s-a găsit nicio firmă la această cale. Verificați dacă este folderul "
            "corect de instalare Saga.",
            TestResultSeverity::Warning};
    }
    return {"Conexiune reușită \u2014 " + Firms(result.firm_count) + " găsite.", TestResultSeverity::Success};
}

std::string SagaConnectionTestMessage::Firms(std::int32_t count) {
    if (count == 1) return "o firmă";
    // The last two digits decide: 119 gives 19 and "119 firme", 120 gives 20 and "120 de firme".
    // 100 gives 0 and takes "de", so a count of 0 needs its own test.
    const std::int32_t last_two = count % 100;
    // Romanian counts 0 to 19 (and 100 to 119, ...) without "de"; 0 itself reads "0 firme".
    if (count == 0 || (last_two >= 1 && last_two <= 19)) return std::to_string(count) + " firme";
    return std::to_string(count) + " de firme";
}

}  // namespace tallyvane::ui
