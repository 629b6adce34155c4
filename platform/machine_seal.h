#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::platform {

//! Secrets sealed to this computer: AES-256-GCM under a key derived
//! (HKDF-SHA256) from a random machine key kept in a file and from the
//! computer's /etc/machine-id, so that a sealed file copied to another
//! computer, even with its key file, no longer opens. Like a secret sealed at
//! machine scope, any account that can read the key file can open it: the
//! folder that holds both is what limits who may.
class MachineSeal {
public:
    //! Length of a machine key, in bytes.
    static constexpr std::size_t kKeyBytes = 32;

    //! A fresh random machine key. Throws CryptographicError when the random
    //! source fails.
    static std::string NewKey();

    //! This computer's identity from /etc/machine-id, trimmed. Throws
    //! std::filesystem::filesystem_error when it cannot be read, std::runtime_error when it is blank.
    static std::string MachineId();

    //! The secret sealed under the machine key, the machine id and a context
    //! text that every seal and opening of one kind of secret shares. Throws
    //! CryptographicError for a machine key of the wrong length or a failing
    //! cipher.
    static std::string Seal(std::string_view secret, std::string_view machine_key, std::string_view machine_id,
                            std::string_view context);

    //! The secret, or none when the sealed bytes do not open under these
    //! values: sealed on another computer, with another key or context, or
    //! damaged.
    static std::optional<std::string> Open(std::string_view sealed, std::string_view machine_key,
                                           std::string_view machine_id, std::string_view context);

    //! Overwrites a buffer that held a secret, in a way the compiler keeps.
    static void Clear(std::string& secret) noexcept;
};

}  // namespace tallyvane::platform
