/*
 * Tests the closing check from its smallest pieces up to the written files. Two plain tests run
 * tables of cases through the static helpers for status words, result labels, the freshness
 * finding and the top problem. The fixture builds a generator over hand-made books and a scratch
 * folder; most of its tests call Generate, then compare the JSON, CSV, PDF and workbook with the
 * summary in the result or check that a firm is skipped. One test bypasses Generate and hands
 * made-up checks straight to the layouts, to reach the page where nothing was found.
 */
#include "core/reports/closing/closing_check_generator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/reports/closing/closing_reports_test.h"
#include "core/reports/closing/rules/closing_check_engine.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/repositories/ledger/cash_bank_register_repository.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"
#include "core/repositories/ledger/trial_balance_repository.h"
#include "core/repositories/operations/closing_check.h"
#include "core/repositories/operations/closing_check_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/temp_folder_test.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/ledger_test_files.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using repositories::CheckResult;
using repositories::CheckStatus;
using repositories::CloseReadiness;
using repositories::Finding;
using repositories::Severity;
using repositories::StalenessKind;
using Codes = std::vector<std::string>;

// Sets just the fields these tests vary; account, date and document keep their defaults. An empty
// headline is passed to exercise the fall-back to the message.
Finding Found(Severity severity, std::string headline = "Problema", std::string message = "Mesaj") {
    return Finding{
        .severity = severity, .rule_id = "A1", .message = std::move(message), .headline = std::move(headline)};
}

// Each case goes from findings to status to words: the worst severity decides the status unless
// not_applicable is set, and a measure replaces the plain word for Passed and NotApplicable.
TEST(ClosingCheckWords, ResultOfEachStatus) {
    struct Case {
        CheckResult check;
        CheckStatus status;
        std::string word, result, color;
    };
    // What the number in brackets counts depends on the status. Two warnings and an information
    // give "De verificat (3)", all findings counted, while a warning, a critical and an
    // information give "De reparat (1)", the critical alone.
    const Case cases[] = {
        {{.id = "balance"}, CheckStatus::Passed, "√ Trecut", "Trecut", "#2F855A"},
        {{.id = "activnet", .measure = "Activ net 12.000,00 lei"},
         CheckStatus::Passed,
         "√ Trecut",
         "Activ net 12.000,00 lei",
         "#2F855A"},
        {{.id = "months", .findings = {Found(Severity::Info), Found(Severity::Info)}},
         CheckStatus::Notes,
         "• Observații",
         "Observații (2)",
         "#595959"},
        {{.id = "sign", .findings = {Found(Severity::Warning), Found(Severity::Warning), Found(Severity::Info)}},
         CheckStatus::ToCheck,
         "‼ De verificat",
         "De verificat (3)",
         "#B7791F"},
        {{.id = "cash", .findings = {Found(Severity::Warning), Found(Severity::Critical), Found(Severity::Info)}},
         CheckStatus::ToFix,
         "× De reparat",
         "De reparat (1)",
         "#C0392B"},
        {{.id = "plafon", .measure = "Firma nu are încă un an încheiat", .not_applicable = true},
         CheckStatus::NotApplicable,
         "– Nu se aplică",
         "Firma nu are încă un an încheiat",
         "#595959"},
        {{.id = "plafon", .not_applicable = true},
         CheckStatus::NotApplicable,
         "– Nu se aplică",
         "Nu se aplică",
         "#595959"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(c.check.Status(), c.status);
        EXPECT_EQ(ClosingCheckGenerator::StatusWord(c.status), c.word);
        // The glyph is whatever stands before the first space, so "√ Trecut" gives "√". The cut is
        // by bytes but still falls between characters, as a space is a single byte in UTF-8.
        EXPECT_EQ(ClosingCheckGenerator::StatusGlyph(c.status), c.word.substr(0, c.word.find(' ')));
        EXPECT_EQ(ClosingCheckGenerator::ResultLabel(c.check), c.result);
        EXPECT_EQ(ClosingCheckGenerator::StatusColor(c.status), c.color);
    }
}

TEST(ClosingCheckWords, FreshnessFindingAndTopProblem) {
    struct Case {
        std::optional<std::string> warning;
        std::optional<StalenessKind> kind;
        bool finding;
    };
    // A blank warning gives nothing even with a kind that would count, and UnvalidatedOnly
    // silences a real warning. A missing kind does not: the last case still expects a finding.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false},
        {"   ", StalenessKind::InteriorGap, false},
        {"Registrul lipsește pentru martie.", StalenessKind::UnvalidatedOnly, false},
        {"Registrul lipsește pentru martie.", StalenessKind::InteriorGap, true},
        {"Registrul lipsește pentru martie.", std::nullopt, true},
    };
    for (const Case& c : cases) {
        const auto finding = ClosingCheckGenerator::FreshnessFinding(c.warning, c.kind);
        ASSERT_EQ(finding.has_value(), c.finding) << c.warning.value_or("-");
        // Cases without a finding end here, as the lines below dereference the optional.
        if (!finding) continue;
        EXPECT_EQ(finding->severity, Severity::Warning);
        EXPECT_EQ(finding->rule_id, "A5");
        // The finding concerns the ledger as a whole, so its account is a label in brackets and it
        // carries neither date nor document.
        EXPECT_EQ(finding->account, "(registru)");
        EXPECT_EQ(finding->headline, "Registru neactualizat");
        // The message is a fixed sentence with the warning's own text appended, which gives the
        // reader both the consequence and the cause.
        EXPECT_EQ(finding->message,
                  "Registrul nu este actualizat pentru această perioadă, deci verificările de mai jos pot fi "
                  "incomplete. Registrul lipsește pentru martie.");
        EXPECT_FALSE(finding->date.has_value());
        EXPECT_FALSE(finding->document.has_value());
    }

    EXPECT_EQ(ClosingCheckGenerator::TopProblem({}), "Nicio problemă");
    // The helper expects findings already sorted, worst first; the critical one stands first here
    // and its headline is the answer.
    const std::vector<Finding> headed{Found(Severity::Critical, "Sold negativ"), Found(Severity::Info)};
    EXPECT_EQ(ClosingCheckGenerator::TopProblem(headed), "Sold negativ");
    const std::vector<Finding> bare{Found(Severity::Warning, "", "Casa are sold negativ")};
    EXPECT_EQ(ClosingCheckGenerator::TopProblem(bare), "Casa are sold negativ");
}

