#pragma once

#include "platform/certificate_store.h"

struct x509_st;  // OpenSSL's X509

namespace tallyvane::platform {

//! Fills a store record with what the signing service reads of an OpenSSL certificate (validity,
//! key usage, thumbprint, names). Leaves companions, key and origin empty. Shared by the store's
//! sources so that every source describes its certificates alike.
StoreCertificate ReadCertificateFacts(x509_st* certificate);

//! The DER encoding of an OpenSSL certificate.
std::vector<std::uint8_t> CertificateDer(x509_st* certificate);

}  // namespace tallyvane::platform
