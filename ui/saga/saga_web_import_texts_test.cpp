/*
 * Checks the Romanian texts word for word against records and candidates built in memory, so no
 * file or clock is read and the expected dates are fixed. The helpers supply a plain starting
 * object, and each test sets only the fields that its sentence depends on. Where one function has
 * several wordings, a table pairs each input with its exact text.
 */
#include "ui/saga/saga_web_import_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ios>
#include <stdexcept>
#include <system_error>

#include "core/sagaweb/downloads_scanner.h"
#include "core/sagaweb/import/saga_web_import_result.h"

namespace tallyvane::ui {
namespace {

using namespace std::chrono;
using sagaweb::DownloadCandidate;
using sagaweb::DownloadFolder;
using sagaweb::LocalClock;
using sagaweb::SagaWebImportOutcome;
using sagaweb::SagaWebImportResult;
using sagaweb::SnapshotRecord;

// Builds a local time directly from the calendar day, with no time zone involved, so the expected
// texts are the same on every machine.
LocalClock::Time At(year_month_day day, int hour, int minute) {
    return LocalClock::Time(local_days(day) + hours(hour) + minutes(minute));
}

// The defaults describe a Saga C firm whose name came from "du", the one source that does not
// allow renaming.
SnapshotRecord Record(std::string name, std::string name_source = "du", std::string product = "C") {
    SnapshotRecord record;
    record.product = std::move(product);
    record.code = "0001";
    record.cui = "12345678";
    record.name = std::move(name);
    record.name_source = std::move(name_source);
    // A one-digit day, hour and minute make the zero padding visible: the texts must read
    // 03.12.2026 and 09:05.
    record.taken_at = At(2026y / December / 3, 9, 5);
    return record;
}

// Leaves the backup date and both links to an imported copy unset, which makes it a plain download
// not imported yet.
DownloadCandidate Candidate(std::string file_name) {
    DownloadCandidate candidate;
    candidate.file_name = std::move(file_name);
    // Reads the name from the candidate, because the parameter was moved from on the line before.
    candidate.path = "/home/u/Descărcări/" + candidate.file_name;
    return candidate;
}

TEST(SagaWebImportTextsTest, EachOutcomeDescribesTheCopy) {
    struct Case {
        SagaWebImportOutcome outcome;
        std::string name_source;
        std::string text;
    };
    // "cui" appears with all three outcomes, to show that the sentence about the missing name
    // follows only an added copy.
    const std::vector<Case> cases = {
        {SagaWebImportOutcome::Added, "du", "importată — „Alfa SRL”, copie din 03.12.2026, 09:05."},
        {SagaWebImportOutcome::Added, "cui",
         "importată — „Alfa SRL”, copie din 03.12.2026, 09:05. Copia nu conține denumirea firmei; o puteți scrie mai "
         "jos."},
        {SagaWebImportOutcome::Replaced, "cui",
         "a înlocuit copia mai veche a firmei „Alfa SRL” (acum: din 03.12.2026, 09:05)."},
        {SagaWebImportOutcome::AlreadyImported, "cui", "este deja importată („Alfa SRL”)."},
    };
    // Each case runs through the same firm name and date, so only the outcome and the name source
    // change the text.
    for (const auto& test : cases) {
        EXPECT_EQ(SagaWebImportTexts::Describe({Record("Alfa SRL", test.name_source), test.outcome}), test.text);
    }
}

// Covers both sides of the limit: 0 and -1 give no note, 1 takes the singular sentence, and 7
// stands for the plural.
TEST(SagaWebImportTextsTest, TheOlderBackupsNoteCountsThem) {
    EXPECT_EQ(SagaWebImportTexts::OlderHiddenLine(0), std::nullopt);
    EXPECT_EQ(SagaWebImportTexts::OlderHiddenLine(-1), std::nullopt);
    EXPECT_EQ(SagaWebImportTexts::OlderHiddenLine(1),
              "1 copie mai veche de 60 de zile nu este arătată; o puteți importa cu „Alege fișiere…”.");
    EXPECT_EQ(SagaWebImportTexts::OlderHiddenLine(7),
              "7 copii mai vechi de 60 de zile nu sunt arătate; le puteți importa cu „Alege fișiere…”.");
}

// The folder's state is checked first, then the candidates: none, none newer, all newer, and a
// mix.
TEST(SagaWebImportTextsTest, TheHeadlineSaysWhatTheFolderHolds) {
    auto newer = Candidate("b.zip");
    newer.supersedes = Record("Alfa SRL");
    const auto plain = Candidate("a.zip");
    const DownloadFolder found{.path = "/home/u/Descărcări"};
    // Has a path and is missing at once, so the headline must report the missing folder while
    // FolderText still prints the path.
    const DownloadFolder gone{.path = "/gone", .is_chosen = true, .is_missing = true};
    const DownloadFolder nowhere{.path = std::nullopt};
    struct Case {
        DownloadFolder folder;
        std::vector<DownloadCandidate> candidates;
        std::string text;
    };
    // In the mixed case one of three candidates supersedes a copy, so the headline shows both 3
    // and 1.
    const std::vector<Case> cases = {
        {gone, {}, "Folderul ales nu există acum. Alegeți alt folder sau folosiți Descărcări."},
        {nowhere,
         {},
         "Folderul Descărcări nu a putut fi găsit. Alegeți un folder sau fișierele cu butoanele de mai jos."},
        {found, {}, "Nicio copie Saga Web neimportată în acest folder (ultimele 60 de zile)."},
        {found, {plain, plain}, "Copii Saga Web neimportate (2):"},
        {found, {newer}, "Copii Saga Web mai noi decât cele importate (1):"},
        {found, {plain, newer, plain}, "Copii Saga Web neimportate (3, dintre care 1 mai noi decât cele importate):"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(SagaWebImportTexts::DownloadsHeadline(test.folder, test.candidates), test.text);
    }
    EXPECT_EQ(SagaWebImportTexts::FolderText(nowhere), "Descărcări (nu a putut fi găsit)");
    EXPECT_EQ(SagaWebImportTexts::FolderText(gone), "/gone");
}

TEST(SagaWebImportTextsTest, AnUnexpectedFailureReadsInRomanian) {
    const std::string unexpected =
        "importul a eșuat din cauza unei erori neprevăzute; copia nu a fost importată. Detaliile sunt în jurnalul "
        "programului.";
    // A filesystem_error is a system_error that also carries a path, and the expected line repeats
    // that path after the reason.
    const std::filesystem::filesystem_error full("write", "/srv/sagaweb/C/0001.tmp",
                                                 std::make_error_code(std::errc::no_space_on_device));
    // Without a path the line ends at the reason; the "open" given here must not appear in it.
    const std::system_error refused(std::make_error_code(std::errc::permission_denied), "open");
    // A reason the program has no words for, an error of the streams, anything else: none of their
    // English reaches the user.
    const std::system_error unnamed(std::make_error_code(std::errc::protocol_error), "read");
    // Stream failures are system_errors too, so this one passes the first cast and must be turned
    // away by the separate check.
    const std::ios_base::failure stream("basic_ios::clear: iostream error");
    const std::runtime_error other("zip_fread: Read error: Input/output error");
    // The table holds pointers because ImportFailed looks at the dynamic type: copying into
    // std::exception would slice the errors and send each of them to the general line.
    const struct {
        const std::exception* error;
        std::string line;
    } cases[] = {
        {&full, "importul a eșuat: discul este plin: /srv/sagaweb/C/0001.tmp."},
        {&refused, "importul a eșuat: acces refuzat."},
        {&unnamed, unexpected},
        {&stream, unexpected},
        {&other, unexpected},
    };
    // The error's own text is added to a failed expectation, to tell which case it was.
    for (const auto& c : cases) EXPECT_EQ(SagaWebImportTexts::ImportFailed(*c.error), c.line) << c.error->what();
}

TEST(SagaWebImportTextsTest, ASizeReadsInTheUnitThatShowsIt) {
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {512, "512 B"},
        {1'023, "1.023 B"},
        {1'024, "1 KB"},
        {44'032, "43 KB"},  // a 43 KB download is not "0,0 MB"
        {1'048'063, "1.023 KB"},
        {1'048'064, "1,0 MB"},  // would round to 1.024 KB
        {1'572'864, "1,5 MB"},
        {1'395'864'371, "1.331,2 MB"},
    };
    for (const auto& c : cases) EXPECT_EQ(SagaWebImportTexts::SizeText(c.bytes), c.text) << c.bytes;
    // The same size inside a full detail line; with no backup date, the line begins with the
    // download.
    auto small = Candidate("mica.zip");
    small.size = 44'032;
    small.last_write_time = At(2026y / December / 10, 18, 30);
    EXPECT_EQ(SagaWebImportTexts::CandidateDetail(small), "descărcat 10.12.2026 18:30 · 43 KB");
}

// Takes one candidate through three states in turn: no link to an imported copy, newer than one,
// and not newer than one. The order matters, as each step builds on the fields set before it.
TEST(SagaWebImportTextsTest, ACandidateIsComparedWithTheFirmsImportedCopy) {
    auto candidate = Candidate("alfa.zip");
    candidate.size = 1'572'864;  // 1.5 MiB
    candidate.last_write_time = At(2026y / December / 10, 18, 30);
    EXPECT_EQ(SagaWebImportTexts::CandidateNewer(candidate), std::nullopt);
    EXPECT_EQ(SagaWebImportTexts::CandidateNotNewer(candidate), std::nullopt);
    EXPECT_EQ(SagaWebImportTexts::CandidateDetail(candidate), "descărcat 10.12.2026 18:30 · 1,5 MB");

    // The backup is from the 9th and the download from the 10th, so mixing up the two dates would
    // show in the text.
    candidate.taken_at = local_days(2026y / December / 9) + hours(7) + minutes(45);
    candidate.supersedes = Record("Alfa SRL");
    EXPECT_EQ(SagaWebImportTexts::CandidateNewer(candidate),
              "Copie mai nouă pentru „Alfa SRL” (03.12.2026 → 09.12.2026)");
    EXPECT_EQ(SagaWebImportTexts::CandidateDetail(candidate),
              "copie din 09.12.2026, 07:45 · descărcat 10.12.2026 18:30 · 1,5 MB");

    // Clears the first link before setting the other, so that the candidate stands in only one
    // relation to the imported copy.
    candidate.supersedes.reset();
    candidate.not_newer_than = Record("Alfa SRL");
    EXPECT_EQ(SagaWebImportTexts::CandidateNotNewer(candidate),
              "Nu este mai nouă decât copia importată a firmei „Alfa SRL” (din 03.12.2026, 09:05)");

    // A newer copy whose own date is unknown says nothing it cannot show.
    auto undated = Candidate("beta.fbk");
    // The imported copy does have a date here; the candidate's missing one alone is enough to
    // suppress the line.
    undated.supersedes = Record("Beta SRL");
    EXPECT_EQ(SagaWebImportTexts::CandidateNewer(undated), std::nullopt);
}

// The same record is printed with both products, which proves that only the product's name
// changes.
TEST(SagaWebImportTextsTest, AnImportedFirmShowsItsCodeProductAndDate) {
    EXPECT_EQ(SagaWebImportTexts::FirmDetail(Record("Alfa SRL")),
              "CUI 12345678 · Saga C · copie din 03.12.2026, 09:05");
    EXPECT_EQ(SagaWebImportTexts::FirmDetail(Record("Alfa SRL", "du", "PS")),
              "CUI 12345678 · Saga PS · copie din 03.12.2026, 09:05");
    EXPECT_FALSE(SagaWebImportTexts::CanRename(Record("Alfa SRL", "du")));
    EXPECT_TRUE(SagaWebImportTexts::CanRename(Record("CUI 12345678", "cui")));
    // A name typed by the user stays open to renaming, like one taken from "cui".
    EXPECT_TRUE(SagaWebImportTexts::CanRename(Record("Alfa", "typed")));
}

// Uses one candidate of each kind: plain, newer than the imported copy, and not newer than it.
TEST(SagaWebImportTextsTest, TheBannerCountsTheDownloadsNotImportedYet) {
    auto plain = Candidate("a.zip");
    auto newer = Candidate("b.zip");
    newer.supersedes = Record("Alfa SRL");
    auto old = Candidate("c.zip");
    old.not_newer_than = Record("Gama SRL");
    EXPECT_EQ(SagaWebImportTexts::BannerFor({}, false), std::nullopt);
    // A folder holding only copies that are not newer gives the same result as an empty one: no
    // banner.
    EXPECT_EQ(SagaWebImportTexts::BannerFor({old}, false), std::nullopt);
    // Two candidates, of which one is filtered out, so the wording for a single file applies and
    // names a.zip.
    EXPECT_EQ(SagaWebImportTexts::BannerFor({plain, old}, false),
              "În Descărcări este o copie Saga Web neimportată: a.zip.");
    // The second argument changes only the opening words, from the downloads folder to the chosen
    // one.
    EXPECT_EQ(SagaWebImportTexts::BannerFor({newer}, true),
              "În folderul copiilor Saga Web este o copie Saga Web mai nouă a firmei „Alfa SRL”: b.zip.");
    // Three candidates, two of them pending and one of those newer: the text must say 2 and 1, not
    // 3.
    EXPECT_EQ(SagaWebImportTexts::BannerFor({plain, newer, old}, false),
              "În Descărcări sunt 2 copii Saga Web neimportate, dintre care 1 mai noi decât cele importate.");
    // With no newer copy among them, the sentence ends after the count.
    EXPECT_EQ(SagaWebImportTexts::BannerFor({plain, plain}, true),
              "În folderul copiilor Saga Web sunt 2 copii Saga Web neimportate.");
}

}  // namespace
}  // namespace tallyvane::ui
