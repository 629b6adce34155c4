/*
 * Lists the certificates found on PKCS#11 tokens and hands out signing keys that reach back to the
 * token on every use. List loads each module on demand, refreshes its slots and attaches a key
 * object to each certificate that is not a CA. A later Use on that key takes the module's lock,
 * finds the slot again, logs in if needed, finds the private key and runs the caller's code with
 * it. Keys share ownership of their module and are counted there, and while the count is above
 * zero the slot list, and with it the login, is left alone.
 */
#include "platform/pkcs11_token_store.h"

#include "platform/certificate_facts.h"
#include "platform/cryptographic_error.h"

#include <libp11.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ui.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <p11-kit/p11-kit.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace tallyvane::platform {
namespace {

// PKCS#11 return values that deserve their own message (from the PKCS#11 standard).
constexpr unsigned long kPinIncorrect = 0xA0;
constexpr unsigned long kPinLocked = 0xA4;

// Token text fields are padded to a fixed width, so "Token Maria   " becomes "Token Maria"; null
// gives an empty string. Listing and slot lookup both go through here, which is why a label saved
// by one compares equal in the other.
std::string Trimmed(const char* text) {
    std::string value = text != nullptr ? text : "";
    while (!value.empty() && (value.back() == ' ' || value.back() == '\0')) value.pop_back();
    return value;
}

//! The PKCS#11 code behind libp11's last error, cleared from OpenSSL's error queue.
unsigned long TakeTokenErrorCode() {
    // The newest error is read before the queue is cleared, since clearing first would lose the
    // code. An empty queue gives 0, which matches no PIN case and ends in the general login
    // message.
    const unsigned long error = ERR_peek_last_error();
    ERR_clear_error();
    return error == 0 ? 0 : static_cast<unsigned long>(ERR_GET_REASON(error));
}

}  // namespace

//! One loaded PKCS#11 module with its current slot list.
class Pkcs11TokenStore::Module {
public:
    Module(const std::string& path, std::shared_ptr<ISecretPrompt> prompt)
        : path_(path), context_(PKCS11_CTX_new()), prompt_(std::move(prompt)) {
        if (context_ == nullptr) throw std::runtime_error("out of memory");
        if (PKCS11_CTX_load(context_, path.c_str()) != 0) {
            // A constructor that throws never reaches the destructor, so the context has to be
            // freed by hand here.
            PKCS11_CTX_free(context_);
            ERR_clear_error();
            throw std::runtime_error("the module could not be loaded");
        }
        // Keys that want their PIN again for every signature (CKA_ALWAYS_AUTHENTICATE, common on
        // qualified-signature cards) make libp11 ask through an OpenSSL UI; route it to the prompt
        // instead of the console.
        ui_method_ = UI_create_method("Tallyvane token PIN");
        if (ui_method_ != nullptr) {
            UI_method_set_reader(ui_method_, &Module::ReadSignaturePin);
            // The context keeps this object's address as the UI user data, and ReadSignaturePin
            // casts it back to a Module. The object must therefore stay at one address for as long
            // as the context lives.
            PKCS11_set_ui_method(context_, ui_method_, this);
        }
    }

    // The order matters: slots are released while the module is still loaded, the module is
    // unloaded before its context is freed, and the UI method goes last because the context refers
    // to it. This runs when the store and the last key have both let go of the module.
    ~Module() {
        if (slots_ != nullptr) PKCS11_release_all_slots(context_, slots_, slot_count_);
        PKCS11_CTX_unload(context_);
        PKCS11_CTX_free(context_);
        if (ui_method_ != nullptr) UI_destroy_method(ui_method_);
    }

    //! Names the token whose key is about to sign, for a PIN asked during the signature, and
    //! clears the record of a cancelled prompt. Caller holds the lock.
    void BeginSignature(const std::string& token_label) {
        signing_label_ = token_label;
        signature_pin_cancelled_ = false;
    }
    //! Whether the user cancelled the PIN asked during the last signature.
    bool SignaturePinCancelled() const { return signature_pin_cancelled_; }

    // A copy would release the same slots and context a second time, and the UI callback would
    // still point at the first object.
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    const std::string& Path() const { return path_; }
    std::mutex& Lock() { return mutex_; }

