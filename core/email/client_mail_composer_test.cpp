/*
 * Checks the composer from outside: most tests compose a message, parse its data again with
 * ReceivedMime and compare headers and parts with what a mail reader would see. Envelope
 * recipients are checked apart from the headers, since a blind copy may show only in the envelope.
 * The attachment tests work on real files made by Report, which are then altered on disk or in
 * their record before being read. Settings, Plan, Message and Report come from the MailFilesTest
 * base, and each test changes its own copy of the settings.
 */
#include "core/email/client_mail_composer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/email/attachment_changed_exception.h"
#include "core/email/mail_files_test.h"
#include "core/email/mail_template_values.h"
#include "core/email/smtp_errors.h"
#include "testing/net/received_mime.h"

namespace tallyvane::email {
namespace {

using testing::ReceivedMime;

// Holds the values shared by the tests; they are const, so a test that needs other names builds
// its own.
class ClientMailComposerTest : public MailFilesTest {
protected:
    // In order: the firm for {firma}, the period for {perioada}, and the office name used when the
    // sender has none.
    const MailTemplateValues values_{"Alfa SRL", "martie 2024", "Cabinet Ionescu"};
};

TEST_F(ClientMailComposerTest, PartsOfASplitPlanNameTheirPlace) {
    EmailSettings settings = Settings(25);
    settings.subject = "Rapoarte {firma} — {perioada}";
    const auto plan = Plan("0001", "Alfa SRL");
    const MailAttachment file = Report("Balanta.pdf", "%PDF");
    // Without part numbers the message counts as unsplit, so the subject must come out bare.
    const std::string one =
        ReceivedMime(ClientMailComposer::Compose(settings, Message(plan, {file}), values_).data).Header("Subject");
    EXPECT_EQ(one, "Rapoarte Alfa SRL — martie 2024");
    // The first and last parts are included, so the suffix is shown to depend on the number of
    // parts and not on the part's position.
    for (int part = 1; part <= 3; ++part) {
        const auto subject =
            ReceivedMime(ClientMailComposer::Compose(settings, Message(plan, {file}, part, 3), values_).data)
                .Header("Subject");
        EXPECT_EQ(subject, "Rapoarte Alfa SRL — martie 2024 (partea " + std::to_string(part) + " din 3)");
    }
}

// Combines test mode with a blind copy, two recipients and a split plan, to show that test mode
// wins over the copy and that the subject prefix and suffix can stand together.
TEST_F(ClientMailComposerTest, TestModeSendsToTheOfficeAlone) {
    EmailSettings settings = Settings(25);
    settings.test_mode = true;
    settings.bcc_office = true;
    settings.subject = "Rapoarte {firma}";
    const auto message = Message(Plan("0001", "Alfa SRL"), {}, 2, 3, {"a@alfa.ro", "b@alfa.ro"});
    const MimeMessage mime = ClientMailComposer::Compose(settings, message, values_);
    // One entry, not two: the blind copy asked for above would have gone to the same address.
    EXPECT_EQ(mime.envelope_recipients, std::vector<std::string>{"birou@cabinet.ro"});
    const ReceivedMime read(mime.data);
    EXPECT_EQ(read.Header("To"), "birou@cabinet.ro");
    // The clients' addresses appear here alone, joined in the order given, in front of the
    // rendered subject.
    EXPECT_EQ(read.Header("Subject"), "[TEST → a@alfa.ro, b@alfa.ro] Rapoarte Alfa SRL (partea 2 din 3)");
    EXPECT_EQ(read.HeaderCount("Bcc"), 0);
    // A message without attachments is its text alone.
    EXPECT_EQ(read.Parts().size(), 1u);
    EXPECT_EQ(read.Header("Content-Type"), "text/plain; charset=utf-8");
}

// Composes the same message twice with only bcc_office changed, so the difference in recipients
// can come from nothing else.
TEST_F(ClientMailComposerTest, BlindCopyToTheOfficeOnlyWhenAsked) {
    EmailSettings settings = Settings(25);
    settings.bcc_office = true;
    const auto message = Message(Plan("0001", "Alfa SRL"), {}, 1, 1, {"a@alfa.ro"});
    MimeMessage mime = ClientMailComposer::Compose(settings, message, values_);
    // The order matters to this comparison: the client's addresses are added first, the office's
    // copy after them.
    EXPECT_EQ(mime.envelope_recipients, (std::vector<std::string>{"a@alfa.ro", "birou@cabinet.ro"}));
    // The copy must not show in the headers, or the client would see that the office received one.
    EXPECT_EQ(ReceivedMime(mime.data).HeaderCount("Bcc"), 0);
    EXPECT_EQ(ReceivedMime(mime.data).Header("To"), "a@alfa.ro");
    settings.bcc_office = false;
    mime = ClientMailComposer::Compose(settings, message, values_);
    EXPECT_EQ(mime.envelope_recipients, std::vector<std::string>{"a@alfa.ro"});
}

TEST_F(ClientMailComposerTest, SenderNameFallsBackToTheOffice) {
    EmailSettings settings = Settings(25);
    const auto message = Message(Plan("0001", "Alfa SRL"), {});
    // Spaces alone count as a blank name, so the office's name is used.
    settings.from_name = "  ";
    EXPECT_EQ(ReceivedMime(ClientMailComposer::Compose(settings, message, values_).data).Header("From"),
              "\"Cabinet Ionescu\" <birou@cabinet.ro>");
    // With the office name empty too, no display name is left and the address stands without angle
    // brackets.
    EXPECT_EQ(ReceivedMime(ClientMailComposer::Compose(settings, message, MailTemplateValues{"Alfa", "x", ""}).data)
                  .Header("From"),
              "birou@cabinet.ro");
    // Outer spaces are cut from both name and address. The name with Romanian letters reads back
    // without the quotes that the plain ASCII name above has.
    settings.from_name = " Biroul Țării ";
    settings.from_address = "  birou@cabinet.ro ";
    EXPECT_EQ(ReceivedMime(ClientMailComposer::Compose(settings, message, values_).data).Header("From"),
              "Biroul Țării <birou@cabinet.ro>");
}

// Firm and office names are outside data that ends up in header lines, where a line break would
// start a new header. The test puts breaks in both and expects them to stay within their own
// header.
TEST_F(ClientMailComposerTest, AFirmNameFromSagaCannotInjectHeaders) {
    EmailSettings settings = Settings(25);
    settings.subject = "Rapoarte {firma}";
    settings.body = "Firma: {firma}";
    // The firm name tries to add a Bcc line and ends in two control characters; the office name
    // tries to add an X-Evil line.
    const MailTemplateValues values{"Alfa\r\nBcc: hoț@evil.ro\x0b\x1b", "2024", "Cabinet\r\nX-Evil: 1"};
    // An empty sender name makes the office name reach the From header; otherwise its line break
    // would go untested.
    settings.from_name.clear();
    const MimeMessage mime = ClientMailComposer::Compose(settings, Message(Plan("0001", values.firma), {}), values);
    EXPECT_EQ(mime.envelope_recipients, std::vector<std::string>{"contabil@client.ro"});
    const ReceivedMime read(mime.data);
    EXPECT_EQ(read.HeaderCount("Bcc"), 0);
    EXPECT_EQ(read.HeaderCount("X-Evil"), 0);
    // The line break has become one space and the trailing control characters are gone, so the
    // would-be header is plain subject text.
    EXPECT_EQ(read.Header("Subject"), "Rapoarte Alfa Bcc: hoț@evil.ro");
    EXPECT_EQ(read.Header("From"), "\"Cabinet X-Evil: 1\" <birou@cabinet.ro>");
}

// A recipient has to be one bare address, and the exception must name the recipient's role, so
// that the sender's address is not blamed.
TEST_F(ClientMailComposerTest, RecipientsAreCheckedStrictly) {
    const EmailSettings settings = Settings(25);
    // The three cases are a line break followed by an SMTP command, an address with a display
    // name, and a domain without a dot.
    for (const std::string bad : {"a@alfa.ro\r\nRCPT TO:<x@y.ro>", "Alfa <a@alfa.ro>", "a@alfa"}) {
        SCOPED_TRACE(bad);
        try {
            ClientMailComposer::Compose(settings, Message(Plan("0001", "Alfa"), {}, 1, 1, {bad}), values_);
            // Reached only when nothing was thrown; without it an accepted address would let the
            // test pass.
            ADD_FAILURE() << "composed";
        } catch (const MailAddressException& error) {
            EXPECT_EQ(error.Which(), MailAddressException::Role::Recipient);
        }
    }
    // In test mode the address would be used only in the subject, yet it must be refused just the
    // same.
    EmailSettings test_mode = settings;
    test_mode.test_mode = true;
    EXPECT_THROW(ClientMailComposer::Compose(test_mode, Message(Plan("0001", "Alfa"), {}, 1, 1, {"x\r\ny"}), values_),
                 MailAddressException);
}

// Sends one file for each known type and two for the general type, with mixed letter case and
// Romanian letters in the names, and compares the decoded content with the file on disk.
TEST_F(ClientMailComposerTest, AttachmentsGoByteForByteWithTheirTypes) {
    std::string pdf = "%PDF-1.7\n";
    // The values 0 to 250 repeat almost twelve times, so zero bytes, line breaks and bytes above
    // 127 all pass through the encoding.
    for (int i = 0; i < 3000; ++i) pdf += static_cast<char>(i % 251);
    const std::vector<MailAttachment> files = {Report("RAPORT.PDF", pdf),
                                               Report("date.Json", "{\"a\":1}"),
                                               Report("Jurnal vânzări.csv", "a;b\r\n1;2\r\n"),
                                               Report("Balanță.xlsx", "PK\x03\x04"),
                                               Report("note.txt", "t"),
                                               Report("fara_extensie", "x")};
    const MimeMessage mime = ClientMailComposer::Compose(Settings(25), Message(Plan("0001", "Alfa"), files), values_);
    const ReceivedMime read(mime.data);
    // Part 0 is the text, so file i is part i + 1. ASSERT stops here on a wrong count, because the
    // loop below would index past the end.
    ASSERT_EQ(read.Parts().size(), files.size() + 1);
    const char* types[] = {"application/pdf",
                           "application/json",
                           "text/csv",
                           "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                           "application/octet-stream",
                           "application/octet-stream"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(read.Parts()[i + 1].file_name, files[i].file_name);
        EXPECT_EQ(read.Parts()[i + 1].media_type, types[i]);
        EXPECT_EQ(read.Parts()[i + 1].content, testing::ReadAll(files[i].path));
    }
    // Part 3 is the CSV file. Its bytes are sent as they were found, so no charset is claimed for
    // them.
    EXPECT_EQ(read.Parts()[3].Header("Content-Type").find("charset"), std::string::npos);
}

// Each case breaks one planned property at a time: length, time, content, existence, file type or
// path. The exception must carry the planned file name.
TEST_F(ClientMailComposerTest, AFileChangedSincePlanningStopsItsMessage) {
    // Applies the change after Report recorded the file, then gives the name from the exception,
    // or "unchanged" when the read succeeds. Any other exception escapes and fails the test.
    const auto changed = [&](const std::function<void(const MailAttachment&)>& change, MailAttachment file) {
        change(file);
        try {
            ClientMailComposer::ReadUnchanged(file);
            return std::string("unchanged");
        } catch (const AttachmentChangedException& error) {
            return error.FileName();
        }
    };
    // Grown by one byte.
    EXPECT_EQ(changed([](const MailAttachment& f) { std::ofstream(f.path, std::ios::app) << "x"; },
                      Report("grown.pdf", "abc")),
              "grown.pdf");
    // Written again with the same bytes: its time moved.
    EXPECT_EQ(changed(
                  [](const MailAttachment& f) {
                      // Three seconds is far beyond the precision of the comparison, and length
                      // and content stay the same, so only the time check can refuse the file.
                      std::filesystem::last_write_time(
                          f.path, std::filesystem::last_write_time(f.path) + std::chrono::seconds(3));
                  },
                  Report("touched.pdf", "abc")),
              "touched.pdf");
    // The same length and time, other bytes: the hash catches it.
    EXPECT_EQ(changed(
                  [](const MailAttachment& f) {
                      // The time is saved before writing and put back after the temporary stream
                      // has closed; put back earlier, it would be moved again by the write.
                      const auto time = std::filesystem::last_write_time(f.path);
                      std::ofstream(f.path, std::ios::binary) << "abd";
                      std::filesystem::last_write_time(f.path, time);
                  },
                  Report("same.pdf", "abc")),
              "same.pdf");
    EXPECT_EQ(changed([](const MailAttachment& f) { std::filesystem::remove(f.path); }, Report("gone.pdf", "abc")),
              "gone.pdf");
    // Planned as an empty file, then replaced by a folder of the same name. The folder exists and
    // may be opened, so the refusal has to cover more than absent files.
    MailAttachment folder = Report("folder.pdf", "");
    std::filesystem::remove(folder.path);
    std::filesystem::create_directory(folder.path);
    // The change was already made above, so the callback does nothing.
    EXPECT_EQ(changed([](const MailAttachment&) {}, folder), "folder.pdf");
    MailAttachment no_path = Report("nopath.pdf", "abc");
    // The file itself is still there and unchanged; the empty path alone must be enough to refuse
    // it.
    no_path.path.clear();
    EXPECT_EQ(changed([](const MailAttachment&) {}, no_path), "nopath.pdf");

    // Recorded without time and hash: the existence and the length are all that is checked.
    MailAttachment loose = Report("loose.pdf", "abc");
    loose.last_write_utc.reset();
    loose.sha256.reset();
    EXPECT_EQ(changed([](const MailAttachment& f) { std::ofstream(f.path, std::ios::binary) << "xyz"; }, loose),
              "unchanged");
    // What comes back is the file's present content, not what stood there at planning.
    EXPECT_EQ(ClientMailComposer::ReadUnchanged(loose), "xyz");
}

// A refused access says nothing about the content, so it must arrive as a filesystem_error and not
// as a changed attachment.
TEST_F(ClientMailComposerTest, AFileThatCannotBeReadIsNotAChange) {
    // Permission bits do not stop root, so the read would succeed and the expected exception would
    // never come.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads any file";
    const MailAttachment file = Report("locked.pdf", "abc");
    std::filesystem::permissions(file.path, std::filesystem::perms::none);
    EXPECT_THROW(ClientMailComposer::ReadUnchanged(file), std::filesystem::filesystem_error);
}

TEST_F(ClientMailComposerTest, TheProbeGoesToTheSender) {
    EmailSettings settings = Settings(25);
    settings.test_mode = false;
    // Asked for on purpose: the probe ignores this setting, so the sender is still listed once.
    settings.bcc_office = true;
    settings.from_name.clear();
    const MimeMessage mime = ClientMailComposer::ComposeProbe(settings, "Cabinet Ionescu");
    EXPECT_EQ(mime.envelope_recipients, std::vector<std::string>{"birou@cabinet.ro"});
    const ReceivedMime read(mime.data);
    EXPECT_EQ(read.Header("Subject"), "Mesaj de probă — Tallyvane");
    EXPECT_EQ(read.Header("From"), "\"Cabinet Ionescu\" <birou@cabinet.ro>");
    EXPECT_EQ(read.Header("To"), "birou@cabinet.ro");
    // The body's single line feeds arrive as CRLF, and the text ends with one more.
    EXPECT_EQ(read.Text(),
              "Acesta este un mesaj de probă trimis din Tallyvane prin serverul de e-mail configurat în Setări › "
              "E-mail.\r\n\r\nDacă l-ați primit, trimiterea funcționează. Diacriticele trebuie să apară corect: "
              "ăâîșț ĂÂÎȘȚ.\r\n");
    // An address without "@" must be refused, although DomainOf alone would answer with its
    // placeholder.
    settings.from_address = "fara-arond";
    EXPECT_THROW(ClientMailComposer::ComposeProbe(settings, "x"), MailAddressException);
}

// Needs no files or settings, so it runs without the fixture and calls the two static helpers
// directly.
TEST(ClientMailComposer, DomainsAndTypes) {
    EXPECT_EQ(ClientMailComposer::DomainOf("birou@cabinet.ro"), "cabinet.ro");
    // The "@" inside the quotes is passed over for the last one; the spaces are cut and the
    // capital letter stays.
    EXPECT_EQ(ClientMailComposer::DomainOf("\"a@b\"@ Cabinet.ro "), "Cabinet.ro");
    EXPECT_EQ(ClientMailComposer::DomainOf("fara-arond"), "localhost.localdomain");
    // An "@" with nothing after it gives the placeholder too, just as no "@" does.
    EXPECT_EQ(ClientMailComposer::DomainOf("birou@"), "localhost.localdomain");
    EXPECT_EQ(ClientMailComposer::ContentTypeFor("RAPORT.PDF"), "application/pdf");
    EXPECT_EQ(ClientMailComposer::ContentTypeFor("date.Json"), "application/json");
    EXPECT_EQ(ClientMailComposer::ContentTypeFor("a.b.CSV"), "text/csv");
    EXPECT_EQ(ClientMailComposer::ContentTypeFor("note.txt"), "application/octet-stream");
    EXPECT_EQ(ClientMailComposer::ContentTypeFor("fara_extensie"), "application/octet-stream");
}

}  // namespace
}  // namespace tallyvane::email
