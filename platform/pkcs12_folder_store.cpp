/*
 * Lists the certificates held in a folder of PKCS#12 files. List first prepares the folder, then
 * walks its files in sorted order and takes each one either from opened_, when the file on disk
 * still has the same identity, or from Open, which decrypts it. Problems with a single file become
 * notes in the listing and do not stop the others. Open asks the prompt for a password only when
 * the file's integrity check rejects an absent and an empty one. The mutex is held for the whole
 * of List, so opened_ and the prompting are never shared between two calls.
 */
#include "platform/pkcs12_folder_store.h"

#include "platform/certificate_facts.h"
#include "platform/known_folders.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tallyvane::platform {
namespace {

// Counts prompts per opening of a file, not per run: a file that stayed closed is not remembered,
// so the next List starts again with a full set of attempts.
constexpr int kPasswordAttempts = 3;
constexpr std::uintmax_t kLargestFile = 1 << 20;  // certificate files are a few kilobytes

//! A private key held in memory, as PKCS#12 files give it.
class InMemoryKey final : public ISigningKey {
public:
    // Takes over the caller's reference to the key and releases it in the destructor. A null key
    // is accepted, since EVP_PKEY_free ignores null; Open relies on this when parsing fails.
    explicit InMemoryKey(EVP_PKEY* key) : key_(key) {}
    ~InMemoryKey() override { EVP_PKEY_free(key_); }
    // The pointer is only lent for the duration of the call. A callback that wants to keep the key
    // must take its own reference.
    void Use(const std::function<void(evp_pkey_st*)>& use) override { use(key_); }

private:
    EVP_PKEY* key_;
};

// Only the last extension counts, whatever its case: "me.P12" is accepted and "me.p12.bak" is not.
// The unsigned char parameter matters because tolower is undefined for negative values, which
// bytes of a UTF-8 name can be.
bool IsCertificateFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".p12" || extension == ".pfx";
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Tells whether a path still leads to the file that was opened before. Device and inode reveal a
// file swapped in under the same name, size and modification time an edit in place. Permissions
// are left out, so the chmod in List does not make a remembered file look changed.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified_ns = 0;

    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& info) {
    // Seconds are widened to 64 bits before the multiplication; 2 s and 5 ns become 2000000005.
    return {info.st_dev, info.st_ino, info.st_size,
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

//! Makes sure the folder exists and only its owner can enter it. False (with a note) when it
//! cannot be used.
bool PrepareFolder(const std::filesystem::path& folder, CertificateListing& listing) {
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            listing.notes.push_back("Certificate folder " + Quoted(folder) +
                                    " cannot be read: " + std::strerror(errno));
            return false;
        }
        std::error_code error;
        // The error is not looked at here, because a parent that could not be made shows up as a
        // failure of the mkdir that follows. Parents get default permissions; only the last folder
        // is made with 0700.
        std::filesystem::create_directories(folder.parent_path(), error);
        // EEXIST means that something else made the folder since the stat above. It is accepted,
        // and the checks below then judge what is there.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            listing.notes.push_back("Certificate folder " + Quoted(folder) +
                                    " cannot be created: " + std::strerror(errno));
            return false;
        }
        if (stat(folder.c_str(), &info) != 0) return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        listing.notes.push_back("Certificate folder " + Quoted(folder) + " is not a folder.");
        return false;
    }
    if (info.st_uid != geteuid()) {
        listing.notes.push_back("Certificate folder " + Quoted(folder) + " belongs to another user and is ignored.");
        return false;
    }
    // Any bit for group or others counts as open: 0755 & 077 is 055, so the mode becomes 0700. The
    // note is added only when the change succeeded.
    if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) == 0) {
        listing.notes.push_back("Certificate folder " + Quoted(folder) +
                                " was open to other users; it is now readable by its owner only.");
    }
    return true;
}

// A file that cannot be opened yields an empty string, which Open then reports as not being
// PKCS#12.
std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// What is remembered for a path: the certificate with its key, and the identity the file had when
// it was read.
struct Pkcs12FolderStore::OpenedFile {
    FileIdentity identity;
    StoreCertificate certificate;
};

Pkcs12FolderStore::Pkcs12FolderStore(std::filesystem::path folder, std::shared_ptr<ISecretPrompt> prompt)
    : folder_(std::move(folder)), prompt_(std::move(prompt)) {}

Pkcs12FolderStore::~Pkcs12FolderStore() = default;

std::filesystem::path Pkcs12FolderStore::DefaultFolder() { return KnownFolders::UserDataFolder() / "certificates"; }

std::string Pkcs12FolderStore::Describe() const { return "the certificate folder " + Quoted(folder_); }

