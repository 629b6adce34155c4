/*
 * Computes SHA-256 digests through OpenSSL, of bytes in memory or of a file read in 64 KiB pieces.
 * For a file, the type, length, time and content all come from one open descriptor, so a path
 * pointed at another file meanwhile cannot mix the two. Failures on that route return none,
 * whereas Sha256Hex throws.
 */
#include "core/email/file_fingerprint.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>

namespace tallyvane::email {

namespace {

// Lets a unique_ptr release the context on every early return.
struct DigestFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Closes the file on every way out. It must not be copied, as both copies would close the same
// descriptor.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

//! A digest as lower-case hexadecimal digits.
std::string Hex(const unsigned char* digest, unsigned int length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x3C becomes "3c".
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0xF];
    }
    return text;
}

}  // namespace

std::string FileFingerprint::Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 is not available");
    }
    return Hex(digest, length);
}

std::optional<FileFingerprint> FileFingerprint::Of(const std::filesystem::path& path) {
    if (path.empty()) return std::nullopt;
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return std::nullopt;
    struct stat status {};
    // Opening a folder read-only can succeed, so the type is checked here before any reading.
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;

    const std::unique_ptr<EVP_MD_CTX, DigestFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data came; trying again loses nothing.
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        if (EVP_DigestUpdate(context.get(), buffer, static_cast<std::size_t>(n)) != 1) return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return std::nullopt;

    FileFingerprint fingerprint;
    // The length as fstat gave it before reading, not a count of the bytes hashed.
    fingerprint.bytes = static_cast<std::int64_t>(status.st_size);
    fingerprint.last_write_utc = std::chrono::sys_time<std::chrono::nanoseconds>(
        std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec));
    fingerprint.sha256 = Hex(digest, length);
    return fingerprint;
}

}  // namespace tallyvane::email
