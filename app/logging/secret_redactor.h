#pragma once

#include <string>
#include <string_view>

namespace tallyvane::app {

//! Keeps secrets out of the log and the crash reports, whatever a message or an exception carries:
//! every registered secret (the configured database passwords) is masked wherever it appears, and
//! so is the value after a password, PIN or secret key written as "key=value" or "key: value" (a
//! connection string, a settings line).
class SecretRedactor {
public:
    static constexpr std::string_view kMask = "***";

    //! Masks `secret` from now on, in every thread. Texts shorter than 4 bytes are not registered:
    //! masking them would garble ordinary words.
    static void Register(std::string_view secret);
    //! Forgets every registered secret.
    static void Clear();

    //! The text with every secret masked.
    static std::string Redact(std::string_view text);

    //! True for a settings key whose value is a secret: its last segment ends with a password, PIN
    //! or secret word ("Saga:FallbackPassword", "TEST_FB_PASSWORD"), letter case ignored.
    static bool IsSecretKey(std::string_view key);
};

}  // namespace tallyvane::app
