/*
 * Tests the signing service in two layers. The rule tests call the static functions with hand-made
 * certificate records and exceptions. The fixture tests sign sample PDFs with certificates from a
 * test PKI, read the last signature back through LastSignature, and have pdfsig and openssl judge
 * the result. CountingStore shows when the service searches the store, which is how caching and
 * forgetting become visible. The PKI is shared by the whole suite, while each test works in its
 * own folder.
 */
#include "core/output/signing/pdf_signing_service.h"

#include "core/common/operation_canceled.h"
#include "core/output/signing/pdf_cos_reader.h"
#include "core/output/signing/timestamp_authority_client.h"
#include "platform/cryptographic_error.h"
#include "platform/pkcs11_token_store.h"
#include "platform/pkcs12_folder_store.h"
#include "platform/secret_prompt.h"
#include "testing/signing/child_process.h"
#include "testing/signing/sample_pdf.h"
#include "testing/signing/scripted_secret_prompt.h"
#include "testing/signing/soft_hsm_token.h"
#include "testing/signing/test_pki.h"
#include "testing/signing/test_timestamp_authority.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

namespace tallyvane::output {
namespace {

using platform::StoreCertificate;
using std::chrono::hours;
using std::chrono::system_clock;
using testing::RunProgram;
using testing::TestCertificateSpec;
using testing::TestIdentity;
using testing::TestPki;
using testing::TestTimestampAuthority;

// ----------------------------------------------------------------------------------------------
// The selection rules, on store records made by hand.

//! Stands for a key in records that are only selected, never used to sign.
class UnusedKey final : public platform::ISigningKey {
public:
    // Fails the test instead of throwing, so a selection that touches a key is reported even if
    // the result is right.
    void Use(const std::function<void(evp_pkey_st*)>&) override { ADD_FAILURE() << "selection must not use keys"; }
};

// Builds a record valid from starts_days_ago before now to ends_in_days after it. Negative values
// cross over to the other side of now: (100, -1) gives a certificate that expired yesterday, (-1,
// 100) one that starts tomorrow.
StoreCertificate Record(std::string thumbprint, std::optional<std::uint32_t> key_usage, int starts_days_ago = 10,
                        int ends_in_days = 100, bool with_key = true) {
    StoreCertificate certificate;
    certificate.thumbprint = std::move(thumbprint);
    certificate.key_usage = key_usage;
    // Each call reads the clock again, so two records with equal arguments can still start at
    // slightly different instants.
    certificate.valid_from = system_clock::now() - hours(24 * starts_days_ago);
    certificate.valid_to = system_clock::now() + hours(24 * ends_in_days);
    // Without a key the pointer stays empty, which is how a record for a certificate without a
    // private key is made.
    if (with_key) certificate.key = std::make_shared<UnusedKey>();
    return certificate;
}

TEST(PdfSigningServiceRules, NormalizesThumbprintsCopiedFromDialogs) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    // The last case differs from the blank ones: "::" is not blank, so the result is an empty
    // string and not none. The selection test below covers what an empty thumbprint then means.
    const Case cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"ab12cd", "AB12CD"},
        {"ab 12 cd", "AB12CD"},
        {"AB:12:CD", "AB12CD"},
        {"\xE2\x80\x8E"
         "ab12cd",
         "AB12CD"},  // a left-to-right mark in front, as certificate dialogs copy it
        {"::", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PdfSigningService::NormalizeThumbprint(c.text), c.expected) << c.text;
    }
}

