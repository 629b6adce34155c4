/*
 * Runs the checker against real Firebird databases and compares its verdicts with ones worked out
 * from the test data in memory. The first test sends each month of each generated firm through the
 * three ways Check() can work: without facts, with a shared last date, and with daily counts kept
 * for the whole run. All three must agree, and the recorded statements show what the run's facts
 * save. The second test uses a small hand-written schema for the empty register, the kept date and
 * the failing statement. Both are skipped when no server is available.
 */
#include "core/repositories/firms/registru_freshness_checker.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/common/ro_culture.h"
#include "core/connection/firm_connection_scope.h"
#include "core/data/statement_recorder.h"
#include "testing/connection/scripted_installation.h"

namespace tallyvane::repositories {
namespace {

using namespace std::chrono;
using connection::FirebirdConnectionProvider;

// The index comes from pointer subtraction, so `firm` must be a reference to an element of
// installation.data.firms itself; a copy would make the subtraction undefined.
models::FirmInfoPtr FirmOf(const testing::SagaInstallation& installation, const testing::SagaFirm& firm) {
    return std::make_shared<const models::FirmInfo>(
        connection::FirmOf(installation, static_cast<std::size_t>(&firm - installation.data.firms.data())));
}

TEST(RegistruFreshnessCheckerTest, CountsTheRegisterAndTheDocumentsOfEachSpan) {
    const testing::SagaFixture saga({.seed = 51, .firms = 8, .months = 3});
    const auto& installation = saga.Installation();
    const auto options = testing::InstallsOptions({testing::InstallOf(installation)});
    // The skip leaves the test here, so the dereference of `options` below is reached only when it
    // holds a value.
    if (!options) GTEST_SKIP() << "no Firebird server in the environment";
    // Declared before the checker, which keeps a reference to it, and so destroyed after it.
    FirebirdConnectionProvider provider(*options, common::NullLogger());
    RegistruFreshnessChecker checker(provider);

    // Points into the fixture's firms, which outlive the loop, so it can still be used for the
    // wording check at the end.
    const testing::SagaFirm* lagging = nullptr;
    year_month_day lagging_month{};
    for (const auto& data : installation.data.firms) {
        const auto firm = FirmOf(installation, data);
        connection::FirmConnectionScope scope(provider, firm);
        RegistruFirmFacts facts;  // shared by the firm's checks, as in a run
        // As a run of the three months keeps them: the spans' counts from one read of the run's days.
        RegistruFirmFacts run_facts(year{2024} / 1 / 1, year{2024} / 3 / 31);
        // Gathers the statements of all three by-day checks, to be examined once the firm's months
        // are done.
        std::vector<std::string> run_statements;
        for (unsigned m = 1; m <= 3; ++m) {
            const year_month_day from = year{2024} / month{m} / 1;
            const year_month_day to = year{2024} / month{m} / last;
            SCOPED_TRACE(fmt::format("{} {}", data.code, m));
            const auto freshness = checker.Check(*firm, from, to, {}, &scope);
            // Evaluate() supplies the expected verdict from the in-memory ledger and documents, so
            // what is compared here is the counts and the date read by SQL.
            EXPECT_EQ(freshness, RegistruFreshnessChecker::Evaluate(
                                     data.LedgerLinesIn(from, to), data.DocumentsIn(from, to, true),
                                     data.DocumentsIn(from, to, false), data.LastPostedDate(), from));
            // The same verdict, word for word, when the date is read once for the firm.
            const auto shared = checker.Check(*firm, from, to, {}, &scope, &facts);
            EXPECT_EQ(shared, freshness);
            EXPECT_EQ(shared.Warning(), freshness.Warning());
            EXPECT_EQ(shared.Kind(), freshness.Kind());
            // Without run days in `facts`, the first month's check reads the date and stores it,
            // while the counts are still queried for every month.
            EXPECT_TRUE(facts.Known());
            EXPECT_EQ(facts.LastPostedDate(), data.LastPostedDate());
            {
                // The block limits the recorder to this one check, so the statements of the two
                // checks above are not in its list.
                const data::StatementRecorder recorder;
                const auto by_day = checker.Check(*firm, from, to, {}, &scope, &run_facts);
                // January's check fills both the daily counts and the last date, so February and
                // March must be answered from memory. The message after << is evaluated only on
                // failure, when the list has a front element.
                if (m > 1) {
                    EXPECT_TRUE(recorder.Statements().empty()) << recorder.Statements().front();
                }
                for (std::string& sql : recorder.Statements()) run_statements.push_back(std::move(sql));
                EXPECT_EQ(by_day, freshness);
                EXPECT_EQ(by_day.Warning(), freshness.Warning());
            }
            // Keeps the first month found that is behind in a register with at least one posting.
            // The date is required because the expected text below prints it; an empty register
            // would give the other wording.
            if (lagging == nullptr && freshness.Kind() == StalenessKind::NotYetWorked && data.LastPostedDate()) {
                lagging = &data;
                lagging_month = from;
            }
        }
        // The daily counts and the register's date, once for the firm. The date
        // is asked window by window from the run's end back, so books worked
        // into the run never have their whole register read for it.
        ASSERT_FALSE(run_statements.empty());
        // Check() reads the daily counts before the last date, so the grouped statement comes
        // first.
        EXPECT_NE(run_statements.front().find("GROUP BY data"), std::string::npos);
        if (data.LastPostedDate() && *data.LastPostedDate() >= year{2024} / 1 / 1) {
            // A bare MAX(data) over the register has no WHERE and would fail here.
            for (const std::string& sql : run_statements) {
                EXPECT_NE(sql.find("WHERE"), std::string::npos) << sql;
            }
        }
        // A span of several months adds up all its days.
        const year_month_day first = year{2024} / 1 / 1, second_end = year{2024} / 2 / last;
        // January and February lie within the run's days, so the verdict comes from the kept
        // counts, added from 1 January to 29 February inclusive.
        EXPECT_EQ(checker.Check(*firm, first, second_end, {}, &scope, &run_facts),
                  RegistruFreshnessChecker::Evaluate(
                      data.LedgerLinesIn(first, second_end), data.DocumentsIn(first, second_end, true),
                      data.DocumentsIn(first, second_end, false), data.LastPostedDate(), first));
        // With no scope the census takes a connection for this call alone.
        const auto census = checker.Census(*firm, {}, nullptr);
        EXPECT_EQ(census.rows, static_cast<std::int64_t>(data.ledger.size()));
        EXPECT_EQ(census.last, data.LastPostedDate());
    }

    // A month the office has not worked yet, as the user reads it.
    ASSERT_NE(lagging, nullptr) << "the fixture has no firm behind its documents";
    const year_month_day to = lagging_month.year() / lagging_month.month() / last;
    const int validated = lagging->DocumentsIn(lagging_month, to, true);
    const int unvalidated = lagging->DocumentsIn(lagging_month, to, false);
    // The Romanian count: "1 document", "5 documente", "21 de documente".
    const auto items = [](int n, std::string_view one, std::string_view many) {
        if (n == 1) return fmt::format("1 {}", one);
        return fmt::format("{}{}{}", n, n % 100 == 0 || n % 100 > 19 ? " de " : " ", many);
    };
    std::string expected = "Luna nu este încă lucrată în Saga (" +
                           items(validated, "document sursă validat", "documente sursă validate") +
                           ", 0 înregistrări în registru) — registrul este completat până la " +
                           common::RoCulture::ShortDate(*lagging->LastPostedDate()) +
                           ". Datele vor apărea după ce operați/închideți luna în Saga.";
    // The remark on unvalidated documents closes the message and is absent when there are none.
    if (unvalidated > 0) {
        expected +=
            " În plus, " +
            items(unvalidated, "document din perioadă nu este validat", "documente din perioadă nu sunt validate") +
            " — pentru acestea Saga nu generează notă contabilă, deci nu vor apărea nici după verificare.";
    }
    // Neither scope nor facts are passed, so this goes through the span statement and reads the
    // date itself.
    EXPECT_EQ(checker.Check(*FirmOf(installation, *lagging), lagging_month, to, {}, nullptr).Warning(), expected);
}

TEST(RegistruFreshnessCheckerTest, AnEmptyRegisterAndAMissingTable) {
    constexpr const char* kTables = R"(
CREATE TABLE REGISTRU (PK INTEGER NOT NULL, DATA DATE NOT NULL);
CREATE TABLE INTRARI (ID INTEGER NOT NULL, DATA DATE NOT NULL, VALIDAT CHAR(1));
CREATE TABLE IESIRI (ID INTEGER NOT NULL, DATA DATE NOT NULL, VALIDAT CHAR(1));
)";
    // For March this gives two validated documents, one from each table. The NULL flag becomes ''
    // through COALESCE and counts as unvalidated, and the 1 April row falls outside the span.
    // REGISTRU stays empty.
    constexpr const char* kDocuments = R"(
INSERT INTO INTRARI VALUES (1, '2024-03-04', 'V');
INSERT INTO IESIRI VALUES (1, '2024-03-05', 'V');
INSERT INTO IESIRI VALUES (2, '2024-03-06', NULL);
INSERT INTO IESIRI VALUES (3, '2024-04-01', 'V');
)";
    // Firm E has the three tables the checker queries; firm X has none of them, so its statements
    // fail.
    const testing::ScriptedInstallation install(
        {"CREATE TABLE FIRME (COD INTEGER);"},
        {{"E", {kTables, kDocuments}}, {"X", {"CREATE TABLE SOCIET (A INTEGER);"}}});
    const auto options = testing::InstallsOptions({{install.root().string()}});
    if (!options) GTEST_SKIP() << "no Firebird server in the environment";
    FirebirdConnectionProvider provider(*options, common::NullLogger());
    RegistruFreshnessChecker checker(provider);
    const auto firm = [&](std::string code) {
        return models::FirmInfo{.code = std::move(code), .install_root = install.root().string(), .firebird_flag = "1"};
    };

