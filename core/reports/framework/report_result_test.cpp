/*
 * Checks how report requests and results compare, and how exceptions become failed results. Small
 * builders supply a firm, a March 2025 request and an unreachable-server exception, and the tests
 * pass these through the Fail and Skipped factories or fill a ReportResult directly. The failure
 * tests look at three things the factories derive from an exception: the message, the classified
 * reason and the server name. Two table-driven tests feed engine errors through Fail and compare
 * the whole sentence, so a change of wording or spacing in those messages shows up here.
 */
#include "core/reports/framework/report_result.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "core/connection/fb_exception.h"
#include "core/connection/saga_server_unreachable_exception.h"
#include "core/reports/framework/skip_reasons.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/operations/activity_operator_cache.h"
#include "core/sagaweb/snapshot_too_old_exception.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using models::FailureReason;

// The firm pointer is moved into the request, so two requests share a firm object only when the
// caller passes copies of one pointer.
ReportRequest Request(models::FirmInfoPtr firm) {
    return ReportRequest{.firm = std::move(firm), .from = 2025y / 3 / 1, .to = 2025y / 3 / 31, .report_key = "jc"};
}

// Makes a new object on every call. Since requests compare firms by address, Request(Firm()) built
// twice gives two unequal requests; a test that needs equality has to keep one request or one firm
// pointer.
models::FirmInfoPtr Firm() { return std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = "105"}); }

// Returns a fresh exception with the same arguments each time, which lets a test throw one and
// take the expected text from another.
connection::SagaServerUnreachableException Unreachable() {
    return connection::SagaServerUnreachableException("saga-server", "C:\\SAGA\\105\\cont_baza.fdb", 15, 3050, 10060);
}

TEST(ReportRequestTest, DefaultsOfTheContract) {
    const ReportRequest request = Request(Firm());
    EXPECT_EQ(request.granularity, common::PeriodGranularity::Month);
    EXPECT_TRUE(request.options.Empty());
    EXPECT_TRUE(request.accounts.empty());
    // The condition is false just when both optionals are empty, so one check covers the warning
    // and its kind.
    EXPECT_FALSE(request.staleness_warning || request.staleness_kind);
}

TEST(ReportRequestTest, FirmAndSharedObjectsCompareByIdentity) {
    const auto firm = Firm();
    const auto cache = std::make_shared<repositories::BalanceAggregateCache>();
    const auto operators = std::make_shared<repositories::ActivityOperatorCache>();
    ReportRequest a = Request(firm);
    a.balance_cache = cache;
    a.activity_operators = operators;
    a.accounts = {"401", "5121"};
    // Copying the request copies its shared pointers, so both sides point at the same firm and
    // caches and compare equal. Each later block starts again from this state with b = a; without
    // that reset an earlier difference would hide whether the next field counts.
    ReportRequest b = a;
    EXPECT_EQ(a, b);

    // The copy has equal contents at another address, which is enough to make the requests differ.
    b.firm = std::make_shared<const models::FirmInfo>(*firm);  // same firm, another object
    EXPECT_NE(a, b);

    b = a;
    b.balance_cache = std::make_shared<repositories::BalanceAggregateCache>();
    EXPECT_NE(a, b);

    b = a;
    b.activity_operators = std::make_shared<repositories::ActivityOperatorCache>();
    EXPECT_NE(a, b);

    b = a;
    b.accounts.push_back("411");
    EXPECT_NE(a, b);

    b = a;
    // Both staleness fields change together, so this shows that the pair affects equality, not
    // which of the two does.
    b.staleness_warning = "Registrul poate fi incomplet.";
    b.staleness_kind = repositories::StalenessKind::InteriorGap;
    EXPECT_NE(a, b);
}

TEST(ReportResultTest, SkippedResult) {
    const auto request = Request(Firm());
    // The status comes from the factory and not from the reason: even with SkipReason::None the
    // result is Skipped, and Succeeded() is false.
    const auto none = ReportResult::Skipped(request, SkipReason::None, std::nullopt);
    EXPECT_EQ(none.status, ReportStatus::Skipped);
    EXPECT_FALSE(none.Succeeded());
    EXPECT_EQ(SkipReasons::ToTelemetryToken(none.skip), "none");

    const auto skipped = ReportResult::Skipped(request, SkipReason::PartidaSimpla, "Nu se aplică.");
    // Holds because the same request object went into the factory; a second Request(Firm()) would
    // carry another firm address.
    EXPECT_EQ(skipped.request, request);
    EXPECT_TRUE(skipped.files.empty());
    EXPECT_EQ(skipped.row_count, 0);
    EXPECT_EQ(skipped.elapsed, nanoseconds::zero());
    EXPECT_FALSE(skipped.error.has_value());
    EXPECT_EQ(skipped.skip, SkipReason::PartidaSimpla);
    EXPECT_EQ(skipped.skip_note, "Nu se aplică.");
    EXPECT_EQ(skipped.reason, models::FailureReason::None);
}