TEST(PdfSigningServiceRules, SelectsTheSigningCertificate) {
    // kBoth is 0x80 | 0x40. kEncipherOnly shares no bit with either, so AllowsSigning rejects it
    // even when the certificate is configured.
    constexpr std::uint32_t kBoth = 0xC0, kSignatureOnly = 0x80, kEncipherOnly = 0x20, kNonRepudiation = 0x40;
    struct Case {
        const char* name;
        std::vector<StoreCertificate> certificates;
        std::optional<std::string> thumbprint;
        std::optional<std::string> expected;
    };
    // In the cases with a thumbprint, "BB" is often a perfectly usable certificate, so a result of
    // none proves that there is no fallback. In the validity case the starts are 200, 10 and 50
    // days ago: NEW replaces OLD, and MID does not replace NEW.
    const Case cases[] = {
        {"configured, found", {Record("AA", kSignatureOnly), Record("BB", kBoth)}, "AA", "AA"},
        {"configured, compared ignoring case", {Record("AA11", kBoth)}, "aa11", "AA11"},
        {"configured without key usage is accepted", {Record("AA", std::nullopt)}, "AA", "AA"},
        {"configured but its key usage forbids signing",
         {Record("AA", kEncipherOnly), Record("BB", kBoth)},
         "AA",
         std::nullopt},
        {"configured but expired: no fallback",
         {Record("AA", kBoth, 100, -1), Record("BB", kBoth)},
         "AA",
         std::nullopt},
        {"configured but not yet valid", {Record("AA", kBoth, -1, 100)}, "AA", std::nullopt},
        {"configured but without private key", {Record("AA", kBoth, 10, 100, false)}, "AA", std::nullopt},
        {"configured but absent", {Record("BB", kBoth)}, "AA", std::nullopt},
        {"an empty thumbprint is the automatic choice", {Record("BB", kBoth)}, "", "BB"},
        {"automatic: without key usage or non-repudiation ignored",
         {Record("AA", std::nullopt), Record("BB", kSignatureOnly), Record("CC", kNonRepudiation)},
         std::nullopt,
         "CC"},
        {"automatic: the later validity start wins",
         {Record("OLD", kBoth, 200, 100), Record("NEW", kBoth, 10, 100), Record("MID", kBoth, 50, 100)},
         std::nullopt,
         "NEW"},
        {"automatic: nothing qualified", {Record("AA", kSignatureOnly)}, std::nullopt, std::nullopt},
        {"automatic: expired ones are no candidates", {Record("AA", kBoth, 100, -1)}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto chosen =
            PdfSigningService::SelectSigningCertificate(c.certificates, c.thumbprint, system_clock::now());
        // Compares thumbprints because they identify the records in this table. No certificate
        // maps to none, so both outcomes fit one comparison.
        EXPECT_EQ(chosen ? std::optional<std::string>(chosen->thumbprint) : std::nullopt, c.expected) << c.name;
    }
}

TEST(PdfSigningServiceRules, TheFirstInStoreOrderWinsAmongEqualStarts) {
    std::vector<StoreCertificate> certificates{Record("FIRST", 0xC0), Record("SECOND", 0xC0)};
    // Makes the starts exactly equal. Left as built, SECOND would usually start a moment later and
    // win by date, and the tie rule would go untested.
    certificates[1].valid_from = certificates[0].valid_from;
    const auto chosen = PdfSigningService::SelectSigningCertificate(certificates, std::nullopt, system_clock::now());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->thumbprint, "FIRST");
}

TEST(PdfSigningServiceRules, PlacesTheStampInTheUpperRightCorner) {
    // 595 - 36 - 230 = 329 and 842 - 36 - 46 = 760. The far edges, 559 and 806, lie 36 points
    // inside the page. Exact comparison works because these whole numbers have exact double
    // values.
    const PdfSignatureBox a4 = PdfSigningService::StampRectangle(PdfSignatureBox{0, 0, 595, 842});
    EXPECT_EQ(a4.left, 329);
    EXPECT_EQ(a4.bottom, 760);
    EXPECT_EQ(a4.left + a4.width, 559);
    EXPECT_EQ(a4.bottom + a4.height, 806);
    // Without a page the A4 fallback must give the same place as the explicit A4 box above.
    const PdfSignatureBox none = PdfSigningService::StampRectangle(std::nullopt);
    EXPECT_EQ(none.left, 329);
    EXPECT_EQ(none.bottom, 760);
    // Landscape, and a page whose box does not start at the origin.
    const PdfSignatureBox landscape = PdfSigningService::StampRectangle(PdfSignatureBox{10, 20, 842, 595});
    // Gives 586, and 533 for the bottom edge. Leaving out the box's own origin would put the stamp
    // 10 points too far left and 20 too low.
    EXPECT_EQ(landscape.left, 10 + 842 - 36 - 230);
    EXPECT_EQ(landscape.bottom, 20 + 595 - 36 - 46);
}

TEST(PdfSigningServiceRules, ClassifiesFailuresForTheLogAndWordsThemForTheUser) {
    // An exception_ptr keeps the thrown object's own type, so one table can hold unrelated
    // exceptions and still exercise the dynamic_casts in Classify and UnsignedWarning.
    struct Case {
        std::exception_ptr failure;
        const char* reason;
        const char* warning;
    };
    // PdfStructureError is where the two functions differ: Classify has no phrase for it and gives
    // the type name, while UnsignedWarning uses its message. std::length_error is unknown to both,
    // so the type name also ends up in the warning.
    const Case cases[] = {
        {std::make_exception_ptr(platform::CryptographicError("PIN-ul introdus pentru tokenul „T” este greșit")),
         "token/PIN error", "PDF-ul nu a fost semnat digital: PIN-ul introdus pentru tokenul „T” este greșit."},
        {std::make_exception_ptr(platform::SecretPromptCanceled("introducerea PIN-ului a fost anulată")),
         "operation cancelled", "PDF-ul nu a fost semnat digital: introducerea PIN-ului a fost anulată."},
        {std::make_exception_ptr(common::OperationCanceled()), "operation cancelled",
         "PDF-ul nu a fost semnat digital: operațiunea a fost anulată."},
        {std::make_exception_ptr(TimestampRequestError("serverul de marcare temporală a răspuns cu codul HTTP 500")),
         "timestamp server unreachable",
         "PDF-ul nu a fost semnat digital: serverul de marcare temporală a răspuns cu codul HTTP 500."},
        {std::make_exception_ptr(PdfStructureError("lipsește catalogul")), "PdfStructureError",
         "PDF-ul nu a fost semnat digital: structura PDF-ului nu poate fi citită pentru semnare (lipsește catalogul)."},
        {std::make_exception_ptr(std::length_error("x")), "length_error",
         "PDF-ul nu a fost semnat digital: eroare neprevăzută (length_error)."},
    };
    for (const Case& c : cases) {
        try {
            // Rethrowing is the way to get from the pointer back to a reference with the original
            // dynamic type.
            std::rethrow_exception(c.failure);
        } catch (const std::exception& failure) {
            EXPECT_EQ(PdfSigningService::Classify(failure), c.reason);
            EXPECT_EQ(PdfSigningService::UnsignedWarning(failure), c.warning);
        }
    }
}

