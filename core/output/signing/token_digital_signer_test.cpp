/*
 * Exercises the signer end to end: real certificates are issued into a temporary folder store, the
 * signer signs with them, and OpenSSL parses and verifies the resulting DER. The fixture builds
 * the test PKI and the certificate once for the suite, and each test creates its own signer, so no
 * cached size passes from one test to the next. Time-stamp tests run a local authority whose
 * behaviour they choose, and the last test takes its key from a software token.
 */
#include "core/output/signing/token_digital_signer.h"

#include "core/common/operation_canceled.h"
#include "platform/cryptographic_error.h"
#include "platform/pkcs11_token_store.h"
#include "platform/pkcs12_folder_store.h"
#include "testing/signing/scripted_secret_prompt.h"
#include "testing/signing/soft_hsm_token.h"
#include "testing/signing/test_pki.h"
#include "testing/signing/test_timestamp_authority.h"

#include <gtest/gtest.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ts.h>
#include <openssl/x509.h>

#include <unistd.h>

#include <atomic>
#include <thread>

namespace tallyvane::output {
namespace {

using testing::TestCertificateSpec;
using testing::TestIdentity;
using testing::TestPki;
using testing::TestTimestampAuthority;
using Behaviour = TestTimestampAuthority::Behaviour;

//! Counts how often the real key is used, so a test sees how many signatures were made.
class CountingKey final : public platform::ISigningKey {
public:
    explicit CountingKey(std::shared_ptr<platform::ISigningKey> key) : key_(std::move(key)) {}
    void Use(const std::function<void(evp_pkey_st*)>& use) override {
        // Counted before the call is forwarded, so a use that throws in the real key still counts.
        ++uses;
        key_->Use(use);
    }
    std::atomic<int> uses{0};

private:
    std::shared_ptr<platform::ISigningKey> key_;
};

struct CmsDeleter {
    void operator()(CMS_ContentInfo* cms) const { CMS_ContentInfo_free(cms); }
};
using Cms = std::unique_ptr<CMS_ContentInfo, CmsDeleter>;

// Returns null when the bytes are not a CMS structure. The d2i call advances the pointer it is
// given, which is why it gets a local cursor.
Cms Parse(const std::string& der) {
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(der.data());
    return Cms(d2i_CMS_ContentInfo(nullptr, &cursor, static_cast<long>(der.size())));
}

std::string SubjectCommonName(X509* certificate) {
    // Zeroed first, so a subject without a common name gives an empty string. OpenSSL cuts a
    // longer name to fit the buffer and ends it with a null.
    char name[256] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(certificate), NID_commonName, name, sizeof name);
    return name;
}

class TokenDigitalSignerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's files.
        root_ = std::filesystem::temp_directory_path() / ("tv-signer-" + std::to_string(getpid()));
        pki_ = new TestPki(root_ / "pki");
        TestCertificateSpec spec;
        spec.common_name = "Ana Popescu";
        const TestIdentity identity = pki_->Issue("ana", spec);
        std::filesystem::create_directories(root_ / "store");
        // The file has to be in the folder before List reads it below. It is the one identity
        // there, so at(0) is Ana's certificate, and at throws if the store found none.
        pki_->WritePkcs12(identity, root_ / "store" / "ana.p12", std::nullopt);
        store_ = new platform::Pkcs12FolderStore(root_ / "store", nullptr);
        certificate_ = new platform::StoreCertificate(store_->List().certificates.at(0));
    }
    static void TearDownTestSuite() {
        delete certificate_;
        delete store_;
        delete pki_;
        // Removed last, after the store and the PKI that use these files are gone.
        std::filesystem::remove_all(root_);
    }

    //! A copy of the certificate whose key counts its uses.
    static platform::StoreCertificate Counted(std::shared_ptr<CountingKey>& counter) {
        // Works on a copy, so the shared certificate_ keeps its uncounted key for the other tests.
        platform::StoreCertificate certificate = *certificate_;
        // The wrapper has to take the original key before the next line replaces it in the copy.
        counter = std::make_shared<CountingKey>(certificate.key);
        certificate.key = counter;
        return certificate;
    }

    //! Verifies the detached signature over `content` up to the test root.
    static bool Verifies(CMS_ContentInfo* cms, const std::string& content) {
        // Verification runs twice: first the signature and content digest alone, then the same
        // with the certificate chain. The store holds just the root, and no extra certificates are
        // passed, so the intermediate has to come from the signature itself.
        X509_STORE* anchors = X509_STORE_new();
        X509_STORE_load_file(anchors, pki_->Root().certificate_pem.c_str());
        BIO* data = BIO_new_mem_buf(content.data(), static_cast<int>(content.size()));
        const bool ok =
            CMS_verify(cms, nullptr, anchors, data, nullptr, CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) == 1 && [&] {
                // The chain must reach the root from what the signature carries.
                X509_STORE_set_purpose(anchors, X509_PURPOSE_ANY);
                // The first pass has read its BIO to the end, so the second needs a fresh one over
                // the same bytes. Purpose "any", set above, keeps the chain check from demanding a
                // certificate meant for e-mail.
                BIO* again = BIO_new_mem_buf(content.data(), static_cast<int>(content.size()));
                const int verified = CMS_verify(cms, nullptr, anchors, again, nullptr, CMS_BINARY);
                BIO_free(again);
                return verified == 1;
            }();
        BIO_free(data);
        X509_STORE_free(anchors);
        return ok;
    }

    // Filled in SetUpTestSuite and released in TearDownTestSuite. A test that adds files under
    // root_ uses a subfolder of its own.
    static inline std::filesystem::path root_;
    static inline TestPki* pki_ = nullptr;
    static inline platform::Pkcs12FolderStore* store_ = nullptr;
    static inline platform::StoreCertificate* certificate_ = nullptr;
};

