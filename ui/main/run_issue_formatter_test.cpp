/*
 * Checks how the results of a run become the texts a user reads: a connectivity banner, a list of
 * issues, a status line, and the header and body of the details dialog. Small builders make firms
 * and results, which go through DetectConnectivityProblem and Collect. The functions that compose
 * text or decide what the dialog does mostly get issues, collisions and notices written by hand,
 * so their expectations don't depend on Collect. Each test builds its own data and shares no state
 * with the others. The Romanian strings are compared character by character, so a change of
 * wording in the formatter has to be repeated here.
 */
#include "ui/main/run_issue_formatter.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/reports/framework/output_folder_collision.h"
#include "core/reports/framework/report_result.h"
#include "core/run/run_artifact_notice.h"
#include "core/sagaweb/snapshot_freshness.h"

namespace tallyvane::ui {
namespace {

using namespace std::chrono;
using models::FailureReason;
using models::FirmInfo;
using models::FirmInfoPtr;
using reports::ReportResult;
using reports::ReportStatus;
using reports::SkipReason;
using Kind = RunIssueFormatter::IssueKind;
using Results = std::vector<ReportResult>;

// Two calls with the same name give separate objects with equal content. The install root is a
// parameter so that a test can have two firms with the same name and code but different folders.
FirmInfoPtr Firm(std::string name, std::string code = "", std::string root = "C:\\SAGA") {
    auto firm = std::make_shared<FirmInfo>();
    firm->name = std::move(name);
    // Reads firm->name rather than name, which was moved from on the line above and no longer has
    // a specified value.
    firm->code = code.empty() ? firm->name : std::move(code);
    firm->install_root = std::move(root);
    return firm;
}

// The status keeps its default, which the tests below count as a report that worked. The default
// period is March 2025, so results built without dates all fall in one period and get no period
// label from Collect.
ReportResult Result(const FirmInfoPtr& firm, std::string key = "jc", year_month_day from = 2025y / March / 1,
                    year_month_day to = 2025y / March / 31) {
    return ReportResult{.request = {.firm = firm, .from = from, .to = to, .report_key = std::move(key)}};
}

// The error text is filled in here, so a test about a missing or empty error must either start
// from Result or overwrite the field afterwards.
ReportResult Failed(const FirmInfoPtr& firm, FailureReason reason, std::optional<std::string> server = std::nullopt,
                    std::string key = "jc") {
    ReportResult r = Result(firm, std::move(key));
    r.status = ReportStatus::Failed;
    r.error = "conexiune refuzată";
    r.reason = reason;
    r.failed_server = std::move(server);
    return r;
}

// Translates a single key and passes the rest through, which is why expected issues below show
// "Jurnal cumpărări" for jc but the raw "statsal" for the other report.
std::string Label(const std::string& key) { return key == "jc" ? "Jurnal cumpărări" : key; }

TEST(RunIssueFormatterTest, NoResultsLeaveNothingToSay) {
    const Results none;
    EXPECT_FALSE(RunIssueFormatter::DetectConnectivityProblem(none, 3050));
    EXPECT_TRUE(RunIssueFormatter::Collect(none, Label).empty());
    EXPECT_EQ(RunIssueFormatter::ComposeStatus(0, 0), "Finalizat.");
    // A null collisions pointer stands for a run without collisions. With nothing to tell, the
    // header comes back without a value, whereas the body comes back as an empty string.
    EXPECT_FALSE(RunIssueFormatter::HasAnythingToShow({}, std::nullopt, {}, nullptr));
    EXPECT_FALSE(RunIssueFormatter::ComposeDetailsHeader({}, std::nullopt, {}, nullptr));
    EXPECT_EQ(RunIssueFormatter::ComposeBody({}), "");
}

// The diagnosis counts firms, not results: two failures of ALFA alone mean the server is down for
// the whole run, while failures of ALFA and GAMA beside a working BETA give "2 din 3 firme".
TEST(RunIssueFormatterTest, ConnectivityDiagnosis) {
    const auto a = Firm("ALFA"), b = Firm("BETA"), c = Firm("GAMA");
    struct Case {
        const char* name;
        Results results;
        std::optional<std::string> status;  // none: no banner
        std::string detail_part;
    };
    // The server name may come from a later failure: in the first case the refusal has none and
    // the unreachable host gives HOST, joined to the port passed below. A blank name counts as
    // none and gives "configurat". ALFA with one refusal and one success is not unreachable, nor
    // is ALFA with one unreachable and one local failure. In the last case BETA has only a local
    // failure, and that decides the banner although two other firms were unreachable.
    const Case cases[] = {
        {"one firm, named server",
         {Failed(a, FailureReason::ConnectionRefused), Failed(a, FailureReason::HostUnreachable, "HOST")},
         "Serverul Saga HOST:3060 este inaccesibil.",
         "Nu s-a putut contacta serverul Saga (HOST:3060). Nicio firmă"},
        {"one firm, no server name",
         {Failed(a, FailureReason::ConnectionRefused, "  ")},
         "Serverul Saga configurat este inaccesibil.",
         "serverul Saga (configurat)."},
        {"two of three firms unreachable",
         {Failed(a, FailureReason::ConnectionRefused, "SRV"), Result(b), Failed(c, FailureReason::HostUnreachable)},
         "2 din 3 firme nu au putut fi conectate la serverul Saga.",
         "2 din 3 firme nu au putut fi conectate la serverul Saga (SRV:3060); restul au funcționat. Pentru aceste "
         "firme, adresa client-server memorată pare învechită"},
        {"a refusal beside a success counts as nothing",
         {Failed(a, FailureReason::ConnectionRefused), Result(a)},
         std::nullopt,
         ""},
        {"mixed unreachable and local failures count as nothing",
         {Failed(a, FailureReason::HostUnreachable), Failed(a, FailureReason::LocalPortsExhausted)},
         std::nullopt,
         ""},
        {"other failures count as nothing", {Failed(a, FailureReason::AuthFailed)}, std::nullopt, ""},
        {"local exhaustion wins over unreachable firms",
         {Failed(a, FailureReason::ConnectionRefused, "SRV"), Failed(b, FailureReason::LocalBuffersExhausted),
          Failed(c, FailureReason::HostUnreachable)},
         "Resursele de rețea ale calculatorului s-au epuizat în timpul rulării.",
         "Rularea a epuizat resursele de rețea ale ACESTUI calculator"},
    };
    // This c hides the firm c declared above, which is no longer needed once the table has been
    // built.
    for (const Case& c : cases) {
        const auto banner = RunIssueFormatter::DetectConnectivityProblem(c.results, 3060);
        // An assertion that ends the test, since the lines below dereference both optionals. Past
        // the next line both are known to hold a value.
        ASSERT_EQ(banner.has_value(), c.status.has_value()) << c.name;
        if (!banner) continue;
        EXPECT_EQ(banner->status, *c.status) << c.name;
        // Only a part of the detail is compared, so the text around it may change without touching
        // the table. The banner's whole detail is added to the failure message to show what was
        // found instead.
        EXPECT_NE(banner->detail.find(c.detail_part), std::string::npos) << c.name << ": " << banner->detail;
        // The table has no column for the fault; it follows from the expected status. The one
        // status starting with "Resursele" blames this computer, the others blame the server. A
        // new local status with another beginning would need this line changed.
        EXPECT_EQ(banner->is_server_fault, c.status->starts_with("Resursele") == false) << c.name;
    }
}

TEST(RunIssueFormatterTest, ConnectivityFailuresAreTheFourNetworkReasons) {
    const auto a = Firm("ALFA");
    for (auto reason : {FailureReason::ConnectionRefused, FailureReason::HostUnreachable,
                        FailureReason::LocalPortsExhausted, FailureReason::LocalBuffersExhausted}) {
        EXPECT_TRUE(RunIssueFormatter::IsConnectivityFailure(Failed(a, reason)));
    }
    // A snapshot that is too old is a failure of the data and not of the connection, so it must
    // stay in the list of issues when a banner is shown.
    EXPECT_FALSE(RunIssueFormatter::IsConnectivityFailure(Failed(a, FailureReason::SnapshotTooOld)));
    ReportResult ok = Result(a);
    ok.reason = FailureReason::ConnectionRefused;  // a reason on a result that did not fail does not count
    EXPECT_FALSE(RunIssueFormatter::IsConnectivityFailure(ok));
}

// One result can give several issues: warned_skip yields a warning, a skip and a note. They come
// out sorted by kind, so the failure, third in the input, is first in the output.
TEST(RunIssueFormatterTest, CollectOrdersKindsAndLabelsPeriodsOnlyForMultiPeriodRuns) {
    // The spaces around the name are deliberate: the expected issues carry the trimmed "ALFA SRL".
    const auto alfa = Firm("  ALFA SRL "), beta = Firm("BETA");
    ReportResult warned_skip = Result(beta, "statsal");
    warned_skip.status = ReportStatus::Skipped;
    warned_skip.warning = "registrul nu este actualizat";
    warned_skip.skip = SkipReason::NotApplicable;
    warned_skip.skip_note = "nu se aplică";
    warned_skip.omission_note = "fără conturi închise";
    warned_skip.omission_setting = "Setări › Rapoarte";
    // A skip because there was no payroll becomes SkippedEmpty, while the NotApplicable one above
    // becomes Skipped. The April dates also make this a run over two periods.
    ReportResult no_payroll = Result(alfa, "statsal", 2025y / April / 1, 2025y / April / 30);
    no_payroll.status = ReportStatus::Skipped;
    no_payroll.skip = SkipReason::NoPayrollInPeriod;
    no_payroll.skip_note = "fără salarii";
    ReportResult failed = Result(alfa, "jc", 2025y / April / 1, 2025y / April / 30);
    failed.status = ReportStatus::Failed;  // no error text
    // A successful result whose texts are an empty string or only whitespace must give no issue at
    // all, so "rj" is absent from the expected list.
    ReportResult blank_texts = Result(alfa, "rj");
    blank_texts.warning = " ";
    blank_texts.skip_note = "";
    blank_texts.omission_note = "\t";

    const auto issues = RunIssueFormatter::Collect(Results{warned_skip, no_payroll, failed, blank_texts}, Label);
    using Issue = RunIssueFormatter::Issue;
    // With March and April both present, errors, warnings and empty skips name their period.
    // Skipped and Note have none even here. The error that was never set reads "eroare
    // necunoscută", and the omission setting travels in the fifth field of the note.
    const std::vector<Issue> expected = {
        {Kind::Error, "ALFA SRL", "Jurnal cumpărări", "eroare necunoscută", std::nullopt, "aprilie 2025", false},
        {Kind::Warning, "BETA", "statsal", "registrul nu este actualizat", std::nullopt, "martie 2025", false},
        {Kind::Skipped, "BETA", "statsal", "nu se aplică", std::nullopt, std::nullopt, false},
        {Kind::SkippedEmpty, "ALFA SRL", "statsal", "fără salarii", std::nullopt, "aprilie 2025", false},
        {Kind::Note, "BETA", "statsal", "fără conturi închise", "Setări › Rapoarte", std::nullopt, false},
    };
    EXPECT_EQ(issues, expected);

    // One period: no labels anywhere.
    for (const Issue& issue : RunIssueFormatter::Collect(Results{warned_skip, blank_texts}, Label)) {
        EXPECT_FALSE(issue.period) << issue.message;
    }
}

//! Under a connectivity banner the failures it tells of are no issues of their own, and the periods
//! are those of the results left: a single one is labelled nowhere.
TEST(RunIssueFormatterTest, UnderABannerTheConnectivityFailuresAreLeftOut) {
    const auto alfa = Firm("ALFA"), beta = Firm("BETA");
    ReportResult warned = Result(alfa);
    warned.warning = "registrul nu este actualizat";
    ReportResult refused = Failed(beta, FailureReason::ConnectionRefused);
    // Moves the refused result to April while the other two stay in March, so the number of
    // periods depends on whether this result is counted.
    refused.request.from = 2025y / April / 1;
    refused.request.to = 2025y / April / 30;
    const ReportResult denied = Failed(beta, FailureReason::AuthFailed);
    const Results results{warned, refused, denied};

    using Issue = RunIssueFormatter::Issue;
    // Without the refusal only March is left, hence no period on either issue. The AuthFailed
    // error stays, because the banner says nothing about it, and comes before the warning although
    // its result was added later.
    const std::vector<Issue> under_banner = {
        {Kind::Error, "BETA", "Jurnal cumpărări", "conexiune refuzată", std::nullopt, std::nullopt, false},
        {Kind::Warning, "ALFA", "Jurnal cumpărări", "registrul nu este actualizat", std::nullopt, std::nullopt, false},
    };
    EXPECT_EQ(RunIssueFormatter::Collect(results, Label, true), under_banner);
    // Without the third argument all three results give an issue. The two errors keep their input
    // order, so the refusal comes first and, with two periods again, is labelled April.
    const auto all = RunIssueFormatter::Collect(results, Label);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].period, "aprilie 2025");
}

