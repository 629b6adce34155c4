/*
 * Exercises MachineSeal as a round trip: seal a secret, open it under the same values, then change
 * one value at a time and expect none back. The second test reads the real machine id of the
 * computer that runs it, so it needs a non-blank /etc/machine-id.
 */
#include "platform/machine_seal.h"

#include <gtest/gtest.h>

#include "platform/cryptographic_error.h"

namespace tallyvane::platform {
namespace {

TEST(MachineSeal, ASecretOpensOnlyUnderTheSameKeyMachineAndContext) {
    const std::string key = MachineSeal::NewKey();
    ASSERT_EQ(key.size(), MachineSeal::kKeyBytes);
    EXPECT_NE(MachineSeal::NewKey(), key);
    const std::string sealed = MachineSeal::Seal("parolă", key, "id-a", "context");
    EXPECT_EQ(sealed.find("parol"), std::string::npos);
    EXPECT_NE(MachineSeal::Seal("parolă", key, "id-a", "context"), sealed);  // a fresh nonce each time
    EXPECT_EQ(MachineSeal::Open(sealed, key, "id-a", "context"), "parolă");
    EXPECT_EQ(MachineSeal::Open(sealed, key, "id-b", "context"), std::nullopt);
    EXPECT_EQ(MachineSeal::Open(sealed, MachineSeal::NewKey(), "id-a", "context"), std::nullopt);
    EXPECT_EQ(MachineSeal::Open(sealed, key, "id-a", "altul"), std::nullopt);
    std::string damaged = sealed;
    // One flipped bit is enough, because GCM authenticates the whole message; the shortened input
    // below must likewise give none instead of throwing.
    damaged[damaged.size() / 2] ^= 1;
    EXPECT_EQ(MachineSeal::Open(damaged, key, "id-a", "context"), std::nullopt);
    EXPECT_EQ(MachineSeal::Open(sealed.substr(0, 10), key, "id-a", "context"), std::nullopt);
    // An empty secret opens to an engaged optional holding "", which callers must keep apart from
    // none.
    EXPECT_EQ(MachineSeal::Open(MachineSeal::Seal("", key, "id-a", "context"), key, "id-a", "context"), "");
    EXPECT_THROW(MachineSeal::Seal("x", "short", "id-a", "context"), CryptographicError);
}

TEST(MachineSeal, TheMachineIdIsThisComputers) {
    const std::string id = MachineSeal::MachineId();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id.find_first_of(" \r\n"), std::string::npos);
}

}  // namespace
}  // namespace tallyvane::platform
