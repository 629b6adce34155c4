#include "core/output/signing/token_digital_signer.h"

#include "core/common/operation_canceled.h"
#include "platform/cryptographic_error.h"

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/ts.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <chrono>
#include <ctime>
#include <vector>

namespace tallyvane::output {
namespace {

using platform::CryptographicError;

constexpr std::size_t kRoomForTimestamp = 4096;
constexpr std::size_t kRoomWithoutTimestamp = 64;
constexpr int kLongestChain = 10;

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* value) const { Free(value); }
};
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, Deleter<CMS_ContentInfo, CMS_ContentInfo_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using TsReqPtr = std::unique_ptr<TS_REQ, Deleter<TS_REQ, TS_REQ_free>>;
using TsRespPtr = std::unique_ptr<TS_RESP, Deleter<TS_RESP, TS_RESP_free>>;
using TsVerifyPtr = std::unique_ptr<TS_VERIFY_CTX, Deleter<TS_VERIFY_CTX, TS_VERIFY_CTX_free>>;

//! Raises a cryptographic failure, leaving OpenSSL's error queue empty for the next operation.
[[noreturn]] void Fail(const std::string& message) {
    ERR_clear_error();
    throw CryptographicError(message);
}

X509Ptr ReadDer(const std::vector<std::uint8_t>& der) {
    const unsigned char* cursor = der.data();
    return X509Ptr(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
}

bool IsSelfIssued(X509* certificate) { return X509_check_issued(certificate, certificate) == X509_V_OK; }

std::string Der(CMS_ContentInfo* signed_data) {
    unsigned char* out = nullptr;
    const int length = i2d_CMS_ContentInfo(signed_data, &out);
    if (length <= 0) Fail("semnătura nu a putut fi codificată");
    std::string der(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length));
    OPENSSL_free(out);
    return der;
}

}  // namespace

//! The certificate and the issuers to include, parsed once.
struct TokenDigitalSigner::Material {
    X509Ptr certificate;
    std::vector<X509Ptr> chain;  //!< issuers from the certificate upwards, the root left out
};

TokenDigitalSigner::TokenDigitalSigner(platform::StoreCertificate certificate, std::optional<std::string> timestamp_url,
                                       TimestampTimeouts timeouts)
    : certificate_(std::move(certificate)),
      timestamp_url_(std::move(timestamp_url)),
      timeouts_(timeouts),
      material_(std::make_unique<Material>()) {
    material_->certificate = ReadDer(certificate_.der);
    if (!material_->certificate) Fail("certificatul de semnare nu poate fi citit");
    std::vector<X509Ptr> pool;
    for (const auto& der : certificate_.companions) {
        if (X509Ptr companion = ReadDer(der)) pool.push_back(std::move(companion));
    }
    // Walk up through the issuers that came with the certificate; a self-issued one is the root,
    // which a verifier must already trust and so is not sent.
    X509* current = material_->certificate.get();
    for (int depth = 0; depth < kLongestChain && !IsSelfIssued(current); ++depth) {
        X509* issuer = nullptr;
        for (auto& candidate : pool) {
            if (candidate && X509_check_issued(candidate.get(), current) == X509_V_OK) {
                issuer = candidate.get();
                break;
            }
        }
        if (issuer == nullptr || IsSelfIssued(issuer)) break;
        for (auto& candidate : pool) {
            if (candidate.get() == issuer) material_->chain.push_back(std::move(candidate));
        }
        current = issuer;
    }
    ERR_clear_error();
}

TokenDigitalSigner::~TokenDigitalSigner() = default;

std::string TokenDigitalSigner::CertificateName() const {
    const bool blank = certificate_.simple_name.find_first_not_of(" \t") == std::string::npos;
    return blank ? certificate_.subject : certificate_.simple_name;
}

std::size_t TokenDigitalSigner::GetSignatureSize(std::stop_token stop) {
    if (const std::size_t cached = cached_size_.load(); cached != 0) return cached;
    const std::string probe = GetSignature(std::string_view("\0", 1), stop);
    const std::size_t size = probe.size() + (timestamp_url_ ? kRoomForTimestamp : kRoomWithoutTimestamp);
    cached_size_.store(size);
    return size;
}

std::string TokenDigitalSigner::GetSignature(std::string_view content, std::stop_token stop) {
    common::ThrowIfStopRequested(stop);
    if (!certificate_.key) Fail("certificatul de semnare nu are cheie privată");
    CmsPtr signed_data;
    certificate_.key->Use([&](evp_pkey_st* key) {
        BioPtr data(BIO_new_mem_buf(content.data(), static_cast<int>(content.size())));
        const unsigned flags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL | CMS_NOSMIMECAP;
        CmsPtr cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, flags));
        if (!data || !cms) Fail("semnătura nu a putut fi pregătită");
        CMS_SignerInfo* signer = CMS_add1_signer(cms.get(), material_->certificate.get(), key, EVP_sha256(), flags);
        if (signer == nullptr) Fail("cheia privată nu corespunde certificatului de semnare");
        // The signing time is the current time; CMS requires it in UTC.
        std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::unique_ptr<ASN1_TIME, Deleter<ASN1_TIME, ASN1_TIME_free>> signing_time(
            X509_time_adj_ex(nullptr, 0, 0, &now));
        if (!signing_time || CMS_signed_add1_attr_by_NID(signer, NID_pkcs9_signingTime, signing_time->type,
                                                         signing_time.get(), -1) != 1) {
            Fail("ora semnării nu a putut fi adăugată");
        }
        for (const auto& issuer : material_->chain) CMS_add1_cert(cms.get(), issuer.get());
        if (CMS_final(cms.get(), data.get(), nullptr, CMS_BINARY | CMS_DETACHED) != 1) {
            Fail("cheia privată a refuzat semnarea");
        }
        signed_data = std::move(cms);
    });
    if (timestamp_url_) AddTimestamp(signed_data.get(), stop);
    return Der(signed_data.get());
}

