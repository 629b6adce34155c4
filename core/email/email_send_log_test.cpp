/*
 * Checks the send log from a single JSON line up to the finished workbook. Most tests build
 * entries with one helper, change the members that matter, append them under the fixture's folder
 * and read them back through the log or through a test reader of workbooks. Lines that the log
 * would not write itself are put into the file by hand, to show what reading tolerates. The last
 * test covers the step before, in which plans, messages and resolved addresses become entries.
 */
#include "core/email/email_send_log.h"

#include <gtest/gtest.h>

#include "core/email/bucharest_time_test.h"
#include "core/email/outgoing_message.h"
#include "core/email/recipient_resolution.h"
#include "testing/files/xlsx_test_reader.h"

namespace tallyvane::email {
namespace {

using namespace std::chrono;

// For literals known to parse: the result is dereferenced unchecked.
OffsetDateTime At(std::string_view text) { return *OffsetDateTime::Parse(text); }

// A complete one-part entry whose values serve several tests: the name has a letter outside ASCII
// and one address a plus sign, for the escaping; the install root ends in a slash, for the
// normalised comparison; and 1572864 bytes are exactly 1.5 times 1048576, shown as "1.5".
EmailSendLogEntry Sent(std::string_view at, std::string code, std::string period, bool test_mode = false) {
    EmailSendLogEntry e;
    e.timestamp = At(at);
    e.firm_code = std::move(code);
    e.firm_name = "Alfa Comerț SRL";
    e.cif = "RO123";
    e.install_root = "/srv/saga/";
    e.period = std::move(period);
    e.status = "sent";
    e.test_mode = test_mode;
    e.to = {"office@alfa.ro", "b+c@alfa.ro"};
    e.part = 1;
    e.part_count = 1;
    e.attachments = {"jc.pdf"};
    e.bytes = 1572864;
    return e;
}

// The log and the workbook live in a subfolder that does not exist at first, so the tests also
// show that an append creates it. The workbook test further relies on the base class for the local
// time zone.
class EmailSendLogTest : public BucharestTimeTest {
protected:
    std::filesystem::path Log() const { return dir_ / "run" / EmailSendLog::kLogFileName; }
    std::filesystem::path Workbook() const { return dir_ / "run" / EmailSendLog::kWorkbookFileName; }
};

TEST_F(EmailSendLogTest, ALineIsCompactAsciiWithItsMembersInOrder) {
    EmailSendLogEntry failed = Sent("2024-04-02T10:15:30.25+03:00", "0001", "2024-03");
    failed.status = "failed";
    failed.reason = "auth_failed";
    failed.detail = "Parola a fost refuzată.";
    // An absent text must vanish from the line, not appear as null: the expected JSON goes
    // straight from "cif" to "period".
    failed.install_root.reset();
    EXPECT_EQ(EmailSendLog::Serialize(failed),
              R"({"timestamp":"2024-04-02T10:15:30.25\u002B03:00","firmCode":"0001",)"
              R"("firmName":"Alfa Comer\u021B SRL","cif":"RO123","period":"2024-03","status":"failed",)"
              R"("testMode":false,"to":["office@alfa.ro","b\u002Bc@alfa.ro"],"part":1,"partCount":1,)"
              R"("attachments":["jc.pdf"],"bytes":1572864,"reason":"auth_failed",)"
              R"("detail":"Parola a fost refuzat\u0103."})");
    // Nothing is lost on the way back: the escapes, the fraction of a second, the offset and the
    // absent install root all compare equal.
    EXPECT_EQ(EmailSendLog::ParseLine(EmailSendLog::Serialize(failed)), failed);
}

TEST_F(EmailSendLogTest, AppendsBlocksAndLoadsThemInFileOrder) {
    // An append of no entries still leaves the folder behind, but no log file.
    EmailSendLog::Append(dir_ / "run", {});
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "run"));
    EXPECT_FALSE(std::filesystem::exists(Log()));

    const std::vector<EmailSendLogEntry> first = {Sent("2024-04-02T10:00:00+03:00", "0001", "2024-03"),
                                                  Sent("2024-04-02T10:01:00+03:00", "0002", "2024-03")};
    const std::vector<EmailSendLogEntry> second = {Sent("2024-04-03T09:00:00+03:00", "0003", "2024-03")};
    EmailSendLog::Append(dir_ / "run", first);
    EmailSendLog::Append(dir_ / "run", second);
    const std::string text = testing::ReadAll(Log());
    // Two entries and then one give three line feeds, so the last line is ended too and the next
    // append starts on a fresh line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    // The file must not get carriage returns on any platform, which a stream opened in text mode
    // would add on Windows.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // The second append must add to the first, not replace it.
    EXPECT_EQ(EmailSendLog::Load(dir_ / "run"), (std::vector<EmailSendLogEntry>{first[0], first[1], second[0]}));
    EXPECT_TRUE(EmailSendLog::Load(dir_ / "elsewhere").empty());
}

