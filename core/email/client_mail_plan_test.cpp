/*
 * Checks the building of mail plans against real files in a temporary folder, and the size and
 * splitting arithmetic with made-up attachments that exist on no disk. The helpers make firms,
 * results and files with defaults, so each test spells out just what it is about. The fixture's
 * Build passes no fingerprint reader, so files are read, hashed and dated as they are on disk.
 * Expected sizes are worked out from base64 lines, so a change to the overhead constants or the
 * rounding shows up here.
 */
#include "core/email/client_mail_plan.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>

#include "core/common/text_case.h"
#include "core/reports/framework/report_result.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::email {
namespace {

using namespace std::chrono;
using reports::ReportResult;
using reports::ReportStatus;

// Two adjoining months, so that a span running from March to April shows that results or cells
// were joined.
const year_month_day kMarch1 = year{2024} / 3 / 1;
const year_month_day kMarch31 = year{2024} / 3 / 31;
const year_month_day kApril1 = year{2024} / 4 / 1;
const year_month_day kApril30 = year{2024} / 4 / 30;

// The labels sort differently from the keys: "jc" comes before "facturi" by label but after it by
// key, so the tests can tell which of the two the order uses.
std::string Label(std::string_view key) {
    // The send window looks labels up by key, letter case ignored.
    static const std::map<std::string, std::string, common::OrdinalIgnoreCaseLess> labels = {
        {"jc", "Jurnal de cumpărări"},
        {"facturi", "Jurnal de vânzări"},
        {"balanta", "Balanță de verificare"},
        {"statsal", "Stat de salarii"},
        {"rj", "Registru jurnal"}};
    const auto it = labels.find(key);
    // An unknown key is its own label.
    return it == labels.end() ? std::string(key) : it->second;
}

// Each call makes a new object, and the tests compare firms by pointer, so they check that the
// very firm passed in comes back. All firms have the same cif, so separate plans cannot come from
// that field.
models::FirmInfoPtr Firm(std::string code, std::string name, std::string root = "/srv/saga") {
    return std::make_shared<const models::FirmInfo>(models::FirmInfo{
        .code = std::move(code), .install_root = std::move(root), .name = std::move(name), .cif = "RO1"});
}

// Succeeded and for March unless told otherwise.
ReportResult Result(const models::FirmInfoPtr& firm, std::string key, std::vector<std::string> files,
                    year_month_day from = kMarch1, year_month_day to = kMarch31,
                    ReportStatus status = ReportStatus::Succeeded) {
    ReportResult result{.request = {.firm = firm, .from = from, .to = to, .report_key = std::move(key)},
                        .files = std::move(files)};
    result.status = status;
    return result;
}

class ClientMailPlanTest : public testing::TempFolderTest {
protected:
    //! A file of `bytes` bytes in the test's folder, its full path.
    std::string File(const std::string& name, std::size_t bytes = 100) {
        const auto path = dir_ / name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the content is on disk
        // before anything reads it. Files of equal size have equal content, and so equal hashes.
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
        return path.string();
    }
    //! Sets the file's last-write time.
    static void Touch(const std::string& path, sys_time<nanoseconds> when) {
        // Splits the time into whole seconds and the nanoseconds left over, as timespec wants
        // them.
        const auto since = when.time_since_epoch();
        const timespec at{static_cast<time_t>(duration_cast<seconds>(since).count()),
                          static_cast<long>((since % 1s).count())};
        // The first entry is the access time and the second the write time; both are set alike.
        const timespec times[2] = {at, at};
        // A fatal assertion needs a function returning void and leaves just this helper: the test
        // itself goes on after a failure.
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    static std::vector<std::string> Names(const FirmMailPlan& plan) {
        std::vector<std::string> names;
        for (const MailAttachment& a : plan.attachments) names.push_back(a.file_name);
        return names;
    }
    // The default choice leaves out "rj", which the tests use as the report that was not chosen.
    static std::vector<FirmMailPlanPtr> Build(const std::vector<ReportResult>& results,
                                              std::vector<std::string> chosen = {"jc", "facturi", "balanta", "statsal"},
                                              std::vector<std::string> formats = {"pdf"},
                                              const run::ExpectedRun* expected = nullptr,
                                              std::optional<sys_time<nanoseconds>> run_end = std::nullopt) {
        return ClientMailPlan::Build(results, chosen, formats, Label, nullptr, expected, run_end);
    }
};

TEST_F(ClientMailPlanTest, AttachesTheChosenReportsInPeriodAndLabelOrder) {
    const auto alfa = Firm("0001", "Alfa SRL");
    const std::string jc_april = File("alfa/jc-04.pdf", 300);
    const std::string facturi = File("alfa/facturi-03.pdf", 200);
    const std::string jc_march = File("alfa/jc-03.pdf", 100);
    const std::string workbook = File("alfa/jc-03.xlsx");
    const std::string salaries = File("alfa/statsal-03.pdf", 50);
    const std::string journal = File("alfa/rj-03.pdf");
    // Listed out of order on purpose, April first. "JC" must match the chosen "jc", and the path
    // through ".." must be recognized as jc_march and dropped.
    const std::vector<ReportResult> results = {
        Result(alfa, "jc", {jc_april}, kApril1, kApril30),
        Result(alfa, "JC", {jc_march, workbook, dir_.string() + "/alfa/../alfa/jc-03.pdf"}),  // one file twice
        Result(alfa, "facturi", {facturi}),
        Result(alfa, "statsal", {salaries}),
        Result(alfa, "rj", {journal}),  // not chosen
    };
    const auto plans = Build(results);
    ASSERT_EQ(plans.size(), 1u);
    const FirmMailPlan& plan = *plans[0];
    // March before April; within March the labels in "ro-RO" order; the workbook left out unreported.
    EXPECT_EQ(Names(plan), (std::vector<std::string>{"jc-03.pdf", "facturi-03.pdf", "statsal-03.pdf", "jc-04.pdf"}));
    EXPECT_EQ(plan.attachments[0].path, jc_march);  // as the result listed it
    EXPECT_EQ(plan.attachments[0].bytes, 100);
    EXPECT_EQ(plan.attachments[0].report_label, "Jurnal de cumpărări");
    // The 32 bytes of a SHA-256 in hexadecimal.
    EXPECT_EQ(plan.attachments[0].sha256->size(), 64u);
    EXPECT_TRUE(plan.attachments[0].last_write_utc.has_value());
    EXPECT_EQ(plan.attachments[2].personal_data_note, "conține CNP");
    EXPECT_EQ(plan.attachments[1].personal_data_note, std::nullopt);
    EXPECT_TRUE(plan.missing.empty());
    EXPECT_FALSE(plan.HasCollisions());
    // 100 + 200 + 50 + 300: the sizes on disk, not the encoded ones, with the repeated file
    // counted once.
    EXPECT_EQ(plan.TotalBytes(), 650);
    // The start comes from the March results and the end from the April one, though April was read
    // first.
    EXPECT_EQ(plan.from, kMarch1);
    EXPECT_EQ(plan.to, kApril30);

    // With workbooks chosen too (the format spelled any way), the workbook joins its report.
    const auto with_xlsx = Build(results, {"jc"}, {"pdf", " .XLSX"});
    // Within a report the files keep the order in which the result listed them.
    EXPECT_EQ(Names(*with_xlsx[0]), (std::vector<std::string>{"jc-03.pdf", "jc-03.xlsx", "jc-04.pdf"}));
}

TEST_F(ClientMailPlanTest, AFileTwoFirmsWroteGoesToNeither) {
    const auto alfa = Firm("0001", "Alfa SRL");
    const auto beta = Firm("0002", "Beta SRL");
    const std::string shared = File("comun/Balanta.pdf");
    // This spelling is not created on disk: the collision is found from the paths, before any file
    // is read.
    const std::string spelled = (dir_ / "comun/BALANTA.pdf").string();  // the same name, other letters
    const std::string own = File("beta/jc.pdf");
    // beta lists its own file for two months. That is a single claimant, so the file is no
    // collision, and the second listing is dropped as already taken.
    const auto plans = Build({Result(alfa, "balanta", {shared}), Result(beta, "balanta", {spelled}),
                              Result(beta, "jc", {own}), Result(beta, "jc", {own}, kApril1, kApril30)});
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_TRUE(plans[0]->attachments.empty());
    // Each firm is told the name as its own result spelled it.
    EXPECT_EQ(plans[0]->CollidingFiles(), std::vector<std::string>{"Balanta.pdf"});
    EXPECT_EQ(Names(*plans[1]), std::vector<std::string>{"jc.pdf"});  // listed twice, attached once
    EXPECT_EQ(plans[1]->CollidingFiles(), std::vector<std::string>{"BALANTA.pdf"});
    EXPECT_TRUE(plans[1]->HasCollisions());
}

TEST_F(ClientMailPlanTest, FailedChangedAndVanishedFiles) {
    const auto alfa = Firm("0001", "Alfa SRL");
    // 2 April 2024, 10:00 UTC; the two files below are dated around it, either side of the
    // two-second tolerance.
    const auto run_end = sys_days(year{2024} / 4 / 2) + 10h;
    const std::string on_time = File("alfa/jc.pdf");
    // One second late is within the tolerance, so the file is attached.
    Touch(on_time, run_end + 1s);
    const std::string late = File("alfa/facturi.pdf");
    // Three seconds late is beyond it, so the file is held back and its report named as changed.
    Touch(late, run_end + 3s);
    std::filesystem::create_directories(dir_ / "alfa/dosar.pdf");  // not a file: cannot be read
    // "sters.pdf" is not created at all, while "dosar.pdf" exists as a folder; both pass the
    // format test by name and fall out when the fingerprint is taken.
    const auto plans =
        Build({Result(alfa, "jc", {on_time}), Result(alfa, "facturi", {late}),
               Result(alfa, "balanta", {(dir_ / "alfa/sters.pdf").string(), (dir_ / "alfa/dosar.pdf").string()}),
               Result(alfa, "statsal", {}, kMarch1, kMarch31, ReportStatus::Failed),
               Result(alfa, "rj", {}, kMarch1, kMarch31, ReportStatus::Failed)},
              {"jc", "facturi", "balanta", "statsal"}, {"pdf"}, nullptr, run_end);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(Names(*plans[0]), std::vector<std::string>{"jc.pdf"});
    // The failed chosen report first, bare; then the changed file; the vanished
    // and unreadable files, and the unchosen failure, leave no trace.
    EXPECT_EQ(plans[0]->missing, (std::vector<std::string>{
                                     "Stat de salarii",
                                     "Jurnal de vânzări" + std::string(ClientMailPlan::kChangedNote),
                                 }));
    EXPECT_TRUE(plans[0]->IsIncomplete());
}

TEST_F(ClientMailPlanTest, AnExpectedRunNamesWhatTheRunNeverReached) {
    const auto alfa = Firm("0001", "Alfa SRL");
    const auto beta = Firm("0002", "Beta SRL");
    const std::string jc = File("alfa/jc.pdf");
    // Two firms and four cells: "jc" for two months, "facturi" for one, and "rj", which is not
    // chosen below and so must not be named.
    const run::ExpectedRun expected{{alfa, beta},
                                    {{"jc", kMarch1, kMarch31},
                                     {"jc", kApril1, kApril30},
                                     {"facturi", kMarch1, kMarch31},
                                     {"rj", kMarch1, kMarch31}}};
    // The result's key is in capitals, the cell's is not; both are lowered before they are
    // matched, so the March cell counts as reached.
    const auto plans = Build({Result(alfa, "JC", {jc})}, {"jc", "facturi"}, {"pdf"}, &expected);
    ASSERT_EQ(plans.size(), 2u);
    const std::string not_processed(ClientMailPlan::kNotProcessedNote);
    // The "jc" line stands for April alone, as March was made; the line itself carries no dates.
    EXPECT_EQ(plans[0]->missing,
              (std::vector<std::string>{"Jurnal de cumpărări" + not_processed, "Jurnal de vânzări" + not_processed}));
    // A firm with a result takes its period from that result, so the April cell does not stretch
    // it.
    EXPECT_EQ(plans[0]->from, kMarch1);
    EXPECT_EQ(plans[0]->to, kMarch31);
    // The firm never reached: its period spans all cells, one line per report.
    EXPECT_FALSE(plans[1]->HasAttachments());
    EXPECT_EQ(plans[1]->firm, beta);
    EXPECT_EQ(plans[1]->from, kMarch1);
    // Without results the period comes from the cells, up to the April one.
    EXPECT_EQ(plans[1]->to, kApril30);
    // Both "jc" cells are missing here, yet their equal texts make a single line.
    EXPECT_EQ(plans[1]->missing,
              (std::vector<std::string>{"Jurnal de cumpărări" + not_processed, "Jurnal de vânzări" + not_processed}));

    // A firm but no cells: the plan is still made, with its dates as they start out and nothing to
    // report missing.
    const run::ExpectedRun no_cells{{beta}, {}};
    const auto lone = Build({}, {"jc"}, {"pdf"}, &no_cells);
    ASSERT_EQ(lone.size(), 1u);
    EXPECT_EQ(lone[0]->from, FirmMailPlan::kNoDate);
    EXPECT_EQ(lone[0]->to, FirmMailPlan::kNoDate);
    EXPECT_TRUE(lone[0]->missing.empty());
}

TEST_F(ClientMailPlanTest, FirmsAreOrderedByNameThenIdentityKey) {
    // Same code and name as the next firm; just the install root differs, so the identity key has
    // to decide.
    const auto second = Firm("0001", "Alfa SRL", "/srv/saga2");
    const auto first = Firm("0001", "Alfa SRL", "/srv/saga1/");
    const auto last = Firm("0003", "Ștefan SRL");
    const auto middle = Firm("0002", "Sorin SRL");
    const auto plans =
        Build({Result(last, "jc", {}), Result(second, "jc", {}), Result(middle, "jc", {}), Result(first, "jc", {})});
    ASSERT_EQ(plans.size(), 4u);
    EXPECT_EQ(plans[0]->firm, first);
    EXPECT_EQ(plans[1]->firm, second);
    EXPECT_EQ(plans[2]->firm, middle);
    EXPECT_EQ(plans[3]->firm, last);
}

TEST(ClientMailPlan, PersonalDataNotesIgnoreLetterCase) {
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {"statsal", "conține CNP"},
        {"CentSal", "conține CNP"},
        {"FLUTURASI", "conține CNP"},
        {"pontaj", "date despre angajați"},
        {"Pontaj", "date despre angajați"},
        {"jc", std::nullopt},
        {"", std::nullopt},
    };
    // Every case has a key, so reading through the optional is valid; the key is printed to tell
    // which case failed.
    for (const auto& [key, note] : cases) EXPECT_EQ(ClientMailPlan::PersonalDataNote(*key), note) << *key;
}

TEST(ClientMailPlan, SizeEstimatesFollowBase64Lines) {
    EXPECT_EQ(ClientMailPlan::EncodedSize(1000, "a.pdf"), 2426);  // 1336 + 36 + 30 + 1024
    // An empty file has no base64 lines, which leaves the headers alone.
    EXPECT_EQ(ClientMailPlan::EncodedSize(0, ""), 1024);
    // 57 bytes fill one line exactly: 19 groups of three make 76 characters.
    EXPECT_EQ(ClientMailPlan::EncodedSize(57, "a"), 1108);  // 76 + 2 + 6 + 1024
    // One byte more begins a group and with it a second line, so the line ends cost 4. The letter
    // is two bytes in UTF-8, hence 12 for the name.
    EXPECT_EQ(ClientMailPlan::EncodedSize(58, "ă"), 80 + 4 + 12 + 1024);
    EXPECT_EQ(ClientMailPlan::EncodedTextSize(""), 0);
    EXPECT_EQ(ClientMailPlan::EncodedTextSize("abc"), 4 + 2);
    EXPECT_EQ(ClientMailPlan::EncodedTextSize(std::string(57, 'x')), 76 + 2);
    // Four bytes need two groups, the second padded, so 8 characters.
    EXPECT_EQ(ClientMailPlan::EncodedTextSize("ăî"), 8 + 2);  // four UTF-8 bytes
}

MailAttachment Sized(std::string name, std::int64_t bytes) {
    // Designated initializers run in order, so the path is built from the name before the name is
    // moved away.
    return {.path = "/x/" + name, .file_name = std::move(name), .bytes = bytes};
}

TEST(ClientMailPlan, SplitPacksInOrderAndNeverDropsAFile) {
    const std::int64_t max = 1048576;
    // Encoded, the three come to 603162, 500530 and 9266 bytes. With 16384 of overhead the first
    // two reach 1120076, over the limit, though their raw sizes would fit together. The second and
    // third make 526180.
    const std::vector<MailAttachment> three = {Sized("a.pdf", 440000), Sized("b.pdf", 365000), Sized("c.pdf", 6000)};
    const auto messages = ClientMailPlan::Split(three, max, 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], std::vector<MailAttachment>{three[0]});
    // The small file would have fitted into the first message as well, but a closed message is not
    // reopened, which keeps the files in order.
    EXPECT_EQ(messages[1], (std::vector<MailAttachment>{three[1], three[2]}));
    EXPECT_TRUE(ClientMailPlan::Split({}, max, 0).empty());

