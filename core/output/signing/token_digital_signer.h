#pragma once

#include "core/output/signing/timestamp_authority_client.h"
#include "platform/certificate_store.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

struct CMS_ContentInfo_st;  // OpenSSL's CMS_ContentInfo, kept out of this header

namespace tallyvane::output {

//! Makes the detached CMS signature (PKCS #7 SignedData, RFC 5652) of a PDF's signed byte range
//! with the private key of one certificate of the user's store: SHA-256, a signing-time attribute,
//! the certificate chain without its root, and, when a time-stamp server is set, an RFC 3161 time
//! stamp as the unsigned attribute id-aa-timeStampToken. The key may sit on a token: the store's key
//! asks for the PIN itself; this signer never sees a PIN.
//!
//! One object serves every document signed while the signing service keeps it, also documents of
//! firms saved in parallel; its only state is the cached signature size.
class TokenDigitalSigner {
public:
    //! Throws platform::CryptographicError when the certificate or its issuers cannot be read.
    TokenDigitalSigner(platform::StoreCertificate certificate, std::optional<std::string> timestamp_url,
                       TimestampTimeouts timeouts = {});
    ~TokenDigitalSigner();
    TokenDigitalSigner(const TokenDigitalSigner&) = delete;
    TokenDigitalSigner& operator=(const TokenDigitalSigner&) = delete;

    //! The subject's simple display name, or the full distinguished name when that is blank.
    std::string CertificateName() const;

    //! The number of bytes to reserve in the PDF for the signature: the length of a real signature
    //! of one zero byte (time stamp included) plus 4096 with a time-stamp server, plus 64 without.
    //! Computed once per object.
    std::size_t GetSignatureSize(std::stop_token stop);

    //! The DER-encoded detached CMS signature of `content`. Fails with platform::CryptographicError
    //! (key, token, PIN, a refused or unverifiable time stamp), platform::SecretPromptCanceled,
    //! TimestampRequestError (the time-stamp server over HTTP), or common::OperationCanceled.
    std::string GetSignature(std::string_view content, std::stop_token stop);

    const std::optional<std::string>& TimestampUrl() const { return timestamp_url_; }

private:
    struct Material;

    void AddTimestamp(CMS_ContentInfo_st* signed_data, std::stop_token stop) const;

    platform::StoreCertificate certificate_;
    std::optional<std::string> timestamp_url_;
    TimestampTimeouts timeouts_;
    std::unique_ptr<Material> material_;
    std::atomic<std::size_t> cached_size_{0};  //!< 0 until computed
};

}  // namespace tallyvane::output
