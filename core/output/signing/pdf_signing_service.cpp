/*
 * Signs finished PDFs with a certificate from the user's store and reports a failed signature as a
 * status with a Romanian warning. Sign checks the switch, gets the cached certificate and signer
 * from EnsureSigner, and has AttachSignature replace the PDF as its last step. EnsureSigner reads
 * the store at most once until Forget clears the cached pair and the attempted mark, which happens
 * after a failed signature and in ApplySettings. Detection and Forget run under lock_, while
 * signing runs without it, so several documents can be signed at once. DescribeAvailability reads
 * the store itself and leaves the cache alone.
 */
#include "core/output/signing/pdf_signing_service.h"

#include "core/common/operation_canceled.h"
#include "core/output/signing/pdf_signature_text.h"
#include "core/output/signing/token_digital_signer.h"
#include "platform/cryptographic_error.h"
#include "platform/secret_prompt.h"

#include <cxxabi.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cctype>
#include <cstdlib>
#include <typeinfo>

namespace tallyvane::output {
namespace {

using platform::StoreCertificate;

constexpr std::uint32_t kDigitalSignature = 0x80;
constexpr std::uint32_t kNonRepudiation = 0x40;
constexpr double kStampMargin = 36;
constexpr double kStampWidth = 230;
constexpr double kStampHeight = 46;
constexpr double kA4Width = 595;
constexpr double kA4Height = 842;

// An empty text counts as blank too, because the search then finds nothing.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// Ignores case because the thumbprint on the store's side is not normalised here. The size check
// also keeps b[i] in range. The cast to unsigned char is needed because toupper is undefined for
// negative char values.
bool SameThumbprint(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Stricter than AllowsSigning: a certificate without a key-usage extension gives false here but
// true there.
bool IsQualified(const StoreCertificate& certificate) {
    return certificate.key_usage && (*certificate.key_usage & kNonRepudiation) != 0;
}

std::string LocalDate(std::chrono::system_clock::time_point when) {
    return LocalTimeText(when, "%Y-%m-%d", UtcOffsetStyle::None);
}

}  // namespace

// The pair one detection found. Callers hold it through a shared pointer to const, so a document
// being signed keeps its certificate and signer even when Forget drops the cache meanwhile.
struct PdfSigningService::Detected {
    StoreCertificate certificate;
    std::shared_ptr<TokenDigitalSigner> signer;
};

// The store must not be null, since it is used without a check. The thumbprint is normalised here
// once, and a blank reason gets a default text. Only the two switches can change later, through
// ApplySettings; the other settings are const members.
PdfSigningService::PdfSigningService(const SignatureOptions& options,
                                     std::shared_ptr<platform::ICertificateStore> store,
                                     std::shared_ptr<spdlog::logger> logger, TimestampTimeouts timeouts)
    : store_(std::move(store)),
      logger_(logger ? std::move(logger) : spdlog::default_logger()),
      timeouts_(timeouts),
      thumbprint_(NormalizeThumbprint(options.certificate_thumbprint.value_or(""))),
      timestamp_url_(TimestampAuthorityClient::ParseAbsoluteUrl(options.tsa_url)),
      reason_(IsBlank(options.reason) ? "Semnat digital" : options.reason),
      location_(options.location),
      enabled_(options.sign_pdfs),
      visible_stamp_(options.visible_stamp) {}

PdfSigningService::~PdfSigningService() = default;

bool PdfSigningService::IsEnabled() const { return enabled_.load(); }

std::optional<std::string> PdfSigningService::NormalizeThumbprint(std::string_view text) {
    if (IsBlank(text)) return std::nullopt;
    // Blanks, colons and the invisible direction marks that certificate dialogs copy along go.
    std::string normalised;
    // A text without any letter or digit, such as "::", ends as an empty string rather than none.
    // SelectSigningCertificate treats both as not configured.
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            normalised += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return normalised;
}

bool PdfSigningService::AllowsSigning(const StoreCertificate& certificate) {
    return !certificate.key_usage || (*certificate.key_usage & (kDigitalSignature | kNonRepudiation)) != 0;
}

std::string PdfSigningService::SignerDisplayName(const StoreCertificate& certificate) {
    return IsBlank(certificate.simple_name) ? certificate.subject : certificate.simple_name;
}

std::optional<StoreCertificate> PdfSigningService::SelectSigningCertificate(
    const std::vector<StoreCertificate>& certificates, const std::optional<std::string>& thumbprint,
    std::chrono::system_clock::time_point now) {
    // The pointers refer to elements of the caller's vector, so the result is copied out on
    // return. Both ends of the validity period are inclusive.
    std::vector<const StoreCertificate*> candidates;
    for (const auto& certificate : certificates) {
        if (certificate.HasPrivateKey() && certificate.valid_from <= now && now <= certificate.valid_to) {
            candidates.push_back(&certificate);
        }
    }
    if (thumbprint && !thumbprint->empty()) {
        // A configured certificate is used or nothing is: no fallback to the automatic choice.
        for (const StoreCertificate* candidate : candidates) {
            // AllowsSigning is enough here, so a certificate with digital signature alone, or
            // without key usage, can be used when it is configured. The automatic choice below
            // would pass it over.
            if (SameThumbprint(candidate->thumbprint, *thumbprint) && AllowsSigning(*candidate)) return *candidate;
        }
        return std::nullopt;
    }
    // Automatic choice: the qualified certificate (non-repudiation) valid from the latest date; on
    // equal dates the first in store order.
    const StoreCertificate* chosen = nullptr;
    for (const StoreCertificate* candidate : candidates) {
        // The strict comparison keeps the earlier candidate on equal dates; with >= the last one
        // in store order would win.
        if (IsQualified(*candidate) && (chosen == nullptr || candidate->valid_from > chosen->valid_from)) {
            chosen = candidate;
        }
    }
    return chosen != nullptr ? std::optional<StoreCertificate>(*chosen) : std::nullopt;
}

// Checks the known types first and otherwise derives the name from the dynamic type:
// "tallyvane::output::PdfStructureError" becomes "PdfStructureError".
std::string PdfSigningService::Classify(const std::exception& failure) {
    if (dynamic_cast<const platform::CryptographicError*>(&failure) != nullptr) return "token/PIN error";
    if (dynamic_cast<const platform::SecretPromptCanceled*>(&failure) != nullptr ||
        dynamic_cast<const common::OperationCanceled*>(&failure) != nullptr) {
        return "operation cancelled";
    }
    if (dynamic_cast<const TimestampRequestError*>(&failure) != nullptr) return "timestamp server unreachable";
    int status = 0;
    const char* mangled = typeid(failure).name();
    // With a null buffer the function allocates the result with malloc, so it must be released
    // with free. The text is copied into name first, and free accepts the null pointer of a failed
    // call.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    if (const auto last = name.rfind("::"); last != std::string::npos) name = name.substr(last + 2);
    return name;
}

std::string PdfSigningService::UnsignedWarning(const std::exception& failure) {
    std::string why;
    if (dynamic_cast<const platform::CryptographicError*>(&failure) != nullptr ||
        dynamic_cast<const platform::SecretPromptCanceled*>(&failure) != nullptr ||
        dynamic_cast<const TimestampRequestError*>(&failure) != nullptr ||
        dynamic_cast<const PdfStructureError*>(&failure) != nullptr) {
        // The message is placed in the middle of a sentence that gets its full stop below, so it
        // should not end with one itself.
        why = failure.what();  // these carry a Romanian sentence
    } else if (dynamic_cast<const common::OperationCanceled*>(&failure) != nullptr) {
        why = "operațiunea a fost anulată";
    } else {
        why = "eroare neprevăzută (" + Classify(failure) + ")";
    }
    return "PDF-ul nu a fost semnat digital: " + why + ".";
}

PdfSignatureBox PdfSigningService::StampRectangle(std::optional<PdfSignatureBox> page) {
    // The box is measured from its lower left corner, as PDF coordinates are, so the top edge is
    // bottom + height. Adding left and bottom keeps the stamp in place on a page whose box does
    // not start at 0, 0.
    const PdfSignatureBox box = page.value_or(PdfSignatureBox{0, 0, kA4Width, kA4Height});
    return {box.left + box.width - kStampMargin - kStampWidth, box.bottom + box.height - kStampMargin - kStampHeight,
            kStampWidth, kStampHeight};
}

std::shared_ptr<const PdfSigningService::Detected> PdfSigningService::EnsureSigner() {
    // The mark is set after the result is stored, so reading the cache again after seeing the mark
    // gives the finished detection's result.
    if (auto cached = detected_.load()) return cached;
    if (detection_attempted_.load()) return detected_.load();
    // Documents that arrive during a detection wait here. The checks are repeated under the lock
    // so that they take the finished result instead of reading the store again.
    std::lock_guard guard(lock_);
    if (auto cached = detected_.load()) return cached;
    if (detection_attempted_.load()) return detected_.load();
    // Marked done only once the result is stored: a document that finds the mark must not take a
    // detection still running for one that found nothing.
    struct MarkAttempted {
        std::atomic<bool>& attempted;
        // Runs on every way out below, including the early return and the catch block. Since mark
        // is declared after guard, it is destroyed first, so the flag is set while the lock is
        // still held.
        ~MarkAttempted() { attempted.store(true); }
    } mark{detection_attempted_};
    try {
        const platform::CertificateListing listing = store_->List();
        // The note is passed as an argument, not as the format string, so braces in it are not
        // read as placeholders.
        for (const auto& note : listing.notes) logger_->warn("{Note}", fmt::arg("Note", note));
        std::optional<StoreCertificate> certificate =
            SelectSigningCertificate(listing.certificates, thumbprint_, std::chrono::system_clock::now());
        if (!certificate) {
            logger_->info(
                "PDF signing is on but no usable signing certificate was found in {Store} — reports will "
                "be written unsigned.",
                fmt::arg("Store", store_->Describe()));
            return nullptr;
        }
        auto detected = std::make_shared<Detected>();
        // Must come before the move in the next statement, which would leave the signer a
        // moved-from certificate.
        detected->signer = std::make_shared<TokenDigitalSigner>(*certificate, timestamp_url_, timeouts_);
        detected->certificate = std::move(*certificate);
        logger_->info("PDF signing enabled — certificate {Subject}, thumbprint {Thumbprint}, timestamp {Tsa}.",
                      fmt::arg("Subject", detected->certificate.subject),
                      fmt::arg("Thumbprint", detected->certificate.thumbprint),
                      fmt::arg("Tsa", timestamp_url_.value_or("(none)")));
        // Published only when complete, because other threads read this pointer without the lock.
        detected_.store(detected);
        return detected;
    } catch (const std::exception& failure) {
        // A store that cannot be read counts as no certificate, so the caller gets NoCertificate
        // and not Failed.
        logger_->warn(
            "Failed to open the certificate store for PDF signing — reports will be written unsigned. "
            "{Error}",
            fmt::arg("Error", failure.what()));
        return nullptr;
    }
}

// The caller must hold lock_, so that the cache is not cleared in the middle of a detection.
void PdfSigningService::Forget() {
    detected_.store(nullptr);
    detection_attempted_.store(false);
}

PdfSignResult PdfSigningService::Sign(std::string& pdf, std::stop_token stop) {
    if (!enabled_.load()) return {PdfSignStatus::Disabled, {}};
    const std::shared_ptr<const Detected> detected = EnsureSigner();
    if (!detected) return {PdfSignStatus::NoCertificate, {}};
    try {
        AttachSignature(pdf, *detected, visible_stamp_.load(), stop);
        return {PdfSignStatus::Signed, {}};
    } catch (const common::OperationCanceled& cancelled) {
        // Rethrown before NoteSignFailure, so the cached signer is kept. A cancellation without a
        // stop request, by contrast, is handled as a failed signature.
        if (stop.stop_requested()) throw;  // the run stops; the signer is not at fault
        NoteSignFailure(cancelled);
        return {PdfSignStatus::Failed, UnsignedWarning(cancelled)};
    } catch (const std::exception& failure) {
        NoteSignFailure(failure);
        return {PdfSignStatus::Failed, UnsignedWarning(failure)};
    }
}

void PdfSigningService::AttachSignature(std::string& pdf, const Detected& detected, bool visible,
                                        std::stop_token stop) const {
    const PdfSignatureWriter writer(pdf);
    PdfSignatureRequest request;
    request.reason = reason_;
    request.location = location_;
    request.contact_info = detected.certificate.email;
    request.signer_name = SignerDisplayName(detected.certificate);
    request.signing_time = std::chrono::system_clock::now();
    if (visible) {
        request.stamp = StampRectangle(writer.FirstPageBox());
    }
    // Set before writer.Sign is called, since the room for the signature is part of the request,
    // while the signature itself is made from the bytes the writer hands to the callback.
    request.reserved_size = detected.signer->GetSignatureSize(stop);
    std::string signed_pdf =
        writer.Sign(request, [&](std::string_view bytes) { return detected.signer->GetSignature(bytes, stop); });
    // The caller's PDF is touched only here. An exception from any earlier step leaves it byte for
    // byte as it came, which Sign relies on when it reports Failed.
    pdf = std::move(signed_pdf);
}

void PdfSigningService::NoteSignFailure(const std::exception& failure) {
    logger_->warn(
        "PDF signing failed ({Reason}); writing this report unsigned. Will re-detect the signing "
        "certificate on the next document. {Error}",
        fmt::arg("Reason", Classify(failure)), fmt::arg("Error", failure.what()));
    // Taken here because Forget does not lock. Sign no longer holds the lock at this point;
    // EnsureSigner released it on return, and std::mutex cannot be locked twice by one thread.
    std::lock_guard guard(lock_);
    Forget();
}

// Clears the cache even when both values stay the same, so the next document searches the store
// again.
void PdfSigningService::ApplySettings(bool sign_pdfs, bool visible_stamp) {
    std::lock_guard guard(lock_);
    enabled_.store(sign_pdfs);
    visible_stamp_.store(visible_stamp);
    Forget();
}

std::string PdfSigningService::DescribeAvailability() {
    try {
        const platform::CertificateListing listing = store_->List();
        const auto now = std::chrono::system_clock::now();
        if (auto chosen = SelectSigningCertificate(listing.certificates, thumbprint_, now)) {
            return "Certificat detectat: " + SignerDisplayName(*chosen) + " (expiră " + LocalDate(chosen->valid_to) +
                   ").";
        }
        // Nothing can be signed with now, so look for the reason. This scan ignores the dates and
        // keeps the qualified certificate with a key that expires last, so an old expired one does
        // not hide a newer one.
        const StoreCertificate* qualified = nullptr;
        for (const auto& certificate : listing.certificates) {
            if (certificate.HasPrivateKey() && IsQualified(certificate) &&
                (qualified == nullptr || certificate.valid_to > qualified->valid_to)) {
                qualified = &certificate;
            }
        }
        if (qualified != nullptr && qualified->valid_to < now) {
            return "Certificat calificat găsit (" + SignerDisplayName(*qualified) + ") dar EXPIRAT la " +
                   LocalDate(qualified->valid_to) + " — reînnoiți certificatul.";
        }
        if (qualified != nullptr && qualified->valid_from > now) {
            return "Certificat calificat găsit (" + SignerDisplayName(*qualified) + ") dar încă neactiv (valabil din " +
                   LocalDate(qualified->valid_from) + ").";
        }
        // Also reached with a qualified certificate that is valid now, when a configured
        // thumbprint matched nothing: neither date test above applies then.
        return "Niciun certificat de semnare valabil găsit (introduceți tokenul).";
    } catch (const std::exception& failure) {
        return std::string("Nu s-a putut citi magazinul de certificate: ") + failure.what();
    }
}

}  // namespace tallyvane::output
