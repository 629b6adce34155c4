#include "ui/saga/saga_connection_test_message.h"

#include <gtest/gtest.h>

#include "core/connection/saga_folder_test_result.h"

namespace tallyvane::ui {
namespace {

using connection::SagaFolderTestResult;

TEST(SagaConnectionTestMessageTest, TheFirmCountReadsAsRomanianCountsIt) {
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {1, "o firmă"},       {0, "0 firme"},          {2, "2 firme"},        {19, "19 firme"},
        {20, "20 de firme"},  {99, "99 de firme"},     {100, "100 de firme"}, {101, "101 firme"},
        {119, "119 firme"},   {120, "120 de firme"},   {200, "200 de firme"}, {201, "201 firme"},
        {1001, "1001 firme"}, {1020, "1020 de firme"},
    };
    for (const auto& [count, text] : cases) {
        EXPECT_EQ(SagaConnectionTestMessage::Firms(count), text) << count;
        EXPECT_EQ(SagaConnectionTestMessage::Format({.ok = true, .firm_count = count}).first,
                  count == 0 ? "Conexiune reușită, dar nu s-a găsit nicio firmă la această cale. Verificați dacă "
                               "este folderul corect de instalare Saga."
                             : "Conexiune reușită \u2014 " + text + " găsite.")
            << count;
    }
}

TEST(SagaConnectionTestMessageTest, EachOutcomeHasItsSeverity) {
    EXPECT_EQ(SagaConnectionTestMessage::Format({.ok = true, .firm_count = 20}),
              std::pair(std::string("Conexiune reușită \u2014 20 de firme găsite."), TestResultSeverity::Success));
    EXPECT_EQ(SagaConnectionTestMessage::Format({.ok = true, .firm_count = 0}).second, TestResultSeverity::Warning);
    // The error is shown exactly as the test reported it.
    EXPECT_EQ(SagaConnectionTestMessage::Format(SagaFolderTestResult::Failure("  Folderul „X” nu există.\n")),
              std::pair(std::string("Eșec:   Folderul „X” nu există.\n"), TestResultSeverity::Danger));
}

}  // namespace
}  // namespace tallyvane::ui
