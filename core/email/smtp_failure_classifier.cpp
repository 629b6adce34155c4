/*
 * Turns a failure into a token, a Romanian text and a flag that says whether it may pass by
 * itself. Classify tests the exception's dynamic type against the known kinds in turn and returns
 * at the first match; a refused command goes on to FromCommand, which weighs the reply text and
 * status before the kind of command. The overload for an exception_ptr rethrows it and hands the
 * object to the other one. No state is kept between calls, and what matches nothing ends as
 * "unknown".
 */
#include "core/email/smtp_failure_classifier.h"

#include <filesystem>
#include <ios>
#include <string>
#include <system_error>

#include "core/common/operation_canceled.h"
#include "core/common/text_case.h"
#include "core/email/attachment_changed_exception.h"
#include "core/email/smtp_errors.h"
#include "platform/socket_exception.h"
#include "platform/timeout_exception.h"

namespace tallyvane::email {

namespace {

constexpr std::string_view kAuthFailed =
    "Serverul de e-mail a refuzat utilizatorul sau parola. La Gmail și Yahoo este nevoie de o „parolă pentru "
    "aplicații”, nu de parola obișnuită a contului.";
constexpr std::string_view kAuthBasicDisabled =
    "Serverul Microsoft 365 nu mai acceptă autentificarea cu parolă pentru SMTP (SMTP AUTH dezactivat pentru acest "
    "cont). Administratorul contului Microsoft 365 trebuie să activeze „Authenticated SMTP” pentru această cutie "
    "poștală.";
constexpr std::string_view kCertificate =
    "Certificatul de securitate al serverului de e-mail nu a putut fi verificat, așa că parola nu a fost trimisă. "
    "Verificați numele serverului (trebuie să fie cel din certificat, de exemplu smtp.gmail.com) și portul.";
constexpr std::string_view kTlsFailed =
    "Conexiunea securizată cu serverul de e-mail nu a putut fi stabilită. Verificați portul și tipul de securitate "
    "(465 = SSL/TLS, 587 = STARTTLS).";
// Goes out under the same token as kTlsFailed, "tls_failed"; the text alone tells the user that
// the port lacks STARTTLS.
constexpr std::string_view kNoStartTls =
    "Serverul de e-mail nu oferă STARTTLS pe acest port, așa că mesajele nu ar fi criptate. Alegeți SSL/TLS (465) "
    "sau alt port.";
constexpr std::string_view kCannotReach =
    "Nu se poate ajunge la serverul de e-mail. Verificați numele serverului, portul și conexiunea la internet.";
constexpr std::string_view kInterrupted = "Conexiunea cu serverul de e-mail s-a întrerupt.";
constexpr std::string_view kReconnectFailed =
    "Legătura cu serverul de e-mail s-a întrerupt și nu a putut fi refăcută, așa că trimiterea s-a oprit aici; "
    "mesajul nu a fost trimis. Încercați din nou mai târziu.";
constexpr std::string_view kTimeout = "Serverul de e-mail nu a răspuns la timp.";
constexpr std::string_view kRecipientRejected = "Serverul de e-mail a refuzat adresa destinatarului.";
constexpr std::string_view kSenderRejected =
    "Serverul de e-mail a refuzat adresa de expediere. De obicei trebuie să fie aceeași cu utilizatorul contului.";
constexpr std::string_view kTooLarge = "Serverul de e-mail a refuzat mesajul pentru că este prea mare.";
constexpr std::string_view kRateLimited =
    "Serverul de e-mail a cerut o pauză (prea multe mesaje într-un timp scurt). Încercați din nou mai târziu.";
constexpr std::string_view kMessageRefused = "Serverul de e-mail a refuzat mesajul.";
constexpr std::string_view kAttachmentGone =
    "Un fișier de atașat nu mai poate fi citit (a fost mutat, șters sau este deschis exclusiv).";
// Shares the token "attachment_unreadable" with kAttachmentGone, but tells the user how to free
// the file and that the firm can be sent again.
constexpr std::string_view kAttachmentLocked =
    "Un fișier de atașat nu poate fi citit acum (este deschis exclusiv în alt program sau accesul este refuzat), așa "
    "că mesajul nu a fost trimis. Închideți fișierul și trimiteți din nou firma.";
constexpr std::string_view kDeliveryUncertain =
    "Livrare incertă: legătura cu serverul de e-mail s-a întrerupt după ce mesajul i-a fost predat, așa că nu se "
    "știe dacă a ajuns. Nu a fost retrimis automat, ca să nu ajungă de două ori. Verificați în „Trimise” sau "
    "întrebați clientul înainte să-l trimiteți din nou.";
constexpr std::string_view kSecurityNotChosen =
    "Tipul de conexiune cu serverul de e-mail nu este ales: trimiterea fără criptare nu mai este posibilă. Alegeți "
    "în Setări › E-mail „SSL/TLS” (de obicei portul 465) sau „STARTTLS” (de obicei portul 587) și salvați; până "
    "atunci nu se trimite nimic.";
//! The password kept is not for this server or login: it stays unsent, and the user types it again.
constexpr std::string_view kPasswordNotForServer =
    "Parola salvată aparține altui server de e-mail sau altui utilizator, așa că nu a fost trimisă. Introduceți din "
    "nou parola în Setări › E-mail și salvați.";
constexpr std::string_view kCancelled = "Trimiterea a fost oprită.";
constexpr std::string_view kUnexpectedAnswer =
    "Serverul de e-mail a răspuns într-un mod neașteptat. Verificați portul și tipul de securitate.";
constexpr std::string_view kCommandRefused = "Serverul de e-mail a refuzat comanda.";
constexpr std::string_view kUnknown = "Trimiterea a eșuat dintr-un motiv neprevăzut.";

// Copies both views into strings, so the result does not depend on the texts it was built from.
SmtpFailure Failure(std::string_view token, std::string_view message, bool transient) {
    return SmtpFailure{std::string(token), std::string(message), transient};
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    // Whatever the two conversions return lives until the end of this expression, so the views
    // stay valid while Contains searches.
    return Contains(common::ToUpperInvariant(text), common::ToUpperInvariant(part));
}

//! A file that is not where the plan found it, or that we may not read.
bool IsMissingOrRefused(const std::error_code& code) {
    // Comparing with std::errc matches by meaning, so the system's own error numbers, which differ
    // between platforms, need not be listed.
    return code == std::errc::no_such_file_or_directory || code == std::errc::not_a_directory ||
           code == std::errc::permission_denied || code == std::errc::operation_not_permitted;
}

}  // namespace

// Needs no exception, for a caller that already knows the file cannot be read. It is not
// transient, as the user has to close the file first.
SmtpFailure SmtpFailureClassifier::AttachmentLocked() {
    return Failure("attachment_unreadable", kAttachmentLocked, false);
}

// Has the token of a socket failure, but its text adds that sending stopped here and the message
// did not go out.
SmtpFailure SmtpFailureClassifier::ReconnectFailed() { return Failure("connect_failed", kReconnectFailed, true); }

SmtpFailure SmtpFailureClassifier::Cancelled() { return Failure("cancelled", kCancelled, false); }

// The two numeric codes are searched for as written, the phrase in any letter case; each may stand
// anywhere in the text, so a reply of several lines matches too.
bool SmtpFailureClassifier::IsBasicAuthDisabled(std::string_view text) {
    return Contains(text, "5.7.139") || Contains(text, "5.7.30") ||
           ContainsIgnoringCase(text, "SmtpClientAuthentication is disabled");
}

SmtpFailure SmtpFailureClassifier::FromCommand(const SmtpCommandException& error) {
    const int status = error.StatusCode();
    const std::string_view text = error.what();
    // A 4xx status stands for a temporary refusal in SMTP: 451 gives true, 550 false.
    const bool temporary = status >= 400 && status <= 499;
    // Must come before the status tests: a reply with 535 and "5.7.139" would otherwise be
    // reported as a wrong user name or password.
    if (IsBasicAuthDisabled(text)) return Failure("auth_basic_disabled", kAuthBasicDisabled, false);
    // The code in the text counts as well as the status, so a 554 reply with "5.3.4" is also
    // reported as too large.
    if (status == 552 || Contains(text, "5.3.4")) return Failure("message_too_large", kTooLarge, false);
    // 421 counts whatever its text, while "4.7." needs a 4xx status. A 450 with "4.7.1" therefore
    // asks for a pause even when it answers RCPT, and is not reported as a refused recipient.
    if (status == 421 || (temporary && Contains(text, "4.7."))) return Failure("rate_limited", kRateLimited, true);
    if (status == 530 || status == 534 || status == 535) return Failure("auth_failed", kAuthFailed, false);
    switch (error.Kind()) {
        // Here the flag follows the status: 451 after the data is transient, 554 is not. A refused
        // sender or recipient is final in the two cases below, whatever the status.
        case SmtpCommandKind::MessageNotAccepted: return Failure("smtp_disabled", kMessageRefused, temporary);
        case SmtpCommandKind::SenderNotAccepted: return Failure("sender_rejected", kSenderRejected, false);
        case SmtpCommandKind::RecipientNotAccepted: return Failure("recipient_rejected", kRecipientRejected, false);
        // Leaves the switch for the general answer after it, where a kind outside the enum would
        // end as well.
        case SmtpCommandKind::Other: break;
    }
    return Failure("protocol_error", kCommandRefused, temporary);
}

SmtpFailure SmtpFailureClassifier::Classify(const std::exception& error) {
    if (dynamic_cast<const common::OperationCanceled*>(&error) != nullptr) return Cancelled();
    // The inner failure is not looked at. Even a time-out, transient when it comes alone, must not
    // lead to a retry here, since the message could then arrive twice.
    if (dynamic_cast<const SmtpDeliveryUncertainException*>(&error) != nullptr) {
        return Failure("delivery_uncertain", kDeliveryUncertain, false);
    }
    if (dynamic_cast<const SmtpSecurityNotAllowedException*>(&error) != nullptr) {
        return Failure("security_not_chosen", kSecurityNotChosen, false);
    }
    if (const auto* changed = dynamic_cast<const AttachmentChangedException*>(&error)) {
        // The text is put together here and not kept as a constant because it names the file.
        return Failure("attachment_changed",
                       "Fișierul „" + changed->FileName() +
                           "” s-a schimbat sau nu mai există de când a fost pregătită lista, așa că mesajul nu a fost "
                           "trimis. Generați din nou raportul și trimiteți după aceea.",
                       false);
    }
    if (dynamic_cast<const SmtpPasswordNotForServerException*>(&error) != nullptr) {
        // A password saved for another server counts as having none for this one, hence the token.
        return Failure("no_password", kPasswordNotForServer, false);
    }
    if (const auto* address = dynamic_cast<const SmtpUtf8AddressException*>(&error)) {
        const bool sender = address->Which() == MailAddressException::Role::Sender;
        // The tokens are those of an invalid address, so the log groups the two together; the text
        // differs, as it names the address and what to change in it.
        return Failure(sender ? "sender_rejected" : "recipient_rejected",
                       std::string(sender ? "Adresa de expediere „" : "Adresa „") + address->Address() +
                           "” are litere din afara alfabetului englez înainte de „@”, iar serverul de e-mail nu "
                           "acceptă astfel de adrese (nu oferă SMTPUTF8), așa că mesajul nu a fost trimis. " +
                           (sender ? "Folosiți o adresă de expediere fără diacritice."
                                   : "Cereți clientului o adresă fără diacritice înainte de „@”."),
                       false);
    }
    if (const auto* address = dynamic_cast<const MailAddressException*>(&error)) {
        return address->Which() == MailAddressException::Role::Sender
                   ? Failure("sender_rejected", kSenderRejected, false)
                   : Failure("recipient_rejected", kRecipientRejected, false);
    }
    if (dynamic_cast<const SmtpCertificateException*>(&error) != nullptr) {
        return Failure("tls_certificate", kCertificate, false);
    }
    if (dynamic_cast<const SmtpAuthenticationException*>(&error) != nullptr) {
        // The exception carries the server's reply as its message, so the same text test as in
        // FromCommand tells a disabled login method from wrong credentials.
        return IsBasicAuthDisabled(error.what()) ? Failure("auth_basic_disabled", kAuthBasicDisabled, false)
                                                 : Failure("auth_failed", kAuthFailed, false);
    }
    if (const auto* command = dynamic_cast<const SmtpCommandException*>(&error)) return FromCommand(*command);
    if (dynamic_cast<const SmtpProtocolException*>(&error) != nullptr) {
        return Failure("protocol_error", kUnexpectedAnswer, true);
    }
    if (dynamic_cast<const platform::SocketException*>(&error) != nullptr) {
        return Failure("connect_failed", kCannotReach, true);
    }
    if (dynamic_cast<const platform::TimeoutException*>(&error) != nullptr) return Failure("timeout", kTimeout, true);
    if (dynamic_cast<const SmtpTlsException*>(&error) != nullptr) return Failure("tls_failed", kTlsFailed, false);
    if (dynamic_cast<const SmtpNotSupportedException*>(&error) != nullptr) {
        // The type does not say what is lacking, so the message decides: one that mentions
        // STARTTLS in any letter case gets its own advice, the rest stay unknown.
        return ContainsIgnoringCase(error.what(), "STARTTLS") ? Failure("tls_failed", kNoStartTls, false)
                                                              : Failure("unknown", kUnknown, false);
    }
    if (dynamic_cast<const SmtpNotConnectedException*>(&error) != nullptr) {
        return Failure("connect_failed", kInterrupted, true);
    }
    // The pointer serves both tests below. A missing or forbidden file needs the user, so it is
    // final; another file error, such as a failed read, falls through and is treated like a broken
    // connection, which may be retried.
    const auto* file_error = dynamic_cast<const std::filesystem::filesystem_error*>(&error);
    if (file_error != nullptr && IsMissingOrRefused(file_error->code())) {
        return Failure("attachment_unreadable", kAttachmentGone, false);
    }
    if (file_error != nullptr || dynamic_cast<const std::ios_base::failure*>(&error) != nullptr) {
        return Failure("connect_failed", kInterrupted, true);
    }
    return Failure("unknown", kUnknown, false);
}

// An exception_ptr gives no access to its object, so it is rethrown and caught by reference, which
// keeps the dynamic type that the casts rely on. Null is tested first, because rethrowing a null
// pointer is undefined.
SmtpFailure SmtpFailureClassifier::Classify(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return Classify(caught);
    } catch (...) {
    }
    // Reached with a null pointer, and with a thrown value that is not a std::exception, such as
    // an int.
    return Failure("unknown", kUnknown, false);
}

}  // namespace tallyvane::email
