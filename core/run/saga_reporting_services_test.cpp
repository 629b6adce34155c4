/*
 * Builds SagaReportingServices from settings and checks what its registry, firm list, runner, file
 * writer and signer do together. Apart from the order and word checks, the tests generate a Saga
 * installation, open it through a Firebird server and are skipped when the environment offers
 * none. A run hands its report results to a callback, and a StatementRecorder alive during the run
 * collects the SQL, which is then counted or searched for words Firebird 2.5 lacks. The output
 * test calls PrepareOutputFor before each run, because the writer and the signer keep their state
 * from one run to the next.
 */
#include "core/run/saga_reporting_services.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/common/text_case.h"
#include "core/data/statement_recorder.h"
#include "core/output/signing/pdf_signing_service.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_registry.h"
#include "core/repositories/firms/firm_repository.h"
#include "core/run/bulk_runner.h"
#include "platform/pkcs12_folder_store.h"
#include "testing/connection/saga_test_server.h"
#include "testing/saga/temp_folder.h"
#include "testing/signing/child_process.h"
#include "testing/signing/test_pki.h"

namespace tallyvane::run {
namespace {

// Walks both lists with one forward index, so the registry may leave out keys of
// kRegistrationOrder but may not reorder them. With an order of a, b, c the keys a, c pass, while
// c, a fail: after c the index stands past the end and a is no longer found.
TEST(SagaReportingServicesTest, TheRegistryKeepsTheReportListsOrder) {
    // The folder does not have to exist: reading the registry's keys needs neither an installation
    // nor a server.
    const SagaReportingServices services(SagaReportingSettings{.saga = {.saga_folder = "/tallyvane-nowhere"}});
    const auto& order = SagaReportingServices::kRegistrationOrder;
    std::size_t next = 0;
    for (const auto& key : services.Registry().Keys()) {
        while (next < order.size() && !common::EqualsOrdinalIgnoreCase(order[next], key)) ++next;
        ASSERT_LT(next, order.size()) << key << " is out of the report list's order";
        // Stepping past the match makes a key registered twice fail as well, since the second one
        // has to be found further on.
        ++next;
    }
    // A duplicate in the order itself would let a repeated key slip through the walk above, so the
    // list is checked for distinct entries too. This comparison is case-sensitive, unlike the one
    // in the loop.
    EXPECT_EQ(std::set<std::string_view>(order.begin(), order.end()).size(), order.size());
}

TEST(SagaReportingServicesTest, TheWiredRunnerReadsTheConfiguredInstallation) {
    const testing::SagaFixture saga({.seed = 81, .firms = 2, .months = 1});
    auto options = connection::TestServerOptions(saga.Installation().root.string());
    if (!options) GTEST_SKIP() << "no Firebird server in the environment";
    const SagaReportingServices services(SagaReportingSettings{.saga = *options});

    const auto firms = services.Firms().ListFirms({});
    ASSERT_EQ(firms.size(), 2u);
    EXPECT_TRUE(services.Firms().EnrichWithLetterhead(firms[0], {})->letterhead_loaded);

    // A key without a generator is refused by the wired runner with the registry's own list.
    auto stream = services.Runner().Run(RunOptions{.report_keys = {"nu-exista"}, .output_root = "/tmp"}, {});
    try {
        // The refusal is expected here and not from Run itself: the stream is created outside the
        // try block, so an exception thrown by that call would escape and fail the test.
        stream.Next();
        FAIL() << "an unregistered key must be refused";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unknown report keys: nu-exista. Known: " + services.Registry().KnownKeys());
    }
}

//! The endings of the files a run's succeeded reports wrote ("csv", "pdf"), each once; and whether
//! every PDF among them carries a valid signature.
struct Written {
    std::set<std::string> endings;
    // Also stays true when no PDF was written at all, so it means something only together with
    // "pdf" in endings.
    bool pdfs_signed = true;
};

// Applies the run's output choices, runs it and reads back the files its results name. The writer
// and the signer belong to services and outlive the call, so the order of calls in a test matters:
// a run without choices of its own shows what the previous one left behind.
Written RunAndRead(SagaReportingServices& services, const RunOptions& run) {
    services.PrepareOutputFor(run);
    Written written;
    services.Runner().Run(run, {}, [&](const reports::ReportResult& result) {
        EXPECT_EQ(result.status, reports::ReportStatus::Succeeded) << result.error.value_or("");
        for (const std::string& file : result.files) {
            // extension() keeps the dot, so ".pdf" becomes "pdf". A file without an extension
            // would make substr(1) throw, so this relies on the reports' files having one.
            const std::string ending = std::filesystem::path(file).extension().string().substr(1);
            written.endings.insert(ending);
            if (ending != "pdf") continue;
            std::string report;
            // pdfsig is an outside program that must be installed where the test runs. Its printed
            // text is what gets judged, not its exit code.
            testing::RunProgram({"pdfsig", file}, &report);
            // One PDF without a valid signature turns the flag false for the whole run, and later
            // signed ones cannot turn it back.
            written.pdfs_signed = written.pdfs_signed && report.find("Signature is Valid.") != std::string::npos;
        }
        return true;
    });
    return written;
}

//! The settings window saved other formats and signing: the next run is written that way, and a run
//! that names neither leaves the writer and the signer as the last one set them.
TEST(SagaReportingServicesTest, ARunIsWrittenInTheFormatsAndWithTheSigningItAsksFor) {
    const testing::SagaFixture saga({.seed = 82, .firms = 1, .months = 1});
    auto options = connection::TestServerOptions(saga.Installation().root.string());
    if (!options) GTEST_SKIP() << "no Firebird server in the environment";
    const testing::TempFolder out{"tallyvane-run-output"};
    testing::TestPki pki(out.Path() / "pki");
    std::filesystem::create_directories(out.Path() / "certificates");
    // The certificate is written into the same folder that the signer's Pkcs12FolderStore is given
    // below, so signing can find it once a run turns it on.
    pki.WritePkcs12(pki.Issue("contabil", {.common_name = "Ionela Taranu"}), out.Path() / "certificates" / "c.p12",
                    std::nullopt);
    // As the program starts: PDF only, unsigned.
    auto signer = std::make_shared<output::PdfSigningService>(
        output::SignatureOptions{},
        std::make_shared<platform::Pkcs12FolderStore>(out.Path() / "certificates", nullptr));
    // The test keeps its own pointer to the signer, which lets it ask for the state after the last
    // run, when no PDF is left to inspect.
    SagaReportingServices services(
        SagaReportingSettings{.saga = *options, .output = {.file_formats = {"Pdf"}}, .pdf_signer = signer});

    // One month and one report keep the runs short. The same RunOptions is changed from run to
    // run, so a field that is not reassigned carries over; each run gets a folder of its own.
    RunOptions run{.from = std::chrono::year{2024} / 1 / 1,
                   .to = std::chrono::year{2024} / 1 / 31,
                   .report_keys = {"balVerS"},
                   .output_root = (out.Path() / "pornire").string()};
    Written written = RunAndRead(services, run);
    EXPECT_EQ(written.endings, (std::set<std::string>{"pdf"}));
    EXPECT_FALSE(written.pdfs_signed);

    run.output_root = (out.Path() / "salvat").string();
    run.file_formats = std::vector<std::string>{"Csv", "Pdf"};
    run.pdf_signing = PdfSigningChoice{.sign_pdfs = true, .visible_stamp = false};
    written = RunAndRead(services, run);
    EXPECT_EQ(written.endings, (std::set<std::string>{"csv", "pdf"}));
    EXPECT_TRUE(written.pdfs_signed);
    // The writer lists its formats in its own order: the run asked for Csv first, yet Pdf comes
    // first here.
    EXPECT_EQ(services.FileWriter().EnabledFormats(), (std::vector<std::string>{"Pdf", "Csv"}));

    // Neither named, or no format at all: as the run before left them.
    run.output_root = (out.Path() / "apoi").string();
    // An empty list is a different value from an absent one, but has to count the same: taken
    // literally it would turn every format off and the run would write nothing. The expected csv
    // and pdf come from the run before.
    run.file_formats = std::vector<std::string>{};
    run.pdf_signing.reset();
    written = RunAndRead(services, run);
    EXPECT_EQ(written.endings, (std::set<std::string>{"csv", "pdf"}));
    EXPECT_TRUE(written.pdfs_signed);

    run.output_root = (out.Path() / "nesemnat").string();
    run.file_formats = std::vector<std::string>{"Csv"};
    // A default choice is still a choice, unlike the reset above: it has to switch off the signing
    // that the second run turned on.
    run.pdf_signing = PdfSigningChoice{};
    written = RunAndRead(services, run);
    EXPECT_EQ(written.endings, (std::set<std::string>{"csv"}));
    // With only CSV written, pdfs_signed would be true whatever the signer does, so the signer
    // itself is asked.
    EXPECT_FALSE(signer->IsEnabled());
}

//! How many of the statements hold `part`.
std::size_t CountHolding(const std::vector<std::string>& statements, std::string_view part) {
    // Counts statements, not occurrences: one that holds the part twice adds one. The search is
    // case-sensitive, so the part must be spelled as the SQL sends it.
    std::size_t count = 0;
    for (const std::string& statement : statements) {
        if (statement.find(part) != std::string::npos) ++count;
    }
    return count;
}

//! A run of several months reads what every month reads alike once per firm: the catalogue of
//! the optional tables, the chart of accounts, each report's signature lines and the register's
//! freshness counts.
TEST(SagaReportingServicesTest, AFirmsRunReadsItsBooksFactsOncePerRun) {
    const testing::TempFolder out{"tallyvane-run-facts"};
    const testing::SagaFixture saga({.seed = 53, .firms = 2, .months = 3});
    auto options = connection::TestServerOptions(saga.Installation().root.string());
    if (!options) GTEST_SKIP() << "no Firebird server in the environment";
    const SagaReportingServices services(SagaReportingSettings{.saga = *options, .output = {.file_formats = {"Csv"}}});
    // The recorder is passed to nobody, so it has to be alive before the run starts; its
    // statements are read once the run is over.
    const data::StatementRecorder recorder;
    const RunOptions run{.from = std::chrono::year{2024} / 1 / 1,
                         .to = std::chrono::year{2024} / 3 / 31,
                         .report_keys = {"jc", "facturi", "rcasa", "rbanca"},
                         .output_root = out.Path().string(),
                         .granularity = common::PeriodGranularity::Month};
    // The firms are gathered from the results, and the expected counts below are multiples of
    // their number instead of a fixed two.
    std::set<std::string> firms;
    std::size_t results = 0;
    services.Runner().Run(run, {}, [&](const reports::ReportResult& result) {
        ++results;
        firms.insert(result.request.firm->code);
        EXPECT_EQ(result.status, reports::ReportStatus::Succeeded) << result.error.value_or("");
        return true;
    });
    // Without any firm the equalities below would compare zero with zero and prove nothing.
    ASSERT_FALSE(firms.empty());
    // Three months times four report keys for each firm, so two firms give 24 results.
    EXPECT_EQ(results, firms.size() * 3 * 4);
    const std::vector<std::string> statements = recorder.Statements();
    // The searched texts are pieces of the real queries. Rewording one of those queries brings its
    // count to zero and fails here, even if it is still sent once per firm.
    EXPECT_EQ(CountHolding(statements, "FROM rdb$relations r WHERE r.rdb$relation_name IN"), firms.size());
    EXPECT_EQ(CountHolding(statements, "FROM conturi ORDER BY cont"), firms.size());
    // The freshness counts of the register's months: per day over the run, once.
    EXPECT_EQ(CountHolding(statements, "SELECT data, 0, COUNT(*) FROM registru"), firms.size());
    // This is the other form of the freshness count; seeing it even once means that the counts per
    // day did not serve all the months.
    EXPECT_EQ(CountHolding(statements, "SELECT (SELECT COUNT(*) FROM registru"), 0u);
    // JCUMP, JVANZ and CASA; the bank register prints no signature lines.
    EXPECT_EQ(CountHolding(statements, "FROM SEMNATURI"), firms.size() * 3);
}

//! The statement as the server parses it for words: upper case, with string
//! literals, quoted names and comments blanked out.
std::string Words(std::string_view sql) {
    // Each branch leaves i on the last character of what it skips and the loop's own increment
    // steps past it. A literal or comment that never closes sets i to the size, which ends the
    // loop. A doubled quote needs no case of its own: 'a''b' is read as two literals side by side,
    // both blanked.
    std::string words;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = sql.find(c, i + 1);
            i = end == std::string_view::npos ? sql.size() : end;
            // A space stands in for the skipped text so that the words on either side do not run
            // together into a new one.
            words += ' ';
        } else if (sql.substr(i, 2) == "--") {
            const std::size_t end = sql.find('\n', i);
            i = end == std::string_view::npos ? sql.size() : end;
            words += ' ';
        } else if (sql.substr(i, 2) == "/*") {
            const std::size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 1;
            words += ' ';
        } else {
            // toupper is undefined for negative values, which a plain char can hold for bytes
            // beyond ASCII, hence the cast.
            words += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return words;
}

// The characters that continue an unquoted name. Underscore and dollar matter: without them RANK
// would be found in DENSE_RANK.
bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

//! The words of the statement that Firebird 2.5 does not know: window
//! functions, the boolean type and its literals, OFFSET/FETCH, the
//! statistical aggregates, LOCALTIME, and the system tables of later versions.
std::vector<std::string> Firebird3Words(std::string_view sql) {
    static const std::vector<std::string> kLater = {
        "OVER",      "ROW_NUMBER",     "RANK",        "DENSE_RANK", "PERCENT_RANK",    "CUME_DIST",       "NTILE",
        "LAG",       "LEAD",           "FIRST_VALUE", "LAST_VALUE", "NTH_VALUE",       "BOOLEAN",         "TRUE",
        "FALSE",     "UNKNOWN",        "OFFSET",      "FETCH",      "STDDEV_POP",      "STDDEV_SAMP",     "VAR_POP",
        "VAR_SAMP",  "COVAR_POP",      "COVAR_SAMP",  "CORR",       "REGR_SLOPE",      "REGR_INTERCEPT",  "REGR_COUNT",
        "LOCALTIME", "LOCALTIMESTAMP", "RDB$CONFIG",  "SEC$USERS",  "MON$TABLE_STATS", "RDB$PUBLICATIONS"};
    const std::string words = Words(sql);
    std::vector<std::string> found;
    for (const std::string& word : kLater) {
        // The search goes on after a hit inside a longer name. In "LEADER, LEAD" the first hit is
        // followed by E and does not count, while the second stands alone and does.
        for (std::size_t at = words.find(word); at != std::string::npos; at = words.find(word, at + 1)) {
            const bool starts = at == 0 || !IsNamePart(words[at - 1]);
            const bool ends = at + word.size() == words.size() || !IsNamePart(words[at + word.size()]);
            if (starts && ends) {
                found.push_back(word);
                // One whole-word hit is enough, so a word is reported once however often it
                // occurs. The result follows the order of kLater, not of the statement.
                break;
            }
        }
    }
    return found;
}

TEST(SagaReportingServicesTest, TheCheckOfFirebird3WordsFindsThemAndNothingElse) {
    // ROW_NUMBER comes first in the statement but second in the result, because the list above has
    // OVER first.
    EXPECT_EQ(Firebird3Words("SELECT ROW_NUMBER() OVER (PARTITION BY p.cod) FROM clienti p"),
              (std::vector<std::string>{"OVER", "ROW_NUMBER"}));
    EXPECT_EQ(Firebird3Words("SELECT 1 FROM rdb$database WHERE x IS TRUE"), std::vector<std::string>{"TRUE"});
    // Each listed word here is hidden in a different way: in a literal, in a quoted alias, as the
    // start of leader and over_due, and in a comment.
    EXPECT_TRUE(Firebird3Words("SELECT 'OVER ( TRUE' AS \"RANK\", leader, over_due -- lag\nFROM t").empty());
    EXPECT_TRUE(Firebird3Words("SELECT MIN(p.rdb$db_key) FROM furnizori p GROUP BY p.cod").empty());
}

//! Every statement any report sends, over the books of both Saga products,
//! also runs on the Firebird 2.5 server of an older Saga installation.
TEST(SagaReportingServicesTest, EveryStatementOfEveryReportRunsOnFirebird25) {
    // No 2.5 server takes part. The reports run on the test server, and the statements recorded
    // there are then judged by their words alone.
    const testing::TempFolder out{"tallyvane-fb25"};
    std::vector<std::string> statements;
    for (const testing::FixtureProduct product :
         {testing::FixtureProduct::ContabilitateFinanciara, testing::FixtureProduct::PartidaSimpla}) {
        const testing::SagaFixture saga({.seed = 25, .firms = 2, .months = 2, .product = product});
        auto options = connection::TestServerOptions(saga.Installation().root.string());
        if (!options) GTEST_SKIP() << "no Firebird server in the environment";
        // Tells the connection which product the folder holds. The cast goes by number, so the
        // enumerators of FixtureProduct and SagaProduct must keep matching values.
        options->installs = std::make_shared<const connection::SagaInstallList>(connection::SagaInstallList{
            {saga.Installation().root.string(), static_cast<models::SagaProduct>(product)}});
        const SagaReportingServices services(
            SagaReportingSettings{.saga = *options, .output = {.file_formats = {"Csv"}}});
        const data::StatementRecorder recorder;
        RunOptions run{.from = std::chrono::year{2024} / 1 / 1,
                       .to = std::chrono::year{2024} / 2 / 29,
                       .report_keys = services.Registry().Keys(),
                       .output_root = (out.Path() / std::to_string(static_cast<int>(product))).string()};
        int results = 0;
        services.Runner().Run(run, {}, [&](const reports::ReportResult& result) {
            ++results;
            // Only a failure counts against the report: with every registered key run on both
            // products, a status other than Succeeded is accepted as long as it is not Failed.
            EXPECT_NE(result.status, reports::ReportStatus::Failed)
                << result.request.report_key << " for " << result.request.firm->name << ": "
                << result.error.value_or("");
            return true;
        });
        EXPECT_GT(results, 0);
        const auto recorded = recorder.Statements();
        // Copied out before the recorder of this product goes out of scope at the end of the
        // round.
        statements.insert(statements.end(), recorded.begin(), recorded.end());
    }
    // Guards the check below, which would pass without looking at anything if the recorder had
    // collected nothing.
    EXPECT_GT(statements.size(), 100u);
    // A statement sent for several firms or months is reported once.
    std::set<std::string> refused;
    for (const std::string& statement : statements) {
        if (!Firebird3Words(statement).empty()) refused.insert(statement);
    }
    for (const std::string& statement : refused) {
        // front() has an element, since only statements with at least one such word are in the
        // set. ADD_FAILURE does not stop the test, so all the refused statements are listed in one
        // go.
        ADD_FAILURE() << "Firebird 2.5 lacks " << Firebird3Words(statement).front() << " in:\n" << statement;
    }
}

}  // namespace
}  // namespace tallyvane::run