TEST(RunIssueFormatterTest, CollectKnowsWhichMessagesStateTheirOwnRemedy) {
    // Works on a copy of the firm, whose snapshot time is set before any result refers to it.
    auto snapshot = std::make_shared<FirmInfo>(*Firm("WEB"));
    // The snapshot is taken on 3 April at 10:00, three days after the period ends on 31 March.
    // That is late enough to cover the period and early enough for Caution to return a text, which
    // the assertion below requires before it is dereferenced.
    snapshot->snapshot_taken_at = local_days{2025y / April / 3} + hours{10};
    const auto caution = sagaweb::SnapshotFreshness::Caution(*snapshot, 2025y / March / 31);
    ASSERT_TRUE(caution);

    ReportResult cautioned = Result(snapshot);
    cautioned.warning = *caution;
    ReportResult appended = Result(snapshot, "rj");
    // Here the caution is only the tail of a longer warning. The first sentence still needs an
    // answer from the user, so the whole message must not count as stating its own remedy.
    appended.warning = "Registrul nu este actualizat. " + *caution;
    ReportResult too_old = Failed(snapshot, FailureReason::SnapshotTooOld);
    ReportResult empty_error = Failed(snapshot, FailureReason::Other);
    // An error that is set but empty differs from one never set: it stays empty, and "eroare
    // necunoscută" is not put in its place.
    empty_error.error = "";

    // Errors come before warnings, so the order of the issues is too_old, empty_error, cautioned,
    // appended, and not that of the list passed in. The indexes below rely on it.
    const auto issues = RunIssueFormatter::Collect(Results{cautioned, appended, too_old, empty_error}, Label);
    ASSERT_EQ(issues.size(), 4u);
    EXPECT_TRUE(issues[0].states_its_own_remedy);  // snapshot too old
    EXPECT_EQ(issues[1].message, "");              // an empty error text stays empty
    EXPECT_FALSE(issues[1].states_its_own_remedy);
    EXPECT_TRUE(issues[2].states_its_own_remedy);   // the caution itself
    EXPECT_FALSE(issues[3].states_its_own_remedy);  // the caution appended to another warning
}

