#pragma once

#include "testing/signing/test_pki.h"

#include <filesystem>
#include <string>

namespace tallyvane::testing {

//! A SoftHSM2 token in a folder of its own: writes a SoftHSM configuration there, points
//! SOFTHSM2_CONF at it for this process and initialises one token with a random user PIN. Keys and
//! certificates are loaded with softhsm2-util and pkcs11-tool, as an administrator would.
class SoftHsmToken {
public:
    SoftHsmToken(std::filesystem::path folder, std::string label);

    //! The SoftHSM2 PKCS#11 module.
    static std::string ModulePath();
    //! Whether the SoftHSM2 tools are installed.
    static bool Available();

    const std::string& Label() const { return label_; }
    const std::string& Pin() const { return pin_; }

    //! Puts the identity's private key and certificate on the token under the object id `id_hex`.
    void ImportIdentity(const TestIdentity& identity, const std::string& id_hex);
    //! Makes an RSA key pair on the token under `id_hex`, one that asks for the PIN again before
    //! every signature when `always_authenticate`; returns its public key as a DER file.
    std::filesystem::path GenerateKeyPair(const std::string& id_hex, bool always_authenticate);
    //! Puts a certificate alone (an issuer, or the certificate of a key made on the token) on it.
    void ImportCertificate(const TestIdentity& identity, const std::string& id_hex);

private:
    std::filesystem::path folder_;
    std::string label_;
    std::string pin_;
};

}  // namespace tallyvane::testing
