/*
 * Makes a throwaway certificate authority with OpenSSL and writes PEM files that a TLS client and
 * server can load. The constructor creates the root, and the issuing methods sign with it or with
 * a second root: MakeCertificate fills in the common fields, AddExtension adds what sets the
 * certificate's role, signing comes last, and the results go to files in folder_. Serial numbers
 * of issued certificates come from one shared counter that nothing here locks, so calls must not
 * overlap.
 */
#include "testing/net/test_tls_authority.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace tallyvane::testing {
namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test TLS authority: ") + what + " failed");
}

KeyPtr NewKey() {
    KeyPtr key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    Check(key != nullptr, "key generation");
    return key;
}

// The context lets OpenSSL work values out of the certificates: "hash" needs the subject's public
// key, "keyid:always" the issuer's key identifier. For a root both are the same certificate, which
// is why MakeCertificate adds the subject identifier first.
void AddExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    Check(extension != nullptr, "extension");
    X509_add_ext(certificate, extension, -1);
    // X509_add_ext() stores a copy, so the extension is freed here.
    X509_EXTENSION_free(extension);
}

//! A certificate for `key` named `common_name`, issued by `issuer` (none: self-signed), not yet signed.
CertPtr MakeCertificate(int serial, const std::string& common_name, EVP_PKEY* key, X509* issuer) {
    CertPtr certificate(X509_new(), &X509_free);
    // Version numbers count from 0, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
    const auto now = std::chrono::system_clock::now();
    // Valid from a day ago, so a clock running slightly behind still accepts it, until 365 days
    // from now.
    Check(ASN1_TIME_set(X509_getm_notBefore(certificate.get()),
                        std::chrono::system_clock::to_time_t(now - std::chrono::hours(24))) != nullptr,
          "time");
    Check(ASN1_TIME_set(X509_getm_notAfter(certificate.get()),
                        std::chrono::system_clock::to_time_t(now + std::chrono::hours(24 * 365))) != nullptr,
          "time");
    X509_set_pubkey(certificate.get(), key);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Tallyvane Test"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(common_name.c_str()),
                               -1, -1, 0);
    // The name is copied, so a self-signed certificate must have its O and CN entries before this.
    X509_set_issuer_name(certificate.get(), issuer != nullptr ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer != nullptr ? issuer : certificate.get();
    AddExtension(certificate.get(), signer, NID_subject_key_identifier, "hash");
    AddExtension(certificate.get(), signer, NID_authority_key_identifier, "keyid:always");
    return certificate;
}

CertPtr MakeRoot(const std::string& common_name, EVP_PKEY* key) {
    CertPtr root = MakeCertificate(1, common_name, key, nullptr);
    AddExtension(root.get(), root.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(root.get(), root.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // The signature covers the extensions, so they must all be in place before it.
    Check(X509_sign(root.get(), key, EVP_sha256()) > 0, "root signing");
    return root;
}

void WriteCertificate(const std::filesystem::path& file, X509* certificate) {
    FILE* out = std::fopen(file.c_str(), "wb");
    Check(out != nullptr, "opening a certificate file");
    const bool ok = PEM_write_X509(out, certificate) == 1;
    // Closed before the check, which may throw, so the file handle does not leak.
    std::fclose(out);
    Check(ok, "writing a certificate");
}

void WriteKey(const std::filesystem::path& file, EVP_PKEY* key) {
    FILE* out = std::fopen(file.c_str(), "wb");
    Check(out != nullptr, "opening a key file");
    const bool ok = PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(out);
    Check(ok, "writing a key");
}

}  // namespace

// The root's private key stays in memory; only its certificate is written to a file.
struct TestTlsAuthority::Keys {
    KeyPtr root_key{nullptr, &EVP_PKEY_free};
    CertPtr root{nullptr, &X509_free};
};

TestTlsAuthority::TestTlsAuthority(std::filesystem::path folder)
    : folder_(std::move(folder)), keys_(std::make_unique<Keys>()) {
    std::filesystem::create_directories(folder_);
    keys_->root_key = NewKey();
    keys_->root = MakeRoot("Tallyvane Test Mail Root", keys_->root_key.get());
    ca_file_ = folder_ / "test-ca.pem";
    WriteCertificate(ca_file_, keys_->root.get());
}

TestTlsAuthority::~TestTlsAuthority() = default;

// Needs at least one DNS name or IP address, since the first one becomes the common name. The
// files are name.pem and name.key in folder_: a repeated name overwrites the earlier pair, and
// "test-ca" would overwrite the root certificate.
TlsServerIdentity TestTlsAuthority::IssueServer(const std::string& name, const std::vector<std::string>& dns_names,
                                                const std::vector<std::string>& ip_addresses) {
    KeyPtr key = NewKey();
    const std::string common_name = !dns_names.empty() ? dns_names.front() : ip_addresses.front();
    CertPtr certificate = MakeCertificate(next_serial_++, common_name, key.get(), keys_->root.get());
    std::string names;
    for (const std::string& dns : dns_names) names += (names.empty() ? "DNS:" : ",DNS:") + dns;
    for (const std::string& ip : ip_addresses) names += (names.empty() ? "IP:" : ",IP:") + ip;
    AddExtension(certificate.get(), keys_->root.get(), NID_subject_alt_name, names);
    AddExtension(certificate.get(), keys_->root.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(certificate.get(), keys_->root.get(), NID_key_usage, "critical,digitalSignature");
    AddExtension(certificate.get(), keys_->root.get(), NID_ext_key_usage, "serverAuth");
    Check(X509_sign(certificate.get(), keys_->root_key.get(), EVP_sha256()) > 0, "server signing");
    TlsServerIdentity identity{folder_ / (name + ".pem"), folder_ / (name + ".key")};
    WriteCertificate(identity.certificate_pem, certificate.get());
    WriteKey(identity.key_pem, key.get());
    return identity;
}

TlsServerIdentity TestTlsAuthority::IssueUntrusted(const std::string& name) {
    KeyPtr other_root_key = NewKey();
    CertPtr other_root = MakeRoot("Tallyvane Unknown Root", other_root_key.get());
    KeyPtr key = NewKey();
    CertPtr certificate = MakeCertificate(next_serial_++, "127.0.0.1", key.get(), other_root.get());
    AddExtension(certificate.get(), other_root.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    AddExtension(certificate.get(), other_root.get(), NID_ext_key_usage, "serverAuth");
    Check(X509_sign(certificate.get(), other_root_key.get(), EVP_sha256()) > 0, "server signing");
    TlsServerIdentity identity{folder_ / (name + ".pem"), folder_ / (name + ".key")};
    WriteCertificate(identity.certificate_pem, certificate.get());
    WriteKey(identity.key_pem, key.get());
    return identity;
}

}  // namespace tallyvane::testing