    const year_month_day march = year{2024} / 3 / 1;
    const auto freshness = checker.Check(firm("E"), march, year{2024} / 3 / 31, {}, nullptr);
    EXPECT_EQ(freshness, RegistruFreshnessChecker::Evaluate(0, 2, 1, std::nullopt, march));
    EXPECT_EQ(freshness.Kind(), StalenessKind::NotYetWorked);
    EXPECT_NE(freshness.Warning()->find("— registrul este gol. Datele"), std::string::npos);
    // COUNT over no rows gives 0 and MIN and MAX give NULL, which equals a default census.
    EXPECT_EQ(checker.Census(firm("E"), {}, nullptr), RegistruCensus{});

    // Once the firm's facts are known the register's date is not read again:
    // the span is still counted, the date is the one kept.
    RegistruFirmFacts facts;
    // The register is empty, so this date can reach the verdict only from `facts`. It is also the
    // day before the span starts, which keeps the kind at not yet worked and selects the wording
    // with a date.
    facts.Remember(year{2024} / 2 / 29);
    const auto kept = checker.Check(firm("E"), march, year{2024} / 3 / 31, {}, nullptr, &facts);
    EXPECT_EQ(kept, RegistruFreshnessChecker::Evaluate(0, 2, 1, year{2024} / 2 / 29, march));
    EXPECT_NE(kept.Warning()->find("registrul este completat până la 29.02.2024. "), std::string::npos);

    // The checker catches nothing: the run engine decides.
    EXPECT_ANY_THROW(checker.Check(firm("X"), march, year{2024} / 3 / 31, {}, nullptr));
    // Census() runs its own statement, so its failure is checked separately from that of Check().
    EXPECT_ANY_THROW(checker.Census(firm("X"), {}, nullptr));
}

}  // namespace
}  // namespace tallyvane::repositories