    //! Reads the slots again, so that inserted and removed tokens show, unless a key of this module
    //! is held: releasing the slot list closes the token sessions, which logs the token out, and
    //! libp11 0.4.12 cannot update a slot list in place. Caller holds the lock.
    bool Refresh() {
        // True here means that the held list is still usable, not that it was read again. A token
        // plugged in meanwhile shows only in a listing made after the last key is gone.
        if (live_keys_ > 0 && slots_ != nullptr) return true;
        if (slots_ != nullptr) PKCS11_release_all_slots(context_, slots_, slot_count_);
        // Reset before enumerating, so that after a failure neither the next Refresh nor the
        // destructor releases the old list again.
        slots_ = nullptr;
        slot_count_ = 0;
        const bool ok = PKCS11_enumerate_slots(context_, &slots_, &slot_count_) == 0;
        if (!ok) ERR_clear_error();
        return ok;
    }

    //! Counts the keys handed out, which keep the current slot list (and the login) alive.
    void KeyMade() { ++live_keys_; }
    void KeyGone() { --live_keys_; }

    //! The slots that hold a usable token. Caller holds the lock.
    std::vector<PKCS11_SLOT*> TokenSlots() const {
        // The pointers lead into the slots_ array and die with it at the next Refresh that
        // releases the list, so callers use them under the same lock and do not store them.
        std::vector<PKCS11_SLOT*> found;
        for (unsigned i = 0; i < slot_count_; ++i) {
            PKCS11_SLOT* slot = &slots_[i];
            if (slot->token != nullptr && slot->token->initialized) found.push_back(slot);
        }
        return found;
    }

private:
    // OpenSSL calls this for each string of the dialog while a signature is running, on the thread
    // that holds the module's lock. It returns 1 to go on and 0 to fail, which makes the signature
    // fail too.
    static int ReadSignaturePin(UI* ui, UI_STRING* question) {
        auto* module = static_cast<Module*>(UI_get0_user_data(ui));
        const int type = UI_get_string_type(question);
        // Informational and error strings expect no answer, so they pass without a prompt.
        if (type != UIT_PROMPT && type != UIT_VERIFY) return 1;
        if (module == nullptr || !module->prompt_) return 0;
        SecretRequest request{SecretKind::TokenPin, module->signing_label_, {}, false};
        request.message = "Introduceți PIN-ul de semnătură al tokenului „" + module->signing_label_ +
                          "” (tokenul îl cere la fiecare semnătură).";
        std::optional<std::string> pin = module->prompt_->Ask(request);
        if (!pin) {
            // OpenSSL reports only a failed signature, so the cancellation is remembered here for
            // TokenKey::Use to turn into its own exception.
            module->signature_pin_cancelled_ = true;
            return 0;
        }
        SecretWiper wipe(*pin);
        // UI_set_result returns 0 on success, the reverse of what this callback must return. It
        // copies the PIN into the UI's own buffer, so the local string is no longer needed
        // afterwards.
        return UI_set_result(ui, question, pin->c_str()) == 0 ? 1 : 0;
    }

    const std::string path_;
    PKCS11_CTX* context_;
    const std::shared_ptr<ISecretPrompt> prompt_;
    UI_METHOD* ui_method_ = nullptr;
    std::string signing_label_;
    bool signature_pin_cancelled_ = false;
    PKCS11_SLOT* slots_ = nullptr;
    unsigned slot_count_ = 0;
    std::mutex mutex_;  //!< every libp11 call on this module
    // Atomic because a key may be destroyed on a thread that does not hold the lock. Keys are made
    // only in List, under the lock, so the count cannot rise from zero while Refresh is releasing
    // the slots.
    std::atomic<int> live_keys_{0};
};

namespace {

//! The key of one certificate on one token, found again on each use because refreshing the
//! module's slots replaces the objects read before.
class TokenKey final : public ISigningKey {
public:
    TokenKey(std::shared_ptr<Pkcs11TokenStore::Module> module, std::string token_label, std::string token_serial,
             std::vector<std::uint8_t> certificate_der, std::shared_ptr<ISecretPrompt> prompt)
        : module_(std::move(module)),
          label_(std::move(token_label)),
          serial_(std::move(token_serial)),
          certificate_der_(std::move(certificate_der)),
          prompt_(std::move(prompt)) {
        module_->KeyMade();
    }

    ~TokenKey() override { module_->KeyGone(); }