// ----------------------------------------------------------------------------------------------
// Signing real PDFs with real certificates, checked with pdfsig and openssl.

//! The real store, counting how often it is read.
class CountingStore final : public platform::ICertificateStore {
public:
    explicit CountingStore(std::shared_ptr<platform::ICertificateStore> store) : store_(std::move(store)) {}
    platform::CertificateListing List() override {
        // Counted before the call is forwarded, so a read that throws is counted as well.
        ++lists;
        return store_->List();
    }
    std::string Describe() const override { return store_->Describe(); }
    // Atomic because the service may be asked to sign from several threads, as the parallel test
    // does.
    std::atomic<int> lists{0};

private:
    std::shared_ptr<platform::ICertificateStore> store_;
};

//! The last signature of a signed PDF, read back through its form.
struct ReadSignature {
    // The form field, with the signature's place on the page and its appearance.
    PdfCosObject field;
    // The dictionary the field's V entry leads to, with the reason, the location, the byte range
    // and the signature itself.
    PdfCosObject value;
    // The two stretches of the file named by the byte range, joined; this is the content the
    // signature covers.
    std::string signed_bytes;
    // The signature as binary DER, without the padding.
    std::string der;
};

// Walks from the trailer through the catalog and the form to the last field, which is the newest
// signature when a PDF was signed more than once. The PDF must already be signed: the entries on
// the way are dereferenced without a check.
ReadSignature LastSignature(const std::string& pdf) {
    PdfCosReader reader(pdf);
    const PdfCosObject catalog = reader.Object(reader.Trailer().Find("Root")->number);
    const PdfCosObject form = reader.Resolve(*catalog.Find("AcroForm"));
    const PdfCosObject fields = reader.Resolve(*form.Find("Fields"));
    ReadSignature signature;
    signature.field = reader.Resolve(fields.items.back());
    signature.value = reader.Resolve(*signature.field.Find("V"));
    // Holds two pairs of offset and length. The gap between the two stretches is the room for the
    // signature, which cannot cover itself.
    const auto& range = signature.value.Find("ByteRange")->items;
    const auto at = [&](int i) { return static_cast<std::size_t>(range[i].AsNumber()); };
    signature.signed_bytes = pdf.substr(at(0), at(1)) + pdf.substr(at(2), at(3));
    // Bytes after the second stretch would be outside the signature.
    EXPECT_EQ(at(2) + at(3), pdf.size()) << "the byte range must reach the end of the file";
    const std::string& hex = signature.value.Find("Contents")->token;
    // The token keeps its angle brackets, so the loop starts at 1 and stops before the last
    // character. For "<3082>", with size 6, it reads "30" at 1 and "82" at 3, then ends because 5
    // + 2 is not below 6.
    for (std::size_t i = 1; i + 2 < hex.size(); i += 2) {
        signature.der += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    // The reserved room is padded with zero bytes after the DER; cut at the DER's own length.
    const auto length = [&]() -> std::size_t {
        const auto* bytes = reinterpret_cast<const unsigned char*>(signature.der.data());
        // Short form: the second byte is the length of the content, and the 2 counts the tag and
        // that byte.
        if (bytes[1] < 0x80) return 2 + bytes[1];
        std::size_t value = 0;
        // Long form: the low seven bits say how many length bytes follow, highest first. For 30 82
        // 05 DC there are two, giving 0x05DC = 1500, so the whole structure takes 2 + 2 + 1500 =
        // 1504 bytes.
        const int count = bytes[1] & 0x7F;
        for (int i = 0; i < count; ++i) value = (value << 8) | bytes[2 + i];
        return 2 + count + value;
    }();
    signature.der.resize(length);
    return signature;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PdfSigningServiceTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so all tests share one root and one signer instead of issuing
    // new keys each time. The process id in the folder name keeps test processes running side by
    // side apart.
    static void SetUpTestSuite() {
        root_ = std::filesystem::temp_directory_path() / ("tv-pdfsign-" + std::to_string(getpid()));
        pki_ = new TestPki(root_ / "pki");
        TestCertificateSpec spec;
        // The name has letters outside ASCII on purpose: the tests look for it in pdfsig's report,
        // in the stamp's encoding and in the availability text.
        spec.common_name = "Ștefan Țăranu";
        spec.email = "stefan@example.invalid";
        signer_ = new TestIdentity(pki_->Issue("stefan", spec));
    }
    static void TearDownTestSuite() {
        delete signer_;
        delete pki_;
        // The folder goes last, after the objects that were created on top of it.
        std::filesystem::remove_all(root_);
    }
    // The folder carries the test's name, so fixed file names such as signed.pdf do not collide
    // between tests. The certificates folder is created even when a test puts nothing in it, which
    // gives the empty store.
    void SetUp() override {
        folder_ = root_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder_ / "certificates");
    }

    //! A store holding the PKCS#12 file of `identity`, counted.
    std::shared_ptr<CountingStore> StoreWith(const TestIdentity& identity) {
        // The file is named after the identity's key file. Storing the same identity again in one
        // test therefore writes to the same path, while another identity is added beside it.
        pki_->WritePkcs12(identity, folder_ / "certificates" / (identity.key_pem.stem().string() + ".p12"),
                          std::nullopt);
        return std::make_shared<CountingStore>(
            std::make_shared<platform::Pkcs12FolderStore>(folder_ / "certificates", nullptr));
    }

    // Signing is on and no thumbprint is set, so tests get the automatic choice unless they change
    // the result.
    static SignatureOptions Options(bool visible = false, std::string tsa = {}) {
        SignatureOptions options;
        options.sign_pdfs = true;
        options.visible_stamp = visible;
        options.tsa_url = std::move(tsa);
        options.location = "Cluj-Napoca";
        return options;
    }

    //! pdfsig's report on the file, and whether it found a valid signature with a signing time.
    std::string CheckWithPdfsig(const std::string& pdf, bool* valid) {
        const auto file = folder_ / "signed.pdf";
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before pdfsig opens it.
        std::ofstream(file, std::ios::binary) << pdf;
        std::string output;
        // The exit code is not looked at; the verdict comes from the report's text. All three
        // phrases are required, the last one because a signature can be valid and still cover just
        // part of the file.
        RunProgram({"pdfsig", file.string()}, &output);
        *valid = output.find("Signature Validation: Signature is Valid.") != std::string::npos &&
                 output.find("Signing Time:") != std::string::npos &&
                 output.find("Total document signed") != std::string::npos;
        return output;
    }

    //! Whether `openssl cms -verify` accepts the signature over the byte range, up to the test root.
    bool CheckWithOpenssl(const ReadSignature& signature) {
        std::ofstream(folder_ / "range.bin", std::ios::binary) << signature.signed_bytes;
        std::ofstream(folder_ / "signature.der", std::ios::binary) << signature.der;
        std::string output;
        // The signature is detached, so the signed bytes are handed over with -content, and
        // -binary keeps openssl from converting their line ends. Only the test root is given as a
        // CA, so any certificate between it and the signer must travel inside the signature.
        // "-purpose any" lifts the check for an e-mail signing purpose.
        const int code =
            RunProgram({"openssl", "cms", "-verify", "-binary", "-inform", "DER", "-in",
                        (folder_ / "signature.der").string(), "-content", (folder_ / "range.bin").string(), "-CAfile",
                        pki_->Root().certificate_pem.string(), "-purpose", "any", "-out", "/dev/null"},
                       &output);
        // Reported here so that a failure shows openssl's own output; the callers then only need
        // the result.
        EXPECT_EQ(code, 0) << output;
        return code == 0;
    }

    static inline std::filesystem::path root_;
    // Plain pointers, created and deleted by the suite functions, because static members would
    // otherwise outlive the folder they work in.
    static inline TestPki* pki_ = nullptr;
    static inline TestIdentity* signer_ = nullptr;
    std::filesystem::path folder_;
};

