/*
 * Runs the token store against SoftHSM2, a software token, with a prompt that replays scripted
 * answers and records each request. One token holding a leaf and its issuer is built once for the
 * whole suite, and the tests count the requests to prove when a PIN is asked. The module that
 * fails to load is tested in the same fixture, so it too is skipped where SoftHSM2 is not
 * installed.
 */
#include "platform/pkcs11_token_store.h"

#include "platform/cryptographic_error.h"
#include "testing/signing/scripted_secret_prompt.h"
#include "testing/signing/soft_hsm_token.h"
#include "testing/signing/test_pki.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <unistd.h>

namespace tallyvane::platform {
namespace {

using testing::ScriptedSecretPrompt;
using testing::SoftHsmToken;
using testing::TestCertificateSpec;
using testing::TestIdentity;
using testing::TestPki;

//! Signs with the key, as the CMS signer does, and tells whether that worked.
bool Signs(ISigningKey& key) {
    // Exceptions from Use pass straight through, so false means that OpenSSL refused the
    // signature, while a wrong or cancelled login PIN shows as a throw.
    bool signed_ok = false;
    key.Use([&](evp_pkey_st* private_key) {
        const unsigned char data[] = "registru";
        // Room for an RSA signature of up to 4096 bits, which is 512 bytes; length goes in as the
        // capacity and comes out as the size used.
        unsigned char signature[512];
        std::size_t length = sizeof signature;
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        signed_ok = EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, private_key) == 1 &&
                    EVP_DigestSign(context, signature, &length, data, sizeof data) == 1;
        EVP_MD_CTX_free(context);
    });
    return signed_ok;
}

class Pkcs11TokenStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Leaves the pointers null, which SetUp reads as a reason to skip and which
        // TearDownTestSuite can delete without harm.
        if (!SoftHsmToken::Available()) return;
        // The process id keeps test runs that overlap in separate folders.
        root_ = std::filesystem::temp_directory_path() / ("tv-p11-" + std::to_string(getpid()));
        pki_ = new TestPki(root_ / "pki");
        TestCertificateSpec spec;
        spec.common_name = "Maria Ionescu";
        leaf_ = new TestIdentity(pki_->Issue("maria", spec));
        token_ = new SoftHsmToken(root_ / "hsm", "Token Maria");
        token_->ImportIdentity(*leaf_, "01");
        token_->ImportCertificate(pki_->Intermediate(), "02");
    }
    static void TearDownTestSuite() {
        delete token_;
        delete leaf_;
        delete pki_;
        // An empty root_ means that set-up stopped early and there is no folder to remove.
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }
    void SetUp() override {
        if (token_ == nullptr) GTEST_SKIP() << "SoftHSM2 is not installed";
    }

    static inline std::filesystem::path root_;
    static inline TestPki* pki_ = nullptr;
    static inline TestIdentity* leaf_ = nullptr;
    static inline SoftHsmToken* token_ = nullptr;
};

TEST_F(Pkcs11TokenStoreTest, ListsTheTokensCertificatesWithoutLoggingIn) {
    auto prompt = std::make_shared<ScriptedSecretPrompt>();
    Pkcs11TokenStore store({SoftHsmToken::ModulePath()}, prompt);

    const CertificateListing listing = store.List();

    ASSERT_EQ(listing.certificates.size(), 2u);
    EXPECT_TRUE(prompt->Requests().empty());
    const StoreCertificate* leaf = nullptr;
    const StoreCertificate* issuer = nullptr;
    for (const auto& certificate : listing.certificates) {
        (certificate.thumbprint == leaf_->thumbprint ? leaf : issuer) = &certificate;
    }
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(issuer, nullptr);
    EXPECT_EQ(leaf->simple_name, "Maria Ionescu");
    EXPECT_TRUE(leaf->HasPrivateKey());
    EXPECT_FALSE(issuer->HasPrivateKey());
    // Two certificates on the token leave exactly one companion for the leaf, its issuer.
    ASSERT_EQ(leaf->companions.size(), 1u);
    EXPECT_EQ(leaf->companions[0], issuer->der);
}