// Fourteen results go in and three notes come out. The twelve monthly ones merge into one, and the
// other two stay apart because they differ in the install root or in the text.
TEST(RunIssueFormatterTest, TheSameOmissionNoteOfTwelveMonthsGivesOneNote) {
    const auto alfa = Firm("ALFA", "A1");
    const auto alfa_elsewhere = Firm("ALFA", "A1", "D:\\SAGA");
    Results results;
    for (unsigned m = 1; m <= 12; ++m) {
        const year_month ym = 2025y / month{m};
        // ym / last gives the real end of each month, 28 February for instance, so the twelve
        // results have twelve different periods and only the note's text is repeated.
        ReportResult r = Result(alfa, "bcl", ym / 1, ym / last);
        r.omission_note = "fără solduri zero";
        results.push_back(r);
    }
    // Same name, code, report and note as above; the install root alone makes it another firm.
    // Merging by name or code would lose this note.
    ReportResult other_root = Result(alfa_elsewhere, "bcl");
    other_root.omission_note = "fără solduri zero";
    results.push_back(other_root);
    ReportResult other_text = Result(alfa, "bcl");
    other_text.omission_note = "fără conturi închise";
    results.push_back(other_text);

    const auto issues = RunIssueFormatter::Collect(results, Label);
    ASSERT_EQ(issues.size(), 3u);
    // The run covers twelve months, yet a merged note can't name one of them, so no period is
    // expected.
    for (const auto& issue : issues) EXPECT_FALSE(issue.period);
}

