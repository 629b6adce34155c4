#pragma once

#include "platform/certificate_store.h"
#include "platform/secret_prompt.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace tallyvane::platform {

//! The user's certificate files: a per-user folder of PKCS#12 files (".p12" or ".pfx"), readable
//! by the user alone. A file protected by a password is opened with the password asked through the
//! secret prompt; an opened file is remembered (certificate and key, in memory only) until it
//! changes on disk, so the password is asked once per file while the program runs. The password
//! itself is wiped as soon as the file is opened.
class Pkcs12FolderStore final : public ICertificateStore {
public:
    //! `prompt` may be null: then only files without a password can be opened.
    Pkcs12FolderStore(std::filesystem::path folder, std::shared_ptr<ISecretPrompt> prompt);
    ~Pkcs12FolderStore() override;

    //! Creates the folder (owner-only) when it is missing and tightens loose permissions of the
    //! folder and of its files to the owner; refuses a folder or file owned by another user.
    CertificateListing List() override;
    std::string Describe() const override;

    //! The per-user folder: $XDG_DATA_HOME/Tallyvane/certificates, by default
    //! ~/.local/share/Tallyvane/certificates.
    static std::filesystem::path DefaultFolder();

private:
    struct OpenedFile;

    std::shared_ptr<OpenedFile> Open(const std::filesystem::path& file, CertificateListing& listing);

    const std::filesystem::path folder_;
    const std::shared_ptr<ISecretPrompt> prompt_;
    std::mutex mutex_;  //!< one reading at a time, so a password is never asked twice at once
    std::map<std::filesystem::path, std::shared_ptr<OpenedFile>> opened_;
};

}  // namespace tallyvane::platform
