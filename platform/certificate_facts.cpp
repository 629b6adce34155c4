/*
 * Turns an OpenSSL certificate into plain values: its DER bytes, validity, key usage, thumbprint
 * and names. ReadCertificateFacts drives the small converters above it and leaves the certificate
 * with its caller. What cannot be read becomes an empty or default value rather than an error.
 * Memory that OpenSSL allocates is copied into standard types and released in the same function.
 */
#include "platform/certificate_facts.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <memory>

namespace tallyvane::platform {
namespace {

// A missing or unreadable time becomes the clock's epoch, which callers cannot tell from a real
// date of 1 January 1970.
std::chrono::system_clock::time_point ToTimePoint(const ASN1_TIME* time) {
    std::tm parts{};
    if (time == nullptr || ASN1_TIME_to_tm(time, &parts) != 1) return {};
    // The parts are in UTC; timegm reads them so, where mktime would apply the computer's time
    // zone.
    return std::chrono::system_clock::from_time_t(timegm(&parts));
}

std::string Utf8(const ASN1_STRING* text) {
    unsigned char* out = nullptr;
    const int length = ASN1_STRING_to_UTF8(&out, text);
    // On a negative length nothing was allocated, so there is nothing to free.
    if (length < 0) return {};
    std::string result(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length));
    OPENSSL_free(out);
    return result;
}

std::string NameEntry(const X509_NAME* name, int nid) {
    // Searching from -1 starts at the first entry, so of several entries of one kind the first is
    // taken.
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0) return {};
    // The entry and its data belong to the name and must not be freed here.
    return Utf8(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
}

std::string DistinguishedName(const X509_NAME* name) {
    // The RFC 2253 order (common name first) with ", " between parts, as certificate dialogs show
    // it; UTF-8 left as is so that Romanian letters read normally.
    const unsigned long flags = (XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB & ~XN_FLAG_SEP_MASK) | XN_FLAG_SEP_CPLUS_SPC;
    // The memory BIO owns the printed text, which is therefore copied out before the BIO is freed
    // on return.
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
    if (!out || X509_NAME_print_ex(out.get(), name, 0, flags) < 0) return {};
    char* data = nullptr;
    const long length = BIO_get_mem_data(out.get(), &data);
    return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

std::string AlternativeEmail(X509* certificate) {
    // This decodes a fresh list that the function must free; null covers both an absent extension
    // and one that cannot be decoded.
    auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr));
    if (names == nullptr) return {};
    std::string email;
    // Stops at the first address that converts to non-empty text; other kinds of name, such as DNS
    // names, are passed over.
    for (int i = 0; i < sk_GENERAL_NAME_num(names) && email.empty(); ++i) {
        const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, i);
        if (name->type == GEN_EMAIL) email = Utf8(name->d.rfc822Name);
    }
    GENERAL_NAMES_free(names);
    return email;
}

std::string Hex(const unsigned char* bytes, unsigned length) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(length * 2);
    for (unsigned i = 0; i < length; ++i) {
        // The high half comes first: byte 0x3C gives "3C", so a 20-byte SHA-1 digest becomes 40
        // digits with no separators.
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace

std::vector<std::uint8_t> CertificateDer(X509* certificate) {
    unsigned char* out = nullptr;
    // With out null, i2d_X509 allocates the buffer itself and leaves out at its start, ready to
    // copy and free.
    const int length = i2d_X509(certificate, &out);
    if (length <= 0) return {};
    std::vector<std::uint8_t> der(out, out + length);
    OPENSSL_free(out);
    return der;
}

StoreCertificate ReadCertificateFacts(X509* certificate) {
    StoreCertificate facts;
    facts.der = CertificateDer(certificate);
    facts.valid_from = ToTimePoint(X509_get0_notBefore(certificate));
    facts.valid_to = ToTimePoint(X509_get0_notAfter(certificate));
    // Without the extension X509_get_key_usage returns all bits set, which would read as every
    // usage declared; the field keeps its default instead.
    if ((X509_get_extension_flags(certificate) & EXFLAG_KUSAGE) != 0) {
        facts.key_usage = X509_get_key_usage(certificate);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned digest_length = 0;
    if (X509_digest(certificate, EVP_sha1(), digest, &digest_length) == 1) {
        facts.thumbprint = Hex(digest, digest_length);
    }
    const X509_NAME* subject = X509_get_subject_name(certificate);
    facts.subject = DistinguishedName(subject);
    facts.email = NameEntry(subject, NID_pkcs9_emailAddress);
    // The subject's own address wins over the alternative name's. This must be settled before the
    // simple name, which falls back on it.
    if (facts.email.empty()) facts.email = AlternativeEmail(certificate);
    // The simple display name: the common name, else the e-mail, else the unit or organisation.
    facts.simple_name = NameEntry(subject, NID_commonName);
    if (facts.simple_name.empty()) facts.simple_name = facts.email;
    if (facts.simple_name.empty()) facts.simple_name = NameEntry(subject, NID_organizationalUnitName);
    if (facts.simple_name.empty()) facts.simple_name = NameEntry(subject, NID_organizationName);
    return facts;
}

}  // namespace tallyvane::platform
