#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct evp_pkey_st;  // OpenSSL's EVP_PKEY, kept out of this header

namespace tallyvane::platform {

//! The private key that belongs to a certificate of the store.
class ISigningKey {
public:
    virtual ~ISigningKey() = default;

    //! Runs `use` with the key as an OpenSSL EVP_PKEY. A key on a token is unlocked first, asking the
    //! user for the PIN through the store's prompt when the token is not yet logged in; the key stays
    //! usable for as long as this object lives, so the PIN is asked once. Operations on one token are
    //! serialised here. Throws CryptographicError (token absent, wrong or blocked PIN) or
    //! SecretPromptCanceled.
    virtual void Use(const std::function<void(evp_pkey_st* key)>& use) = 0;
};

//! What the signing service reads of one certificate of the user's store.
struct StoreCertificate {
    std::vector<std::uint8_t> der;  //!< the certificate, DER encoded
    //! The other certificates that came with it (the CA certificates of a PKCS#12 file, the other
    //! certificates on the same token), DER encoded; the signer builds the chain from them.
    std::vector<std::vector<std::uint8_t>> companions;
    std::shared_ptr<ISigningKey> key;  //!< the private key, null when the store holds none for it
    std::chrono::system_clock::time_point valid_from;
    std::chrono::system_clock::time_point valid_to;
    //! The bits of the key-usage extension (0x80 digital signature, 0x40 non-repudiation, ...), none
    //! when the certificate has no key-usage extension.
    std::optional<std::uint32_t> key_usage;
    std::string thumbprint;   //!< SHA-1 of the DER, upper-case hexadecimal
    std::string subject;      //!< the subject distinguished name, most specific part first
    std::string simple_name;  //!< the subject's common name (or e-mail, unit, organisation), may be empty
    std::string email;        //!< the subject's e-mail address, may be empty
    std::string origin;       //!< where it was found (file path or token label), for the log

    bool HasPrivateKey() const { return key != nullptr; }
};

//! One reading of the store.
struct CertificateListing {
    std::vector<StoreCertificate> certificates;  //!< in the store's enumeration order
    //! English lines for the log on sources that could not be read (a file with loose ownership,
    //! a token module that did not load); they never hold a secret.
    std::vector<std::string> notes;
};

//! The current user's certificates with private keys: the platform's counterpart of a personal
//! certificate store.
class ICertificateStore {
public:
    virtual ~ICertificateStore() = default;

    //! Reads the certificates now present. May ask for the password of a protected certificate file.
    //! Throws only when the store as a whole cannot be read.
    virtual CertificateListing List() = 0;

    //! Where certificates are looked for, for the log.
    virtual std::string Describe() const = 0;
};

}  // namespace tallyvane::platform