TEST_F(EmailSendLogTest, LoadSkipsLinesThatAreNoEntries) {
    const EmailSendLogEntry a = Sent("2024-04-02T10:00:00+03:00", "0001", "2024-03");
    const EmailSendLogEntry b = Sent("2024-04-02T10:05:00+03:00", "0002", "2024-03");
    // The stream below creates the file but not its folder, and nothing has been appended yet.
    std::filesystem::create_directories(dir_ / "run");
    // The file starts with a byte order mark and ends its lines with CR LF, and both must be
    // tolerated for the first entry to survive. Between the two good lines stand text that is not
    // JSON, a null, blanks, a number in place of a text and a time that does not parse. The last
    // line is cut after 40 characters. Each bad line is dropped alone, which leaves a and b.
    std::ofstream(Log(), std::ios::binary) << "\xEF\xBB\xBF" << EmailSendLog::Serialize(a) << "\r\n"
                                           << "not json\r\n"
                                           << "null\r\n"
                                           << "   \r\n"
                                           << R"({"firmCode": 5})"
                                           << "\r\n"
                                           << R"({"timestamp": "ieri"})"
                                           << "\r\n"
                                           << EmailSendLog::Serialize(b) << "\r\n"
                                           << EmailSendLog::Serialize(a).substr(0, 40);  // a crash mid-append
    EXPECT_EQ(EmailSendLog::Load(dir_ / "run"), (std::vector<EmailSendLogEntry>{a, b}));
}

TEST_F(EmailSendLogTest, MissingMembersReadAsEmpty) {
    // Two members are enough for an entry, since a missing member is not an error.
    const auto entry = EmailSendLog::ParseLine(R"({"status":"sent","partCount":3})");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->timestamp, OffsetDateTime::Earliest());
    EXPECT_EQ(entry->firm_code, std::nullopt);
    EXPECT_TRUE(entry->to.empty());
    EXPECT_TRUE(entry->attachments.empty());
    EXPECT_EQ(entry->part, 0);
    EXPECT_EQ(entry->part_count, 3);
    EXPECT_FALSE(entry->test_mode);
    // Written back, a line keeps its lists, empty, and leaves out the absent texts.
    EXPECT_EQ(EmailSendLog::Serialize(*entry),
              R"({"timestamp":"0001-01-01T00:00:00\u002B00:00","status":"sent","testMode":false,"to":[],)"
              R"("part":0,"partCount":3,"attachments":[],"bytes":0})");
    // A member that is present with the wrong type rejects the whole line, unlike a missing one: a
    // text for a list, a fraction for a whole number, a quoted number, a null for a flag. So does
    // JSON that is not an object.
    for (const char* line :
         {R"({"to":"a@b.ro"})", R"({"part":1.5})", R"({"bytes":"5"})", R"({"testMode":null})", R"([1])", "null"}) {
        EXPECT_EQ(EmailSendLog::ParseLine(line), std::nullopt) << line;
    }
}

TEST_F(EmailSendLogTest, LastRealSendCountsOnlyRealSendsOfTheFirmAndPeriod) {
    // The moments are compared, not their texts or their places in the list: 06:30 at +00:00 is
    // 09:30 at +03:00, half an hour after the entry that follows it, though its clock time reads
    // earlier.
    const std::vector<EmailSendLogEntry> log = {
        Sent("2024-04-02T10:00:00+03:00", "0001", "2024-03"),
        Sent("2024-04-05T10:00:00+03:00", "0001", "2024-03", true),  // test mode
        Sent("2024-04-06T10:00:00+03:00", "0001", "2024-02"),        // another period
        Sent("2024-04-03T06:30:00+00:00", "0001", "2024-03"),        // the latest instant
        Sent("2024-04-03T09:00:00+03:00", "0001", "2024-03"),
        Sent("2024-04-07T09:00:00+03:00", "0002", "2024-03"),  // another firm
    };
    std::vector<EmailSendLogEntry> with_failure = log;
    // By its time this entry would win, but its status differs from "sent" in letter case, so it
    // must not count.
    with_failure.push_back(Sent("2024-04-08T09:00:00+03:00", "0001", "2024-03"));
    with_failure.back().status = "Sent";  // not the token
    // The install root is compared normalised: letter case and trailing separators do not matter.
    const auto last = EmailSendLog::LastRealSend(with_failure, "/SRV/SAGA|0001", "2024-03");
    ASSERT_TRUE(last);
    EXPECT_EQ(*last, At("2024-04-03T06:30:00+00:00"));
    // Without a matching send there is no answer, whether the period differs, as here, or the
    // install root under the same firm code, as below.
    EXPECT_EQ(EmailSendLog::LastRealSend(log, "/SRV/SAGA|0001", "2024-01"), std::nullopt);
    EXPECT_EQ(EmailSendLog::LastRealSend(log, "/SRV/OTHER|0001", "2024-03"), std::nullopt);
}

