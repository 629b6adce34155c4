#include "platform/user_certificate_store.h"

#include "testing/signing/soft_hsm_token.h"
#include "testing/signing/test_pki.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

namespace tallyvane::platform {
namespace {

using testing::SoftHsmToken;
using testing::TestCertificateSpec;
using testing::TestPki;

TEST(UserCertificateStore, TheDefaultFolderIsPerUser) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string kept = previous != nullptr ? previous : "";
    setenv("XDG_DATA_HOME", "/home/contabil/.local/share", 1);
    EXPECT_EQ(UserCertificateStore::DefaultSources().folder,
              std::filesystem::path("/home/contabil/.local/share/Tallyvane/certificates"));
    if (previous != nullptr) {
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST(UserCertificateStore, ListsTheCertificateFilesThenTheTokens) {
    if (!SoftHsmToken::Available()) GTEST_SKIP() << "SoftHSM2 is not installed";
    const auto root = std::filesystem::temp_directory_path() / ("tv-user-store-" + std::to_string(getpid()));
    TestPki pki(root / "pki");
    TestCertificateSpec in_file;
    in_file.common_name = "Din fisier";
    TestCertificateSpec on_token;
    on_token.common_name = "De pe token";
    std::filesystem::create_directories(root / "certificates");
    pki.WritePkcs12(pki.Issue("file", in_file), root / "certificates" / "file.p12", std::nullopt);
    SoftHsmToken token(root / "hsm", "Token");
    token.ImportIdentity(pki.Issue("token", on_token), "01");

    UserCertificateStore store({root / "certificates", {SoftHsmToken::ModulePath()}}, nullptr);
    const CertificateListing listing = store.List();

    ASSERT_EQ(listing.certificates.size(), 2u);
    EXPECT_EQ(listing.certificates[0].simple_name, "Din fisier");
    EXPECT_EQ(listing.certificates[1].simple_name, "De pe token");
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tallyvane::platform