    // Login comes before the key search because a token normally hides its private keys until
    // then. The lock is held to the end, through PIN prompts and the callback, and it is not
    // recursive: code run from either must not call List on the store or Use on a key of the same
    // module, or it deadlocks.
    void Use(const std::function<void(evp_pkey_st*)>& use) override {
        std::lock_guard lock(module_->Lock());
        PKCS11_SLOT* slot = FindSlot();
        if (slot == nullptr) throw CryptographicError("tokenul „" + label_ + "” nu este conectat");
        LogIn(slot);
        PKCS11_KEY* key = FindKey(slot->token);
        if (key == nullptr) {
            throw CryptographicError("cheia privată a certificatului nu a fost găsită pe tokenul „" + label_ + "”");
        }
        EVP_PKEY* private_key = PKCS11_get_private_key(key);
        if (private_key == nullptr) {
            ERR_clear_error();
            throw CryptographicError("cheia privată de pe tokenul „" + label_ + "” nu poate fi folosită");
        }
        // The key reference is released when Use returns, so the callback must not keep the bare
        // pointer.
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> owned(private_key, &EVP_PKEY_free);
        // Clears the flag left by an earlier cancelled signature; otherwise the next successful
        // one would be reported as cancelled.
        module_->BeginSignature(label_);
        const auto cancelled = [&] {
            return SecretPromptCanceled("introducerea PIN-ului de semnătură al tokenului „" + label_ +
                                        "” a fost anulată");
        };
        try {
            use(private_key);
        } catch (const CryptographicError&) {
            if (module_->SignaturePinCancelled()) throw cancelled();
            throw;
        }
        // The callback may report a failed signature by throwing or by simply returning, so the
        // flag is checked on both paths. Exceptions other than CryptographicError pass through
        // unchanged.
        if (module_->SignaturePinCancelled()) throw cancelled();
    }

private:
    // Label and serial number must both match, so another token with the same label is not taken
    // for this one. Null means that the current slot list does not hold the token.
    PKCS11_SLOT* FindSlot() const {
        for (PKCS11_SLOT* slot : module_->TokenSlots()) {
            if (Trimmed(slot->token->label) == label_ && Trimmed(slot->token->serialnr) == serial_) return slot;
        }
        return nullptr;
    }

    void LogIn(PKCS11_SLOT* slot) {
        const PKCS11_TOKEN* token = slot->token;
        int logged_in = 0;
        // PKCS11_is_logged_in returns 0 when the query worked and puts the answer in logged_in. If
        // the query itself fails, the login is attempted anyway.
        if (!token->loginRequired || (PKCS11_is_logged_in(slot, 0, &logged_in) == 0 && logged_in)) return;
        int result = 0;
        if (token->secureLogin) {
            result = PKCS11_login(slot, 0, nullptr);  // the reader's PIN pad asks
        } else {
            // Checked only on this branch, so a reader with its own PIN pad works without a
            // prompt.
            if (!prompt_) throw CryptographicError("PIN-ul tokenului „" + label_ + "” nu poate fi cerut");
            SecretRequest request{SecretKind::TokenPin, label_, {}, false};
            request.message = "Introduceți PIN-ul tokenului „" + label_ + "” pentru semnarea rapoartelor PDF.";
            // The final-try flag is tested first, so when both flags are set the user sees the
            // more serious warning.
            if (token->userPinFinalTry) {
                request.message += " Atenție: la încă o încercare greșită tokenul se blochează.";
            } else if (token->userPinCountLow) {
                request.message += " Atenție: au mai rămas puține încercări.";
            }
            std::optional<std::string> pin = prompt_->Ask(request);
            if (!pin) throw SecretPromptCanceled("introducerea PIN-ului tokenului „" + label_ + "” a fost anulată");
            // Declared after the PIN and so destroyed before it, once the login call has returned,
            // while the string still exists.
            SecretWiper wipe(*pin);
            result = PKCS11_login(slot, 0, pin->c_str());
        }
        if (result == 0) return;
        // Throwing leaves nothing to undo: the slot is still logged out, so the next Use comes
        // back here and asks again.
        switch (TakeTokenErrorCode()) {
            case kPinIncorrect: throw CryptographicError("PIN-ul introdus pentru tokenul „" + label_ + "” este greșit");
            case kPinLocked: throw CryptographicError("PIN-ul tokenului „" + label_ + "” este blocat");
            default: throw CryptographicError("autentificarea la tokenul „" + label_ + "” a eșuat");
        }
    }

    // Matches the whole encoded certificate, then lets libp11 find the key that has the same id on
    // the token. The result belongs to libp11's slot data, so it is valid only while the slot list
    // is kept. Null covers a failed read, a missing certificate and a missing key.
    PKCS11_KEY* FindKey(PKCS11_TOKEN* token) const {
        PKCS11_CERT* certificates = nullptr;
        unsigned count = 0;
        if (PKCS11_enumerate_certs(token, &certificates, &count) != 0) {
            ERR_clear_error();
            return nullptr;
        }
        for (unsigned i = 0; i < count; ++i) {
            if (certificates[i].x509 != nullptr && CertificateDer(certificates[i].x509) == certificate_der_) {
                PKCS11_KEY* key = PKCS11_find_key(&certificates[i]);
                if (key == nullptr) ERR_clear_error();
                return key;
            }
        }
        return nullptr;
    }

