/*
 * Checks the settings record against golden files and small JSON documents written in place. Two
 * records carry most of the work: the fresh one, for the defaults, and the one FilledSettings
 * builds, which differs from it in every member. The tests compare both with their files in each
 * direction, then go through the rules for configuration, size, lenient and refused input, and the
 * copying methods. The golden files are found through a folder name that the build must define.
 */
#include "core/email/email_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/email/offset_date_time.h"

#ifndef TALLYVANE_EMAIL_TESTDATA
#error "TALLYVANE_EMAIL_TESTDATA names the folder of the e-mail test files"
#endif

namespace tallyvane::email {
namespace {

using namespace std::chrono;

// Opened in binary mode so that the CR LF line ends reach the comparison unchanged. A file that
// cannot be opened gives an empty text, which shows up as a failed comparison and not as an error
// of its own.
std::string ReadTestData(const std::string& name) {
    std::ifstream in(std::string(TALLYVANE_EMAIL_TESTDATA) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The date and time are local to the offset: 14:07 with an offset of 120 minutes is 12:07 UTC. The
// last parts of the time come in as one duration, so 9500ms means 9.5 seconds.
OffsetDateTime At(int y, unsigned mo, unsigned d, hours h, minutes mi, OffsetDateTime::Ticks rest, minutes offset) {
    return {local_days(year{y} / mo / d) + h + mi + rest, offset};
}

//! A record with every member away from its fresh value, texts that need
//! every kind of escape, and moments with a fraction and offsets either side.
EmailSettings FilledSettings() {
    EmailSettings s;
    s.host = "smtp.cabinet-ionescu.ro";
    s.port = 465;
    s.security = SmtpSecurity::SslOnConnect;
    s.user_name = "rapoarte@cabinet-ionescu.ro";
    s.from_address = "rapoarte@cabinet-ionescu.ro";
    s.from_name = "Cabinet Ionescu & Asociații";
    // Both flags are true in a fresh record, so false here proves that they are really written and
    // read.
    s.bcc_office = false;
    s.test_mode = false;
    // The angle brackets, the tab and the backticks test characters that a writer may escape or
    // pass through, each in its own way.
    s.subject = "Rapoarte {firma} (<{perioada}>)\t`test`";
    s.body = "Stimate client,\r\nvă trimitem \"rapoartele\" lui {firma}.\\ 1+1 ✓ 𝄞";
    s.included_reports = {"balanta", "jc", "statsal"};
    s.attachment_formats = {"pdf", "xlsx"};
    s.max_message_megabytes = 15;
    // The recipients are listed in order of firm name, as WithRecipient would leave them. The
    // second has an empty cif and a negative offset, -210 minutes, which is -03:30.
    s.recipients = {
        {"/SRV/SAGA|0001", "Alfa Comerț SRL", "RO 123 456 78", "office@alfa.ro; contabil@alfa.ro",
         At(2024, 3, 5, 14h, 7min, 9500ms, 120min)},
        {"/SRV/SAGA|0002", "Beta 'Service' SRL", "", "beta+facturi@beta.ro", At(2024, 7, 1, 8h, 0min, 0s, -210min)},
    };
    // The addresses are deliberately not in alphabetical order: if reading sorted them, writing
    // the record again would give a different text.
    s.saga_email_seen = SagaEmailSeen({{"office@alfa.ro", {"/SRV/SAGA|0001"}},
                                       {"contabilitate@cabinet-ionescu.ro", {"/SRV/SAGA|0001", "/SRV/SAGA|0002"}}});
    s.first_real_send_at = At(2024, 3, 5, 14h, 8min, OffsetDateTime::Ticks(1234567), 0min);
    return s;
}

// Writing and reading are compared with the files separately, so two mistakes that cancel each
// other in a round trip still show.
TEST(EmailSettings, TheDocumentIsTheGoldenFileByteForByte) {
    EXPECT_EQ(EmailSettings().ToJson(), ReadTestData("email_settings_fresh.json"));
    EXPECT_EQ(FilledSettings().ToJson(), ReadTestData("email_settings_filled.json"));
    // Read back, each file gives its record again.
    EXPECT_EQ(EmailSettings::FromJson(ReadTestData("email_settings_fresh.json")), EmailSettings());
    EXPECT_EQ(EmailSettings::FromJson(ReadTestData("email_settings_filled.json")), FilledSettings());
}

TEST(EmailSettings, AFreshRecordIsSafeAndNotConfigured) {
    const EmailSettings fresh;
    EXPECT_FALSE(fresh.IsConfigured());
    EXPECT_EQ(fresh.SecurityProblem(), std::nullopt);
    // 20 megabytes times 1048576.
    EXPECT_EQ(fresh.MaxMessageBytes(), 20971520);
    EXPECT_TRUE(fresh.test_mode);
    EXPECT_TRUE(fresh.bcc_office);
    EXPECT_EQ(fresh.attachment_formats, std::vector<std::string>{"pdf"});
    // The body is 101 characters with line feeds only; the subject's dash is an em dash.
    const std::u32string body = [&] {
        std::u32string chars;
        for (std::size_t i = 0; i < fresh.body.size(); ++i) {
            // Counts characters, not bytes: in UTF-8 each byte after the first of a character has
            // the form 10xxxxxx, and those are skipped. "ă" takes two bytes and adds one.
            if ((static_cast<unsigned char>(fresh.body[i]) & 0xC0) != 0x80) chars += U'x';
        }
        return chars;
    }();
    EXPECT_EQ(body.size(), 101u);
    EXPECT_EQ(fresh.body.find('\r'), std::string::npos);
    EXPECT_NE(fresh.subject.find("\u2014"), std::string::npos);
}

// Most cases spoil one condition of an otherwise complete record, so a wrong answer points to the
// condition that failed.
TEST(EmailSettings, IsConfiguredNeedsHostSenderPortAndEncryption) {
    struct Case {
        std::string host;
        std::int32_t port;
        SmtpSecurity security;
        std::string user;
        bool configured;
    };
    const Case cases[] = {
        {"smtp.x.ro", 587, SmtpSecurity::StartTls, "u", true},
        {"smtp.x.ro", 465, SmtpSecurity::SslOnConnect, "", true},  // no login needed
        {"  ", 587, SmtpSecurity::StartTls, "u", false},
        {"smtp.x.ro", 0, SmtpSecurity::StartTls, "u", false},
        {"smtp.x.ro", 65536, SmtpSecurity::StartTls, "u", false},
        {"smtp.x.ro", 65535, SmtpSecurity::StartTls, "u", true},
        {"smtp.x.ro", 25, SmtpSecurity::None, "u", false},
        {"smtp.x.ro", 25, static_cast<SmtpSecurity>(7), "u", false},
    };
    for (const Case& c : cases) {
        EmailSettings s;
        s.host = c.host;
        s.port = c.port;
        s.security = c.security;
        s.user_name = c.user;
        // The sender is set for every case; its absence is tested after the loop.
        s.from_address = "rapoarte@x.ro";
        EXPECT_EQ(s.IsConfigured(), c.configured) << c.host << ":" << c.port;
        // The problem text depends on the security alone: a blank host or a bad port leaves the
        // record unconfigured but gives no security problem.
        EXPECT_EQ(s.SecurityProblem().has_value(), !SmtpSecurities::IsEncrypted(c.security));
    }
    // Port and security keep their fresh values, which pass, so only the missing sender can make
    // this fail.
    EmailSettings no_sender;
    no_sender.host = "smtp.x.ro";
    EXPECT_FALSE(no_sender.IsConfigured());
    EmailSettings none;
    none.security = SmtpSecurity::None;
    EXPECT_EQ(none.SecurityProblem(), std::string(EmailSettings::kSecurityProblem));
}

// Zero and negative limits are raised to 1, so 0, -5 and 1 give the same number of bytes.
TEST(EmailSettings, MaxMessageBytesCountsAtLeastOneMebibyte) {
    const std::pair<std::int32_t, std::int64_t> cases[] = {
        {0, 1048576}, {-5, 1048576}, {1, 1048576}, {2, 2097152}, {20, 20971520}};
    for (const auto& [megabytes, bytes] : cases) {
        EmailSettings s;
        s.max_message_megabytes = megabytes;
        EXPECT_EQ(s.MaxMessageBytes(), bytes) << megabytes;
    }
}

// A text may hold a name in any letter case or a number, as "2" and "-1" show. Numbers without a
// name are accepted here and stopped later by IsConfigured; unknown names, fractions, null and
// booleans refuse the whole document.
TEST(EmailSettings, SecurityReadsAsNameInAnyCaseOrAsWholeNumber) {
    struct Case {
        std::string json;
        std::optional<SmtpSecurity> security;  //!< none: the document is refused
    };
    const Case cases[] = {
        {R"({"security": "starttls"})", SmtpSecurity::StartTls},
        {R"({"security": "SSLONCONNECT"})", SmtpSecurity::SslOnConnect},
        {R"({"security": 0})", SmtpSecurity::SslOnConnect},
        {R"({"security": "2"})", SmtpSecurity::None},
        {R"({"security": 7})", static_cast<SmtpSecurity>(7)},
        {R"({"security": "-1"})", static_cast<SmtpSecurity>(-1)},
        {R"({"security": "Tls"})", std::nullopt},
        {R"({"security": ""})", std::nullopt},
        {R"({"security": 1.5})", std::nullopt},
        {R"({"security": null})", std::nullopt},
        {R"({"security": true})", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto settings = EmailSettings::FromJson(c.json);
        // Checks that acceptance matches before either value is dereferenced. A failed ASSERT ends
        // the whole test, so later cases do not run.
        ASSERT_EQ(settings.has_value(), c.security.has_value()) << c.json;
        if (settings) {
            EXPECT_EQ(settings->security, *c.security) << c.json;
        }
    }
    // A number without a member name goes back out as that number.
    EmailSettings seven;
    seven.security = static_cast<SmtpSecurity>(7);
    EXPECT_NE(seven.ToJson().find("\"security\": 7,"), std::string::npos);
    EXPECT_FALSE(seven.IsConfigured());
    EXPECT_TRUE(seven.SecurityProblem().has_value());
}

// One bad member is enough to refuse a document, even when it sits inside a recipient or a firm
// list.
TEST(EmailSettings, DocumentsThatAreNotSettingsReadAsNone) {
    // The two large port numbers lie just outside the signed 32-bit range. Null is refused for
    // numbers and flags, though it is accepted for texts and lists. The last three cases show that
    // the parser takes no comments, no trailing comma and no second value after the first.
    const char* cases[] = {
        "",
        "not json",
        "null",
        "[]",
        "\"host\"",
        R"({"port": "587"})",
        R"({"port": 587.5})",
        R"({"port": 2147483648})",
        R"({"port": -2147483649})",
        R"({"port": null})",
        R"({"testMode": null})",
        R"({"testMode": "false"})",
        R"({"host": 5})",
        R"({"includedReports": "jc"})",
        R"({"includedReports": [1]})",
        R"({"recipients": [5]})",
        R"({"recipients": {}})",
        R"({"sagaEmailSeen": []})",
        R"({"sagaEmailSeen": {"a@b.ro": "k"}})",
        R"({"firstRealSendAt": "ieri"})",
        R"({"firstRealSendAt": "2024-02-30T10:00:00+02:00"})",
        R"({"recipients": [{"confirmedAt": 5}]})",
        "{\"host\": \"x\" /* comment */}",
        R"({"host": "x",})",
        R"({"host": "x"} {})",
    };
    for (const char* json : cases) EXPECT_EQ(EmailSettings::FromJson(json), std::nullopt) << json;
}

TEST(EmailSettings, MissingOrNullMembersReadAsAFreshRecordsValues) {
    // A hand-edited file without "testMode" must never send real mail to clients.
    const auto empty = EmailSettings::FromJson("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, EmailSettings());

    // The document mixes members given as null, members left out, and names that the record does
    // not store. The unknown names are ignored, whatever their values.
    const auto partial = EmailSettings::FromJson(
        R"({"host": "smtp.x.ro", "fromAddress": "a@x.ro", "subject": null, "includedReports": null,
            "attachmentFormats": null, "recipients": null, "sagaEmailSeen": null, "firstRealSendAt": null,
            "recipientsExtra": 1, "isConfigured": false, "maxMessageBytes": 5})");
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial->test_mode);
    EXPECT_TRUE(partial->bcc_office);
    EXPECT_EQ(partial->port, 587);
    EXPECT_EQ(partial->security, SmtpSecurity::StartTls);
    EXPECT_EQ(partial->subject, EmailSettings::kFreshSubject);
    EXPECT_EQ(partial->attachment_formats, std::vector<std::string>{"pdf"});
    EXPECT_EQ(partial->max_message_megabytes, 20);
    // The answer is computed from the host, the sender, port 587 and STARTTLS; the "isConfigured":
    // false in the document has no effect.
    EXPECT_TRUE(partial->IsConfigured());

    // A recipient without a time reads as confirmed at the earliest moment, with empty texts.
    const auto recipient = EmailSettings::FromJson(R"({"recipients": [{"identityKey": "R|1"}, null]})");
    ASSERT_TRUE(recipient);
    // The null beside the object is dropped and does not become an empty recipient.
    ASSERT_EQ(recipient->recipients.size(), 1u);
    EXPECT_EQ(recipient->recipients[0], (FirmRecipient{"R|1", "", "", "", OffsetDateTime::Earliest()}));
}

TEST(EmailSettings, ReadingAcceptsAnyEscapingAndKeepsTheMapsOrder) {
    const auto settings = EmailSettings::FromJson(
        R"({"fromName": "Cabinet \u0026 Asocia\u021bii", "sagaEmailSeen":
            {"z@z.ro": ["K|2"], "a@a.ro": ["K|1", null]}, "firstRealSendAt": "2024-03-05T12:00:00Z"})");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->from_name, "Cabinet & Asociații");
    ASSERT_EQ(settings->saga_email_seen.Entries().size(), 2u);
    EXPECT_EQ(settings->saga_email_seen.Entries()[0].first, "z@z.ro");
    // The null among the firm keys is skipped, while a number there refuses the document.
    EXPECT_EQ(settings->saga_email_seen.Entries()[1].second, std::vector<std::string>{"K|1"});
    ASSERT_TRUE(settings->first_real_send_at);
    EXPECT_EQ(settings->first_real_send_at->offset, 0min);
    // A moment read with "Z" has offset zero and is written as +00:00, its plus sign escaped. The
    // test looks for the escape itself, six characters beginning with a backslash.
    EXPECT_NE(settings->ToJson().find("\"2024-03-05T12:00:00\\u002B00:00\""), std::string::npos);
}

TEST(EmailSettings, RecipientForIgnoresLetterCase) {
    // The record needs a name of its own: RecipientFor returns a pointer into its list, which
    // would dangle if the record were a temporary.
    const EmailSettings s = FilledSettings();
    const FirmRecipient* found = s.RecipientFor("/srv/saga|0002");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->firm_name, "Beta 'Service' SRL");
    EXPECT_EQ(s.RecipientFor("/SRV/SAGA|0003"), nullptr);
}

// The new entry's key differs from the stored one only in letter case, so it must replace Alfa and
// leave two recipients, not three.
TEST(EmailSettings, WithRecipientReplacesTheFirmsEntryAndSortsByName) {
    const EmailSettings before = FilledSettings();
    const EmailSettings after =
        before.WithRecipient({"/srv/saga|0001", "Zeta SRL", "RO1", "z@zeta.ro", At(2024, 9, 1, 9h, 0min, 0s, 180min)});
    ASSERT_EQ(after.recipients.size(), 2u);
    EXPECT_EQ(after.recipients[0].firm_name, "Beta 'Service' SRL");
    EXPECT_EQ(after.recipients[1].firm_name, "Zeta SRL");
    EXPECT_EQ(before.recipients[0].firm_name, "Alfa Comerț SRL");  // the receiver is unchanged

    // "ro-RO" order: Ă after A, Ș after S; a new firm joins in its place.
    const EmailSettings more = after.WithRecipient({"K|3", "Ăla SRL", "RO3", "a@ala.ro", {}})
                                   .WithRecipient({"K|4", "Șoim SRL", "RO4", "s@soim.ro", {}})
                                   .WithRecipient({"K|5", "Sorin SRL", "RO5", "s@sorin.ro", {}});
    std::vector<std::string> names;
    for (const FirmRecipient& r : more.recipients) names.push_back(r.firm_name);
    // If Ș were sorted as a plain S, "Șoim" would come before "Sorin", because i precedes r. It
    // comes after, so Ș counts as a letter of its own.
    EXPECT_EQ(names, (std::vector<std::string>{"Ăla SRL", "Beta 'Service' SRL", "Sorin SRL", "Șoim SRL", "Zeta SRL"}));
}

TEST(EmailSettings, WithSagaEmailSeenRecordsEachFirmOnceUnderTheLowerCasedAddress) {
    const EmailSettings fresh;
    // An address that is blank after trimming records nothing, and none tells the caller that
    // there is nothing to save.
    EXPECT_EQ(fresh.WithSagaEmailSeen("K|1", "  "), std::nullopt);

    const auto first = fresh.WithSagaEmailSeen("K|1", "  Office@Alfa.RO ");
    ASSERT_TRUE(first);
    ASSERT_NE(first->saga_email_seen.Find("office@alfa.ro"), nullptr);
    EXPECT_EQ(*first->saga_email_seen.Find("office@alfa.ro"), std::vector<std::string>{"K|1"});
    // The copy has the address, and the record it was made from still has none.
    EXPECT_TRUE(fresh.saga_email_seen.Empty());

    // The same address in other letter case, for the same firm in other letter case: nothing new.
    EXPECT_EQ(first->WithSagaEmailSeen("k|1", "OFFICE@alfa.ro"), std::nullopt);

    const auto second = first->WithSagaEmailSeen("K|2", "office@alfa.ro");
    ASSERT_TRUE(second);
    EXPECT_EQ(*second->saga_email_seen.Find("office@alfa.ro"), (std::vector<std::string>{"K|1", "K|2"}));

    // A new address goes last; an existing one keeps its place.
    const auto third = second->WithSagaEmailSeen("K|3", "b@beta.ro")->WithSagaEmailSeen("K|4", "office@alfa.ro");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->saga_email_seen.Entries()[0].first, "office@alfa.ro");
    EXPECT_EQ(third->saga_email_seen.Entries()[1].first, "b@beta.ro");
}

// The third record has a recipient with a value-initialised time, a moment unlike those that
// FilledSettings holds.
TEST(EmailSettings, ReadingBackGivesTheSameText) {
    for (const EmailSettings& s :
         {EmailSettings(), FilledSettings(), FilledSettings().WithRecipient({"K|9", "Gamma", "RO9", "g@g.ro", {}})}) {
        const auto back = EmailSettings::FromJson(s.ToJson());
        ASSERT_TRUE(back);
        // The texts are compared as well as the records, since callers may tell changes by the
        // text.
        EXPECT_EQ(back->ToJson(), s.ToJson());
        EXPECT_EQ(*back, s);
    }
}

}  // namespace
}  // namespace tallyvane::email