TEST_F(Pkcs11TokenStoreTest, AsksThePinOnceAndKeepsTheTokenLoggedIn) {
    auto prompt = std::make_shared<ScriptedSecretPrompt>(std::vector<std::optional<std::string>>{token_->Pin()});
    Pkcs11TokenStore store({SoftHsmToken::ModulePath()}, prompt);
    StoreCertificate leaf;
    for (auto& certificate : store.List().certificates) {
        // The copy shares the key, so the module's key count stays above zero after the temporary
        // listing is gone.
        if (certificate.HasPrivateKey()) leaf = certificate;
    }
    ASSERT_TRUE(leaf.HasPrivateKey());

    EXPECT_TRUE(Signs(*leaf.key));
    // Because leaf holds a key, Refresh keeps the slot list. If it released the list, the token
    // would be logged out and the second signature would raise the request count to 2.
    store.List();  // a new look at the slots keeps the login
    EXPECT_TRUE(Signs(*leaf.key));

    const auto requests = prompt->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, SecretKind::TokenPin);
    EXPECT_EQ(requests[0].label, "Token Maria");
    EXPECT_NE(requests[0].message.find("„Token Maria”"), std::string::npos);
}

TEST_F(Pkcs11TokenStoreTest, AWrongOrCancelledPinFailsThatUseOnly) {
    const std::string wrong = token_->Pin() + "9";
    // Each use takes one answer: the wrong PIN is refused by the token, the empty answer cancels,
    // and the right PIN signs, which makes three requests.
    auto prompt = std::make_shared<ScriptedSecretPrompt>(
        std::vector<std::optional<std::string>>{wrong, std::nullopt, token_->Pin()});
    Pkcs11TokenStore store({SoftHsmToken::ModulePath()}, prompt);
    StoreCertificate leaf;
    for (auto& certificate : store.List().certificates) {
        if (certificate.HasPrivateKey()) leaf = certificate;
    }

    try {
        Signs(*leaf.key);
        FAIL() << "a wrong PIN must fail";
    } catch (const CryptographicError& error) {
        EXPECT_STREQ(error.what(), "PIN-ul introdus pentru tokenul „Token Maria” este greșit");
    }
    EXPECT_THROW(Signs(*leaf.key), SecretPromptCanceled);
    EXPECT_TRUE(Signs(*leaf.key));
    EXPECT_EQ(prompt->Requests().size(), 3u);
}

TEST_F(Pkcs11TokenStoreTest, AKeyThatWantsItsPinForEverySignatureAsksThroughThePrompt) {
    SoftHsmToken token(root_ / "hsm-always", "Token Semnatura");
    TestCertificateSpec spec;
    spec.common_name = "Radu Marin";
    const TestIdentity identity = pki_->IssueFor("radu", spec, token.GenerateKeyPair("05", true));
    // Stored under the same id as the key pair, 05, because libp11 pairs a certificate with its
    // key by id.
    token.ImportCertificate(identity, "05");
    // The four answers are spent as two on the first signature, one on the second and one, a
    // cancellation, on the third.
    auto prompt = std::make_shared<ScriptedSecretPrompt>(
        std::vector<std::optional<std::string>>{token.Pin(), token.Pin(), token.Pin(), std::nullopt});
    Pkcs11TokenStore store({SoftHsmToken::ModulePath()}, prompt);
    StoreCertificate leaf;
    for (auto& certificate : store.List().certificates) {
        if (certificate.HasPrivateKey()) leaf = certificate;
    }
    ASSERT_TRUE(leaf.HasPrivateKey());

    EXPECT_TRUE(Signs(*leaf.key));  // the login PIN, then the signature PIN
    EXPECT_TRUE(Signs(*leaf.key));  // the signature PIN only
    // Here the callback returns normally with a failed signature; the exception comes from the
    // flag that Use checks afterwards.
    EXPECT_THROW(Signs(*leaf.key), SecretPromptCanceled);

    const auto requests = prompt->Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_NE(requests[1].message.find("PIN-ul de semnătură"), std::string::npos) << requests[1].message;
}

TEST_F(Pkcs11TokenStoreTest, AModuleThatDoesNotLoadIsANoteNotAFailure) {
    // The constructor does not touch the path, so the failure appears only in List; the null
    // prompt is never needed because no token is reached.
    Pkcs11TokenStore store({"/nonexistent/libmissing-pkcs11.so"}, nullptr);
    const CertificateListing listing = store.List();
    EXPECT_TRUE(listing.certificates.empty());
    ASSERT_EQ(listing.notes.size(), 1u);
    EXPECT_NE(listing.notes[0].find("libmissing-pkcs11.so"), std::string::npos);
}

}  // namespace
}  // namespace tallyvane::platform