TEST(RunIssueFormatterTest, ComposeStatusCountsErrorsAndWarnings) {
    struct Case {
        int failed, warned;
        const char* text;
    };
    // Errors are introduced by "cu" and warnings join them after a middle dot; warnings on their
    // own follow a dash. Each noun takes its singular for exactly 1, independently of the other: 1
    // and 1 gives "1 eroare · 1 avertisment".
    const Case cases[] = {
        {0, 0, "Finalizat."},
        {1, 0, "Finalizat cu 1 eroare."},
        {2, 3, "Finalizat cu 2 erori · 3 avertismente."},
        {0, 1, "Finalizat — 1 avertisment."},
        {1, 1, "Finalizat cu 1 eroare · 1 avertisment."},
        {0, 20, "Finalizat — 20 avertismente."},
    };
    for (const Case& c : cases) EXPECT_EQ(RunIssueFormatter::ComposeStatus(c.failed, c.warned), c.text);
}

// The header is built in a fixed order: overwriting collisions, artifact notices, headline,
// harmless collisions. What cost the user a file is thus read before anything else.
TEST(RunIssueFormatterTest, DetailsHeaderPutsOverwritingCollisionsFirst) {
    const auto a = Firm("ALFA"), b = Firm("BETA");
    // The overwrite flag also sets the cause and the colliding firms, so the three fields can't
    // contradict each other. The harmless variant shares a folder but has no cause and no
    // colliding firms.
    auto collision = [&](std::string folder, bool overwrite) {
        return reports::OutputFolderCollision{.folder = std::move(folder),
                                              .firms = {a, b},
                                              .files_overwrite = overwrite,
                                              .cause = overwrite ? reports::OutputFolderCollisionCause::SameName
                                                                 : reports::OutputFolderCollisionCause::None,
                                              .colliding = overwrite ? std::vector{a, b} : std::vector<FirmInfoPtr>{}};
    };
    // The harmless collision sits between the two overwriting ones, so a header that merely
    // followed the input order would fail. The overwriting ones keep their own order, one before
    // two.
    const RunIssueFormatter::Collisions collisions = {collision("/o/one", true), collision("/o/harmless", false),
                                                      collision("/o/two", true)};
    const auto problem =
        run::RunArtifactNotice::Failed(run::RunArtifactKind::StatusMatrix, "/o/stare.xlsx", true, "disc plin");
    const std::vector<RunIssueFormatter::Issue> errors = {{Kind::Error, "ALFA", "Jurnal", "eșuat"}};

    const auto header = RunIssueFormatter::ComposeDetailsHeader(errors, std::nullopt, {problem}, &collisions);
    using reports::OutputFolderCollision;
    // The parts are joined by one blank line, with none at the end. The expected text calls
    // Describe itself, so the test fixes the order and the separators but not the wording of a
    // collision or a notice.
    EXPECT_EQ(header, OutputFolderCollision::Describe(collisions[0]) + "\n\n" +
                          OutputFolderCollision::Describe(collisions[2]) + "\n\n" + problem.Describe() + "\n\n" +
                          "Următoarele rapoarte au eșuat:\n\n" + OutputFolderCollision::Describe(collisions[1]));
    // No report failed here; the overwriting collisions are enough to open the dialog and to offer
    // support.
    EXPECT_TRUE(RunIssueFormatter::ShouldAutoOpenDetails(0, {}, &collisions));
    EXPECT_TRUE(RunIssueFormatter::HasAnythingWorthSupport({}, std::nullopt, {}, &collisions));
    // Only a harmless collision: nothing to show, but the header still describes it.
    const RunIssueFormatter::Collisions harmless = {collisions[1]};
    EXPECT_FALSE(RunIssueFormatter::HasAnythingToShow({}, std::nullopt, {}, &harmless));
    EXPECT_EQ(RunIssueFormatter::ComposeDetailsHeader({}, std::nullopt, {}, &harmless),
              OutputFolderCollision::Describe(collisions[1]));
}