TEST(ReportResultTest, SucceededResultIsMadeDirectly) {
    const ReportResult result{
        .request = Request(Firm()), .files = {"/out/jc.pdf"}, .row_count = 212, .elapsed = milliseconds{1834}};
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.reason, models::FailureReason::None);
    EXPECT_EQ(result.skip, SkipReason::None);
}

TEST(ReportResultTest, FailFromTheUnreachableServerItself) {
    const auto result = ReportResult::Fail(Request(Firm()), milliseconds{40}, Unreachable());
    EXPECT_EQ(result.status, ReportStatus::Failed);
    // The expected text is copied into a string because the temporary exception, and the buffer
    // what() points to, end with this expression.
    EXPECT_EQ(result.error, std::string(Unreachable().what()));
    EXPECT_EQ(result.reason, models::FailureReason::HostUnreachable);
    EXPECT_EQ(result.failed_server, "saga-server");
    // Milliseconds convert to the field's nanoseconds without loss, so 40 ms compares equal to
    // 40,000,000 ns.
    EXPECT_EQ(result.elapsed, milliseconds{40});
    EXPECT_TRUE(result.files.empty());
}

TEST(ReportResultTest, FailFromAWrappedUnreachableServerHasItsReasonButNoServer) {
    try {
        try {
            throw Unreachable();
        } catch (...) {
            // throw_with_nested has to run inside the handler, where the unreachable-server
            // exception is still the current one and can be stored in the new exception.
            std::throw_with_nested(std::runtime_error("Raportul nu a putut fi generat."));
        }
    } catch (const std::exception& wrapper) {
        // The wrapper is caught by reference, so its nested part survives and Fail can reach it.
        // The message comes from the outer exception and the reason from the inner one, while the
        // server stays empty because the outer exception is not itself an unreachable server.
        const auto result = ReportResult::Fail(Request(Firm()), milliseconds{1}, wrapper);
        EXPECT_EQ(result.error, "Raportul nu a putut fi generat.");
        EXPECT_EQ(result.reason, models::FailureReason::HostUnreachable);
        EXPECT_FALSE(result.failed_server.has_value());
    }
}

TEST(ReportResultTest, PartWayFailureKeepsFilesAndRows) {
    const sagaweb::SnapshotTooOldException too_old("Alfa", local_days{2025y / 3 / 2}, 2025y / 3 / 31);
    // The file list and the row count select the longer overload; the shorter one, used below, has
    // no place for partial output.
    const auto result = ReportResult::Fail(Request(Firm()), {"/out/a.xlsx"}, 12, milliseconds{5}, too_old);
    EXPECT_EQ(result.files, std::vector<std::string>{"/out/a.xlsx"});
    EXPECT_EQ(result.row_count, 12);
    EXPECT_EQ(result.reason, models::FailureReason::SnapshotTooOld);
    EXPECT_FALSE(result.failed_server.has_value());

    const auto other = ReportResult::Fail(Request(Firm()), milliseconds{5}, std::runtime_error("boom"));
    // An exception type without a classification of its own ends up as Other, not None, so a
    // failed job still carries a reason.
    EXPECT_EQ(other.reason, models::FailureReason::Other);
}