TEST_F(TokenDigitalSignerTest, MakesADetachedSha256SignatureWithSigningTimeAndTheChainWithoutRoot) {
    TokenDigitalSigner signer(*certificate_, std::nullopt);
    const std::string content = "%PDF-1.5 the signed byte range";

    const std::string der = signer.GetSignature(content, {});

    Cms cms = Parse(der);
    ASSERT_TRUE(cms);
    EXPECT_EQ(OBJ_obj2nid(CMS_get0_type(cms.get())), NID_pkcs7_signed);
    EXPECT_EQ(CMS_is_detached(cms.get()), 1);
    EXPECT_EQ(OBJ_obj2nid(CMS_get0_eContentType(cms.get())), NID_pkcs7_data);
    // The get0 calls return pointers into cms, which must not be freed and end with it.
    STACK_OF(CMS_SignerInfo)* signers = CMS_get0_SignerInfos(cms.get());
    ASSERT_EQ(sk_CMS_SignerInfo_num(signers), 1);
    CMS_SignerInfo* info = sk_CMS_SignerInfo_value(signers, 0);
    X509_ALGOR* digest = nullptr;
    CMS_SignerInfo_get0_algs(info, nullptr, nullptr, &digest, nullptr);
    EXPECT_EQ(OBJ_obj2nid(digest->algorithm), NID_sha256);
    // The search starts after index -1, that is at the first attribute, and gives a negative
    // number when the attribute is absent.
    EXPECT_GE(CMS_signed_get_attr_by_NID(info, NID_pkcs9_signingTime, -1), 0);
    EXPECT_EQ(CMS_unsigned_get_attr_count(info), -1);  // no unsigned attributes without a time stamp

    // Unlike the get0 calls, get1 hands out references of its own, so the stack is freed together
    // with its certificates.
    STACK_OF(X509)* carried = CMS_get1_certs(cms.get());
    std::vector<std::string> names;
    for (int i = 0; i < sk_X509_num(carried); ++i) names.push_back(SubjectCommonName(sk_X509_value(carried, i)));
    sk_X509_pop_free(carried, X509_free);
    // The comparison covers order and number too: the signer first, then the intermediate, and no
    // root.
    EXPECT_EQ(names, (std::vector<std::string>{"Ana Popescu", "Tallyvane Test Intermediate CA"}));
    EXPECT_TRUE(Verifies(cms.get(), content));
    // The same signature over other bytes must fail, which also shows that Verifies does look at
    // the content.
    EXPECT_FALSE(Verifies(cms.get(), content + " changed"));
    EXPECT_EQ(signer.CertificateName(), "Ana Popescu");
}