    // Shared ownership lets a key outlive the store: the module stays loaded until its last key is
    // gone.
    const std::shared_ptr<Pkcs11TokenStore::Module> module_;
    const std::string label_;
    const std::string serial_;
    const std::vector<std::uint8_t> certificate_der_;
    const std::shared_ptr<ISecretPrompt> prompt_;
};

}  // namespace

// Nothing is loaded yet; modules_ starts with one null entry per path, so the same index serves
// both vectors. The size comes from module_paths_, which is initialised first, because the
// argument has been moved from by then.
Pkcs11TokenStore::Pkcs11TokenStore(std::vector<std::string> modules, std::shared_ptr<ISecretPrompt> prompt)
    : module_paths_(std::move(modules)), prompt_(std::move(prompt)), modules_(module_paths_.size()) {}

Pkcs11TokenStore::~Pkcs11TokenStore() = default;

std::string Pkcs11TokenStore::Describe() const {
    std::string text = "the PKCS#11 tokens (";
    for (std::size_t i = 0; i < module_paths_.size(); ++i) text += (i > 0 ? ", " : "") + module_paths_[i];
    return text + ")";
}

std::vector<std::string> Pkcs11TokenStore::RegisteredModules() {
    std::vector<std::string> paths;
    // Loads the modules without initialising them, since only their file names are wanted. Null
    // means that loading failed and gives an empty list.
    CK_FUNCTION_LIST** modules = p11_kit_modules_load(nullptr, P11_KIT_MODULE_UNMANAGED);
    if (modules == nullptr) return paths;
    for (CK_FUNCTION_LIST** module = modules; *module != nullptr; ++module) {
        if (char* file = p11_kit_module_get_filename(*module); file != nullptr) {
            paths.emplace_back(file);
            // p11-kit allocates the name with malloc and leaves it to the caller to free.
            std::free(file);
        }
    }
    p11_kit_modules_release(modules);
    return paths;
}

CertificateListing Pkcs11TokenStore::List() {
    CertificateListing listing;
    // The store's lock is taken before a module's lock; Use takes only the module's, so the two
    // cannot wait on each other in a circle.
    std::lock_guard lock(mutex_);
    for (std::size_t index = 0; index < module_paths_.size(); ++index) {
        if (!modules_[index]) {
            try {
                modules_[index] = std::make_shared<Module>(module_paths_[index], prompt_);
            } catch (const std::exception& error) {
                // The entry stays null, so the next List tries this module again, and the
                // remaining modules are still listed.
                listing.notes.push_back("PKCS#11 module '" + module_paths_[index] + "' is not usable: " + error.what() +
                                        ".");
                continue;
            }
        }
        const std::shared_ptr<Module>& module = modules_[index];
        std::lock_guard module_lock(module->Lock());
        if (!module->Refresh()) {
            listing.notes.push_back("PKCS#11 module '" + module->Path() + "' could not list its slots.");
            continue;
        }
        for (PKCS11_SLOT* slot : module->TokenSlots()) {
            PKCS11_CERT* certificates = nullptr;
            unsigned count = 0;
            const std::string label = Trimmed(slot->token->label);
            if (PKCS11_enumerate_certs(slot->token, &certificates, &count) != 0) {
                ERR_clear_error();
                listing.notes.push_back("Token '" + label + "' could not list its certificates.");
                continue;
            }
            // All encodings are collected first, so each certificate gets its companions whatever
            // the order on the token. The comparison is by content: with A, B, A on a token, each
            // A gets only B, while B gets A twice.
            std::vector<std::vector<std::uint8_t>> all;
            for (unsigned i = 0; i < count; ++i) {
                if (certificates[i].x509 != nullptr) all.push_back(CertificateDer(certificates[i].x509));
            }
            for (unsigned i = 0; i < count; ++i) {
                X509* certificate = certificates[i].x509;
                if (certificate == nullptr) continue;
                StoreCertificate facts = ReadCertificateFacts(certificate);
                facts.origin = "token '" + label + "'";
                for (const auto& other : all) {
                    if (other != facts.der) facts.companions.push_back(other);
                }
                // X509_check_ca returns 0 only for a certificate that is not a CA. The private key
                // itself is not looked for, since that could need a login; if it is missing, Use
                // throws.
                if (X509_check_ca(certificate) == 0) {
                    facts.key =
                        std::make_shared<TokenKey>(module, label, Trimmed(slot->token->serialnr), facts.der, prompt_);
                }
                listing.certificates.push_back(std::move(facts));
            }
        }
    }
    return listing;
}

}  // namespace tallyvane::platform