//! The engine's word that a firm's database file is damaged or cut short
//! becomes one sentence naming the firm, the engine's text after it on the
//! same line; a file that is missing, or any other failure, keeps its message.
TEST(ReportResultTest, ADamagedFirmDatabaseFailsWithOneSentenceNamingTheFirm) {
    // The two trailing spaces in the name are deliberate input: the expected sentences close the
    // quotation mark right after SRL, so the name has to be trimmed.
    const auto firm = std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = "0002", .name = "Alfa SRL  "});
    const std::string truncated =
        "I/O error during \"read\" operation for file \"/saga/0002/CONT_BAZA.FDB\"\n-File size is less than expected";
    struct Case {
        const char* name;
        std::string message;
        std::vector<std::intptr_t> codes;
        bool nested;
        // An empty value means that the message must come through unchanged, line breaks included.
        std::optional<std::string> expected;
    };
    // Damaged and missing files share the code 335544344, so that code alone cannot decide the
    // case. In the damaged rows a line break before a dash becomes one space, and the CRLF that
    // ends the consistency-check text is dropped.
    const Case cases[] = {
        {"cut short",
         truncated,
         {335544344, 335544382},
         false,
         "Baza de date a firmei „Alfa SRL” este deteriorată sau incompletă: I/O error during \"read\" operation for "
         "file \"/saga/0002/CONT_BAZA.FDB\" -File size is less than expected"},
        {"a page that cannot be read",
         "I/O error during \"read\" operation\n-Error while trying to read from file",
         {335544344, 335544736},
         false,
         "Baza de date a firmei „Alfa SRL” este deteriorată sau incompletă: I/O error during \"read\" operation "
         "-Error while trying to read from file"},
        {"consistency check under a report's failure",
         "internal Firebird consistency check (wrong record length (183), file: vio.cpp line: 1675)\r\n",
         {335544333},
         true,
         "Baza de date a firmei „Alfa SRL” este deteriorată sau incompletă: internal Firebird consistency check "
         "(wrong record length (183), file: vio.cpp line: 1675)"},
        {"not a database",
         "file /saga/0002/CONT_BAZA.FDB is not a valid database",
         {335544323},
         false,
         "Baza de date a firmei „Alfa SRL” este deteriorată sau incompletă: file /saga/0002/CONT_BAZA.FDB is not a "
         "valid database"},
        {"garbled pages",
         "Missing crypt plugin, but page appears encrypted\n-IProvider::attachDatabase failed",
         {335545043, 335545081},
         false,
         "Baza de date a firmei „Alfa SRL” este deteriorată sau incompletă: Missing crypt plugin, but page appears "
         "encrypted -IProvider::attachDatabase failed"},
        {"missing file",
         "I/O error during \"open\" operation for file \"x\"\n-Error while trying to open file",
         {335544344, 335544734},
         false,
         std::nullopt},
        {"a query's error", "Dynamic SQL Error", {335544569}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const connection::FbException engine(c.message, "", c.codes);
        ReportResult result;
        if (c.nested) {
            try {
                try {
                    throw engine;
                } catch (...) {
                    std::throw_with_nested(std::runtime_error("Balanța nu a putut fi citită."));
                }
            } catch (const std::exception& wrapper) {
                // Here the engine's error is the nested one, yet the expected sentence is built
                // from its text and replaces the wrapper's own message.
                result = ReportResult::Fail(Request(firm), milliseconds{1}, wrapper);
            }
        } else {
            result = ReportResult::Fail(Request(firm), milliseconds{1}, engine);
        }
        EXPECT_EQ(result.error, c.expected.value_or(c.nested ? "Balanța nu a putut fi citită." : c.message));
    }
}

//! A firm database the engine's account may not open fails with one Romanian
//! sentence naming the firm and the file and saying what to check, whether the
//! refusal came as a server's words or as this process's error number; a file
//! that is missing keeps the engine's message.
TEST(ReportResultTest, AFirmDatabaseTheServerMayNotOpenFailsInRomanian) {
    const auto firm = std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = "0002", .name = "Alfa SRL"});
    // Ends with a line break and a dash so that the system's own words, appended below, form the
    // last line of the message.
    const std::string open_failed =
        "I/O error during \"open\" operation for file \"/saga/0002/CONT_BAZA.FDB\"\n-Error while trying to open "
        "file\n-";
    const std::string denied =
        "Serverul Firebird nu poate deschide baza de date a firmei „Alfa SRL” („/saga/0002/CONT_BAZA.FDB”): contul "
        "sub care rulează serverul nu are voie să citească fișierul. Verificați că fișierul și folderele lui pot fi "
        "citite de contul serverului Firebird (pe Linux, de obicei „firebird”), apoi generați din nou rapoartele.";
    struct Case {
        const char* name;
        // Set for a failure inside this process, where the number tells the cause; empty for a
        // server's reply, where the text has to tell it.
        std::optional<int> os_error;
        std::string os_error_text;
        bool denied;
    };
    const Case cases[] = {
        {"a Linux server", std::nullopt, "Permission denied", true},
        {"a Windows server", std::nullopt, "Access is denied.\r\n", true},
        {"the engine in this process", EACCES, "", true},
        {"a missing file on a server", std::nullopt, "No such file or directory", false},
        {"a missing file here", ENOENT, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With no system text the message ends in a plain x, so the in-process rows cannot be
        // recognised by their wording: EACCES has to give the Romanian sentence and ENOENT the
        // engine's message through the number alone.
        const std::string message = open_failed + (c.os_error_text.empty() ? "x" : c.os_error_text);
        const connection::FbException engine(message, "08001", {335544344, 335544734}, c.os_error, c.os_error_text);
        const auto result = ReportResult::Fail(Request(firm), milliseconds{1}, engine);
        EXPECT_EQ(result.error, c.denied ? denied : message);
    }
}

TEST(ReportResultTest, EqualityComparesSidePayloadsByValue) {
    const ReportResult a{.request = Request(Firm()),
                         .closing_summary = repositories::ClosingCheckSummary{.errors = 1, .top_problem = "Sold 4423"}};
    // The copy shares the firm pointer but holds its own closing summary, so the later change to b
    // leaves a untouched and the summary is the one difference.
    ReportResult b = a;
    EXPECT_EQ(a, b);
    b.closing_summary->warnings = 2;
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace tallyvane::reports
