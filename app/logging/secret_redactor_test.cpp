/*
 * Checks the masking of registered secrets and of values behind key words, and which settings keys
 * count as secret. The expected texts also pin down what must stay readable, such as prose that
 * merely mentions a password.
 */
#include "app/logging/secret_redactor.h"

#include <gtest/gtest.h>

namespace tallyvane::app {
namespace {

class SecretRedactorTest : public ::testing::Test {
protected:
    // The registered secrets are shared by the whole process and would otherwise mask text in
    // later tests.
    void TearDown() override { SecretRedactor::Clear(); }
};

TEST_F(SecretRedactorTest, MasksRegisteredSecretsAndPasswordLikeValues) {
    SecretRedactor::Register("brindlevox");
    SecretRedactor::Register("brindle");
    SecretRedactor::Register("abc");  // too short to mask safely
    // "hunter22" is not registered, so its rows depend on the key word alone. In "Saga:Password is
    // required." the colon stands before the key word, not after it, so nothing is masked.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"attach failed with brindlevox twice: brindlevox", "attach failed with *** twice: ***"},
        {"brindle and brindlevox", "*** and ***"},
        {"abc stays", "abc stays"},
        {"User=SYSDBA;Password=hunter22;Database=x", "User=SYSDBA;Password=***;Database=x"},
        {"FallbackPassword: hunter22, next", "FallbackPassword: ***, next"},
        {R"({"Saga": {"Password": "hunter 22"}})", R"({"Saga": {"Password": "***"}})"},
        {"TALLYVANE_Saga__Password=hunter22", "TALLYVANE_Saga__Password=***"},
        {"token PIN = 1234\nnext line", "token PIN = ***\nnext line"},
        {"pwd='x y'", "pwd='***'"},
        {"Saga:Password is required.", "Saga:Password is required."},
        {"Your user name and password are not defined", "Your user name and password are not defined"},
        {"mapping: ping: spinning", "mapping: ping: spinning"},
        {"Password=", "Password="},
    };
    for (const auto& c : cases) EXPECT_EQ(SecretRedactor::Redact(c.text), c.expected) << c.text;
}

TEST_F(SecretRedactorTest, SecretKeys) {
    for (const char* key : {"Saga:Password", "Saga:FallbackPassword", "TEST_FB_PASSWORD", "Smtp:Secret", "Token:Pin"}) {
        EXPECT_TRUE(SecretRedactor::IsSecretKey(key)) << key;
    }
    // "Password:Hint" fails because just the last segment counts, "Spinner" because another "n"
    // follows its "pin".
    for (const char* key : {"Saga:User", "Password:Hint", "Saga:PasswordHint", "Spinner", "Analytics:PostHogKey"}) {
        EXPECT_FALSE(SecretRedactor::IsSecretKey(key)) << key;
    }
}

}  // namespace
}  // namespace tallyvane::app
