/*
 * Checks that an endpoint gets its host and login trimmed from the settings and is described with
 * port and security, and that a credential matches no other server, port or login than its own.
 * Tables of cases hold the variants, so a new one takes a new row.
 */
#include "core/email/smtp_endpoint.h"

#include <gtest/gtest.h>

#include "core/email/email_settings.h"
#include "core/email/smtp_credential.h"

namespace tallyvane::email {
namespace {

TEST(SmtpEndpoint, TheSettingsServerTrimmedAndDescribed) {
    EmailSettings settings;
    settings.host = "  smtp.cabinet.ro\t";
    settings.port = 587;
    settings.security = SmtpSecurity::StartTls;
    settings.user_name = " birou@cabinet.ro ";
    const SmtpEndpoint endpoint = SmtpEndpoint::From(settings);
    EXPECT_EQ(endpoint, (SmtpEndpoint{"smtp.cabinet.ro", 587, SmtpSecurity::StartTls, "birou@cabinet.ro"}));
    EXPECT_EQ(endpoint.Describe(), "smtp.cabinet.ro:587 (STARTTLS)");

    // The cast 9 takes the default branch of the label switch, as None does.
    const struct {
        SmtpSecurity security;
        const char* label;
    } labels[] = {
        {SmtpSecurity::SslOnConnect, "SSL/TLS"},
        {SmtpSecurity::StartTls, "STARTTLS"},
        {SmtpSecurity::None, "tip de conexiune neales"},
        {static_cast<SmtpSecurity>(9), "tip de conexiune neales"},
    };
    // SecurityLabel returns a std::string, so the comparison with the char pointer is by content,
    // not by address.
    for (const auto& [security, label] : labels) EXPECT_EQ(SmtpEndpoint::SecurityLabel(security), label);
    EXPECT_EQ((SmtpEndpoint{"mail.firma.ro", 25, SmtpSecurity::None, ""}).Describe(),
              "mail.firma.ro:25 (tip de conexiune neales)");
}

TEST(SmtpCredential, APasswordBelongsToItsServerPortAndLogin) {
    const SmtpEndpoint saved{"smtp.cabinet.ro", 465, SmtpSecurity::SslOnConnect, "birou@cabinet.ro"};
    const SmtpCredential credential = SmtpCredential::For(saved, "secret");
    EXPECT_TRUE(credential.IsFor(saved));

    // Each row changes one thing from the saved endpoint. The other security passes because IsFor
    // does not compare it; the longer host fails because whole hosts are compared, not their
    // beginnings; the login in capitals fails because letter case is ignored for the host alone.
    const struct {
        const char* name;
        SmtpEndpoint endpoint;
        bool allowed;
    } cases[] = {
        {"the host in capitals", {"SMTP.Cabinet.RO", 465, SmtpSecurity::SslOnConnect, "birou@cabinet.ro"}, true},
        {"the other security", {"smtp.cabinet.ro", 465, SmtpSecurity::StartTls, "birou@cabinet.ro"}, true},
        {"another host", {"smtp.altul.ro", 465, SmtpSecurity::SslOnConnect, "birou@cabinet.ro"}, false},
        {"a host that only starts alike",
         {"smtp.cabinet.ro.evil.ro", 465, SmtpSecurity::SslOnConnect, "birou@cabinet.ro"},
         false},
        {"another port", {"smtp.cabinet.ro", 587, SmtpSecurity::SslOnConnect, "birou@cabinet.ro"}, false},
        {"another login", {"smtp.cabinet.ro", 465, SmtpSecurity::SslOnConnect, "altul@cabinet.ro"}, false},
        {"the login in capitals", {"smtp.cabinet.ro", 465, SmtpSecurity::SslOnConnect, "Birou@cabinet.ro"}, false},
    };
    // The name is printed with a failed check, which would otherwise not tell the row.
    for (const auto& c : cases) EXPECT_EQ(credential.IsFor(c.endpoint), c.allowed) << c.name;
}

}  // namespace
}  // namespace tallyvane::email