TEST_F(EmailSendLogTest, StatusLabels) {
    // "Sent" with a capital is an unknown token, so the labels are matched by exact case; it gets
    // the same label as an absent status.
    const std::pair<std::optional<std::string>, std::string_view> cases[] = {
        {"sent", "TRIMIS"},       {"failed", "EȘUAT"},  {"uncertain", "LIVRARE INCERTĂ"},
        {"not_sent", "NETRIMIS"}, {"Sent", "NETRIMIS"}, {std::nullopt, "NETRIMIS"},
    };
    for (const auto& [status, label] : cases) EXPECT_EQ(EmailSendLog::StatusLabel(status), label);
}

TEST_F(EmailSendLogTest, TheWorkbookListsTheWholeLogByTime) {
    // Appended before the older entry, so that rows in file order would fail the test.
    EmailSendLogEntry later = Sent("2024-04-03T09:00:00+03:00", "0002", "2024-01..2024-03");
    later.firm_name = "Beta SRL";
    later.part = 2;
    later.part_count = 3;
    later.status = "uncertain";
    later.detail = "Nu se știe dacă mesajul a ajuns.";
    later.test_mode = true;
    EmailSendLogEntry earlier = Sent("2024-01-15T10:00:00Z", "0001", "2023-12");
    // A size of 0 must still be shown, unlike the absent tax id set on the next line, which leaves
    // its cell blank.
    earlier.bytes = 0;
    earlier.cif.reset();
    EmailSendLog::Append(dir_ / "run", std::vector<EmailSendLogEntry>{later});
    EmailSendLog::Append(dir_ / "run", std::vector<EmailSendLogEntry>{earlier});
    // A line of another writer without "to" or "attachments" does not stop the rebuild.
    std::ofstream(Log(), std::ios::binary | std::ios::app)
        << R"({"timestamp":"2024-04-04T08:00:00+03:00","firmCode":"0003","status":"not_sent","partCount":0})" << '\n';

    const run::RunArtifactNotice notice = EmailSendLog::WriteWorkbook(dir_ / "run");
    EXPECT_FALSE(notice.IsProblem()) << notice.ToString();
    EXPECT_EQ(notice.kind, run::RunArtifactKind::EmailSendLog);

    const testing::XlsxPackage book(Workbook());
    ASSERT_EQ(book.SheetNames(), std::vector<std::string>{"Trimitere e-mail"});
    const std::string sheet = "Trimitere e-mail";
    const char* headers[] = {"Data și ora", "Firmă",       "Cod",   "CIF",        "Perioada",    "Stare",
                             "Mod test",    "Destinatari", "Parte", "Atașamente", "Mărime (MB)", "Motiv"};
    // The twelve headers stand in cells A1 to L1; the letter is counted up from 'A'.
    for (int c = 0; c < 12; ++c) {
        const std::string ref = std::string(1, static_cast<char>('A' + c)) + "1";
        EXPECT_EQ(book.Text(sheet, ref), headers[c]) << ref;
        EXPECT_TRUE(book.CellStyle(sheet, ref).bold) << ref;
    }
    // Row 2: the earlier send, its time shown on the computer's clock.
    EXPECT_EQ(book.Text(sheet, "A2"), "15.01.2024 12:00:00");
    EXPECT_EQ(book.Text(sheet, "B2"), "Alfa Comerț SRL");
    EXPECT_FALSE(book.Cell(sheet, "D2").has_value());  // no tax id: a blank cell
    EXPECT_EQ(book.Text(sheet, "F2"), "TRIMIS");
    EXPECT_EQ(book.Text(sheet, "G2"), "nu");
    EXPECT_EQ(book.Text(sheet, "H2"), "office@alfa.ro; b+c@alfa.ro");
    EXPECT_FALSE(book.Cell(sheet, "I2").has_value());  // one part: no part shown
    EXPECT_EQ(book.Cell(sheet, "K2")->value, "0");
    // A cell without a type attribute holds a number, so sizes can be summed and sorted; a text
    // cell would carry a type.
    EXPECT_EQ(book.Cell(sheet, "K2")->type, "");
    EXPECT_FALSE(book.Cell(sheet, "L2").has_value());
    // Row 3: the later send.
    EXPECT_EQ(book.Text(sheet, "A3"), "03.04.2024 09:00:00");
    // The code keeps its leading zeros, which a numeric cell would lose.
    EXPECT_EQ(book.Text(sheet, "C3"), "0002");
    EXPECT_EQ(book.Text(sheet, "E3"), "2024-01..2024-03");
    EXPECT_EQ(book.Text(sheet, "F3"), "LIVRARE INCERTĂ");
    EXPECT_EQ(book.Text(sheet, "G3"), "da");
    // The part is shown because the message had three; row 2, with a single part, leaves this cell
    // blank.
    EXPECT_EQ(book.Text(sheet, "I3"), "2 din 3");
    EXPECT_EQ(book.Text(sheet, "J3"), "jc.pdf");
    EXPECT_EQ(book.Cell(sheet, "K3")->value, "1.5");
    // The column shows the explanation; this entry has no reason token at all.
    EXPECT_EQ(book.Text(sheet, "L3"), "Nu se știe dacă mesajul a ajuns.");
    // Row 4: the line without lists.
    EXPECT_EQ(book.Text(sheet, "C4"), "0003");
    EXPECT_EQ(book.Text(sheet, "F4"), "NETRIMIS");
    // An empty list of recipients gives no cell, rather than one with an empty text.
    EXPECT_FALSE(book.Cell(sheet, "H4").has_value());
    // The header row stays in view.
    EXPECT_NE(book.SheetXml(sheet).find("ySplit=\"1\""), std::string::npos);
    EXPECT_NE(book.CoreXml().find("Tallyvane"), std::string::npos);
}