TEST_F(TokenDigitalSignerTest, ReservesTheProbeLengthPlus64OnceWithoutATimeStamp) {
    std::shared_ptr<CountingKey> counter;
    TokenDigitalSigner signer(Counted(counter), std::nullopt);

    const std::size_t size = signer.GetSignatureSize({});
    // Measuring the size makes one real signature, so the key is used exactly once here.
    EXPECT_EQ(counter->uses, 1);
    EXPECT_EQ(signer.GetSignatureSize({}), size);
    EXPECT_EQ(counter->uses, 1);  // the second document does not sign the probe again

    // RSA signatures and UTC signing times have a fixed length, so any content gives the probe's length.
    EXPECT_EQ(size, signer.GetSignature("other content", {}).size() + 64);
}

TEST_F(TokenDigitalSignerTest, AddsAVerifiedTimeStampOverTheSignatureValue) {
    TestTimestampAuthority authority(*pki_, root_ / "tsa-grant", Behaviour::Grant);
    std::shared_ptr<CountingKey> counter;
    TokenDigitalSigner signer(Counted(counter), authority.Url());

    const std::size_t size = signer.GetSignatureSize({});
    // The size probe is time-stamped as well, so it costs one request. The signature below costs
    // the second, and asking for the size again costs none.
    EXPECT_EQ(authority.RequestCount(), 1);
    EXPECT_EQ(authority.LastContentType(), "application/timestamp-query");
    const std::string der = signer.GetSignature("content", {});
    EXPECT_EQ(authority.RequestCount(), 2);
    EXPECT_EQ(signer.GetSignatureSize({}), size);
    EXPECT_EQ(authority.RequestCount(), 2);
    // Compared with a margin of 16 bytes because two tokens need not be equally long: DER
    // integers, such as a serial number, take more or fewer bytes depending on their value.
    EXPECT_NEAR(static_cast<double>(size), static_cast<double>(der.size() + 4096), 16.0);

    Cms cms = Parse(der);
    CMS_SignerInfo* info = sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(cms.get()), 0);
    ASSERT_EQ(CMS_unsigned_get_attr_count(info), 1);
    const int index = CMS_unsigned_get_attr_by_NID(info, NID_id_smime_aa_timeStampToken, -1);
    ASSERT_GE(index, 0);
    ASN1_TYPE* value = X509_ATTRIBUTE_get0_type(CMS_unsigned_get_attr(info, index), 0);
    ASSERT_EQ(value->type, V_ASN1_SEQUENCE);
    // For a SEQUENCE, ASN1_TYPE keeps the complete encoding with tag and length, so it can be
    // parsed directly as the token's PKCS #7 structure.
    const unsigned char* cursor = value->value.sequence->data;
    PKCS7* token = d2i_PKCS7(nullptr, &cursor, value->value.sequence->length);
    ASSERT_NE(token, nullptr);
    TS_TST_INFO* info_of_token = PKCS7_to_TS_TST_INFO(token);
    ASSERT_NE(info_of_token, nullptr);
    // Points into info_of_token, so the comparison has to come before the frees below.
    const ASN1_OCTET_STRING* imprint = TS_MSG_IMPRINT_get_msg(TS_TST_INFO_get_msg_imprint(info_of_token));
    const ASN1_OCTET_STRING* signature = CMS_SignerInfo_get0_signature(info);
    unsigned char expected[EVP_MAX_MD_SIZE];
    unsigned expected_length = 0;
    // The stamp must cover the SHA-256 of the signature value, not of the document, so the
    // expected imprint is computed here from the signer info.
    EVP_Digest(ASN1_STRING_get0_data(signature), static_cast<std::size_t>(ASN1_STRING_length(signature)), expected,
               &expected_length, EVP_sha256(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(imprint)), ASN1_STRING_length(imprint)),
              std::string(reinterpret_cast<const char*>(expected), expected_length));
    TS_TST_INFO_free(info_of_token);
    PKCS7_free(token);
    // The token is an unsigned attribute, outside the bytes the signature covers, so adding it
    // must leave the signature valid.
    EXPECT_TRUE(Verifies(cms.get(), "content"));
}