//! Firms that share a folder and file names but are not all in the run lose
//! nothing in it: a clean run does not open its details for them, and their
//! note follows the headline as a harmless collision's does.
TEST(RunIssueFormatterTest, FirmsOutsideTheRunOpenNoDetails) {
    const auto a = Firm("ALFA"), b = Firm("BETA");
    // Equal in kind to an overwriting collision of the previous test except for not_in_run: with
    // BETA absent, ALFA is the only colliding firm that writes to the folder in this run.
    const reports::OutputFolderCollision outside{.folder = "/o/comun",
                                                 .firms = {a, b},
                                                 .files_overwrite = true,
                                                 .cause = reports::OutputFolderCollisionCause::SameName,
                                                 .colliding = {a, b},
                                                 .not_in_run = {b}};
    const RunIssueFormatter::Collisions collisions = {outside};
    EXPECT_FALSE(RunIssueFormatter::ShouldAutoOpenDetails(0, {}, &collisions));
    EXPECT_FALSE(RunIssueFormatter::HasAnythingToShow({}, std::nullopt, {}, &collisions));
    EXPECT_FALSE(RunIssueFormatter::HasAnythingWorthSupport({}, std::nullopt, {}, &collisions));
    const std::vector<RunIssueFormatter::Issue> errors = {{Kind::Error, "ALFA", "Jurnal", "eșuat"}};
    // The description comes after the headline, although files_overwrite is true. Had both firms
    // been in the run it would come before it.
    EXPECT_EQ(RunIssueFormatter::ComposeDetailsHeader(errors, std::nullopt, {}, &collisions),
              "Următoarele rapoarte au eșuat:\n\n" + reports::OutputFolderCollision::Describe(outside));
}

