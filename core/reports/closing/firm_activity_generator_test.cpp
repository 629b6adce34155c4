/*
 * Runs FirmActivityGenerator against hand-made Saga books and reads the results back. The suite
 * builds one installation of three firms and shares it, while each test gets its own log, operator
 * cache and scratch folder. A test makes a ReportRequest for a firm by its index, calls Generate,
 * then checks the ReportResult, the captured log lines and the written files. Requests made within
 * one test share the cache, which is what makes them one run. The layout test at the end needs no
 * books: it builds a model directly and saves its sheets to a workbook.
 */
#include "core/reports/closing/firm_activity_generator.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/models/firm_info.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/closing/activity_texts.h"
#include "core/reports/closing/closing_reports_test.h"
#include "core/reports/closing/firm_activity_model.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/repositories/ledger/registru_jurnal_repository.h"
#include "core/repositories/operations/activity_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/temp_folder_test.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/alfa_comert_books.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using Codes = std::vector<std::string>;

//! The hand-made firm 0001 with its modification log, the same books as
//! 0003, and as 0002 without the log, as older Saga versions keep them.
testing::SagaInstallationData Books() {
    testing::SagaInstallationData data = testing::HandMadeBooks();
    // Both firms are full copies taken before anything is appended, so changing their id, code or
    // tables leaves firm 0001 as it was. The order of the two push_back calls fixes the indexes
    // the tests use: 0 is 0001, 1 is 0002 without the log, 2 is 0003.
    testing::SagaFirm without_log = data.firms.front();
    without_log.id = 2;
    without_log.code = "0002";
    without_log.tables.activity_log = false;
    testing::SagaFirm twin = data.firms.front();
    twin.id = 3;
    twin.code = "0003";
    data.firms.push_back(std::move(without_log));
    data.firms.push_back(std::move(twin));
    return data;
}

class FirmActivityGeneratorTest : public ::testing::Test {
protected:
    // Built once for the suite, so a test must not change the installation: the next test would
    // see the change.
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(Books()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }
    void SetUp() override { logger_->set_level(spdlog::level::info); }