void TokenDigitalSigner::AddTimestamp(CMS_ContentInfo* signed_data, std::stop_token stop) const {
    CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(signed_data), 0);
    const ASN1_OCTET_STRING* signature = CMS_SignerInfo_get0_signature(signer);
    unsigned char imprint[EVP_MAX_MD_SIZE];
    unsigned imprint_length = 0;
    if (EVP_Digest(ASN1_STRING_get0_data(signature), static_cast<std::size_t>(ASN1_STRING_length(signature)), imprint,
                   &imprint_length, EVP_sha256(), nullptr) != 1) {
        Fail("amprenta semnăturii nu a putut fi calculată");
    }

    // The query: SHA-256 imprint of the signature value, no policy, no nonce, the server's
    // certificate requested, no extensions.
    TsReqPtr query(TS_REQ_new());
    TS_MSG_IMPRINT* message_imprint = TS_MSG_IMPRINT_new();
    X509_ALGOR* algorithm = X509_ALGOR_new();
    X509_ALGOR_set0(algorithm, OBJ_nid2obj(NID_sha256), V_ASN1_NULL, nullptr);
    const bool built = query && message_imprint && algorithm && TS_REQ_set_version(query.get(), 1) == 1 &&
                       TS_MSG_IMPRINT_set_algo(message_imprint, algorithm) == 1 &&
                       TS_MSG_IMPRINT_set_msg(message_imprint, imprint, static_cast<int>(imprint_length)) == 1 &&
                       TS_REQ_set_msg_imprint(query.get(), message_imprint) == 1 &&
                       TS_REQ_set_cert_req(query.get(), 1) == 1;
    TS_MSG_IMPRINT_free(message_imprint);  // the setters keep copies
    X509_ALGOR_free(algorithm);
    if (!built) Fail("cererea de marcare temporală nu a putut fi pregătită");
    unsigned char* query_der = nullptr;
    const int query_length = i2d_TS_REQ(query.get(), &query_der);
    if (query_length <= 0) Fail("cererea de marcare temporală nu a putut fi codificată");
    const std::string query_bytes(reinterpret_cast<const char*>(query_der), static_cast<std::size_t>(query_length));
    OPENSSL_free(query_der);

    const std::string answer = TimestampAuthorityClient(*timestamp_url_, timeouts_).Post(query_bytes, stop);

    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(answer.data());
    TsRespPtr response(d2i_TS_RESP(nullptr, &cursor, static_cast<long>(answer.size())));
    if (!response) Fail("serverul de marcare temporală a trimis un răspuns de neînțeles");

    // The answer must be granted and carry a token over exactly this imprint, signed by a
    // time-stamping certificate the token itself carries. Whether that server is trusted is the
    // reader's judgement, as it is for the signer's own certificate.
    PKCS7* token = TS_RESP_get_token(response.get());
    TsVerifyPtr check(TS_REQ_to_TS_VERIFY_CTX(query.get(), nullptr));
    X509_STORE* anchors = X509_STORE_new();
    if (!check || anchors == nullptr) Fail("marca temporală nu a putut fi verificată");
    if (token != nullptr && PKCS7_type_is_signed(token) && token->d.sign != nullptr) {
        STACK_OF(X509)* carried = token->d.sign->cert;
        for (int i = 0; carried != nullptr && i < sk_X509_num(carried); ++i)
            X509_STORE_add_cert(anchors, sk_X509_value(carried, i));
    }
    X509_STORE_set_flags(anchors, X509_V_FLAG_PARTIAL_CHAIN);
    TS_VERIFY_CTX_set_store(check.get(), anchors);  // the check owns the store from here
    TS_VERIFY_CTX_add_flags(check.get(), TS_VFY_SIGNATURE);
    if (TS_RESP_verify_response(check.get(), response.get()) != 1) {
        Fail("serverul de marcare temporală a refuzat cererea sau a trimis o marcă temporală care nu se verifică");
    }

    unsigned char* token_der = nullptr;
    const int token_length = i2d_PKCS7(token, &token_der);
    const bool added = token_length > 0 && CMS_unsigned_add1_attr_by_NID(signer, NID_id_smime_aa_timeStampToken,
                                                                         V_ASN1_SEQUENCE, token_der, token_length) == 1;
    OPENSSL_free(token_der);
    if (!added) Fail("marca temporală nu a putut fi adăugată semnăturii");
}

}  // namespace tallyvane::output