CertificateListing Pkcs12FolderStore::List() {
    // Held while the user is being prompted too, so a second caller waits for the answer. The
    // mutex is not recursive: a prompt must not call List on the same store.
    std::lock_guard lock(mutex_);
    CertificateListing listing;
    if (!PrepareFolder(folder_, listing)) return listing;

    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        if (IsCertificateFile(entry.path())) files.push_back(entry.path());
    }
    if (error) {
        listing.notes.push_back("Certificate folder " + Quoted(folder_) + " cannot be read: " + error.message());
        return listing;
    }
    // Directory order is unspecified; sorting keeps the listing and the order of password prompts
    // the same from call to call.
    std::sort(files.begin(), files.end());

    // Collects the entries that remain valid and replaces opened_ at the end, which forgets files
    // that were removed or no longer open. The early returns above leave opened_ as it was.
    std::map<std::filesystem::path, std::shared_ptr<OpenedFile>> still_present;
    for (const auto& file : files) {
        struct stat info {};
        // stat follows links, so the type, owner and identity checked here are those of the file a
        // link leads to.
        if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (info.st_uid != geteuid()) {
            listing.notes.push_back("Certificate file " + Quoted(file) + " belongs to another user and is ignored.");
            continue;
        }
        if ((info.st_mode & 077) != 0) chmod(file.c_str(), 0600);
        std::shared_ptr<OpenedFile> opened;
        // Looked up before the size test and before Open, so an unchanged file costs neither a
        // read nor a prompt.
        if (auto known = opened_.find(file); known != opened_.end() && known->second->identity == IdentityOf(info)) {
            opened = known->second;
        } else if (static_cast<std::uintmax_t>(info.st_size) > kLargestFile) {
            listing.notes.push_back("Certificate file " + Quoted(file) + " is too large to be a PKCS#12 file.");
        } else {
            opened = Open(file, listing);
            // The identity was taken before the file was read. If the file changes in between, the
            // stored identity is the older one, and the next List sees a difference and opens it
            // again.
            if (opened) opened->identity = IdentityOf(info);
        }
        if (!opened) continue;
        still_present.emplace(file, opened);
        listing.certificates.push_back(opened->certificate);
    }
    opened_ = std::move(still_present);
    return listing;
}

std::shared_ptr<Pkcs12FolderStore::OpenedFile> Pkcs12FolderStore::Open(const std::filesystem::path& file,
                                                                       CertificateListing& listing) {
    const std::string bytes = ReadWhole(file);
    // The BIO reads straight from bytes without copying, so bytes must outlive it; being declared
    // first, it is destroyed last.
    std::unique_ptr<BIO, decltype(&BIO_free)> in(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())),
                                                 &BIO_free);
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(d2i_PKCS12_bio(in.get(), nullptr), &PKCS12_free);
    if (!p12) {
        listing.notes.push_back("Certificate file " + Quoted(file) + " is not a PKCS#12 file.");
        return nullptr;
    }

    // Files without a password carry an empty one, in one of two spellings.
    const bool has_mac = PKCS12_mac_present(p12.get()) == 1;
    const auto password_fits = [&](const char* password, int length) {
        // Without a MAC there is nothing to test a password against, so the first candidate, null,
        // is taken and no prompt appears. With one, a length of -1 makes OpenSSL measure the
        // string itself.
        return !has_mac || PKCS12_verify_mac(p12.get(), password, length) == 1;
    };
    std::string password;
    // Declared after password and therefore destroyed before it, on every return, while the string
    // still exists.
    SecretWiper wipe(password);
    const char* use_password = nullptr;
    if (password_fits(nullptr, 0)) {
        use_password = nullptr;
    } else if (password_fits("", 0)) {
        use_password = "";
    } else {
        const std::string name = file.filename().string();
        for (int attempt = 1; attempt <= kPasswordAttempts && use_password == nullptr; ++attempt) {
            // With no prompt the loop ends at once, and the file is skipped with the note about a
            // missing password.
            if (!prompt_) break;
            SecretRequest request{SecretKind::FilePassword, name, {}, attempt > 1};
            request.message = (attempt > 1 ? std::string("Parola introdusă nu este corectă. ") : std::string()) +
                              "Introduceți parola fișierului de certificat „" + name + "”.";
            std::optional<std::string> answer = prompt_->Ask(request);
            if (!answer) {
                listing.notes.push_back("Certificate file " + Quoted(file) +
                                        " was skipped: the password prompt was cancelled.");
                return nullptr;
            }
            // Clears the previous attempt first, since a shorter answer would overwrite only part
            // of it.
            WipeSecret(password);
            password.assign(*answer);  // a copy, so that the answer's own buffer can be wiped
            WipeSecret(*answer);
            // use_password points into password, so password must not change again before
            // PKCS12_parse has used it. Setting it also ends the loop.
            if (password_fits(password.c_str(), -1)) use_password = password.c_str();
        }
        // Null can only mean failure here; the case where null is the fitting password was settled
        // in the first branch.
        if (use_password == nullptr) {
            listing.notes.push_back("Certificate file " + Quoted(file) + " was skipped: no valid password was given.");
            return nullptr;
        }
    }

    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* authorities = nullptr;
    const bool parsed = PKCS12_parse(p12.get(), use_password, &key, &certificate, &authorities) == 1;
    // The parsed objects get their owners before the result is examined, so the early return below
    // releases whatever was produced.
    std::unique_ptr<X509, decltype(&X509_free)> own_certificate(certificate, &X509_free);
    const auto free_authorities = [](STACK_OF(X509) * stack) { sk_X509_pop_free(stack, X509_free); };
    std::unique_ptr<STACK_OF(X509), decltype(free_authorities)> own_authorities(authorities, free_authorities);
    auto own_key = std::make_shared<InMemoryKey>(key);  // frees the key on every path
    if (!parsed || key == nullptr || certificate == nullptr || X509_check_private_key(certificate, key) != 1) {
        listing.notes.push_back("Certificate file " + Quoted(file) +
                                " holds no certificate with its private key that can be read "
                                "(an old encryption scheme may need re-exporting).");
        return nullptr;
    }

    auto opened = std::make_shared<OpenedFile>();
    opened->certificate = ReadCertificateFacts(certificate);
    opened->certificate.key = std::move(own_key);
    opened->certificate.origin = file.string();
    // authorities stays null when the file carries no further certificates, and companions is then
    // empty.
    for (int i = 0; authorities != nullptr && i < sk_X509_num(authorities); ++i) {
        opened->certificate.companions.push_back(CertificateDer(sk_X509_value(authorities, i)));
    }
    return opened;
}

}  // namespace tallyvane::platform