TEST_F(EmailSendLogTest, MegabytesRoundHalvesToEven) {
    // Sizes are divided by 1048576 and shown with at most two decimals. 131072 is exactly 0.125
    // and goes down to 0.12, while 393216 is exactly 0.375 and goes up to 0.38: both ties end on
    // an even digit. 1053818 is just under 1.005 and shows as "1", without trailing zeros.
    const std::pair<std::int64_t, std::string> cases[] = {
        {1572864, "1.5"}, {0, "0"}, {1048576 + 5242, "1"}, {10485, "0.01"}, {131072, "0.12"}, {393216, "0.38"},
    };
    std::vector<EmailSendLogEntry> entries;
    for (const auto& [bytes, shown] : cases) {
        // All entries share one moment, so the check by row below also needs equal times to keep
        // their order in the log.
        entries.push_back(Sent("2024-04-02T10:00:00+03:00", "0001", "2024-03"));
        entries.back().bytes = bytes;
    }
    EmailSendLog::Append(dir_ / "run", entries);
    ASSERT_FALSE(EmailSendLog::WriteWorkbook(dir_ / "run").IsProblem());
    const testing::XlsxPackage book(Workbook());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The header takes row 1, so case 0 is in K2.
        EXPECT_EQ(book.Cell("Trimitere e-mail", "K" + std::to_string(i + 2))->value, cases[i].second) << cases[i].first;
    }
}

models::FirmInfoPtr Alfa() {
    return std::make_shared<const models::FirmInfo>(
        models::FirmInfo{.code = "0001", .install_root = "/srv/saga", .name = "Alfa SRL", .cif = "RO1"});
}