// The basic path without a time stamp or a visible stamp. The empty stop token passed to Sign can
// never request a stop.
TEST_F(PdfSigningServiceTest, SignsAPdfThatPdfsigAndOpensslAccept) {
    PdfSigningService service(Options(), StoreWith(*signer_));
    const std::string original = testing::MakeSamplePdf();
    std::string pdf = original;

    const PdfSignResult result = service.Sign(pdf, {});

    ASSERT_EQ(result.status, PdfSignStatus::Signed) << result.warning;
    EXPECT_FALSE(result.HasWarning());
    // Checks that the result starts with the original, byte for byte, and that the signature was
    // added behind it.
    EXPECT_EQ(pdf.compare(0, original.size(), original), 0) << "an incremental update keeps the original bytes";
    bool valid = false;
    const std::string report = CheckWithPdfsig(pdf, &valid);
    EXPECT_TRUE(valid) << report;
    EXPECT_NE(report.find("Ștefan Țăranu"), std::string::npos) << report;
    const ReadSignature signature = LastSignature(pdf);
    EXPECT_TRUE(CheckWithOpenssl(signature));
    EXPECT_TRUE(signature.value.Find("SubFilter")->IsName("adbe.pkcs7.detached"));
    // Tokens of text strings keep their parentheses, so the expected values have them too.
    EXPECT_EQ(signature.value.Find("Reason")->token, "(Semnat digital)");
    EXPECT_EQ(signature.value.Find("Location")->token, "(Cluj-Napoca)");
    EXPECT_EQ(signature.value.Find("ContactInfo")->token, "(stefan@example.invalid)");
    // An invisible signature still has a field, but with an empty rectangle and no appearance.
    EXPECT_EQ(signature.field.Find("Rect")->Serialize(), "[0 0 0 0]");
    EXPECT_EQ(signature.field.Find("AP"), nullptr);
}

