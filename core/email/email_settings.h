#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/email/firm_recipient.h"
#include "core/email/offset_date_time.h"
#include "core/email/saga_email_seen.h"
#include "core/email/smtp_security.h"

namespace tallyvane::email {

//! The whole configuration of e-mail distribution: the SMTP server and how to
//! reach it, the sender, test mode, the message templates, which reports and
//! formats are attached, the size limit of a message, the confirmed recipients
//! of each firm, the addresses seen in Saga and the first real send. It holds
//! no password: the store keeps that apart.
//!
//! A value: a change is a copy with members replaced, and the With... methods
//! give new records. The store keeps it as `email.json` through ToJson and
//! FromJson, whose text is fixed byte for byte: equal records give the same
//! text, which is how the settings tab tells unsaved changes.
struct EmailSettings {
    static constexpr std::int32_t kFreshPort = 587;
    static constexpr std::int32_t kFreshMaxMessageMegabytes = 20;
    static constexpr std::string_view kFreshSubject = "Rapoarte {firma} — {perioada}";
    static constexpr std::string_view kFreshBody =
        "Bună ziua,\n\nVă transmitem atașat rapoartele pentru {firma}, perioada {perioada}.\n\nCu stimă,\n{cabinet}";
    //! Shown and enforced while the security is neither SSL/TLS nor STARTTLS.
    static constexpr std::string_view kSecurityProblem =
        "Tipul de conexiune cu serverul de e-mail nu este ales: trimiterea fără criptare nu mai este posibilă. "
        "Alegeți în Setări › E-mail „SSL/TLS” (de obicei portul 465) sau „STARTTLS” (de obicei portul 587) și "
        "salvați; până atunci nu se trimite nimic.";

    std::string host;
    std::int32_t port = kFreshPort;
    SmtpSecurity security = SmtpSecurity::StartTls;
    std::string user_name;     //!< SMTP login; empty: no authentication
    std::string from_address;  //!< the sender address
    std::string from_name;     //!< the sender's display name
    bool bcc_office = true;    //!< every real message also goes, as a blind copy, to the sender address
    bool test_mode = true;     //!< every message goes to the sender address only
    std::string subject{kFreshSubject};
    std::string body{kFreshBody};
    std::vector<std::string> included_reports;           //!< keys of the reports whose files are sent
    std::vector<std::string> attachment_formats{"pdf"};  //!< "pdf", then "xlsx" when workbooks are sent too
    std::int32_t max_message_megabytes = kFreshMaxMessageMegabytes;
    std::vector<FirmRecipient> recipients;  //!< one per firm, ordered by firm name
    SagaEmailSeen saga_email_seen;
    std::optional<OffsetDateTime> first_real_send_at;  //!< set once, after the first real send

    //! A host and a sender, a port of 1 to 65535 and an encrypted connection; the user name is optional.
    bool IsConfigured() const;
    //! kSecurityProblem unless the security is SslOnConnect or StartTls.
    std::optional<std::string> SecurityProblem() const;
    //! The size limit of one message in bytes: the megabytes, at least 1, times 1048576.
    std::int64_t MaxMessageBytes() const noexcept;

    //! The first recipient whose identity key equals the given one, letter case
    //! ignored; null when there is none. Valid while the record lives unchanged.
    const FirmRecipient* RecipientFor(std::string_view identity_key) const;
    //! A copy whose recipients are those of other firms (identity keys compared
    //! ignoring case) and the given one, sorted by firm name ("ro-RO", stable).
    EmailSettings WithRecipient(FirmRecipient recipient) const;
    //! A copy that records that the firm's Saga record holds the address
    //! (trimmed, lower-cased); none when that changes nothing: a blank address,
    //! or one already recorded for the firm (keys compared ignoring case).
    std::optional<EmailSettings> WithSagaEmailSeen(std::string_view identity_key, std::string_view address) const;

    //! The settings document: every stored member in its order, indented by
    //! two spaces, CR LF line ends, pure ASCII.
    std::string ToJson() const;
    //! The record a settings document holds; none when the text is not one
    //! (not JSON, not an object, a member of the wrong kind, a number out of
    //! range, an unknown security name, a date that does not read). A member
    //! the document lacks, or a text, list or map given as null, reads as a
    //! fresh record's value, so that a hand-edited file without "testMode"
    //! stays in test mode.
    static std::optional<EmailSettings> FromJson(std::string_view text);

    bool operator==(const EmailSettings&) const = default;
};

}  // namespace tallyvane::email
