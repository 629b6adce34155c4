/*
 * Exercises the folder store against real PKCS#12 files issued by a test certificate authority,
 * with a scripted prompt standing in for the user. The authority and one identity are made once
 * for the suite, while every test gets a folder path of its own. The tests then look at the
 * listing, at the permissions left on disk and at the requests the prompt recorded, which show
 * when a file was opened afresh and when it was remembered.
 */
#include "platform/pkcs12_folder_store.h"

#include "platform/cryptographic_error.h"
#include "testing/signing/scripted_secret_prompt.h"
#include "testing/signing/test_pki.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

namespace tallyvane::platform {
namespace {

using testing::ScriptedSecretPrompt;
using testing::TestCertificateSpec;
using testing::TestIdentity;
using testing::TestPki;

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    // Keeps the permission bits and drops the file type, so results compare directly with values
    // such as 0700.
    return info.st_mode & 0777;
}

//! Signs a few bytes with the key and checks the signature with the certificate's public key, so a
//! test knows the key really belongs to the certificate.
bool KeySignsForCertificate(ISigningKey& key, const std::vector<std::uint8_t>& certificate_der) {
    // sizeof counts the terminating zero as well, so 9 bytes are signed and the same 9 are
    // verified.
    const unsigned char data[] = "registru";
    std::vector<unsigned char> signature;
    // The key is usable only inside the callback, so the whole signing happens there and just the
    // signature is carried out.
    key.Use([&](evp_pkey_st* private_key) {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        std::size_t length = 0;
        EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, private_key);
        // With no output buffer the call only reports the largest possible length. The second call
        // writes the signature and sets the real length, which can be smaller for some key types,
        // hence the second resize.
        EVP_DigestSign(context, nullptr, &length, data, sizeof data);
        signature.resize(length);
        EVP_DigestSign(context, signature.data(), &length, data, sizeof data);
        signature.resize(length);
        EVP_MD_CTX_free(context);
    });
    // d2i_X509 advances the pointer it is given, so it works on a copy.
    const unsigned char* cursor = certificate_der.data();
    X509* certificate = d2i_X509(nullptr, &cursor, static_cast<long>(certificate_der.size()));
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // The public key is borrowed from the certificate, which is why the certificate is freed only
    // after the verification.
    EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, X509_get0_pubkey(certificate));
    const bool verified = EVP_DigestVerify(context, signature.data(), signature.size(), data, sizeof data) == 1;
    EVP_MD_CTX_free(context);
    X509_free(certificate);
    return verified;
}

// Shares the costly test authority between tests through static members, and gives each test a
// path named after itself so that leftovers of one cannot reach another.
class Pkcs12FolderStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's files.
        root_ = std::filesystem::temp_directory_path() / ("tv-p12-" + std::to_string(getpid()));
        pki_ = new TestPki(root_ / "pki");
        TestCertificateSpec spec;
        spec.common_name = "Ștefan Țăranu";
        spec.email = "stefan@example.invalid";
        identity_ = new TestIdentity(pki_->Issue("stefan", spec));
    }
    static void TearDownTestSuite() {
        delete identity_;
        delete pki_;
        std::filesystem::remove_all(root_);
    }
    void SetUp() override {
        folder_ = root_ / ::testing::UnitTest::GetInstance()->current_test_info()->name() / "certificates";
        std::filesystem::remove_all(folder_.parent_path());
        // Makes only the parent. folder_ itself stays missing, so a test can watch List create it;
        // tests that need files in it create it themselves.
        std::filesystem::create_directories(folder_.parent_path());
    }

    static inline std::filesystem::path root_;
    static inline TestPki* pki_ = nullptr;
    static inline TestIdentity* identity_ = nullptr;
    std::filesystem::path folder_;
};

// A missing folder is an ordinary first start: it is created without a note, and a store with no
// prompt can still list.
TEST_F(Pkcs12FolderStoreTest, CreatesTheFolderForItsOwnerOnly) {
    Pkcs12FolderStore store(folder_, nullptr);
    const CertificateListing listing = store.List();
    EXPECT_TRUE(listing.certificates.empty());
    EXPECT_TRUE(listing.notes.empty());
    EXPECT_EQ(ModeOf(folder_), 0700u);
}

TEST_F(Pkcs12FolderStoreTest, ReadsAFileWithoutPasswordAndDescribesItsCertificate) {
    std::filesystem::create_directories(folder_);
    pki_->WritePkcs12(*identity_, folder_ / "stefan.p12", std::nullopt);
    auto prompt = std::make_shared<ScriptedSecretPrompt>();
    Pkcs12FolderStore store(folder_, prompt);

    const CertificateListing listing = store.List();

    ASSERT_EQ(listing.certificates.size(), 1u);
    const StoreCertificate& certificate = listing.certificates[0];
    // A prompt was supplied and never used, which shows that a file without a password is opened
    // silently.
    EXPECT_TRUE(prompt->Requests().empty());
    EXPECT_EQ(certificate.thumbprint, identity_->thumbprint);
    EXPECT_EQ(certificate.simple_name, "Ștefan Țăranu");
    EXPECT_EQ(certificate.email, "stefan@example.invalid");
    EXPECT_EQ(certificate.subject, "emailAddress=stefan@example.invalid, CN=Ștefan Țăranu, O=Tallyvane Test, C=RO");
    ASSERT_TRUE(certificate.key_usage.has_value());
    // Both bits of the mask must be set and other bits do not matter: 0xE0 would pass, 0x80 would
    // not.
    EXPECT_EQ(*certificate.key_usage & 0xC0u, 0xC0u);
    EXPECT_LT(certificate.valid_from, std::chrono::system_clock::now());
    EXPECT_GT(certificate.valid_to, std::chrono::system_clock::now());
    EXPECT_EQ(certificate.companions.size(), 2u);  // the intermediate and the root
    // An assertion, because the next line dereferences the key.
    ASSERT_TRUE(certificate.HasPrivateKey());
    EXPECT_TRUE(KeySignsForCertificate(*certificate.key, certificate.der));
}

