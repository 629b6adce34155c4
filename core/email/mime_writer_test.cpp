#include "core/email/mime_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/email/smtp_errors.h"
#include "testing/net/received_mime.h"

namespace tallyvane::email {
namespace {

using testing::ReceivedMime;

//! Every line of the message: CR LF ends only, 7-bit, no longer than `limit`.
void ExpectWellFormedLines(const std::string& data, std::size_t limit = 78) {
    std::size_t start = 0;
    while (start < data.size()) {
        const std::size_t end = data.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "the message does not end its last line";
        const std::string line = data.substr(start, end - start);
        EXPECT_LE(line.size(), limit) << line;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare line break in: " << line;
        for (const char c : line) EXPECT_TRUE((c >= 0x20 && c < 0x7F) || c == '\t') << line;
        start = end + 2;
    }
}

MimeWriter Basic() {
    MimeWriter writer;
    writer.SetFrom("Cabinet", "birou@cabinet.ro");
    writer.AddTo("client@firma.ro");
    return writer;
}

TEST(MimeWriter, FoldsControlCharacters) {
    EXPECT_EQ(MimeWriter::FoldControls("Alfa\r\nBcc: x@y.ro"), "Alfa Bcc: x@y.ro");
    EXPECT_EQ(MimeWriter::FoldControls("a \t\r\n b"), "a  b");  // the blank before was the text's own
    EXPECT_EQ(MimeWriter::FoldControls("a\x01\x7F"
                                       "b"),
              "a b");
    EXPECT_EQ(MimeWriter::FoldControls("a\xC2\x85"
                                       "b\xE2\x80\xA8"
                                       "c"),
              "a b c");                                                           // NEL, LINE SEPARATOR
    EXPECT_EQ(MimeWriter::FoldControls("Ș\xFFț"), "Ș\xEF\xBF\xBDț");              // not UTF-8: U+FFFD
    EXPECT_EQ(MimeWriter::FoldControls("\xC0\x8A"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // an overlong LF is no LF
}

TEST(MimeWriter, AFirmNameWithALineBreakAddsNoHeader) {
    // A firm name as Saga may hold it, carried into the subject and a file name.
    const std::string firm = "Alfa SRL\r\nBcc: hoț@evil.ro\r\n\r\nCorp fals";
    MimeWriter writer = Basic();
    writer.SetSubject("Rapoarte " + firm);
    writer.AddAttachment(firm + ".pdf", "application/pdf", "%PDF-1.4");
    const MimeMessage message = writer.Finish();
    ExpectWellFormedLines(message.data);
    EXPECT_EQ(message.envelope_recipients, std::vector<std::string>{"client@firma.ro"});
    const ReceivedMime read(message.data);
    EXPECT_EQ(read.HeaderCount("Bcc"), 0);
    EXPECT_EQ(read.Header("Subject"), "Rapoarte Alfa SRL Bcc: hoț@evil.ro Corp fals");
    ASSERT_EQ(read.Parts().size(), 2u);
    EXPECT_EQ(read.Parts()[1].file_name, "Alfa SRL Bcc: hoț@evil.ro Corp fals.pdf");
    EXPECT_EQ(read.Parts()[1].content, "%PDF-1.4");
}

TEST(MimeWriter, SubjectsAreFoldedOrEncoded) {
    struct Case {
        std::string subject;
        bool encoded;
    };
    const Case cases[] = {
        {"Rapoarte Alfa SRL 2024-03", false},
        {"Rapoarte " + std::string(120, 'x').replace(40, 1, " ").replace(80, 1, " ") + " gata", false},
        {"Rapoarte Întreprinderea Țesătoria Șura — martie 2024 (partea 2 din 3)", true},
        {"[TEST → a@b.ro, c@d.ro] Rapoarte Alfa — 2024-03", true},
        {"Literal =?utf-8?q?nu?= encoded", true},  // would read as an encoded word
        {std::string(200, 'z'), true},             // a word too long to fold
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        MimeWriter writer = Basic();
        writer.SetSubject(c.subject);
        const MimeMessage message = writer.Finish();
        ExpectWellFormedLines(message.data);
        const ReceivedMime read(message.data);
        EXPECT_EQ(read.Header("Subject"), c.subject);
        EXPECT_EQ(read.RawHeader("Subject").find("=?utf-8?b?") != std::string::npos, c.encoded);
    }
}

TEST(MimeWriter, SenderRecipientsAndBlindCopy) {
    MimeWriter writer;
    writer.SetFrom("Cabinet \"Ionescu\" & Asociații", "birou@cabinet.ro");
    writer.AddTo("a@client.ro");
    writer.AddTo("B@Client.ro");
    writer.AddTo("a@CLIENT.ro");  // the same mailbox once on the envelope
    writer.AddBcc("birou@cabinet.ro");
    writer.SetMessageIdDomain("cabinet.ro");
    const MimeMessage message = writer.Finish();
    ExpectWellFormedLines(message.data);
    EXPECT_EQ(message.envelope_sender, "birou@cabinet.ro");
    EXPECT_EQ(message.envelope_recipients,
              (std::vector<std::string>{"a@client.ro", "B@Client.ro", "birou@cabinet.ro"}));
    const ReceivedMime read(message.data);
    EXPECT_EQ(read.Header("From"), "Cabinet \"Ionescu\" & Asociații <birou@cabinet.ro>");
    EXPECT_EQ(read.Header("To"), "a@client.ro, B@Client.ro, a@CLIENT.ro");
    EXPECT_EQ(read.HeaderCount("Bcc"), 0);
    EXPECT_EQ(read.Header("MIME-Version"), "1.0");
    EXPECT_TRUE(read.Header("Message-ID").ends_with("@cabinet.ro>")) << read.Header("Message-ID");

    MimeWriter ascii;
    ascii.SetFrom("Birou \"Contabil\"", "birou@cabinet.ro");
    ascii.AddTo("a@client.ro");
    EXPECT_EQ(ReceivedMime(ascii.Finish().data).RawHeader("From"), R"( "Birou \"Contabil\"" <birou@cabinet.ro>)");
}

TEST(MimeWriter, RefusesAnythingButABareAddress) {
    for (const std::string address : {"", "fara-arond", "a@b.ro\r\nBcc: c@d.ro", "Nume <a@b.ro>", "a@b.ro, c@d.ro"}) {
        SCOPED_TRACE(address);
        MimeWriter writer;
        EXPECT_THROW(writer.AddTo(address), MailAddressException);
        EXPECT_THROW(writer.AddBcc(address), MailAddressException);
        try {
            writer.SetFrom("x", address);
            ADD_FAILURE() << "accepted";
        } catch (const MailAddressException& error) {
            EXPECT_EQ(error.Which(), MailAddressException::Role::Sender);
        }
    }
    MimeWriter no_recipient;
    no_recipient.SetFrom("", "birou@cabinet.ro");
    EXPECT_THROW(no_recipient.Finish(), MailAddressException);
}

TEST(MimeWriter, MessageIdDomainFallsBackToThePlaceholder) {
    for (const std::string domain : {"", "exa mple.ro", "a.ro>\r\nX: y", "firmă_x.ro", ".ro"}) {
        MimeWriter writer = Basic();
        writer.SetMessageIdDomain(domain);
        EXPECT_TRUE(ReceivedMime(writer.Finish().data).Header("Message-ID").ends_with("@localhost.localdomain>"))
            << domain;
    }
}

TEST(MimeWriter, AnInternationalSenderDomainGoesInTheMessageIdAsTheFromHeaderWritesIt) {
    MimeWriter writer;
    writer.SetFrom("Cabinet", "birou@firmă-dunărea.ro");
    writer.AddTo("client@firma.ro");
    writer.SetMessageIdDomain("firmă-dunărea.ro");
    const ReceivedMime read(writer.Finish().data);
    const std::string from = read.Header("From");
    const std::string domain = from.substr(from.rfind('@') + 1, from.size() - from.rfind('@') - 2);
    EXPECT_TRUE(domain.starts_with("xn--")) << from;
    EXPECT_TRUE(read.Header("Message-ID").ends_with("@" + domain + ">")) << read.Header("Message-ID");
}

TEST(MimeWriter, AttachmentsKeepEveryByteAndTheirNames) {
    std::string binary;
    for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 37) & 0xFF);
    const std::string csv_ascii = "Cont;Sold\r\n401;12,50\r\n.\r\nFrom here\r\n";
    const std::string csv_utf8 =
        "\xEF\xBB\xBF"
        "Cont;Denumire\r\n5121;Conturi la bănci în lei\r\nfără CR la final";
    const std::string csv_bare_lf = "a;b\nc;d\r\n=3D\r";
    const std::string long_name =
        "Situația obligațiilor față de bugetul de stat — Întreprinderea Țesătoria "
        "Șura SRL — 2024-03.xlsx";
    MimeWriter writer = Basic();
    writer.SetText("Bună ziua,\n\nVă transmitem rapoartele.\r\n.\nFrom the office\n");
    writer.AddAttachment("Balanta.pdf", "application/pdf", binary);
    writer.AddAttachment("Jurnal cumpărări.csv", "text/csv", csv_ascii);
    writer.AddAttachment("note.csv", "text/csv", csv_utf8);
    writer.AddAttachment("lf.csv", "text/csv", csv_bare_lf);
    writer.AddAttachment(long_name, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "PK");
    const MimeMessage message = writer.Finish();
    ExpectWellFormedLines(message.data);

    const ReceivedMime read(message.data);
    EXPECT_TRUE(read.Header("Content-Type").starts_with("multipart/mixed"));
    ASSERT_EQ(read.Parts().size(), 6u);
    EXPECT_EQ(read.Parts()[0].media_type, "text/plain");
    EXPECT_EQ(read.Parts()[0].Header("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(read.Text(), "Bună ziua,\r\n\r\nVă transmitem rapoartele.\r\n.\r\nFrom the office\r\n");
    const struct {
        const char* name;
        const char* type;
        const char* encoding;
        std::string content;
    } expected[] = {
        {"Balanta.pdf", "application/pdf", "base64", binary},
        {"Jurnal cumpărări.csv", "text/csv", "7bit", csv_ascii},
        {"note.csv", "text/csv", "quoted-printable", csv_utf8},
        {"lf.csv", "text/csv", "quoted-printable", csv_bare_lf},
        {long_name.c_str(), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "base64", "PK"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& part = read.Parts()[i + 1];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(part.file_name, expected[i].name);
        EXPECT_EQ(part.media_type, expected[i].type);
        EXPECT_EQ(part.transfer_encoding, expected[i].encoding);
        EXPECT_EQ(part.content, expected[i].content);
        EXPECT_TRUE(part.Header("Content-Disposition").starts_with("attachment;"));
    }
    // The non-ASCII names: RFC 2231 in the disposition, an encoded word in the type's name.
    EXPECT_NE(message.data.find("filename*0*=utf-8''Jurnal%20cump%C4%83r%C4%83ri.csv"), std::string::npos);
    EXPECT_NE(message.data.find("filename*1*="), std::string::npos);
    EXPECT_NE(message.data.find("name=\"=?utf-8?b?"), std::string::npos);
    EXPECT_EQ(message.data.find("ă"), std::string::npos);
}

TEST(MimeWriter, AMessageWithoutAttachmentsIsItsText) {
    MimeWriter writer = Basic();
    writer.SetText("Linia 1\nLinia 2 cu ș și ț");
    const MimeMessage message = writer.Finish();
    ExpectWellFormedLines(message.data);
    const ReceivedMime read(message.data);
    EXPECT_EQ(read.Header("Content-Type"), "text/plain; charset=utf-8");
    ASSERT_EQ(read.Parts().size(), 1u);
    EXPECT_EQ(read.Text(), "Linia 1\r\nLinia 2 cu ș și ț\r\n");
}

TEST(MimeWriter, QuotedPrintableLines) {
    const std::string long_line(200, 'a');
    const std::string encoded = MimeWriter::QuotedPrintable(long_line + " \nx\t", true);
    ExpectWellFormedLines(encoded + "\r\n", 76);
    EXPECT_NE(encoded.find("=20\r\nx=09"), std::string::npos);  // blanks at a line's end are encoded
    EXPECT_EQ(MimeWriter::QuotedPrintable("a=b", true), "a=3Db");
}

TEST(MimeWriter, DatesAsTheStandardWritesThem) {
    OffsetDateTime date;
    date.clock = std::chrono::local_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours(14) +
                 std::chrono::minutes(3) + std::chrono::seconds(7) + OffsetDateTime::Ticks(1234);
    date.offset = std::chrono::minutes(120);
    EXPECT_EQ(MimeWriter::FormatDate(date), "Tue, 05 Mar 2024 14:03:07 +0200");
    date.offset = std::chrono::minutes(-210);
    EXPECT_EQ(MimeWriter::FormatDate(date), "Tue, 05 Mar 2024 14:03:07 -0330");
    MimeWriter writer = Basic();
    writer.SetDate(date);
    EXPECT_EQ(ReceivedMime(writer.Finish().data).Header("Date"), "Tue, 05 Mar 2024 14:03:07 -0330");
}

}  // namespace
}  // namespace tallyvane::email
