#include "platform/user_certificate_store.h"

#include <iterator>

namespace tallyvane::platform {

UserCertificateStore::Sources UserCertificateStore::DefaultSources() {
    return {Pkcs12FolderStore::DefaultFolder(), Pkcs11TokenStore::RegisteredModules()};
}

UserCertificateStore::UserCertificateStore(Sources sources, std::shared_ptr<ISecretPrompt> prompt)
    : files_(std::move(sources.folder), prompt), tokens_(std::move(sources.modules), prompt) {}

CertificateListing UserCertificateStore::List() {
    CertificateListing listing = files_.List();
    CertificateListing on_tokens = tokens_.List();
    std::move(on_tokens.certificates.begin(), on_tokens.certificates.end(), std::back_inserter(listing.certificates));
    std::move(on_tokens.notes.begin(), on_tokens.notes.end(), std::back_inserter(listing.notes));
    return listing;
}

std::string UserCertificateStore::Describe() const { return files_.Describe() + " and " + tokens_.Describe(); }

}  // namespace tallyvane::platform