TEST_F(TokenDigitalSignerTest, ATimeStampServerThatFailsFailsTheSignature) {
    // Short limits, so the case whose server never answers ends within seconds.
    const TimestampTimeouts quick{std::chrono::milliseconds(1000), std::chrono::milliseconds(1500)};
    // http_failure says which exception is due: true for TimestampRequestError, where the exchange
    // itself failed, false for CryptographicError, where an answer came but its stamp was
    // rejected.
    struct Case {
        const char* name;
        Behaviour behaviour;
        const char* expected_message_part;
        bool http_failure;
    };
    const Case cases[] = {
        {"answers 500", Behaviour::HttpError, "codul HTTP 500", true},
        {"never answers", Behaviour::NeverAnswer, "nu a răspuns în timp util", true},
        {"stamps other data", Behaviour::WrongImprint, "nu se verifică", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTimestampAuthority authority(*pki_, root_ / ("tsa-" + std::to_string(static_cast<int>(c.behaviour))),
                                         c.behaviour);
        TokenDigitalSigner signer(*certificate_, authority.Url(), quick);
        try {
            signer.GetSignature("content", {});
            // Reached when nothing was thrown. It records the failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << "the signature must fail";
        } catch (const TimestampRequestError& error) {
            EXPECT_TRUE(c.http_failure);
            EXPECT_NE(std::string(error.what()).find(c.expected_message_part), std::string::npos) << error.what();
        } catch (const platform::CryptographicError& error) {
            EXPECT_FALSE(c.http_failure);
            EXPECT_NE(std::string(error.what()).find(c.expected_message_part), std::string::npos) << error.what();
        }
    }
}

TEST_F(TokenDigitalSignerTest, AClosedPortIsAnUnreachableServer) {
    // Take a free loopback port and close it again, so that nothing listens there.
    std::string url;
    {
        testing::LoopbackHttpServer server([](const testing::HttpExchange&) { return testing::HttpReply{}; });
        url = server.Url("/tsa");
    }
    // Stands outside EXPECT_THROW: building the signer must work with a dead server, and the
    // failure is due when it signs.
    TokenDigitalSigner signer(*certificate_, url);
    EXPECT_THROW(signer.GetSignature("content", {}), TimestampRequestError);
}

TEST_F(TokenDigitalSignerTest, AStopRequestEndsAWaitForTheTimeStampServer) {
    TestTimestampAuthority authority(*pki_, root_ / "tsa-silent", Behaviour::NeverAnswer);
    TokenDigitalSigner signer(*certificate_, authority.Url(), {std::chrono::seconds(10), std::chrono::seconds(60)});
    std::stop_source stop;
    std::thread canceller([&] {
        // The pause lets the signer get as far as waiting for the answer, so the stop arrives in
        // the middle of the wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.request_stop();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(signer.GetSignature("content", stop.get_token()), common::OperationCanceled);
    // Always reached, because EXPECT_THROW does not leave the test on failure. Destroying a thread
    // that was not joined would end the process.
    canceller.join();
    // Five seconds lies well below both limits of 10 and 60 seconds, so the stop must have ended
    // the wait and not a timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(TokenDigitalSignerTest, SignsWithAKeyOnAToken) {
    if (!testing::SoftHsmToken::Available()) GTEST_SKIP() << "SoftHSM2 is not installed";
    TestCertificateSpec spec;
    spec.common_name = "Ion Vasilescu";
    const TestIdentity identity = pki_->Issue("ion", spec);
    testing::SoftHsmToken token(root_ / "hsm", "Token Ion");
    token.ImportIdentity(identity, "01");
    // The intermediate goes onto the token too, because Verifies needs it in the signature to
    // reach the root.
    token.ImportCertificate(pki_->Intermediate(), "02");
    // One scripted PIN, matched by the count at the end: listing, the size probe and the signature
    // together may ask once.
    auto prompt = std::make_shared<testing::ScriptedSecretPrompt>(std::vector<std::optional<std::string>>{token.Pin()});
    platform::Pkcs11TokenStore store({testing::SoftHsmToken::ModulePath()}, prompt);
    platform::StoreCertificate on_token;
    for (auto& certificate : store.List().certificates) {
        // The token lists the intermediate as well, which has no private key and cannot sign.
        if (certificate.HasPrivateKey()) on_token = certificate;
    }
    TokenDigitalSigner signer(on_token, std::nullopt);

    const std::size_t size = signer.GetSignatureSize({});
    const std::string der = signer.GetSignature("content", {});

    EXPECT_EQ(size, der.size() + 64);
    Cms cms = Parse(der);
    ASSERT_TRUE(cms);
    EXPECT_TRUE(Verifies(cms.get(), "content"));
    EXPECT_EQ(prompt->Requests().size(), 1u);
}

}  // namespace
}  // namespace tallyvane::output
