#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct x509_st;      // OpenSSL's X509
struct evp_pkey_st;  // OpenSSL's EVP_PKEY

namespace tallyvane::testing {

//! What a test asks of an end-entity certificate.
struct TestCertificateSpec {
    std::string common_name;  //!< may hold Romanian letters
    std::string email;        //!< empty: no e-mail in the subject
    //! OpenSSL's key-usage text ("digitalSignature,nonRepudiation"); none: no key-usage extension.
    std::optional<std::string> key_usage = "digitalSignature,nonRepudiation";
    std::string extended_key_usage;  //!< OpenSSL's text ("timeStamping"), empty: none
    std::chrono::system_clock::time_point not_before = std::chrono::system_clock::now() - std::chrono::hours(24);
    std::chrono::system_clock::time_point not_after = std::chrono::system_clock::now() + std::chrono::hours(24 * 365);
};

//! A certificate with its key, as files in the PKI's folder.
struct TestIdentity {
    std::filesystem::path certificate_pem;
    std::filesystem::path certificate_der;
    std::filesystem::path key_pem;  //!< unencrypted PKCS#8; empty when the key lives on a token
    std::string thumbprint;         //!< SHA-1, upper-case hexadecimal
};

//! A three-level test certificate authority made with OpenSSL: a self-signed root, an
//! intermediate issued by it, and the end-entity certificates the test asks for, issued by the
//! intermediate. RSA 2048 keys throughout. Everything lives under `folder`.
class TestPki {
public:
    explicit TestPki(std::filesystem::path folder);
    ~TestPki();
    TestPki(const TestPki&) = delete;
    TestPki& operator=(const TestPki&) = delete;

    const TestIdentity& Root() const { return root_; }
    const TestIdentity& Intermediate() const { return intermediate_; }
    const std::filesystem::path& Folder() const { return folder_; }

    //! Issues an end-entity certificate from the intermediate; `name` names its files.
    TestIdentity Issue(const std::string& name, const TestCertificateSpec& spec);

    //! Issues an end-entity certificate for a key made elsewhere (on a token), given its public key
    //! as DER SubjectPublicKeyInfo; the identity has no key file.
    TestIdentity IssueFor(const std::string& name, const TestCertificateSpec& spec,
                          const std::filesystem::path& public_key_der);

    //! Writes a PKCS#12 file with the certificate, its key and the intermediate and root. Without a
    //! password the file has neither encryption nor a password.
    void WritePkcs12(const TestIdentity& identity, const std::filesystem::path& file,
                     const std::optional<std::string>& password) const;

    //! A random secret for PINs and passwords in tests, so that none is written in the code.
    static std::string RandomSecret();

private:
    struct Keys;

    //! A certificate for `key` issued by the intermediate (an OpenSSL X509 the caller frees).
    ::x509_st* MakeEndEntityCertificate(const TestCertificateSpec& spec, ::evp_pkey_st* key);

    std::filesystem::path folder_;
    std::unique_ptr<Keys> keys_;
    TestIdentity root_;
    TestIdentity intermediate_;
    int next_serial_ = 1;
};

}  // namespace tallyvane::testing