    // A message that comes to the limit exactly is not cut; one byte less cuts it.
    const std::vector<MailAttachment> two = {Sized("a.pdf", 1000), Sized("b.pdf", 2000)};
    // 500 + 16384 + 2426 + 3794 = 23104, the whole size of a message with both files.
    const std::int64_t exact = 500 + ClientMailPlan::kMessageOverhead + ClientMailPlan::EncodedSize(1000, "a.pdf") +
                               ClientMailPlan::EncodedSize(2000, "b.pdf");
    EXPECT_EQ(ClientMailPlan::Split(two, exact, 500).size(), 1u);
    EXPECT_EQ(ClientMailPlan::Split(two, exact - 1, 500).size(), 2u);

    // Too large for any message: a message of its own, and listed.
    const std::vector<MailAttachment> big = {Sized("a.pdf", 10), Sized("mare.pdf", 2 * max), Sized("c.pdf", 10)};
    // The first file cannot share with the large one, and neither can the third, so the order
    // forces three messages although the two small files would fit together.
    EXPECT_EQ(ClientMailPlan::Split(big, max, 0).size(), 3u);
    EXPECT_EQ(ClientMailPlan::TooLarge(big, max, 0), std::vector<MailAttachment>{big[1]});
}

TEST(ClientMailPlan, MessagesNumberTheParts) {
    const auto plan = std::make_shared<const FirmMailPlan>(FirmMailPlan{.firm = Firm("0001", "Alfa SRL")});
    // Each large file encodes to 822108 bytes, so two do not fit in one message; the third file
    // adds 1072 and joins the second.
    const std::vector<MailAttachment> files = {Sized("a.pdf", 600000), Sized("b.pdf", 600000), Sized("c.pdf", 10)};
    const std::vector<std::string> to = {"a@alfa.ro"};
    const auto messages = ClientMailPlan::Messages(plan, to, files, 1048576, 0);
    ASSERT_EQ(messages.size(), 2u);
    // The messages point to the same plan, not to copies of it.
    EXPECT_EQ(messages[0].plan, plan);
    EXPECT_EQ(messages[0].to, to);
    EXPECT_EQ(messages[0].part, 1);
    EXPECT_EQ(messages[1].part, 2);
    EXPECT_EQ(messages[1].part_count, 2);
    // The raw sizes, 600000 + 10, without any encoding.
    EXPECT_EQ(messages[1].Bytes(), 600010);
    // Either list being empty is enough for no messages at all.
    EXPECT_TRUE(ClientMailPlan::Messages(plan, to, {}, 1048576, 0).empty());
    EXPECT_TRUE(ClientMailPlan::Messages(plan, {}, files, 1048576, 0).empty());
}

TEST_F(ClientMailPlanTest, FingerprintsAreOfTheWholeContent) {
    const std::string path = File("abc.pdf");
    // Opening the file for writing empties it first, so the 100 bytes File wrote are gone and
    // three remain.
    std::ofstream(path, std::ios::binary) << "abc";
    const auto fingerprint = FileFingerprint::Of(path);
    ASSERT_TRUE(fingerprint);
    EXPECT_EQ(fingerprint->bytes, 3);
    // The digest is expected in lower-case hexadecimal.
    EXPECT_EQ(fingerprint->sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A missing file and a folder both give no fingerprint rather than an error.
    EXPECT_EQ(FileFingerprint::Of(dir_ / "none.pdf"), std::nullopt);
    EXPECT_EQ(FileFingerprint::Of(dir_), std::nullopt);
    EXPECT_EQ(ClientMailPlan::FullPath(""), std::nullopt);
    // No such file is needed, as the path is normalized as text.
    EXPECT_EQ(ClientMailPlan::FullPath("/a/b/../c.pdf"), "/a/c.pdf");
}

}  // namespace
}  // namespace tallyvane::email