// A granted time stamp must not disturb the signature itself, so both tools check it first; the
// token's presence is then looked up separately.
TEST_F(PdfSigningServiceTest, SignsWithATimeStampThatPdfsigAccepts) {
    TestTimestampAuthority authority(*pki_, folder_ / "tsa", TestTimestampAuthority::Behaviour::Grant);
    PdfSigningService service(Options(false, authority.Url()), StoreWith(*signer_));
    std::string pdf = testing::MakeSamplePdf();

    const PdfSignResult result = service.Sign(pdf, {});

    ASSERT_EQ(result.status, PdfSignStatus::Signed) << result.warning;
    bool valid = false;
    const std::string report = CheckWithPdfsig(pdf, &valid);
    EXPECT_TRUE(valid) << report;
    const ReadSignature signature = LastSignature(pdf);
    EXPECT_TRUE(CheckWithOpenssl(signature));
    std::ofstream(folder_ / "signature.der", std::ios::binary) << signature.der;
    std::string dump;
    RunProgram({"openssl", "cms", "-cmsout", "-print", "-inform", "DER", "-in", (folder_ / "signature.der").string()},
               &dump);
    // pdfsig and openssl would accept the signature without a time stamp as well, so the attribute
    // has to be found in the printed structure.
    EXPECT_NE(dump.find("id-smime-aa-timeStampToken"), std::string::npos);
}

// Checks the stamp's place, its drawing, and that the page keeps the annotation it already had.
TEST_F(PdfSigningServiceTest, DrawsTheVisibleStampOnTheFirstPageBesideItsLinks) {
    PdfSigningService service(Options(true), StoreWith(*signer_));
    std::string pdf = testing::MakeSamplePdf(595, 842, 2, true);

    ASSERT_EQ(service.Sign(pdf, {}).status, PdfSignStatus::Signed);

    bool valid = false;
    const std::string report = CheckWithPdfsig(pdf, &valid);
    EXPECT_TRUE(valid) << report;
    const ReadSignature signature = LastSignature(pdf);
    // A PDF rectangle holds two corners and not a size: 329 + 230 = 559 and 760 + 46 = 806.
    EXPECT_EQ(signature.field.Find("Rect")->Serialize(), "[329 760 559 806]");
    PdfCosReader reader(pdf);
    // The field's P entry refers to the page it sits on; the page is read from the signed file, so
    // its updated annotation list is seen.
    const PdfCosObject page = reader.Object(signature.field.Find("P")->number);
    const PdfCosObject annotations = reader.Resolve(*page.Find("Annots"));
    ASSERT_EQ(annotations.items.size(), 2u);  // cairo's link, then the signature
    EXPECT_TRUE(reader.Resolve(annotations.items[0]).Find("Subtype")->IsName("Link"));
    const PdfCosObject appearance = reader.Resolve(*signature.field.Find("AP")->Find("N"));
    // The drawing has its own coordinates starting at 0, 0, with the stamp's size and not its
    // place on the page.
    EXPECT_EQ(appearance.Find("BBox")->Serialize(), "[0 0 230 46]");
    // The stamp's text, in the stamp font's encoding: Ș = \217, ț = \244, ă = \215.
    const std::size_t stream =
        pdf.find("stream", pdf.find(std::to_string(signature.field.Find("AP")->Find("N")->number) + " 0 obj"));
    // The text can be searched like this only while the drawing's stream is stored uncompressed.
    // The first 600 characters are enough to reach the lines checked below.
    const std::string content = pdf.substr(stream, 600);
    // The doubled backslashes are single ones in the file, where each accented letter is written
    // as a three-digit octal escape.
    EXPECT_NE(content.find("(Semnat digital de \\217tefan \\235\\215ranu) Tj"), std::string::npos) << content;
    EXPECT_NE(content.find("(Semnat digital) Tj"), std::string::npos) << content;
    EXPECT_NE(content.find("(Data: "), std::string::npos) << content;
}

