/*
 * Checks which token, transient flag and message the classifier gives for server refusals, other
 * errors and a few fixed failures. Refusals are built row by row from a status, a command kind and
 * a text and passed as exceptions; other errors travel as std::exception_ptr, so one table can
 * hold unrelated types. The fixed failures and the text check for disabled password logins are
 * called directly. The tests share no state, and the order of the rows does not matter.
 */
#include "core/email/smtp_failure_classifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "core/common/operation_canceled.h"
#include "core/email/attachment_changed_exception.h"
#include "core/email/smtp_errors.h"
#include "platform/socket_exception.h"
#include "platform/timeout_exception.h"

namespace tallyvane::email {
namespace {

struct CommandCase {
    int status;
    SmtpCommandKind kind;
    const char* text;
    const char* token;
    // Not simply a matter of a 4xx status: 451 and 454 expect true, but 452 with "4.5.3 Too many
    // recipients" expects false.
    bool transient;
};

// Several rows pin precedence. Status 535 on a refused recipient gives auth_failed, so the login
// status wins over the command. Text about disabled logins wins over both: it turns a 550 on a
// recipient, and a 535 as well, into auth_basic_disabled.
TEST(SmtpFailureClassifier, CommandRefusalsByStatusTextAndCommand) {
    // Wording decides between rows that share status and command. A 554 on the message is
    // message_too_large when the text says it is too big, but smtp_disabled for "Transaction
    // failed"; a 452 on a recipient is rate_limited with "4.7.1 ... slow down", but
    // recipient_rejected with 4.5.3.
    const CommandCase cases[] = {
        // Password logins switched off at Microsoft 365, whatever the command.
        {550, SmtpCommandKind::RecipientNotAccepted, "5.7.139 Authentication unsuccessful", "auth_basic_disabled",
         false},
        {535, SmtpCommandKind::Other, "5.7.3 SmtpClientAuthentication is DISABLED for the Tenant",
         "auth_basic_disabled", false},
        {552, SmtpCommandKind::MessageNotAccepted, "Message size exceeds fixed limit", "message_too_large", false},
        {554, SmtpCommandKind::MessageNotAccepted, "5.3.4 Message too big for system", "message_too_large", false},
        {421, SmtpCommandKind::SenderNotAccepted, "4.3.2 Service shutting down", "rate_limited", true},
        {421, SmtpCommandKind::Other, "Too many connections", "rate_limited", true},
        {452, SmtpCommandKind::RecipientNotAccepted, "4.7.1 Too many recipients, slow down", "rate_limited", true},
        // The same text with a permanent status goes by its command.
        {550, SmtpCommandKind::RecipientNotAccepted, "4.7.1 Too many recipients, slow down", "recipient_rejected",
         false},
        {452, SmtpCommandKind::RecipientNotAccepted, "4.5.3 Too many recipients", "recipient_rejected", false},
        {535, SmtpCommandKind::RecipientNotAccepted, "5.7.8 Authentication credentials invalid", "auth_failed", false},
        {530, SmtpCommandKind::SenderNotAccepted, "5.7.0 Authentication required", "auth_failed", false},
        {534, SmtpCommandKind::Other, "5.7.9 Application-specific password required", "auth_failed", false},
        {451, SmtpCommandKind::MessageNotAccepted, "Local error in processing", "smtp_disabled", true},
        {554, SmtpCommandKind::MessageNotAccepted, "Transaction failed", "smtp_disabled", false},
        {550, SmtpCommandKind::SenderNotAccepted, "5.7.1 Sender not owned by user", "sender_rejected", false},
        {550, SmtpCommandKind::RecipientNotAccepted, "5.1.1 No such user", "recipient_rejected", false},
        {454, SmtpCommandKind::Other, "Try again later", "protocol_error", true},
        {502, SmtpCommandKind::Other, "Command not implemented", "protocol_error", false},
    };
    for (const CommandCase& c : cases) {
        // The rows share the expectations below, so this trace, such as "454 Try again later", is
        // what names the failing one.
        SCOPED_TRACE(std::to_string(c.status) + " " + c.text);
        // The kind comes before the status here, the reverse of the row. Classify receives the
        // refusal as a plain std::exception and has to recover its derived type to see them.
        const SmtpFailure failure = SmtpFailureClassifier::Classify(SmtpCommandException(c.kind, c.status, c.text));
        EXPECT_EQ(failure.token, c.token);
        EXPECT_EQ(failure.transient, c.transient);
        EXPECT_FALSE(failure.message.empty());
    }
    // Full equality shows that the server's own text, here "x", is not added to this message.
    EXPECT_EQ(SmtpFailureClassifier::Classify(SmtpCommandException(SmtpCommandKind::Other, 454, "x")).message,
              "Serverul de e-mail a refuzat comanda.");
}

TEST(SmtpFailureClassifier, ErrorsByKind) {
    struct Case {
        std::exception_ptr error;
        const char* token;
        bool transient;
        // Only the opening is compared, so the rest of a message can change without breaking its
        // row.
        const char* message_start;
    };
    // Some types need more than their type to be sorted. SmtpNotSupportedException goes by its
    // text: StartTls gives tls_failed, authentication gives unknown. filesystem_error goes by its
    // code: a missing or forbidden file is attachment_unreadable and not transient, while io_error
    // is a transient connect_failed. SmtpAuthenticationException becomes auth_basic_disabled when
    // its text carries 5.7.139. The int 42 is a thrown value with no std::exception base.
    const Case cases[] = {
        {std::make_exception_ptr(common::OperationCanceled()), "cancelled", false, "Trimiterea a fost oprită."},
        {std::make_exception_ptr(SmtpDeliveryUncertainException(nullptr)), "delivery_uncertain", false,
         "Livrare incertă"},
        {std::make_exception_ptr(SmtpSecurityNotAllowedException(SmtpSecurity::None)), "security_not_chosen", false,
         "Tipul de conexiune"},
        {std::make_exception_ptr(AttachmentChangedException("Balanta_2024.pdf")), "attachment_changed", false,
         "Fișierul „Balanta_2024.pdf” s-a schimbat"},
        {std::make_exception_ptr(SmtpCertificateException("x")), "tls_certificate", false,
         "Certificatul de securitate"},
        {std::make_exception_ptr(SmtpAuthenticationException("5.7.8 bad")), "auth_failed", false,
         "Serverul de e-mail a refuzat utilizatorul"},
        {std::make_exception_ptr(SmtpAuthenticationException("5.7.139 Authentication unsuccessful")),
         "auth_basic_disabled", false, "Serverul Microsoft 365"},
        {std::make_exception_ptr(SmtpProtocolException("x")), "protocol_error", true, "Serverul de e-mail a răspuns"},
        {std::make_exception_ptr(platform::SocketException(10061, "refused")), "connect_failed", true,
         "Nu se poate ajunge"},
        {std::make_exception_ptr(platform::TimeoutException()), "timeout", true, "Serverul de e-mail nu a răspuns"},
        {std::make_exception_ptr(SmtpTlsException("x")), "tls_failed", false, "Conexiunea securizată"},
        {std::make_exception_ptr(SmtpNotSupportedException("The server does not support the StartTLS extension.")),
         "tls_failed", false, "Serverul de e-mail nu oferă STARTTLS"},
        {std::make_exception_ptr(SmtpNotSupportedException("The server does not support authentication.")), "unknown",
         false, "Trimiterea a eșuat"},
        {std::make_exception_ptr(SmtpNotConnectedException("x")), "connect_failed", true,
         "Conexiunea cu serverul de e-mail s-a întrerupt."},
        {std::make_exception_ptr(
             std::filesystem::filesystem_error("x", std::make_error_code(std::errc::no_such_file_or_directory))),
         "attachment_unreadable", false, "Un fișier de atașat nu mai poate fi citit"},
        {std::make_exception_ptr(
             std::filesystem::filesystem_error("x", std::make_error_code(std::errc::permission_denied))),
         "attachment_unreadable", false, "Un fișier de atașat nu mai poate fi citit"},
        // A plain I/O error, as a broken connection gives.
        {std::make_exception_ptr(std::filesystem::filesystem_error("x", std::make_error_code(std::errc::io_error))),
         "connect_failed", true, "Conexiunea cu serverul de e-mail s-a întrerupt."},
        {std::make_exception_ptr(SmtpPasswordNotForServerException()), "no_password", false, "Parola salvată"},
        {std::make_exception_ptr(MailAddressException(MailAddressException::Role::Recipient)), "recipient_rejected",
         false, "Serverul de e-mail a refuzat adresa destinatarului."},
        {std::make_exception_ptr(std::logic_error("x")), "unknown", false, "Trimiterea a eșuat"},
        {std::make_exception_ptr(42), "unknown", false, "Trimiterea a eșuat"},
    };
    for (const Case& c : cases) {
        // Tokens repeat, connect_failed in three rows for one, so this label alone may not single
        // out a row.
        SCOPED_TRACE(c.token);
        const SmtpFailure failure = SmtpFailureClassifier::Classify(c.error);
        EXPECT_EQ(failure.token, c.token);
        EXPECT_EQ(failure.transient, c.transient);
        EXPECT_TRUE(failure.message.starts_with(c.message_start)) << failure.message;
    }
}

TEST(SmtpFailureClassifier, FixedFailuresAndBasicAuthTexts) {
    EXPECT_EQ(SmtpFailureClassifier::AttachmentLocked().token, "attachment_unreadable");
    EXPECT_TRUE(
        SmtpFailureClassifier::AttachmentLocked().message.ends_with("Închideți fișierul și trimiteți din nou firma."));
    // The same token and flag as a refused socket or a lost session in the table above.
    EXPECT_EQ(SmtpFailureClassifier::ReconnectFailed().token, "connect_failed");
    EXPECT_TRUE(SmtpFailureClassifier::ReconnectFailed().transient);
    EXPECT_TRUE(SmtpFailureClassifier::IsBasicAuthDisabled("535 5.7.30 Basic authentication is not supported"));
    // The phrase is found whatever its letter case: all lower case at the start here, with
    // DISABLED in capitals in the first table.
    EXPECT_TRUE(SmtpFailureClassifier::IsBasicAuthDisabled("smtpclientauthentication is disabled for the Mailbox"));
    EXPECT_FALSE(SmtpFailureClassifier::IsBasicAuthDisabled("5.7.8 Error: authentication failed"));
    // Ends in the letter O, not a zero, so it is a near miss of 5.7.30.
    EXPECT_FALSE(SmtpFailureClassifier::IsBasicAuthDisabled("5.7.3O"));  // digits compared as written
}

}  // namespace
}  // namespace tallyvane::email