// Runs the generator on the hand-made books of the base class, which supplies the provider and the
// firms. GoogleTest builds a new fixture object for each test, so the members below are not shared
// between tests.
class ClosingCheckGeneratorTest : public repositories::test::HandMadeBooksTest {
protected:
    // The staleness fields stay at their defaults, which lets the ledger count as fresh; a test
    // that wants the freshness finding sets them on the returned request.
    ReportRequest Request(std::size_t firm, year_month_day from, year_month_day to) const {
        return ReportRequest{.firm = Firm(firm), .from = from, .to = to, .report_key = "closing-check"};
    }
    // Writes to a named subfolder of the scratch folder, so a test can check whether that folder
    // came into being. The empty braces give a stop token without a stop state, which can never
    // ask for a stop.
    ReportResult Run(const ReportRequest& request, const std::string& folder) {
        return generator_.Generate(request, (folder_ / folder).string(), {});
    }
    static std::filesystem::path FileOf(const ReportResult& result, std::string_view extension) {
        return test::ReportFileOf(result, extension);
    }

    // The order of these members matters: the generator takes references to the four repositories
    // and the writer, so they are declared before it, built first and destroyed after it.
    repositories::TrialBalanceRepository trial_balances_{provider_};
    repositories::ChartOfAccountsRepository chart_{provider_};
    repositories::CashBankRegisterRepository cash_{provider_};
    repositories::ClosingCheckRepository closing_{provider_};
    // The codes name the formats a run writes, four here, hence the four files expected of a full
    // run.
    ReportFileWriter writer_{Codes{"Csv", "Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    ClosingCheckGenerator generator_{trial_balances_, chart_, cash_, closing_, writer_};
    testing::ScratchFolder folder_;
};

//! The year 2024 of firm 0001 in all four formats: the files agree with
//! each other and with the summary the dashboard gets.
TEST_F(ClosingCheckGeneratorTest, AYearInEveryFormatAgreesWithItsSummary) {
    ReportRequest request = Request(0, year{2024} / 1 / 1, year{2024} / 12 / 31);
    // NotYetWorked, unlike UnvalidatedOnly, lets the freshness finding through. At least one
    // warning is therefore certain whatever the books contain, and the checks on the verdict and
    // on the first finding rely on it.
    request.staleness_warning = "Registrul nu este actualizat după 31.03.2024.";
    request.staleness_kind = StalenessKind::NotYetWorked;
    const ReportResult result = Run(request, "an");
    // A failed run stops the test here with the generator's own error text, before the files are
    // opened and the summary is dereferenced.
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    ASSERT_EQ(result.files.size(), 4u);
    ASSERT_TRUE(result.closing_summary.has_value());
    const repositories::ClosingCheckSummary& summary = *result.closing_summary;

    const auto json = nlohmann::json::parse(std::ifstream(FileOf(result, ".json")));
    const auto& findings = json["findings"];
    EXPECT_EQ(json["period"]["from"], "2024-01-01");
    EXPECT_EQ(json["errors"], summary.errors);
    EXPECT_EQ(json["warnings"], summary.warnings);
    EXPECT_EQ(json["infos"], summary.infos);
    // A finding has one of three severities, so the three counts add up to the number of rows; a
    // severity missing from the counts would show here.
    EXPECT_EQ(summary.errors + summary.warnings + summary.infos, static_cast<int>(findings.size()));
    EXPECT_EQ(result.row_count, static_cast<int>(findings.size()));
    const std::string readiness = json["readiness"];
    EXPECT_EQ(readiness, ClosingCheckGenerator::ReadinessName(summary.readiness));
    // Ready cannot occur because the freshness warning is present: a critical finding gives
    // NotReady, and without one the verdict is Check.
    EXPECT_EQ(summary.readiness, summary.errors > 0 ? CloseReadiness::NotReady : CloseReadiness::Check);
    bool freshness = false;
    for (const auto& finding : findings) {
        EXPECT_TRUE(finding["Severity"] == "Critical" || finding["Severity"] == "Warning" ||
                    finding["Severity"] == "Info");
        freshness = freshness || finding["Account"] == "(registru)";
    }
    EXPECT_TRUE(freshness);
    // The findings are written in display order, so the first row has to be the summary's top
    // problem, by its headline, or by its message when the headline is empty.
    EXPECT_EQ(findings[0]["Headline"].get<std::string>().empty() ? findings[0]["Message"] : findings[0]["Headline"],
              summary.top_problem.value());

    const std::string csv = testing::ReadAll(FileOf(result, ".csv"));
    // The file opens with the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding, then the column ids separated by semicolons and a CRLF.
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFSeverity;RuleId;Account;Date;Document;Message;Headline;FixLocation\r\n"))
        << csv.substr(0, 80);
    // One line feed ends the heading and one ends each row, so 5 findings would make 6. A message
    // that brought its own line break into the file would upset the count.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), static_cast<long>(findings.size()) + 1);

    EXPECT_EQ(testing::PdfStructureProblems(FileOf(result, ".pdf")), "") << "a whole file, as strict readers want";
    const std::string pdf = testing::PdfText(FileOf(result, ".pdf"), false);
    // The texts come from different parts of the report: the title, the table of checks, the
    // details and the freshness finding. "Detalii" shows that the branch with findings was
    // printed.
    for (const std::string_view text :
         {"Verificare înainte de închidere", "Verificări efectuate", "Registrul este actualizat pentru perioadă",
          "Continuitate lunară", "Detalii", "Unde se verifică", "Registrul nu este actualizat"}) {
        EXPECT_NE(pdf.find(text), std::string::npos) << text;
    }
    EXPECT_NE(pdf.find(std::string(repositories::ClosingCheck::ReadinessBannerPlain(summary.readiness))),
              std::string::npos);

    const testing::XlsxPackage book(FileOf(result, ".xlsx"));
    ASSERT_EQ(book.SheetNames(), std::vector<std::string>{"Verificare"});
    EXPECT_EQ(book.Text("Verificare", "A1").empty(), false);
    std::size_t titles = 0;
    // The engine runs on an empty context just to list the titles of its checks. The first 15
    // bytes of each are searched for, since a longer title may be broken over lines in its cell.
    for (const CheckResult& check : ClosingCheckEngine::Run(ClosingCheckContext{})) {
        titles += pdf.find(check.title.substr(0, 15)) != std::string::npos;
    }
    EXPECT_EQ(titles, ClosingCheckEngine::kChecks);
}

//! A clean context: fourteen checks with nothing found give the green line
//! instead of the details, in both layouts.
TEST_F(ClosingCheckGeneratorTest, NothingFoundPrintsTheAllPassedLine) {
    const ReportRequest request = Request(0, year{2024} / 3 / 1, year{2024} / 3 / 31);
    // The freshness check comes first, as in a real run, and 13 made-up checks bring the list to
    // 14. Their empty findings make them Passed.
    std::vector<CheckResult> checks{ClosingCheckGenerator::FreshnessCheck(request)};
    for (int i = 0; i < 13; ++i)
        checks.push_back(ClosingCheckEngine::Check("c" + std::to_string(i), "Verificarea " + std::to_string(i), {}));
    const auto pdf_path = folder_ / "curat.pdf";
    PdfReportWriter().Write(pdf_path, ReportPdfContent::FromLayout([&](output::PdfDocument& document) {
                                ClosingCheckGenerator::BuildPdf(document, ReportHeading::Of(request),
                                                                CloseReadiness::Ready, checks);
                            }),
                            {});
    EXPECT_EQ(testing::PdfStructureProblems(pdf_path), "");
    const std::string pdf = testing::PdfText(pdf_path, false);
    EXPECT_NE(pdf.find("GATA de închidere"), std::string::npos);
    EXPECT_NE(pdf.find(std::string(ClosingCheckGenerator::kAllPassed)), std::string::npos);
    // BuildPdf returns right after the green line, so the heading of the details must be absent.
    EXPECT_EQ(pdf.find("Detalii"), std::string::npos);

    const auto xlsx_path = folder_ / "curat.xlsx";
    ReportFileWriter::WriteXlsxWithLayout(xlsx_path, [&](output::XlsxWorkbook& workbook) {
        ClosingCheckGenerator::BuildXlsx(workbook, ReportHeading::Of(request), CloseReadiness::Ready, checks);
    });
    const testing::XlsxPackage book(xlsx_path);
    bool all_passed = false;
    for (const std::string& text : book.SharedStrings())
        all_passed = all_passed || text == ClosingCheckGenerator::kAllPassed;
    EXPECT_TRUE(all_passed);
    // The shared string table holds a repeated text once, so the 14 passed rows leave a single "√
    // Trecut" in it.
    EXPECT_EQ(std::count_if(book.SharedStrings().begin(), book.SharedStrings().end(),
                            [](const std::string& s) { return s == "√ Trecut"; }),
              1);
}

//! A personal numeric code standing as a firm's tax id is not written in the JSON file.
TEST_F(ClosingCheckGeneratorTest, APersonalCodeAsTaxIdIsLeftOutOfTheJson) {
    ReportRequest request = Request(0, year{2024} / 3 / 1, year{2024} / 3 / 31);
    // The firm is held through a shared pointer, so it is copied, changed and put back in this
    // request alone; other holders keep the original.
    auto firm = std::make_shared<models::FirmInfo>(*request.firm);
    firm->cif = "1850203123457";
    request.firm = firm;
    const ReportResult result = Run(request, "cnp");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    const auto json = nlohmann::json::parse(std::ifstream(FileOf(result, ".json")));
    // The name "Cif" stays in the file with an empty value, so the object keeps its shape, and the
    // firm's code still identifies it.
    EXPECT_EQ(json["firm"]["Cif"], "");
    EXPECT_EQ(json["firm"]["Code"], firm->code);
}

TEST_F(ClosingCheckGeneratorTest, ASingleEntryFirmIsSkippedWithoutAFolder) {
    ReportRequest request = Request(0, year{2024} / 1 / 1, year{2024} / 12 / 31);
    auto firm = std::make_shared<models::FirmInfo>(*request.firm);
    firm->product = models::SagaProduct::PartidaSimpla;
    request.firm = firm;
    const ReportResult result = Run(request, "ps");
    // Skipped is a status apart from failure: it carries a note for the user, and no summary goes
    // to the dashboard.
    EXPECT_EQ(result.status, ReportStatus::Skipped);
    EXPECT_NE(result.skip_note.value_or("").find("Firmă în partidă simplă"), std::string::npos);
    EXPECT_FALSE(result.closing_summary.has_value());
    // The skip has to be decided before the output folder is created, or an empty folder would be
    // left behind.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "ps"));
}

}  // namespace
}  // namespace tallyvane::reports
