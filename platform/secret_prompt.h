#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace tallyvane::platform {

//! What kind of secret is asked for.
enum class SecretKind {
    TokenPin,      //!< the user PIN of a hardware token or smart card
    FilePassword,  //!< the password of a PKCS#12 certificate file
};

//! One question to the user.
struct SecretRequest {
    SecretKind kind = SecretKind::TokenPin;
    std::string label;    //!< the token's label or the certificate file's name
    std::string message;  //!< the Romanian sentence the prompt shows
    bool retry = false;   //!< the previous answer was wrong
};

//! Asks the user for a PIN or a password. Tokens and certificate files go through the same prompt,
//! so the desktop shows one kind of dialog for both. Implementations must mask the input and must
//! not keep, log or show the answer.
class ISecretPrompt {
public:
    virtual ~ISecretPrompt() = default;

    //! The secret the user typed, or none when the user cancelled. May be called from a worker
    //! thread. The caller wipes the returned text (`WipeSecret`) as soon as it has used it.
    virtual std::optional<std::string> Ask(const SecretRequest& request) = 0;
};

//! The user cancelled a PIN or password prompt.
class SecretPromptCanceled : public std::runtime_error {
public:
    explicit SecretPromptCanceled(const std::string& message) : std::runtime_error(message) {}
};

//! Overwrites the characters of a secret before the string releases its memory, and empties it.
void WipeSecret(std::string& secret) noexcept;

//! Wipes a secret when it goes out of scope, also when an exception passes.
class SecretWiper {
public:
    explicit SecretWiper(std::string& secret) noexcept : secret_(secret) {}
    SecretWiper(const SecretWiper&) = delete;
    SecretWiper& operator=(const SecretWiper&) = delete;
    ~SecretWiper() { WipeSecret(secret_); }

private:
    std::string& secret_;
};

}  // namespace tallyvane::platform