TEST_F(Pkcs12FolderStoreTest, TightensLoosePermissionsAndRefusesNothingOfItsOwner) {
    std::filesystem::create_directories(folder_);
    // Set with chmod because the mode given at creation is narrowed by the umask. The expected
    // changes are 0755 to 0700 for the folder and 0644 to 0600 for the file.
    chmod(folder_.c_str(), 0755);
    pki_->WritePkcs12(*identity_, folder_ / "stefan.pfx", std::nullopt);
    chmod((folder_ / "stefan.pfx").c_str(), 0644);
    Pkcs12FolderStore store(folder_, nullptr);

    const CertificateListing listing = store.List();

    EXPECT_EQ(listing.certificates.size(), 1u);
    EXPECT_EQ(ModeOf(folder_), 0700u);
    EXPECT_EQ(ModeOf(folder_ / "stefan.pfx"), 0600u);
}

TEST_F(Pkcs12FolderStoreTest, SkipsFilesThatAreNotCertificates) {
    std::filesystem::create_directories(folder_);
    // Has the right extension but the wrong content, so it gets as far as Open and earns a note.
    // The .txt file is dropped by its extension before that, without one.
    std::ofstream(folder_ / "broken.p12") << "not a certificate";
    std::ofstream(folder_ / "notes.txt") << "ignored";
    Pkcs12FolderStore store(folder_, nullptr);

    const CertificateListing listing = store.List();

    EXPECT_TRUE(listing.certificates.empty());
    // Counts notes by file name instead of in total: the folder made above may be open to others
    // under the usual umask, and List then adds a note about the folder too.
    const auto mentions = [&](const char* name) {
        return std::count_if(listing.notes.begin(), listing.notes.end(),
                             [&](const std::string& note) { return note.find(name) != std::string::npos; });
    };
    EXPECT_EQ(mentions("broken.p12"), 1);
    EXPECT_EQ(mentions("notes.txt"), 0);
}

TEST_F(Pkcs12FolderStoreTest, AsksForThePasswordThroughThePrompt) {
    const std::string password = TestPki::RandomSecret() + "x";
    // Certain to differ from the password and also contains it, so the search through the notes at
    // the end would catch either of them.
    const std::string wrong = password + "y";
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> answers;
        std::size_t expected_certificates;
        std::size_t expected_prompts;
    };
    // The third case holds the right password as a fourth answer. Three attempts are the limit, so
    // it must never be asked for: no certificate and 3 prompts.
    const Case cases[] = {
        {"right at once", {password}, 1, 1},
        {"wrong, then right", {wrong, password}, 1, 2},
        {"wrong three times", {wrong, wrong, wrong, password}, 0, 3},
        {"cancelled", {std::nullopt}, 0, 1},
    };
    std::filesystem::create_directories(folder_);
    pki_->WritePkcs12(*identity_, folder_ / "stefan.p12", password);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto prompt = std::make_shared<ScriptedSecretPrompt>(c.answers);
        // A new store for each case, since one that had opened the file would remember it and not
        // prompt again.
        Pkcs12FolderStore store(folder_, prompt);

        const CertificateListing listing = store.List();

        EXPECT_EQ(listing.certificates.size(), c.expected_certificates);
        const auto requests = prompt->Requests();
        // An assertion, because requests[0] is read next.
        ASSERT_EQ(requests.size(), c.expected_prompts);
        EXPECT_EQ(requests[0].kind, SecretKind::FilePassword);
        EXPECT_EQ(requests[0].label, "stefan.p12");
        EXPECT_FALSE(requests[0].retry);
        if (requests.size() > 1) {
            EXPECT_TRUE(requests[1].retry);
        }
        for (const auto& note : listing.notes) EXPECT_EQ(note.find(password), std::string::npos);
    }
}

TEST_F(Pkcs12FolderStoreTest, AsksThePasswordOncePerFileUntilTheFileChanges) {
    const std::string password = TestPki::RandomSecret();
    std::filesystem::create_directories(folder_);
    pki_->WritePkcs12(*identity_, folder_ / "stefan.p12", password);
    // Two answers are scripted, one for each time the file is expected to be opened; the List in
    // between must not use one up.
    auto prompt = std::make_shared<ScriptedSecretPrompt>(std::vector<std::optional<std::string>>{password, password});
    Pkcs12FolderStore store(folder_, prompt);

    EXPECT_EQ(store.List().certificates.size(), 1u);
    EXPECT_EQ(store.List().certificates.size(), 1u);
    // Still one request after two listings: the second was served from memory because the file's
    // identity had not changed.
    EXPECT_EQ(prompt->Requests().size(), 1u);

    pki_->WritePkcs12(*identity_, folder_ / "stefan.p12", password);  // written anew: a new file
    EXPECT_EQ(store.List().certificates.size(), 1u);
    EXPECT_EQ(prompt->Requests().size(), 2u);

    std::filesystem::remove(folder_ / "stefan.p12");
    // A remembered file must vanish from the listing once it is gone from disk, even though its
    // certificate had been opened.
    EXPECT_TRUE(store.List().certificates.empty());
}

}  // namespace
}  // namespace tallyvane::platform
