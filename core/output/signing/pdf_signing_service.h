#pragma once

#include "core/output/signing/pdf_signature_writer.h"
#include "core/output/signing/pdf_signer.h"
#include "core/output/signing/signature_options.h"
#include "core/output/signing/timestamp_authority_client.h"
#include "platform/certificate_store.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace tallyvane::output {

class TokenDigitalSigner;

//! The one PDF signer of the process: decides whether PDFs are signed, finds the signing
//! certificate in the user's store the first time it is needed (and again after a failure or a
//! change of settings), signs each PDF with a shared TokenDigitalSigner, draws the optional visible
//! stamp, and turns every signing failure into an unsigned PDF with a warning.
class PdfSigningService final : public IPdfSigner {
public:
    //! Reads the settings once. `store` is the user's certificate store; `logger` may be null (the
    //! default logger is used). `timeouts` bound each time-stamp request.
    PdfSigningService(const SignatureOptions& options, std::shared_ptr<platform::ICertificateStore> store,
                      std::shared_ptr<spdlog::logger> logger = nullptr, TimestampTimeouts timeouts = {});
    ~PdfSigningService() override;

    bool IsEnabled() const override;
    PdfSignResult Sign(std::string& pdf, std::stop_token stop) override;
    void ApplySettings(bool sign_pdfs, bool visible_stamp) override;
    std::string DescribeAvailability() override;

    //! Logs a failed signature and forgets the cached certificate and signer, so that the next
    //! document searches the store again (a token plugged in meanwhile is then found).
    void NoteSignFailure(const std::exception& failure);

    // The service's rules, open for tests.

    //! Letters and digits only, in upper case; none for a blank text.
    static std::optional<std::string> NormalizeThumbprint(std::string_view text);
    //! The certificate to sign with, among `certificates` in store order; none when none qualifies.
    static std::optional<platform::StoreCertificate> SelectSigningCertificate(
        const std::vector<platform::StoreCertificate>& certificates, const std::optional<std::string>& thumbprint,
        std::chrono::system_clock::time_point now);
    //! True without a key-usage extension, or with digital signature or non-repudiation in it.
    static bool AllowsSigning(const platform::StoreCertificate& certificate);
    //! The subject's simple display name, or the whole distinguished name when that is blank.
    static std::string SignerDisplayName(const platform::StoreCertificate& certificate);
    //! A short English reason for the log: "token/PIN error", "operation cancelled",
    //! "timestamp server unreachable", or the failure's type name.
    static std::string Classify(const std::exception& failure);
    //! The Romanian warning a report result carries for a failed signature.
    static std::string UnsignedWarning(const std::exception& failure);
    //! The visible stamp's place on a first page of that size in points (A4 portrait when there is
    //! no page): 230 × 46 points, 36 points from the right and from the top edge, the corner the
    //! reports' first page keeps free (their letterhead fills the upper left).
    static PdfSignatureBox StampRectangle(std::optional<PdfSignatureBox> page);

private:
    struct Detected;

    std::shared_ptr<const Detected> EnsureSigner();
    void Forget();
    void AttachSignature(std::string& pdf, const Detected& detected, bool visible, std::stop_token stop) const;

    const std::shared_ptr<platform::ICertificateStore> store_;
    const std::shared_ptr<spdlog::logger> logger_;
    const TimestampTimeouts timeouts_;
    const std::optional<std::string> thumbprint_;
    const std::optional<std::string> timestamp_url_;
    const std::string reason_;
    const std::string location_;

    std::mutex lock_;  //!< serialises detection and every change of the cache and the switches
    std::atomic<bool> enabled_;
    std::atomic<bool> visible_stamp_;
    std::atomic<bool> detection_attempted_{false};
    std::atomic<std::shared_ptr<const Detected>> detected_;  //!< read without the lock on the fast path
};

}  // namespace tallyvane::output