    static models::FirmInfoPtr Firm(std::size_t index) {
        return repositories::test::FirmOf(saga_->Installation(), saga_->Installation().data.firms[index]);
    }
    // The period is fixed to March 2024, so writes on other dates in the books must not be
    // counted. The gap is in minutes and goes in as a report option; passing another value than 30
    // exercises the changed-setting text.
    ReportRequest Request(std::size_t firm, std::int64_t gap = 30) const {
        return ReportRequest{.firm = Firm(firm),
                             .from = 2024y / 3 / 1,
                             .to = 2024y / 3 / 31,
                             .report_key = "activitate",
                             .options = {{"ActivitySessionGapMinutes", gap}},
                             .activity_operators = cache_};
    }
    //! The log lines of one level.
    std::vector<std::string> Logged(std::string_view level) const {
        std::vector<std::string> lines;
        std::istringstream in(log_.str());
        for (std::string line; std::getline(in, line);) {
            // Relies on spdlog's default pattern, which prints the level in square brackets, for
            // example "[warning]".
            if (line.find("[" + std::string(level) + "]") != std::string::npos) lines.push_back(line);
        }
        return lines;
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    // Its master database cannot be opened: the operators are unreadable.
    repositories::test::TestConnectionProvider provider_;
    repositories::ActivityRepository activity_{provider_};
    repositories::RegistruJurnalRepository journal_{provider_};
    ReportFileWriter writer_{Codes{"Csv", "Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    // Declared before logger_ because the sink keeps a reference to this stream. In the same way
    // activity_, journal_, writer_ and logger_ stand before generator_, so they are built before
    // it and destroyed after it.
    std::ostringstream log_;
    common::Logger logger_ =
        std::make_shared<spdlog::logger>("activity", std::make_shared<spdlog::sinks::ostream_sink_st>(log_));
    FirmActivityGenerator generator_{activity_, journal_, writer_, logger_};
    std::shared_ptr<repositories::ActivityOperatorCache> cache_ =
        std::make_shared<repositories::ActivityOperatorCache>();
    testing::ScratchFolder folder_;
};

TEST_F(FirmActivityGeneratorTest, AFirmWithoutTheLogIsSkippedBeforeItsFolderIsMade) {
    const auto folder = folder_ / "0002";
    const ReportResult result = generator_.Generate(Request(1), folder.string(), {});
    EXPECT_EQ(result.status, ReportStatus::Skipped);
    EXPECT_EQ(result.skip, SkipReason::NotApplicable);
    EXPECT_EQ(result.skip_note, "Baza de date nu are jurnal de operare (MMOD).");
    EXPECT_TRUE(result.files.empty());
    // The test only names this path and never creates it, so a folder found here would have been
    // made by Generate.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

//! Two firms of one installation whose operators cannot be read, in one run:
//! both written with the codes alone, one warning line and one notice, on
//! the first firm's result.
TEST_F(FirmActivityGeneratorTest, UnreadableOperatorsAreWarnedOnceAndEveryFormatIsWritten) {
    // The gap of 60 goes to the first firm only; it is what the SesiuneMinute value and the red
    // PDF line below are checked against. The second call finds the failed read already in the
    // shared cache, so it must neither log nor notice it again.
    const ReportResult first = generator_.Generate(Request(0, 60), (folder_ / "0001").string(), {});
    const ReportResult second = generator_.Generate(Request(2), (folder_ / "0003").string(), {});
    ASSERT_TRUE(first.Succeeded()) << first.error.value_or("");
    ASSERT_TRUE(second.Succeeded()) << second.error.value_or("");
    EXPECT_EQ(first.warning, ActivityTexts::UnreadNamesNotice(saga_->Installation().root.string()));
    // Marked as the run's notice, which the run keeps whatever warning it adds.
    EXPECT_EQ(first.run_notice, first.warning);
    EXPECT_FALSE(second.warning.has_value());
    EXPECT_FALSE(second.run_notice.has_value());
    const auto warnings = Logged("warning");
    ASSERT_EQ(warnings.size(), 1u) << log_.str();
    EXPECT_NE(warnings[0].find("Could not read the Saga operators (OAMENI) of " + saga_->Installation().root.string()),
              std::string::npos);

    ASSERT_TRUE(first.activity.has_value());
    // With the names unread, the labels are built from the operator codes, and each must say so
    // through name_unread.
    for (const auto& label : first.activity->users) EXPECT_TRUE(label.name_unread) << label.code;
    // Operator 1 on 5, 15 and 31 March, operator 7 on 5 March; the write of 1 April is another period's.
    EXPECT_EQ(first.row_count, 4);
    // One row stands for one operator on one day: three days of operator 1 and one of operator 7
    // make 4, the same count in the result, the run's days and the JSON rows.
    EXPECT_EQ(first.activity->days.size(), 4u);
    ASSERT_EQ(first.files.size(), 4u);

    const auto json = nlohmann::ordered_json::parse(std::ifstream(test::ReportFileOf(first, ".json")));
    EXPECT_EQ(json["SesiuneMinute"], 60);
    EXPECT_EQ(json["Rows"].size(), 4u);
    // The JSON keeps the seconds, 08:59:59, while the PDF shows the same write as 08:59, cut and
    // not rounded to 09:00.
    EXPECT_EQ(json["Rows"][0]["PrimaScriere"], "08:59:59");
    EXPECT_EQ(json["Luni"][0]["NoteDocumente"], 5);

    const std::string csv = testing::ReadAll(test::ReportFileOf(first, ".csv"));
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // after it: joined to "Data", the "D" and "a" would become part of the last escape. Only the
    // heading line is compared, with its CRLF.
    EXPECT_TRUE(
        csv.starts_with("\xEF\xBB\xBF"
                        "Data;Utilizator;Cod;PrimaScriere;UltimaScriere;Sesiuni;Ore;OreZecimal;Operatii;"
                        "Adaugari;Modificari;Stergeri;ValidariDevalidari;Declaratii;Altele\r\n"))
        << csv;

    const std::string pdf = testing::PdfText(test::ReportFileOf(first, ".pdf"), false);
    for (const std::string_view text :
         {"Activitate pe firmă și utilizator", "‼ Setare modificată: Timp = suma", "Pe luni — firmă", "Detaliu pe zile",
          "Utilizator 1 (numele nu a putut fi", "08:59", "Total"}) {
        EXPECT_NE(pdf.find(text), std::string::npos) << text;
    }

    const testing::XlsxPackage book(test::ReportFileOf(first, ".xlsx"));
    EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Pe luni", "Pe zile"}));
}

//! A personal numeric code standing as a firm's tax id is not written in the JSON file.
TEST_F(FirmActivityGeneratorTest, APersonalCodeAsTaxIdIsLeftOutOfTheJson) {
    ReportRequest request = Request(0);
    // The firm is copied before its tax id is changed, so the change stays within this request.
    auto firm = std::make_shared<models::FirmInfo>(*request.firm);
    firm->cif = "1850203123457";
    request.firm = firm;
    const ReportResult result = generator_.Generate(request, (folder_ / "cnp").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    const auto json = nlohmann::ordered_json::parse(std::ifstream(test::ReportFileOf(result, ".json")));
    EXPECT_EQ(json["Firm"]["Cif"], "");
}

//! A single-entry firm reads no ledger register: the job's register warning is left off its sheets, kept on a
//! double-entry firm's.
TEST(FirmActivityLayouts, TheRegisterWarningStaysOffASingleEntryFirmsSheets) {
    const testing::ScratchFolder folder;
    for (const bool partida_simpla : {false, true}) {
        SCOPED_TRACE(partida_simpla);
        ReportRequest request{.firm = std::make_shared<const models::FirmInfo>(
                                  models::FirmInfo{.code = "0001", .name = "Alfa SRL", .cif = "RO1"}),
                              .from = year{2024} / 3 / 1,
                              .to = year{2024} / 3 / 31};
        request.staleness_warning = "Registrul jurnal nu este actualizat";
        // Only partida_simpla differs between the two passes, so a difference in the sheets can
        // come from nothing else.
        const FirmActivityModel model = FirmActivityModel::Build(request, {}, nullptr, std::nullopt, partida_simpla);
        output::XlsxWorkbook workbook;
        FirmActivityGenerator::BuildMonthsSheet(workbook, ReportHeading::Of(request), model);
        FirmActivityGenerator::BuildDaysSheet(workbook, ReportHeading::Of(request), model);
        const auto path = folder / (partida_simpla ? "ps.xlsx" : "cf.xlsx");
        // The rows of "Pe zile" are made during Save, which reads the model, so model has to be
        // still in scope here.
        workbook.Save(path);
        const ::tallyvane::testing::XlsxPackage package(path);
        for (const std::string sheet : {"Pe luni", "Pe zile"}) {
            // One comparison covers both passes: for the double-entry firm A4 must equal the
            // warning, for the single-entry firm it must differ from it.
            EXPECT_EQ(package.Text(sheet, "A4") == "‼ Registrul jurnal nu este actualizat", !partida_simpla) << sheet;
        }
    }
}

}  // namespace
}  // namespace tallyvane::reports
