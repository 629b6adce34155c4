#pragma once

#include "platform/certificate_store.h"
#include "platform/pkcs11_token_store.h"
#include "platform/pkcs12_folder_store.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tallyvane::platform {

//! The current user's personal certificate store on Linux: the certificate files of the per-user
//! folder first (in file-name order), then the certificates on the hardware tokens present.
class UserCertificateStore final : public ICertificateStore {
public:
    struct Sources {
        std::filesystem::path folder;      //!< the folder of PKCS#12 files
        std::vector<std::string> modules;  //!< the PKCS#11 modules to look for tokens through
    };

    //! The per-user folder and the token modules registered on the machine.
    static Sources DefaultSources();

    //! Both sources ask for PINs and passwords through the one `prompt` (may be null).
    UserCertificateStore(Sources sources, std::shared_ptr<ISecretPrompt> prompt);

    CertificateListing List() override;
    std::string Describe() const override;

private:
    Pkcs12FolderStore files_;
    Pkcs11TokenStore tokens_;
};

}  // namespace tallyvane::platform
