#pragma once

#include <stop_token>
#include <string>

namespace tallyvane::output {

//! What became of one PDF handed to the signer.
enum class PdfSignStatus {
    Disabled,       //!< signing is switched off; the PDF is unchanged
    NoCertificate,  //!< signing is on but no usable certificate was found; the PDF is unchanged
    Signed,         //!< the signature was appended to the PDF as an incremental update
    Failed,         //!< signing was attempted and failed; the PDF is unchanged (unsigned), see `warning`
};

//! The outcome of `IPdfSigner::Sign`. A failed signature never fails the report: the caller keeps
//! the unsigned PDF and adds `warning` to the report result so that the run's issue list shows it.
struct PdfSignResult {
    PdfSignStatus status = PdfSignStatus::Disabled;
    //! Romanian sentence for the report result, set only when `status` is Failed, for example
    //! "PDF-ul nu a fost semnat digital: serverul de marcare temporală nu a răspuns în timp util."
    std::string warning;

    bool IsSigned() const { return status == PdfSignStatus::Signed; }
    bool HasWarning() const { return !warning.empty(); }
};

//! The PDF signer the report file writer uses for every PDF.
//!
//! The writer renders a PDF completely into memory and, when a signer exists and `IsEnabled()`
//! holds, calls `Sign` on the bytes before saving them:
//!
//!     auto outcome = signer->Sign(pdf_bytes, stop);        // appends the signature on success
//!     if (outcome.HasWarning()) result_warnings.push_back(outcome.warning);
//!     save(pdf_bytes);                                     // signed, or unchanged and unsigned
//!
//! Sign never throws for a signing problem (missing token, wrong or cancelled PIN, unreachable time
//! stamp server, unreadable PDF): it logs the failure, forgets the cached signer so that the next
//! document looks for the certificate again, leaves the bytes as they were and returns Failed with
//! the warning. Only the caller's own stop request propagates, as common::OperationCanceled, with
//! the bytes unchanged.
//!
//! Thread safety: all members may be called concurrently (firms are processed in parallel).
class IPdfSigner {
public:
    virtual ~IPdfSigner() = default;

    //! Whether PDFs are to be signed now.
    virtual bool IsEnabled() const = 0;

    //! Signs a complete PDF held in `pdf` by appending an incremental update with an
    //! `adbe.pkcs7.detached` signature (and the visible stamp when configured).
    virtual PdfSignResult Sign(std::string& pdf, std::stop_token stop) = 0;

    //! Changes the two signing switches at run time (the settings window's choice); the next
    //! document looks for the signing certificate again.
    virtual void ApplySettings(bool sign_pdfs, bool visible_stamp) = 0;

    //! A Romanian sentence on the signing certificate, for the settings window.
    virtual std::string DescribeAvailability() = 0;
};

}  // namespace tallyvane::output
