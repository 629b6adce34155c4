/*
 * Seals a secret with AES-256-GCM under a key that HKDF-SHA256 derives from a machine key, a
 * machine id and a context text, and opens it again. The derived key is not stored: sealing and
 * opening each derive it anew, so opening needs the same three inputs. The nonce and
 * authentication tag travel inside the sealed text. Opening gives no value for text that is
 * malformed or fails authentication, while a failed derivation throws in both directions.
 */
#include "platform/machine_seal.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "platform/cryptographic_error.h"

namespace tallyvane::platform {

namespace {

//! The sealed form: this tag, the nonce, the cipher text, the authentication tag.
constexpr std::string_view kMagic = "TVS1";
// Twelve bytes is the length OpenSSL's GCM expects by default, so none is set on the cipher;
// another size here would need EVP_CTRL_GCM_SET_IVLEN as well.
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;

// As unique_ptr deleters, this and the next struct free the OpenSSL contexts on the throwing paths
// too.
struct CipherFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct KdfFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

//! Clears the derived key when it goes out of scope.
struct DerivedKey {
    std::array<unsigned char, 32> bytes{};
    // A plain memset of memory about to die may be optimised away; OPENSSL_cleanse is not. As a
    // destructor it also runs when an exception leaves the scope.
    ~DerivedKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// The machine key is HKDF's input key, the machine id its salt and the context its info, so a
// change in any of them gives another key.
void Derive(DerivedKey& key, std::string_view machine_key, std::string_view machine_id, std::string_view context) {
    if (machine_key.size() != MachineSeal::kKeyBytes) throw CryptographicError("Cheia calculatorului nu este validă.");
    std::unique_ptr<EVP_PKEY_CTX, KdfFree> kdf(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr));
    std::size_t length = key.bytes.size();
    // The parameters can be set only after derive_init, and the chain stops at the first failure.
    // The test is "<= 0" because these calls can also fail with a negative value. The length goes
    // in as the room available and comes back as the bytes written.
    if (!kdf || EVP_PKEY_derive_init(kdf.get()) <= 0 || EVP_PKEY_CTX_set_hkdf_md(kdf.get(), EVP_sha256()) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_salt(kdf.get(), Bytes(machine_id), static_cast<int>(machine_id.size())) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_key(kdf.get(), Bytes(machine_key), static_cast<int>(machine_key.size())) <= 0 ||
        EVP_PKEY_CTX_add1_hkdf_info(kdf.get(), Bytes(context), static_cast<int>(context.size())) <= 0 ||
        EVP_PKEY_derive(kdf.get(), key.bytes.data(), &length) <= 0 || length != key.bytes.size()) {
        throw CryptographicError("Cheia de sigilare nu a putut fi obținută.");
    }
}

}  // namespace

std::string MachineSeal::NewKey() {
    std::string key(kKeyBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) != 1) {
        throw CryptographicError("Nu s-a putut genera o cheie aleatoare.");
    }
    return key;
}

std::string MachineSeal::MachineId() {
    const std::filesystem::path path = "/etc/machine-id";
    std::ifstream in(path);
    std::string text;
    if (!in || !std::getline(in, text)) {
        throw std::filesystem::filesystem_error("cannot read the machine id", path,
                                                std::make_error_code(std::errc::io_error));
    }
    // The id enters the derivation byte for byte, so a stray blank or carriage return would give
    // another key.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) throw std::runtime_error("/etc/machine-id is blank");
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string MachineSeal::Seal(std::string_view secret, std::string_view machine_key, std::string_view machine_id,
                              std::string_view context) {
    DerivedKey key;
    Derive(key, machine_key, machine_id, context);
    std::string sealed(kMagic);
    // GCM does not pad, so a 10-byte secret takes 4 + 12 + 10 + 16 = 42 bytes. The resize has to
    // come before the pointers below are taken, since it may move the buffer.
    sealed.resize(kMagic.size() + kNonceBytes + secret.size() + kTagBytes);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data() + kMagic.size());
    auto* body = nonce + kNonceBytes;
    // The same inputs derive the same key each time, and GCM must not repeat a nonce under one
    // key, so each sealing draws a new one.
    if (RAND_bytes(nonce, static_cast<int>(kNonceBytes)) != 1) {
        throw CryptographicError("Nu s-a putut genera o cheie aleatoare.");
    }
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> cipher(EVP_CIPHER_CTX_new());
    int length = 0;
    int final_length = 0;
    // The null output makes the format tag additional data: authenticated but not encrypted. The
    // authentication tag can be fetched only after the final step.
    if (!cipher || EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), nonce) != 1 ||
        EVP_EncryptUpdate(cipher.get(), nullptr, &length, Bytes(kMagic), static_cast<int>(kMagic.size())) != 1 ||
        EVP_EncryptUpdate(cipher.get(), body, &length, Bytes(secret), static_cast<int>(secret.size())) != 1 ||
        EVP_EncryptFinal_ex(cipher.get(), body + length, &final_length) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), body + secret.size()) !=
            1) {
        throw CryptographicError("Parola nu a putut fi sigilată.");
    }
    return sealed;
}

std::optional<std::string> MachineSeal::Open(std::string_view sealed, std::string_view machine_key,
                                             std::string_view machine_id, std::string_view context) {
    // The shortest valid text is 4 + 12 + 16 = 32 bytes, an empty secret; with fewer, body_size
    // below would wrap round to a huge number. A machine key of the wrong length ends here too,
    // before Derive would throw for it.
    if (sealed.size() < kMagic.size() + kNonceBytes + kTagBytes || sealed.substr(0, kMagic.size()) != kMagic ||
        machine_key.size() != kKeyBytes) {
        return std::nullopt;
    }
    DerivedKey key;
    Derive(key, machine_key, machine_id, context);
    const auto* nonce = Bytes(sealed) + kMagic.size();
    const auto* body = nonce + kNonceBytes;
    const std::size_t body_size = sealed.size() - kMagic.size() - kNonceBytes - kTagBytes;
    std::string secret(body_size, '\0');
    std::array<unsigned char, kTagBytes> tag{};
    // The control call takes a pointer to non-const bytes, and the sealed text is read-only, so
    // the tag is copied.
    std::copy(body + body_size, body + body_size + kTagBytes, tag.begin());
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> cipher(EVP_CIPHER_CTX_new());
    int length = 0;
    int final_length = 0;
    auto* out = reinterpret_cast<unsigned char*>(secret.data());
    // The tag has to be set before the final step, which compares it. Plain text is already in the
    // buffer by then, so it counts only if the whole chain succeeds.
    const bool opened =
        cipher && EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), nonce) == 1 &&
        EVP_DecryptUpdate(cipher.get(), nullptr, &length, Bytes(kMagic), static_cast<int>(kMagic.size())) == 1 &&
        EVP_DecryptUpdate(cipher.get(), out, &length, body, static_cast<int>(body_size)) == 1 &&
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) == 1 &&
        EVP_DecryptFinal_ex(cipher.get(), out + length, &final_length) == 1;
    if (!opened) {
        // Wipes what was decrypted before authentication failed.
        Clear(secret);
        return std::nullopt;
    }
    return secret;
}

void MachineSeal::Clear(std::string& secret) noexcept {
    // Overwriting comes first: clear() sets the length to zero, after which the bytes to wipe
    // could no longer be counted.
    if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

}  // namespace tallyvane::platform
