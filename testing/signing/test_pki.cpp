/*
 * Creates a small certificate hierarchy with OpenSSL: a self-signed root, an intermediate signed
 * by it, and end-entity certificates signed by the intermediate. The constructor makes both
 * authorities and keeps their keys in memory, where later issuing calls use them. Each certificate
 * takes the same path: fields are filled in, extensions added, the signature made, and the result
 * written to the folder as files with a thumbprint. Serial numbers come from one counter shared by
 * all of them. A failed check throws std::runtime_error.
 */
#include "testing/signing/test_pki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace tallyvane::testing {
namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test PKI: ") + what + " failed");
}

KeyPtr NewKey() { return KeyPtr(EVP_RSA_gen(2048), &EVP_PKEY_free); }

// The value uses OpenSSL's configuration syntax, where a leading "critical," marks the extension
// critical. The context supplies the certificates from which "hash" and "keyid" values are
// computed. X509_add_ext stores a copy, so the extension is freed here.
void AddExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    Check(extension != nullptr, "extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

void SetTime(ASN1_TIME* field, std::chrono::system_clock::time_point when) {
    Check(ASN1_TIME_set(field, std::chrono::system_clock::to_time_t(when)) != nullptr, "time");
}

// Returns the certificate unsigned, so that callers can add more extensions before Sign. A null
// issuer means self-signed: the certificate then serves as its own issuer for both the name and
// the key identifier.
CertPtr MakeCertificate(int serial, const std::string& common_name, const std::string& email, EVP_PKEY* key,
                        X509* issuer, std::chrono::system_clock::time_point not_before,
                        std::chrono::system_clock::time_point not_after) {
    CertPtr certificate(X509_new(), &X509_free);
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
    SetTime(X509_getm_notBefore(certificate.get()), not_before);
    SetTime(X509_getm_notAfter(certificate.get()), not_after);
    X509_set_pubkey(certificate.get(), key);
    // This pointer refers to the name inside the certificate, so the entries added below change
    // the certificate directly.
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "C", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("RO"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Tallyvane Test"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(common_name.c_str()),
                               -1, -1, 0);
    if (!email.empty()) {
        X509_NAME_add_entry_by_NID(name, NID_pkcs9_emailAddress, MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(email.c_str()), -1, -1, 0);
    }
    X509_set_issuer_name(certificate.get(), issuer != nullptr ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer != nullptr ? issuer : certificate.get();
    // The subject key identifier hashes the public key, so the key must be set by now. It also has
    // to come before the authority key identifier, which copies the issuer's identifier; in a
    // self-signed certificate that is the one just added.
    AddExtension(certificate.get(), signer, NID_subject_key_identifier, "hash");
    AddExtension(certificate.get(), signer, NID_authority_key_identifier, "keyid:always");
    return certificate;
}

// The signature covers the fields and extensions, so this must be the last change to a
// certificate; a later edit would invalidate it.
void Sign(X509* certificate, EVP_PKEY* key) {
    Check(X509_sign(certificate, key, EVP_sha256()) > 0, "certificate signing");
}

// Gives the SHA-1 digest of the encoded certificate as 40 uppercase hex digits without separators;
// a byte of 10 becomes "0A". The signature is part of the digest, so the certificate has to be
// signed first.
std::string Thumbprint(X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    X509_digest(certificate, EVP_sha1(), digest, &length);
    std::string text;
    char pair[3];
    for (unsigned i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", digest[i]);
        text += pair;
    }
    return text;
}

// Writes name.pem, name.der and name.key into the folder, replacing files already there, so names
// must differ within one folder. With a null key no key file is written and key_pem is left empty,
// which tells callers that the private key is held elsewhere.
TestIdentity WriteIdentity(const std::filesystem::path& folder, const std::string& name, X509* certificate,
                           EVP_PKEY* key) {
    TestIdentity identity{folder / (name + ".pem"), folder / (name + ".der"), folder / (name + ".key"),
                          Thumbprint(certificate)};
    FILE* out = std::fopen(identity.certificate_pem.c_str(), "w");
    Check(out != nullptr && PEM_write_X509(out, certificate) == 1, "writing a certificate");
    std::fclose(out);
    out = std::fopen(identity.certificate_der.c_str(), "wb");
    Check(out != nullptr && i2d_X509_fp(out, certificate) == 1, "writing a certificate");
    std::fclose(out);
    if (key == nullptr) {
        identity.key_pem.clear();
        return identity;
    }
    out = std::fopen(identity.key_pem.c_str(), "w");
    // Without a cipher the key is stored unencrypted, in the PKCS#8 form that softhsm2-util
    // imports.
    Check(out != nullptr && PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "writing a key");
    std::fclose(out);
    return identity;
}

CertPtr ReadCertificate(const std::filesystem::path& pem) {
    FILE* in = std::fopen(pem.c_str(), "r");
    Check(in != nullptr, "reading a certificate");
    CertPtr certificate(PEM_read_X509(in, nullptr, nullptr, nullptr), &X509_free);
    std::fclose(in);
    Check(certificate != nullptr, "reading a certificate");
    return certificate;
}

KeyPtr ReadKey(const std::filesystem::path& pem) {
    FILE* in = std::fopen(pem.c_str(), "r");
    Check(in != nullptr, "reading a key");
    KeyPtr key(PEM_read_PrivateKey(in, nullptr, nullptr, nullptr), &EVP_PKEY_free);
    std::fclose(in);
    Check(key != nullptr, "reading a key");
    return key;
}

}  // namespace

// The smart pointers carry a function pointer as deleter and so have no default constructor; each
// member needs its explicit null and deleter.
struct TestPki::Keys {
    KeyPtr root_key{nullptr, &EVP_PKEY_free};
    CertPtr root{nullptr, &X509_free};
    KeyPtr intermediate_key{nullptr, &EVP_PKEY_free};
    CertPtr intermediate{nullptr, &X509_free};
};

TestPki::TestPki(std::filesystem::path folder) : folder_(std::move(folder)), keys_(std::make_unique<Keys>()) {
    std::filesystem::create_directories(folder_);
    const auto now = std::chrono::system_clock::now();
    // A year here is 365 days, leap days ignored, so the root lasts 3650 days from now and the
    // intermediate 1825. Both start 365 days in the past, which leaves room for end-entity
    // certificates that are dated back or already expired.
    const auto years = std::chrono::hours(24 * 365);

    keys_->root_key = NewKey();
    keys_->root = MakeCertificate(next_serial_++, "Tallyvane Test Root CA", "", keys_->root_key.get(), nullptr,
                                  now - years, now + 10 * years);
    AddExtension(keys_->root.get(), keys_->root.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(keys_->root.get(), keys_->root.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    Sign(keys_->root.get(), keys_->root_key.get());
    root_ = WriteIdentity(folder_, "root", keys_->root.get(), keys_->root_key.get());

    keys_->intermediate_key = NewKey();
    keys_->intermediate =
        MakeCertificate(next_serial_++, "Tallyvane Test Intermediate CA", "", keys_->intermediate_key.get(),
                        keys_->root.get(), now - years, now + 5 * years);
    // A path length of 0 lets the intermediate sign end-entity certificates but no further
    // authority.
    AddExtension(keys_->intermediate.get(), keys_->root.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(keys_->intermediate.get(), keys_->root.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    Sign(keys_->intermediate.get(), keys_->root_key.get());
    intermediate_ = WriteIdentity(folder_, "intermediate", keys_->intermediate.get(), keys_->intermediate_key.get());
}

// Defined here because destroying the keys needs the complete Keys type.
TestPki::~TestPki() = default;

TestIdentity TestPki::Issue(const std::string& name, const TestCertificateSpec& spec) {
    KeyPtr key = NewKey();
    CertPtr certificate(MakeEndEntityCertificate(spec, key.get()), &X509_free);
    return WriteIdentity(folder_, name, certificate.get(), key.get());
}

// Certifies a key whose private half is not available, such as one generated on a token. The file
// must hold a DER SubjectPublicKeyInfo, and the returned identity has no key file.
TestIdentity TestPki::IssueFor(const std::string& name, const TestCertificateSpec& spec,
                               const std::filesystem::path& public_key_der) {
    FILE* in = std::fopen(public_key_der.c_str(), "rb");
    Check(in != nullptr, "reading a public key");
    KeyPtr key(d2i_PUBKEY_fp(in, nullptr), &EVP_PKEY_free);
    std::fclose(in);
    Check(key != nullptr, "reading a public key");
    CertPtr certificate(MakeEndEntityCertificate(spec, key.get()), &X509_free);
    return WriteIdentity(folder_, name, certificate.get(), nullptr);
}

// The caller owns the returned certificate and has to free it. The dates are taken from the spec
// as they stand and are not limited to the intermediate's own validity.
X509* TestPki::MakeEndEntityCertificate(const TestCertificateSpec& spec, EVP_PKEY* key) {
    CertPtr certificate = MakeCertificate(next_serial_++, spec.common_name, spec.email, key, keys_->intermediate.get(),
                                          spec.not_before, spec.not_after);
    AddExtension(certificate.get(), keys_->intermediate.get(), NID_basic_constraints, "critical,CA:FALSE");
    // An unset key usage leaves the extension out altogether, as does an empty extended key usage
    // below. A usage of "digitalSignature" becomes "critical,digitalSignature".
    if (spec.key_usage)
        AddExtension(certificate.get(), keys_->intermediate.get(), NID_key_usage, "critical," + *spec.key_usage);
    if (!spec.extended_key_usage.empty()) {
        AddExtension(certificate.get(), keys_->intermediate.get(), NID_ext_key_usage,
                     "critical," + spec.extended_key_usage);
    }
    Sign(certificate.get(), keys_->intermediate_key.get());
    return certificate.release();
}

// Reads the certificate and key back from the identity's files, so an identity from IssueFor,
// which has no key file, makes this throw. The file also gets the intermediate and the root, so
// that a reader can build the whole chain.
void TestPki::WritePkcs12(const TestIdentity& identity, const std::filesystem::path& file,
                          const std::optional<std::string>& password) const {
    CertPtr certificate = ReadCertificate(identity.certificate_pem);
    KeyPtr key = ReadKey(identity.key_pem);
    STACK_OF(X509)* authorities = sk_X509_new_null();
    // The stack only borrows the two authorities; sk_X509_free releases the stack and leaves the
    // certificates to keys_.
    sk_X509_push(authorities, keys_->intermediate.get());
    sk_X509_push(authorities, keys_->root.get());
    // Without a password: no encryption at all (-1) and no MAC, like "openssl pkcs12 -export -nodes -nomac".
    const int no_encryption = password ? 0 : -1;
    // A zero selects OpenSSL's default algorithm or iteration count. The call returns null when
    // the key does not belong to the certificate.
    PKCS12* p12 = PKCS12_create(password ? password->c_str() : nullptr, "test", key.get(), certificate.get(),
                                authorities, no_encryption, no_encryption, 0, password ? 0 : -1, 0);
    sk_X509_free(authorities);
    Check(p12 != nullptr, "PKCS#12 creation");
    FILE* out = std::fopen(file.c_str(), "wb");
    Check(out != nullptr && i2d_PKCS12_fp(out, p12) == 1, "writing a PKCS#12 file");
    std::fclose(out);
    PKCS12_free(p12);
}

// Gives six decimal digits, one per random byte: 47 becomes "7". As a string it keeps leading
// zeros.
std::string TestPki::RandomSecret() {
    unsigned char bytes[6];
    Check(RAND_bytes(bytes, sizeof bytes) == 1, "random bytes");
    std::string secret;
    for (unsigned char byte : bytes) secret += std::to_string(byte % 10);
    return secret;
}

}  // namespace tallyvane::testing