// Skipped where SoftHSM2 is missing. Both documents go through one service, so the signer cached
// by the first is used again for the second.
TEST_F(PdfSigningServiceTest, SignsAKeyOnATokenAskingThePinOnce) {
    if (!testing::SoftHsmToken::Available()) GTEST_SKIP() << "SoftHSM2 is not installed";
    testing::SoftHsmToken token(folder_ / "hsm", "Token Stefan");
    token.ImportIdentity(*signer_, "01");
    // Lets the chain up to the test root be completed from the token, which CheckWithOpenssl needs
    // since it supplies the root alone.
    token.ImportCertificate(pki_->Intermediate(), "02");
    // The script has a single answer, so a second question could not be answered with a PIN.
    auto prompt = std::make_shared<testing::ScriptedSecretPrompt>(std::vector<std::optional<std::string>>{token.Pin()});
    auto store = std::make_shared<platform::Pkcs11TokenStore>(
        std::vector<std::string>{testing::SoftHsmToken::ModulePath()}, prompt);
    PdfSigningService service(Options(true), store);

    for (int document = 0; document < 2; ++document) {
        std::string pdf = testing::MakeSamplePdf();
        ASSERT_EQ(service.Sign(pdf, {}).status, PdfSignStatus::Signed);
        bool valid = false;
        const std::string report = CheckWithPdfsig(pdf, &valid);
        EXPECT_TRUE(valid) << report;
        EXPECT_TRUE(CheckWithOpenssl(LastSignature(pdf)));
    }
    // Two signatures, one question: the PIN is asked per cached signer and not per document.
    EXPECT_EQ(prompt->Requests().size(), 1u);
}

// The first prompt is cancelled and the second gets the PIN. This cancellation comes without a
// stop request, so Sign returns Failed with a warning and does not throw.
TEST_F(PdfSigningServiceTest, ACancelledPinLeavesTheReportUnsignedAndTheNextDocumentAsksAgain) {
    if (!testing::SoftHsmToken::Available()) GTEST_SKIP() << "SoftHSM2 is not installed";
    testing::SoftHsmToken token(folder_ / "hsm", "Token Stefan");
    token.ImportIdentity(*signer_, "01");
    auto prompt = std::make_shared<testing::ScriptedSecretPrompt>(
        std::vector<std::optional<std::string>>{std::nullopt, token.Pin()});
    auto store = std::make_shared<CountingStore>(std::make_shared<platform::Pkcs11TokenStore>(
        std::vector<std::string>{testing::SoftHsmToken::ModulePath()}, prompt));
    PdfSigningService service(Options(), store);
    const std::string original = testing::MakeSamplePdf();

    std::string first = original;
    const PdfSignResult refused = service.Sign(first, {});
    EXPECT_EQ(refused.status, PdfSignStatus::Failed);
    // The PDF must be untouched after a failure, since the report is then delivered unsigned.
    EXPECT_EQ(first, original);
    EXPECT_EQ(refused.warning,
              "PDF-ul nu a fost semnat digital: introducerea PIN-ului tokenului „Token Stefan” a fost anulată.");

    std::string second = original;
    EXPECT_EQ(service.Sign(second, {}).status, PdfSignStatus::Signed);
    // The failure made the service forget its certificate, so the second document read the store
    // again, and the new signer asked for the PIN again.
    EXPECT_EQ(store->lists, 2);
    EXPECT_EQ(prompt->Requests().size(), 2u);
}

// Covers a server that stays silent and one that answers with an error. Each must give its own
// wording, taken from the exception's message.
TEST_F(PdfSigningServiceTest, ATimeStampServerThatFailsLeavesTheFileUnsignedWithAWarning) {
    struct Case {
        TestTimestampAuthority::Behaviour behaviour;
        const char* warning;
    };
    const Case cases[] = {
        {TestTimestampAuthority::Behaviour::NeverAnswer,
         "PDF-ul nu a fost semnat digital: serverul de marcare temporală nu a răspuns în timp util."},
        {TestTimestampAuthority::Behaviour::HttpError,
         "PDF-ul nu a fost semnat digital: serverul de marcare temporală a răspuns cu codul HTTP 500."},
    };
    for (const Case& c : cases) {
        // The behaviour's number goes into the folder name, so the two authorities do not share
        // files.
        TestTimestampAuthority authority(*pki_, folder_ / ("tsa" + std::to_string(static_cast<int>(c.behaviour))),
                                         c.behaviour);
        // A new counting store for each case, so its count starts at 0.
        auto store = StoreWith(*signer_);
        // Short timeouts keep the silent server from holding up the test for the default time.
        PdfSigningService service(Options(true, authority.Url()), store, nullptr,
                                  {std::chrono::milliseconds(500), std::chrono::milliseconds(1000)});
        const std::string original = testing::MakeSamplePdf();
        std::string pdf = original;

        const PdfSignResult result = service.Sign(pdf, {});

        EXPECT_EQ(result.status, PdfSignStatus::Failed);
        EXPECT_EQ(result.warning, c.warning);
        EXPECT_EQ(pdf, original) << "the unsigned PDF is kept as it was";
        std::string again = original;
        // The result does not matter here. The call is made to see whether it reads the store a
        // second time.
        service.Sign(again, {});
        EXPECT_EQ(store->lists, 2) << "after a failure the next document looks for the certificate again";
    }
}

