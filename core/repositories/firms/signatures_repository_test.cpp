/*
 * Runs the signature lookup against real Firebird databases and skips when the environment has no
 * server. One test recomputes the expected lines from generated fixture data and compares them for
 * every firm and report code, with and without a shared scope. The other scripts a few awkward
 * rows, a firm without the table and a cancelled read, and expects an empty value wherever nothing
 * usable can be read.
 */
#include "core/repositories/firms/signatures_repository.h"

#include <gtest/gtest.h>

#include "core/common/text.h"
#include "core/connection/firm_connection_scope.h"
#include "testing/connection/captured_log.h"
#include "testing/connection/scripted_installation.h"

namespace tallyvane::repositories {
namespace {

using connection::FirebirdConnectionProvider;

constexpr const char* kCodes[] = {"BAL", "REG", "CASA", "JCUMP", "JVANZ", "NIR", "BC", "STAT_"};

// Empty when no Firebird server is available, which the tests answer by skipping.
std::optional<connection::SagaOptions> Options(const std::filesystem::path& root) {
    return testing::InstallsOptions({{root.string()}});
}

models::FirmInfoPtr Firm(const std::filesystem::path& root, std::string code) {
    return std::make_shared<const models::FirmInfo>(
        models::FirmInfo{.code = std::move(code), .install_root = root.string(), .firebird_flag = "1"});
}

TEST(SignaturesRepositoryTest, ReadsTheLinesInForceOfEachReport) {
    const testing::SagaFixture saga({.seed = 41, .firms = 6, .months = 1});
    const auto& installation = saga.Installation();
    const auto options = Options(installation.root);
    if (!options) GTEST_SKIP() << "no Firebird server in the environment";
    FirebirdConnectionProvider provider(*options, common::NullLogger());
    const SignaturesRepository repository(provider, common::NullLogger());

    // Count the comparisons with and without an expected line, for the check at the end.
    int with_lines = 0, without_lines = 0;
    for (std::size_t i = 0; i < installation.data.firms.size(); ++i) {
        const auto& data = installation.data.firms[i];
        const auto firm = Firm(installation.root, data.code);
        // Half the firms through a period's scope, half on connections of their own.
        connection::FirmConnectionScope scope(provider, firm);
        connection::FirmConnectionScope* maybe_scope = i % 2 == 0 ? &scope : nullptr;
        for (const char* code : kCodes) {
            models::ReportSignatures expected;
            for (const auto& row : data.signatures) {
                // Mirrors the WHERE clause: the stored code is trimmed, and only rows marked as
                // last count.
                if (!row.is_last || common::Trim(row.report) != code) continue;
                // Does in memory what MAX(NULLIF(TRIM(...), '')) does in the statement: blank
                // values are ignored and the greatest trimmed text wins. With "Ana" and then
                // "Bogdan" the line ends as "Bogdan", whichever row comes first.
                const auto keep = [](std::optional<std::string>& line, const std::optional<std::string>& value) {
                    if (value && !common::IsBlank(*value) && (!line || common::Trim(*value) > *line)) {
                        line = common::Trim(*value);
                    }
                };
                // Each line is kept separately, since the statement also takes its maximum per
                // column and can mix rows.
                keep(expected.line1, row.line1);
                keep(expected.line2, row.line2);
                keep(expected.line3, row.line3);
            }
            EXPECT_EQ(repository.Get(*firm, code, {}, maybe_scope), expected) << data.code << " " << code;
            (expected.Any() ? with_lines : without_lines)++;
        }
        if (maybe_scope != nullptr) {
            // The scope's connection was borrowed, never closed.
            auto& connection = scope.GetConnection({});
            EXPECT_TRUE(connection.IsOpen());
            // The same address on a second request shows that the scope still hands out one
            // connection after all the reads.
            EXPECT_EQ(&scope.GetConnection({}), &connection);
        }
    }
    // Both kinds must occur in the fixture; otherwise the comparisons could pass with nothing but
    // empty results, or without ever testing one.
    EXPECT_GT(with_lines, 0);
    EXPECT_GT(without_lines, 0);
}

TEST(SignaturesRepositoryTest, EdgeRowsAndAMissingTableGiveWhatSagaWouldPrint) {
    constexpr const char* kTable = R"(
CREATE TABLE SEMNATURI (ID INTEGER NOT NULL, RAPORT CHAR(10) NOT NULL, SEMNATURA1 VARCHAR(100),
                        SEMNATURA2 VARCHAR(100), SEMNATURA3 VARCHAR(100), IS_LAST SMALLINT);
)";
    // The two BAL rows compete for the first line, the second line exists in one of them, and the
    // third is blank or NULL in both. The REG row is not marked as last, and the CASA code is
    // stored with a leading blank.
    constexpr const char* kRows = R"(
INSERT INTO SEMNATURI VALUES (1, 'BAL', 'Ana', NULL, '   ', 1);
INSERT INTO SEMNATURI VALUES (2, 'BAL', 'Bogdan  ', 'Întocmit', NULL, 1);
INSERT INTO SEMNATURI VALUES (3, 'REG', 'Vechi', 'Vechi', 'Vechi', 0);
INSERT INTO SEMNATURI VALUES (4, ' CASA', 'Casier', NULL, NULL, 1);
)";
    // Firm N gets a database without SEMNATURI, so the query itself fails there.
    const testing::ScriptedInstallation install(
        {"CREATE TABLE FIRME (COD INTEGER);"},
        {{"S", {kTable, kRows}}, {"N", {"CREATE TABLE SOCIET (CAP_SOC INTEGER);"}}});
    const auto options = Options(install.root());
    if (!options) GTEST_SKIP() << "no Firebird server in the environment";
    FirebirdConnectionProvider provider(*options, common::NullLogger());
    connection::CapturedLog log;
    const SignaturesRepository repository(provider, log.Logger());
    const auto with_table = Firm(install.root(), "S");

    // "Bogdan" beats "Ana" and loses its trailing blanks; the blank third line comes back as no
    // value, not as spaces.
    EXPECT_EQ(repository.Get(*with_table, "BAL", {}, nullptr),
              (models::ReportSignatures{.line1 = "Bogdan", .line2 = "Întocmit"}));
    EXPECT_EQ(repository.Get(*with_table, "REG", {}, nullptr), models::ReportSignatures{});
    EXPECT_EQ(repository.Get(*with_table, "CASA", {}, nullptr), models::ReportSignatures{.line1 = "Casier"});
    // Only the column is trimmed in the statement, so the stored " CASA" becomes "CASA" and no
    // longer equals a parameter with a leading blank.
    EXPECT_EQ(repository.Get(*with_table, " CASA", {}, nullptr), models::ReportSignatures{});

    // The failed query yields the empty value and leaves exactly one debug message naming the firm
    // and the report.
    EXPECT_EQ(repository.Get(*Firm(install.root(), "N"), "BAL", {}, nullptr), models::ReportSignatures{});
    EXPECT_EQ(
        log.Count(spdlog::level::debug, "SEMNATURI signatures unavailable for N report BAL; using fallback names"), 1)
        << log.All();

    // Even a cancelled read only costs the signatures.
    std::stop_source stopped;
    // The stop is requested before the call. The same firm and report gave "Bogdan" above, so the
    // empty value comes from the cancellation and not from missing rows.
    stopped.request_stop();
    EXPECT_EQ(repository.Get(*with_table, "BAL", stopped.get_token(), nullptr), models::ReportSignatures{});
}

}  // namespace
}  // namespace tallyvane::repositories