//! A run refused before its first result says once that it did not start.
TEST(RunIssueFormatterTest, ARunThatDidNotStartSaysSoOnce) {
    // A message that already opens with "Rularea nu pornește:" is returned unchanged; the one
    // below lacks that opening and gets it put in front.
    EXPECT_EQ(RunIssueFormatter::ComposeNotStarted("Rularea nu pornește: șablonul nu deosebește rapoartele."),
              "Rularea nu pornește: șablonul nu deosebește rapoartele.");
    EXPECT_EQ(RunIssueFormatter::ComposeNotStarted("Folderul „/r” nu a putut fi creat: acces refuzat."),
              "Rularea nu pornește: Folderul „/r” nu a putut fi creat: acces refuzat.");
}

TEST(RunIssueFormatterTest, DetailsHeadlineAndWhatTheDialogDoes) {
    using Issue = RunIssueFormatter::Issue;
    const Issue error{Kind::Error, "A", "R", "m"};
    const Issue warning{Kind::Warning, "A", "R", "m"};
    // The last true marks a warning that states its own remedy, the one difference from the plain
    // warning above.
    const Issue remedied{Kind::Warning, "A", "R", "m", std::nullopt, std::nullopt, true};
    const Issue skipped{Kind::Skipped, "A", "R", "m"};
    const Issue empty{Kind::SkippedEmpty, "A", "R", "m"};
    const Issue note{Kind::Note, "A", "R", "m"};
    struct Case {
        std::vector<Issue> issues;
        const char* headline;
        bool worth_support;
    };
    // The kinds present choose the headline, not their order: note comes first in two cases and
    // never decides. Errors outrank warnings, then Skipped, SkippedEmpty and Note. A single
    // remedied warning is enough to drop the hint about the registers. Support is worth asking for
    // when there is an error or a warning without its own remedy, so warning with remedied gives
    // true and remedied alone gives false.
    const Case cases[] = {
        {{error, warning}, "Unele rapoarte au eșuat, iar altele au avertismente:", true},
        {{error, skipped}, "Următoarele rapoarte au eșuat:", true},
        {{warning, remedied}, "Următoarele rapoarte au avertismente:", true},
        {{remedied}, "Următoarele rapoarte au avertismente:", false},
        {{warning},
         "Următoarele rapoarte au avertismente (datele sursă există, dar registrul nu este actualizat în "
         "Saga):",
         true},
        {{note, empty, skipped}, "Rularea s-a încheiat cu succes. Unele rapoarte nu se aplică acestor firme:", false},
        {{note, empty}, "Rularea s-a încheiat cu succes. Unele rapoarte nu aveau date pentru perioada cerută:", false},
        {{note}, "Rularea s-a încheiat cu succes. Câteva precizări despre ce conțin rapoartele:", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunIssueFormatter::ComposeDetailsHeader(c.issues, std::nullopt, {}, nullptr), c.headline);
        EXPECT_EQ(RunIssueFormatter::HasAnythingWorthSupport(c.issues, std::nullopt, {}, nullptr), c.worth_support)
            << c.headline;
        // Holds even for a lone note: it can be shown on request, although it neither opens the
        // dialog nor asks for support.
        EXPECT_TRUE(RunIssueFormatter::HasAnythingToShow(c.issues, std::nullopt, {}, nullptr));
    }
    // Warnings and skips alone never open the dialog by themselves; failures do.
    EXPECT_FALSE(RunIssueFormatter::ShouldAutoOpenDetails(0, {}, nullptr));
    EXPECT_TRUE(RunIssueFormatter::ShouldAutoOpenDetails(1, {}, nullptr));
    // A banner's detail replaces the headline and always asks for support.
    const auto banner = RunIssueFormatter::ComposeLocalBanner();
    // The error passed along leaves no trace in the header: the banner's detail stands alone,
    // without "Următoarele rapoarte au eșuat:".
    EXPECT_EQ(RunIssueFormatter::ComposeDetailsHeader({error}, banner, {}, nullptr), banner.detail);
    EXPECT_TRUE(RunIssueFormatter::HasAnythingWorthSupport({}, banner, {}, nullptr));
}

