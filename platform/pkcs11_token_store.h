#pragma once

#include "platform/certificate_store.h"
#include "platform/secret_prompt.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tallyvane::platform {

//! Certificates on hardware tokens and smart cards, reached through their PKCS#11 modules (libp11).
//!
//! Certificates are read without logging in. A token's end-entity certificates count as having
//! their private key on the token (the other certificates on it are the issuers); the key is
//! unlocked the first time it is used, with the PIN asked through the secret prompt, or through
//! the reader's own PIN pad when it has one. The token stays logged in while the store lives, so the
//! PIN is asked once per program run; a wrong PIN fails that signature only (the next use asks
//! again), so that a token is never locked by repeated wrong answers without the user typing them.
//!
//! Each module is loaded once for the store's lifetime and every call into it is serialised. The
//! slot list is read again on each listing while no key of the module is held; while one is held
//! (the signer keeps its key) the list is kept as it is, so that the token stays logged in.
class Pkcs11TokenStore final : public ICertificateStore {
public:
    //! `modules` are the PKCS#11 module files to load; `prompt` may be null, then a token that needs
    //! a PIN cannot be used.
    Pkcs11TokenStore(std::vector<std::string> modules, std::shared_ptr<ISecretPrompt> prompt);
    ~Pkcs11TokenStore() override;

    CertificateListing List() override;
    std::string Describe() const override;

    //! The modules registered on this machine for the desktop (p11-kit's module configuration),
    //! which is where smart-card and token drivers announce themselves.
    static std::vector<std::string> RegisteredModules();

    class Module;

private:
    const std::vector<std::string> module_paths_;
    const std::shared_ptr<ISecretPrompt> prompt_;
    std::mutex mutex_;                              //!< guards `modules_`
    std::vector<std::shared_ptr<Module>> modules_;  //!< loaded on first use, null when loading failed
};

}  // namespace tallyvane::platform