// Follows the count of store reads through the service's states: 0 while signing is off, 1 for two
// documents that find nothing, and 2 after the settings are applied again.
TEST_F(PdfSigningServiceTest, LooksIntoTheStoreOnlyWhenSigningIsOnAndThenOnce) {
    auto empty = std::make_shared<CountingStore>(
        std::make_shared<platform::Pkcs12FolderStore>(folder_ / "certificates", nullptr));
    SignatureOptions off = Options();
    off.sign_pdfs = false;
    PdfSigningService service(off, empty);
    std::string pdf = testing::MakeSamplePdf();
    const std::string original = pdf;

    EXPECT_FALSE(service.IsEnabled());
    // Sign returns before EnsureSigner is reached, so a user who does not sign is spared the
    // search.
    EXPECT_EQ(service.Sign(pdf, {}).status, PdfSignStatus::Disabled);
    EXPECT_EQ(empty->lists, 0);

    service.ApplySettings(true, false);
    EXPECT_TRUE(service.IsEnabled());
    EXPECT_EQ(service.Sign(pdf, {}).status, PdfSignStatus::NoCertificate);
    // The second document sees the attempted mark with an empty cache and takes that as the
    // answer.
    EXPECT_EQ(service.Sign(pdf, {}).status, PdfSignStatus::NoCertificate);
    EXPECT_EQ(empty->lists, 1) << "a missing certificate costs one search, not one per document";
    EXPECT_EQ(pdf, original);

    service.ApplySettings(true, true);  // a change of settings searches again
    EXPECT_EQ(service.Sign(pdf, {}).status, PdfSignStatus::NoCertificate);
    EXPECT_EQ(empty->lists, 2);
}

// A stop of the run must come out as an exception, unlike a failed signature, which becomes a
// status.
TEST_F(PdfSigningServiceTest, AStopRequestPropagatesAndLeavesThePdfUnchanged) {
    // The silent authority keeps Sign waiting, so the stop arrives while a request is under way.
    TestTimestampAuthority authority(*pki_, folder_ / "tsa", TestTimestampAuthority::Behaviour::NeverAnswer);
    PdfSigningService service(Options(false, authority.Url()), StoreWith(*signer_));
    const std::string original = testing::MakeSamplePdf();
    std::string pdf = original;
    std::stop_source stop;
    std::thread canceller([&] {
        // Must stay shorter than the default timeouts. If the request timed out first, Sign would
        // return Failed and nothing would be thrown.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.request_stop();
    });
    EXPECT_THROW(service.Sign(pdf, stop.get_token()), common::OperationCanceled);
    // Reached even if nothing was thrown, because EXPECT_THROW does not end the test. A thread
    // destroyed while still joinable would terminate the process.
    canceller.join();
    EXPECT_EQ(pdf, original);
}

// Goes through the answers one after another, each with a new service and a store that holds one
// certificate.
TEST_F(PdfSigningServiceTest, DescribesTheCertificateForTheSettingsWindow) {
    TestCertificateSpec expired;
    expired.common_name = "Expirat";
    // Valid from 400 to 30 days ago, so it is qualified and has a key but fails the date check in
    // the selection.
    expired.not_before = system_clock::now() - hours(24 * 400);
    expired.not_after = system_clock::now() - hours(24 * 30);
    TestCertificateSpec future;
    future.common_name = "Viitor";
    future.not_before = system_clock::now() + hours(24 * 2);
    const TestIdentity expired_identity = pki_->Issue("expired", expired);
    const TestIdentity future_identity = pki_->Issue("future", future);

    {
        PdfSigningService service(Options(), StoreWith(*signer_));
        const std::string text = service.DescribeAvailability();
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix. The date that follows changes from run to run and is left out.
        EXPECT_EQ(text.rfind("Certificat detectat: Ștefan Țăranu (expiră ", 0), 0u) << text;
    }
    // Without emptying the folder the signer's valid certificate would still be in the store and
    // would be chosen in the next block.
    std::filesystem::remove_all(folder_ / "certificates");
    std::filesystem::create_directories(folder_ / "certificates");
    {
        PdfSigningService service(Options(), StoreWith(expired_identity));
        const std::string text = service.DescribeAvailability();
        EXPECT_EQ(text.rfind("Certificat calificat găsit (Expirat) dar EXPIRAT la ", 0), 0u) << text;
        EXPECT_NE(text.find(" — reînnoiți certificatul."), std::string::npos) << text;
    }
    std::filesystem::remove_all(folder_ / "certificates");
    std::filesystem::create_directories(folder_ / "certificates");
    {
        PdfSigningService service(Options(), StoreWith(future_identity));
        const std::string text = service.DescribeAvailability();
        EXPECT_EQ(text.rfind("Certificat calificat găsit (Viitor) dar încă neactiv (valabil din ", 0), 0u) << text;
    }
    std::filesystem::remove_all(folder_ / "certificates");
    std::filesystem::create_directories(folder_ / "certificates");
    {
        SignatureOptions other = Options();
        // Normalised to "001122", which matches no certificate. The store does hold a valid
        // qualified one, so this shows that neither the text nor Sign falls back to it.
        other.certificate_thumbprint = "00:11:22";
        PdfSigningService service(other, StoreWith(*signer_));
        EXPECT_EQ(service.DescribeAvailability(), "Niciun certificat de semnare valabil găsit (introduceți tokenul).");
        std::string pdf = testing::MakeSamplePdf();
        EXPECT_EQ(service.Sign(pdf, {}).status, PdfSignStatus::NoCertificate);
    }
}