TEST(RunIssueFormatterTest, BodyListsSectionsGroupsFootersAndCapsNotes) {
    using Issue = RunIssueFormatter::Issue;
    // The notes of ALFA and GAMA have the same setting but BETA stands between them, which checks
    // that notes are grouped by setting and not just when they are neighbours.
    std::vector<Issue> issues = {
        {Kind::Error, "ALFA SRL", "Jurnal cumpărări", "baza de date lipsește", std::nullopt, "martie 2025"},
        {Kind::SkippedEmpty, "BETA", "State de plată", "fără salarii", std::nullopt, "aprilie 2025"},
        {Kind::Note, "ALFA SRL", "Balanță", "fără conturi închise", "Setare: conturi închise"},
        {Kind::Note, "BETA", "Fișe", "fără solduri zero", "Setare: solduri"},
        {Kind::Note, "GAMA", "Balanță", "fără conturi închise", "Setare: conturi închise"},
    };
    // Sections without issues are left out, heading included, so there is none for warnings. A
    // setting is printed once, below the notes that share it, and a blank line separates groups as
    // well as sections. Lines end in \r\n, but the last has no line break.
    EXPECT_EQ(RunIssueFormatter::ComposeBody(issues),
              "Erori:\r\n"
              "  ✗ ALFA SRL — Jurnal cumpărări, martie 2025: baza de date lipsește\r\n"
              "\r\n"
              "Omise (nu existau date pentru perioadă):\r\n"
              "  ↷ BETA — State de plată, aprilie 2025: fără salarii\r\n"
              "\r\n"
              "Precizări (rapoartele au fost generate):\r\n"
              "  · ALFA SRL — Balanță: fără conturi închise\r\n"
              "  · GAMA — Balanță: fără conturi închise\r\n"
              "  Setare: conturi închise\r\n"
              "\r\n"
              "  · BETA — Fișe: fără solduri zero\r\n"
              "  Setare: solduri");

    // Twelve notes are listed and the rest are counted: 13 leaves 1 and 32 leaves 20. From 20 on,
    // Romanian puts "de" between the number and the noun.
    for (const auto& [notes, tail] : {std::pair{13, "  … și încă 1 rapoarte."}, {32, "  … și încă 20 de rapoarte."}}) {
        std::vector<Issue> many;
        for (int i = 0; i < notes; ++i) many.push_back({Kind::Note, "F" + std::to_string(i), "R", "n"});
        const std::string body = RunIssueFormatter::ComposeBody(many);
        EXPECT_TRUE(body.ends_with(tail)) << body;
        // Numbering starts at 0, so F11 is the twelfth and last note listed and F12 the first one
        // left out.
        EXPECT_NE(body.find("F11 —"), std::string::npos);
        EXPECT_EQ(body.find("F12 —"), std::string::npos);
    }
}

}  // namespace
}  // namespace tallyvane::ui