TEST_F(EmailSendLogTest, EntriesOfASend) {
    const auto at = At("2024-04-02T10:00:00+03:00");
    // Kept changeable: the same plan is later cut to one month and then given colliding files.
    auto plan = std::make_shared<FirmMailPlan>(
        FirmMailPlan{.firm = Alfa(),
                     .from = year{2024} / 1 / 1,
                     .to = year{2024} / 3 / 31,
                     .attachments = {{.file_name = "jc.pdf", .bytes = 10}, {.file_name = "rj.pdf", .bytes = 5}}});
    EXPECT_EQ(EmailSendLogEntry::PeriodToken(*plan), "2024-01..2024-03");
    // Now the plan ends in the month it starts in, so its token loses the second half; the
    // messages below are logged under "2024-01".
    plan->to = year{2024} / 1 / 31;
    EXPECT_EQ(EmailSendLogEntry::PeriodToken(*plan), "2024-01");

    const OutgoingMessage message{plan, {"a@alfa.ro"}, plan->attachments, 2, 3};
    const auto sent = EmailSendLogEntry::ForMessage(message, true, std::nullopt, std::nullopt, at);
    EXPECT_EQ(sent.status, "sent");
    EXPECT_EQ(sent.firm_code, "0001");
    EXPECT_EQ(sent.install_root, "/srv/saga");
    EXPECT_EQ(sent.period, "2024-01");
    EXPECT_TRUE(sent.test_mode);
    EXPECT_EQ(sent.attachments, (std::vector<std::string>{"jc.pdf", "rj.pdf"}));
    // The sum of the two attachments, 10 and 5.
    EXPECT_EQ(sent.bytes, 15);
    EXPECT_EQ(sent.part, 2);
    EXPECT_EQ(sent.part_count, 3);
    EXPECT_EQ(sent.reason, std::nullopt);
    // The same message with another token: this one alone turns into "uncertain", and
    // "auth_failed" below into "failed".
    const auto uncertain = EmailSendLogEntry::ForMessage(message, false, "delivery_uncertain", "incert", at);
    EXPECT_EQ(uncertain.status, "uncertain");
    const auto failed = EmailSendLogEntry::ForMessage(message, false, "auth_failed", "refuzat", at);
    EXPECT_EQ(failed.status, "failed");
    EXPECT_EQ(failed.reason, "auth_failed");
    EXPECT_EQ(failed.detail, "refuzat");

    // Every firm that got no message is logged, the unticked one included.
    const RecipientResolution confirmed{RecipientState::Confirmed, {"a@alfa.ro"}, {}, {}};
    const RecipientResolution missing{};
    // Has a firm and a period but no attachments, which is what makes it a "no_reports" case.
    const FirmMailPlan empty{.firm = Alfa(), .from = year{2024} / 3 / 1, .to = year{2024} / 3 / 31};
    // Holds references, so the plans and resolutions must outlive the table; they are locals of
    // the test.
    struct Case {
        const FirmMailPlan& plan;
        const RecipientResolution& resolution;
        std::string_view reason;
        std::string_view detail;
    };
    // The second row fixes the precedence: even with a confirmed address, a plan without files is
    // "no_reports". The last two rows use the same plan and differ by the address alone.
    const Case cases[] = {
        {empty, missing, EmailSendLogEntry::kNoReports, EmailSendLogEntry::kNoReportsDetail},
        {empty, confirmed, EmailSendLogEntry::kNoReports, EmailSendLogEntry::kNoReportsDetail},
        {*plan, confirmed, EmailSendLogEntry::kUnticked, EmailSendLogEntry::kUntickedDetail},
        {*plan, missing, EmailSendLogEntry::kNoRecipient, EmailSendLogEntry::kNoRecipientDetail},
    };
    for (const Case& c : cases) {
        const auto entry = EmailSendLogEntry::NotSent(c.plan, c.resolution, false, at);
        EXPECT_EQ(entry.status, "not_sent");
        EXPECT_EQ(entry.reason, std::string(c.reason));
        EXPECT_EQ(entry.detail, std::string(c.detail));
        EXPECT_EQ(entry.to, c.resolution.addresses);
        EXPECT_EQ(entry.part, 0);
        EXPECT_EQ(entry.bytes, 0);
        EXPECT_TRUE(entry.attachments.empty());
    }
    // The plan still has jc.pdf and rj.pdf attached, yet the entry must name just the colliding
    // file.
    plan->collisions = std::vector<std::string>{"balanta.pdf"};
    const auto collision = EmailSendLogEntry::PathCollision(*plan, confirmed, false, at);
    EXPECT_EQ(collision.reason, "path_collision");
    EXPECT_EQ(collision.attachments, std::vector<std::string>{"balanta.pdf"});
    EXPECT_EQ(collision.detail, std::string(EmailSendLogEntry::kPathCollisionDetail));
}

}  // namespace
}  // namespace tallyvane::email