// Rewrites the real thumbprint the way a dialog might show it: "AB12CD" becomes "AB:12:CD" and
// then "ab:12:cd".
TEST_F(PdfSigningServiceTest, AConfiguredThumbprintInAnyNotationSelectsTheSameCertificate) {
    std::string spaced;
    for (std::size_t i = 0; i < signer_->thumbprint.size(); i += 2) {
        // The colon goes before each pair except the first, so the text neither starts nor ends
        // with one.
        spaced += (i > 0 ? ":" : "") + signer_->thumbprint.substr(i, 2);
    }
    for (char& c : spaced) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    SignatureOptions options = Options();
    options.certificate_thumbprint = spaced;
    PdfSigningService service(options, StoreWith(*signer_));
    std::string pdf = testing::MakeSamplePdf();
    EXPECT_EQ(service.Sign(pdf, {}).status, PdfSignStatus::Signed);
}

// The threads share one service and may all ask for the signer at once; one detects while the
// others wait for its result.
TEST_F(PdfSigningServiceTest, SignsDocumentsOfFirmsSavedInParallel) {
    PdfSigningService service(Options(), StoreWith(*signer_));
    std::vector<std::string> pdfs(4, testing::MakeSamplePdf());
    // Sized before the threads start. Each thread writes its own element, so no lock is needed and
    // the vector is not reallocated under them.
    std::vector<PdfSignStatus> statuses(pdfs.size());
    std::vector<std::thread> firms;
    for (std::size_t i = 0; i < pdfs.size(); ++i) {
        // The index is captured by value because the loop changes it while the threads run.
        firms.emplace_back([&, i] { statuses[i] = service.Sign(pdfs[i], {}).status; });
    }
    for (auto& firm : firms) firm.join();
    for (std::size_t i = 0; i < pdfs.size(); ++i) {
        EXPECT_EQ(statuses[i], PdfSignStatus::Signed);
        // Checked after the joins and one at a time, since CheckWithOpenssl writes to the same two
        // files on each call.
        EXPECT_TRUE(CheckWithOpenssl(LastSignature(pdfs[i])));
    }
}

// The second signature is added to the output of the first and must leave the first one valid.
TEST_F(PdfSigningServiceTest, SignsAnAlreadySignedPdfAgain) {
    PdfSigningService service(Options(true), StoreWith(*signer_));
    std::string pdf = testing::MakeSamplePdf();
    ASSERT_EQ(service.Sign(pdf, {}).status, PdfSignStatus::Signed);
    ASSERT_EQ(service.Sign(pdf, {}).status, PdfSignStatus::Signed);

    // Shows that the new field got a name of its own and stands last in the form, which
    // LastSignature depends on.
    EXPECT_EQ(LastSignature(pdf).field.Find("T")->token, "(Signature2)");
    std::string output;
    std::ofstream(folder_ / "twice.pdf", std::ios::binary) << pdf;
    RunProgram({"pdfsig", (folder_ / "twice.pdf").string()}, &output);
    EXPECT_NE(output.find("Signature #2"), std::string::npos) << output;
    std::size_t valid = 0;
    // Counts the verdicts: each search starts one character after the previous hit and so moves on
    // to the next. Both signatures have to be reported as valid.
    for (std::size_t at = output.find("Signature is Valid"); at != std::string::npos;
         at = output.find("Signature is Valid", at + 1))
        ++valid;
    EXPECT_EQ(valid, 2u) << output;
}

}  // namespace
}  // namespace tallyvane::output
