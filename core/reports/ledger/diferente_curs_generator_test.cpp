/*
 * Checks the exchange-rate difference statement at two levels: the static text helpers are called
 * directly with hand-made values, while whole runs go through Generate and are judged by the
 * files, result and log line they leave. The fixture wires a real repository, file writer and
 * generator to shared test books, so a run passes from database to disk. The tests then reopen the
 * CSV, JSON, XLSX and PDF and compare the same figures across them. Revaluation totals and
 * settlement totals are checked separately, because the two must not be added together.
 */
#include "core/reports/ledger/diferente_curs_generator.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/repositories/ledger/diferente_curs_repository.h"
#include "core/repositories/ledger/diferente_curs_row.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/ledger_test_files.h"
#include "testing/ledger/valuta_test_books.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::DiferenteCursRow;
using std::chrono::year;

TEST(DiferenteCursGenerator, MonthLabelsAndRates) {
    EXPECT_EQ(DiferenteCursGenerator::MonthLabel(2024, 1), "ianuarie 2024");
    EXPECT_EQ(DiferenteCursGenerator::MonthLabel(2023, 12), "decembrie 2023");
    // The first pair carries a fifth decimal that must be dropped: 4.97501 prints as 4,9750. A
    // rate of zero is still a rate and prints as 0,0000; an absent one gives empty text. Thousands
    // are separated by a dot, decimals by a comma.
    const std::pair<std::optional<Decimal>, const char*> rates[] = {
        {Decimal::Parse("4.97501"), "4,9750"},
        {Decimal::Parse("4.9750"), "4,9750"},
        {Decimal(0), "0,0000"},
        {Decimal::Parse("1234.5"), "1.234,5000"},
        {std::nullopt, ""},
    };
    for (const auto& [rate, text] : rates) EXPECT_EQ(DiferenteCursGenerator::Rate(rate), text);
}

TEST(DiferenteCursGenerator, UnvalidatedNoteNamesEachAccountOnceInOrder) {
    const auto row = [](std::string account, std::optional<bool> validated) {
        DiferenteCursRow r;
        r.account_code = std::move(account);
        r.is_validated = validated;
        return r;
    };
    // Covers the three states of the validation flag. 5124 is refused twice but named once, 4111
    // is validated, and 665 has no flag at all, which does not count as refused. That leaves 5124
    // and 401, in order of first appearance and not sorted.
    const std::vector<DiferenteCursRow> rows = {row("5124", false), row("4111", true), row("401", false),
                                                row("5124", false), row("665", std::nullopt)};
    EXPECT_EQ(DiferenteCursGenerator::UnvalidatedNote(rows),
              "‼ Saga nu a putut valida soldul în valută pentru 5124, 401 — diferența este trecută la 0,00 și nu intră "
              "în total. Verificați documentele neînchise de pe aceste conturi.");
}

// Member order matters here: the generator keeps references to the repository and the writer, and
// its log sink keeps one to the stream, so all three are declared before it and are destroyed
// after it.
class DiferenteCursGeneratorTest : public testing::BooksTest<&testing::ValutaBooks> {
protected:
    //! The firm of code "000<number>" as the catalogue lists it, keeping the books of `product`.
    static models::FirmInfoPtr Firm(std::size_t number,
                                    models::SagaProduct product = models::SagaProduct::ContabilitateFinanciara) {
        // Firm numbers start at 1 while the catalogue index starts at 0, so number 1 gives code
        // "0001". Passing 0 would wrap around to a huge index. The firm is copied, so changing its
        // product leaves the catalogue's entry as it was.
        models::FirmInfo firm = *BooksTest::Firm(number - 1);
        firm.product = product;
        return std::make_shared<const models::FirmInfo>(std::move(firm));
    }

    ReportResult Generate(const models::FirmInfoPtr& firm, std::chrono::year_month_day from,
                          std::chrono::year_month_day to) {
        const ReportRequest request{.firm = firm, .from = from, .to = to, .report_key = "difcurs"};
        // The empty last argument is a stop token without a source, so these runs cannot be
        // cancelled.
        return generator_.Generate(request, Folder(firm->code).string(), {});
    }
    // Builds the path without creating anything, which lets the skip test ask whether the
    // generator made the folder.
    std::filesystem::path Folder(const std::string& code) const { return folder_ / code / "perioada"; }

    repositories::test::TestConnectionProvider provider_;
    repositories::DiferenteCursRepository repository_{provider_};
    // The tests index the result's files in this order: 0 is the CSV, 1 the JSON, 2 the workbook
    // and 3 the PDF. Reordering the formats would make them open the wrong file.
    ReportFileWriter writer_{std::vector<std::string>{"Csv", "Json", "Xlsx", "Pdf"},
                             std::make_shared<PdfReportWriter>()};
    // Captures the log in memory so that tests can compare its text.
    std::ostringstream log_;
    DiferenteCursGenerator generator_{
        repository_, writer_,
        std::make_shared<spdlog::logger>("difcurs", std::make_shared<spdlog::sinks::ostream_sink_mt>(log_))};
    testing::ScratchFolder folder_;
};

TEST_F(DiferenteCursGeneratorTest, Identity) {
    EXPECT_EQ(generator_.Key(), "difcurs");
    EXPECT_EQ(generator_.Label(), "Situație diferențe de curs valutar");
    EXPECT_EQ(generator_.Descriptor().applies_to, models::FirmKinds::ContabilitateFinanciara);
    EXPECT_TRUE(generator_.Descriptor().covers_period);
    EXPECT_FALSE(generator_.Descriptor().uses_account_filter);
    EXPECT_FALSE(generator_.Descriptor().is_document);
}

// The widest case: three months with two revalued accounts each, plus three settlement notes. The
// months net -17,50, 0,00 and 10,00 lei, which gives the general total of -7,50; the notes net
// 65,00 on their own.
TEST_F(DiferenteCursGeneratorTest, SeveralMonthsGetTheirTablesTotalsAndAGeneralTotalApartFromTheSettlements) {
    const ReportResult result = Generate(Firm(1), year{2024} / 1 / 1, year{2024} / 3 / 31);
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 9) << "six revaluations and three notes";
    ASSERT_EQ(result.files.size(), 4u);
    EXPECT_EQ(std::filesystem::path(result.files[0])
                  .filename()
                  .string()
                  .rfind("Export Valutar SRL_SituatieDiferenteCurs_", 0),
              0u);
    // The line is dated by the first month of the period, and its two unvalidated rows are among
    // the six revalued ones. The expected text stops after "in ", so whatever follows is left
    // unchecked.
    EXPECT_NE(log_.str().find("difcurs for Export Valutar SRL 2024-01: 6 revalued accounts across 3 month(s), net "
                              "-7,50 lei, 2 unvalidated, plus 3 posting(s) at settlement netting 65,00 lei in "),
              std::string::npos)
        << log_.str();

    const std::vector<std::vector<std::string>> csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
    // One heading line and nine rows: revaluations at 1 to 6, settlement notes at 7 to 9.
    ASSERT_EQ(csv.size(), 10u);
    EXPECT_EQ(csv[0], (std::vector<std::string>{"Year", "Month", "AccountCode", "AccountName", "AccountType",
                                                "Currency", "BalanceLei", "BalanceCurrency", "Rate",
                                                "BalanceRecalculated", "Difference", "IsValidated", "Source", "Date",
                                                "DocumentNumber", "JournalKind", "CounterAccount", "Explanation"}));
    // The difference is the book balance less the recalculated one: 500.00 EUR at 4.9750 is
    // 2487.50 lei, and 2480.00 - 2487.50 = -7.50. On an asset account that gain is an income,
    // hence the minus sign. The last five fields belong to settlement notes and stay empty here.
    EXPECT_EQ(csv[1], (std::vector<std::string>{"2024", "1", "4111.00001", "Client Extern SA", "A", "EUR", "2480.00",
                                                "500.00", "4.9750", "2487.50", "-7.50", "True", "Reevaluare salvată",
                                                "", "", "", "", ""}));
    EXPECT_EQ(csv[8][10], "-40.00") << "a 765 credit is an income";
    EXPECT_EQ(csv[8][12], "Notă contabilă");
    EXPECT_EQ(csv[8][4], "") << "a note has no account type";

    // The payload's totals stay apart and add up to the rows' differences.
    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(result.files[1]));
    // Parsed as ordered_json because the plain json type sorts its keys, which would hide the
    // order in which the members were written.
    std::vector<std::string> members;
    for (const auto& [name, value] : json.items()) members.push_back(name);
    EXPECT_EQ(members, (std::vector<std::string>{"firm", "period", "revaluated", "total", "ledgerNotes", "ledgerTotal",
                                                 "rows"}));
    EXPECT_EQ(json["revaluated"], true);
    // Searched as raw text because parsing turns -7.50 into a floating-point number and loses the
    // trailing zero.
    const std::string bytes = testing::ReadBytes(result.files[1]);
    EXPECT_NE(bytes.find("\"total\": -7.50,"), std::string::npos) << "the amount keeps its two decimals";
    EXPECT_EQ(json["ledgerNotes"], 3);
    EXPECT_NE(bytes.find("\"ledgerTotal\": 65.00,"), std::string::npos);
    ASSERT_EQ(json["rows"].size(), 9u);
    EXPECT_EQ(json["rows"][6]["Source"], "Notă contabilă");
    EXPECT_EQ(json["rows"][6]["Date"], "2024-01-20T00:00:00");
    // What a settlement note lacks is written as null in JSON, not as zero or false, so it cannot
    // be mistaken for an empty balance or a refused validation.
    EXPECT_TRUE(json["rows"][6]["BalanceLei"].is_null());
    EXPECT_TRUE(json["rows"][6]["IsValidated"].is_null());
    EXPECT_FALSE(json["rows"][0].contains("IsLedgerNote"));
    // The raw file holds the letter ă as an escape sequence, so the count has to look for the
    // escaped spelling. Six matches mean one per revaluation row and none on the notes.
    EXPECT_EQ(testing::CountOf(bytes, "Reevaluare salvat\\u0103"), 6);

    const std::string page1 = testing::PdfPageText(result.files[3], 1);
    for (const char* expected :
         {"ianuarie 2024", "februarie 2024", "martie 2024", "Total ianuarie 2024", "Total februarie 2024",
          "Total martie 2024", "Total general: -7,50 lei", "Tip: A = activ", "pentru 401.00002, 5124 — diferența"}) {
        EXPECT_NE(page1.find(expected), std::string::npos) << expected;
    }
    // January holds two accounts: -7.50 from the row checked in the CSV and -10.00 from the other.
    EXPECT_EQ(testing::PrintedAmounts(page1, "Total ianuarie 2024"),
              (std::vector<std::vector<Decimal>>{{Decimal::Parse("-17.50")}}));
    EXPECT_EQ(page1.find("Diferențe de curs înregistrate în contabilitate"), std::string::npos);
    // The settlement notes start a page of their own, heading first; their
    // total is not part of the general total.
    const std::string page2 = testing::PdfPageText(result.files[3], 2);
    // The first line of the page is compared, not just searched for, so nothing may be printed
    // above the heading.
    EXPECT_EQ(common::Trim(page2.substr(0, page2.find('\n'))), "Diferențe de curs înregistrate în contabilitate");
    // 65 is the notes alone; had the revaluation been added in, this would read 57,50.
    EXPECT_EQ(testing::PrintedAmounts(page2, "Total diferențe la decontare:"),
              (std::vector<std::vector<Decimal>>{{Decimal(65)}}));
    // The signatures close the document, so they follow the settlement section on the second page.
    EXPECT_NE(page2.find("Conducătorul unității Georgescu Elena"), std::string::npos);

    testing::XlsxPackage book(result.files[2]);
    ASSERT_EQ(book.SheetNames(), (std::vector<std::string>{"DiferenteCurs", "Decontare"}));
    EXPECT_EQ(book.Text("DiferenteCurs", "A6"), "ianuarie 2024");
    EXPECT_EQ(book.Text("DiferenteCurs", "A7"), "Cont");
    EXPECT_EQ(book.Text("DiferenteCurs", "A10"), "Total ianuarie 2024");
    // Each month takes a label, a heading row, two accounts, a total and a free row. Three such
    // blocks of six fill rows 6 to 23, which puts the general total in row 24 and the legend in
    // row 26.
    EXPECT_EQ(book.Text("DiferenteCurs", "H24"), "Total general");
    // The cell holds a number, so its stored text is -7.5; two decimals would come from the cell's
    // format.
    EXPECT_EQ(book.Text("DiferenteCurs", "I24"), "-7.5");
    EXPECT_EQ(book.Text("DiferenteCurs", "A26"), std::string(DiferenteCursGenerator::kLegendXlsx));
    // Row 8 is the first account row, below the month label and the column headings.
    EXPECT_EQ(book.CellStyle("DiferenteCurs", "G8").number_format, XlsxReport::kRateFormat);
    EXPECT_EQ(book.Text("Decontare", "A6"), "Data");
    EXPECT_EQ(book.Text("Decontare", "A10"), "Total diferențe la decontare");
    EXPECT_EQ(book.Text("Decontare", "G10"), "65");
}

// With a single month the label row is dropped, so the column headings move up from row 7 to row
// 6, and the total is called simply TOTAL. The four rows are two revaluations and two notes.
TEST_F(DiferenteCursGeneratorTest, OneMonthHasNoMonthHeadingAndNoGeneralTotal) {
    const ReportResult result = Generate(Firm(1), year{2024} / 3 / 1, year{2024} / 3 / 31);
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 4);
    const std::string text = testing::PdfText(result.files[3]);
    // The whole document is searched, so the month's name may not appear in the title band either.
    EXPECT_EQ(text.find("martie 2024"), std::string::npos);
    EXPECT_EQ(text.find("Total general"), std::string::npos);
    EXPECT_EQ(testing::PrintedAmounts(text, "TOTAL"), (std::vector<std::vector<Decimal>>{{Decimal(10)}}));
    EXPECT_EQ(text.find("Saga nu a putut valida"), std::string::npos) << "every March row is validated";
    testing::XlsxPackage book(result.files[2]);
    EXPECT_EQ(book.Text("DiferenteCurs", "A6"), "Cont");
    EXPECT_EQ(book.Text("DiferenteCurs", "A9"), "TOTAL");
    EXPECT_EQ(book.Text("DiferenteCurs", "A11"), std::string(DiferenteCursGenerator::kLegendXlsx));
}

// Without a revaluation there is no table to separate the notes from, so they share the first page
// with the explanation instead of starting a new one.
TEST_F(DiferenteCursGeneratorTest, NotesAloneFollowTheExplanationOnTheSamePage) {
    const ReportResult result = Generate(Firm(2), year{2024} / 3 / 1, year{2024} / 3 / 31);
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 2);
    EXPECT_EQ(testing::PdfInfo(result.files[3], "Pages"), "1");
    const std::string text = testing::PdfText(result.files[3], false);
    EXPECT_NE(text.find("Saga nu are nicio reevaluare salvată pentru perioada selectată."), std::string::npos);
    EXPECT_NE(text.find("Diferențe de curs înregistrate în contabilitate"), std::string::npos);
    EXPECT_EQ(text.find("Tip: A = activ"), std::string::npos) << "no legend without revaluation";
    EXPECT_EQ(text.find("Sold recalculat"), std::string::npos) << "no revaluation table";

    EXPECT_EQ(nlohmann::json::parse(testing::ReadBytes(result.files[1]))["revaluated"], false);
    testing::XlsxPackage book(result.files[2]);
    ASSERT_EQ(book.SheetNames(), (std::vector<std::string>{"DiferenteCurs", "Decontare"}));
    // The workbook's text has an extra sentence pointing to the other sheet, since the notes are
    // not below it as they are in the PDF.
    EXPECT_EQ(book.Text("DiferenteCurs", "A4"),
              std::string(DiferenteCursGenerator::kLedgerOnly) + " Vezi fila „Decontare”.");
    EXPECT_FALSE(book.Cell("DiferenteCurs", "A6")) << "nothing below the note";
    EXPECT_EQ(book.Text("Decontare", "D7"), "665");
    EXPECT_EQ(book.Text("Decontare", "D8"), "765");
}

// An empty period is a success with zero rows, unlike a missing table, which is a skip. All four
// files are still written, so the reader finds the reason on paper, with signatures.
TEST_F(DiferenteCursGeneratorTest, NothingToReportStillWritesEveryFormat) {
    const ReportResult result = Generate(Firm(2), year{2024} / 2 / 1, year{2024} / 2 / 29);
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    ASSERT_EQ(result.files.size(), 4u);
    EXPECT_EQ(testing::CsvFields(testing::ReadBytes(result.files[0])).size(), 1u) << "the heading line alone";
    const auto json = nlohmann::json::parse(testing::ReadBytes(result.files[1]));
    EXPECT_EQ(json["revaluated"], false);
    EXPECT_EQ(json["total"], 0);
    EXPECT_EQ(json["ledgerNotes"], 0);
    EXPECT_EQ(json["ledgerTotal"], 0);
    EXPECT_TRUE(json["rows"].empty());
    const std::string text = testing::PdfText(result.files[3], false);
    EXPECT_NE(text.find("Nu există diferențe de curs de raportat pentru perioada selectată"), std::string::npos);
    EXPECT_NE(text.find("Întocmit"), std::string::npos);
    testing::XlsxPackage book(result.files[2]);
    // The settlement sheet is left out when there are no notes to put on it.
    EXPECT_EQ(book.SheetNames(), std::vector<std::string>{"DiferenteCurs"});
    EXPECT_EQ(book.Text("DiferenteCurs", "A4"), std::string(DiferenteCursGenerator::kNothingToReport));
}

//! A double-entry firm without the table is told what is missing; a single-entry firm is declined
//! before anything is read, with the note that says why.
TEST_F(DiferenteCursGeneratorTest, ADatabaseWithoutTheRevaluationTableIsSkippedWithoutAFolder) {
    struct Case {
        models::SagaProduct product;
        SkipReason reason;
        std::string_view note;
        const char* log;
    };
    // Both cases use the same firm and period and differ only in the product, which decides the
    // reason, the note and the log text.
    const Case cases[] = {
        {models::SagaProduct::ContabilitateFinanciara, SkipReason::NotApplicable,
         DiferenteCursGenerator::kNoRevaluationTable,
         "difcurs for Fără Reevaluare SRL 2024-03: skipped, the database has no DC table\n"},
        {models::SagaProduct::PartidaSimpla, SkipReason::PartidaSimpla, DiferenteCursGenerator::kSingleEntry,
         "difcurs for Fără Reevaluare SRL 2024-03: skipped, the firm keeps single-entry books (partidă simplă)\n"},
    };
    for (const Case& c : cases) {
        // Emptied for each case so that the search below sees just that run's output.
        log_.str("");
        const ReportResult result = Generate(Firm(3, c.product), year{2024} / 3 / 1, year{2024} / 3 / 31);
        EXPECT_EQ(result.status, ReportStatus::Skipped);
        EXPECT_EQ(result.skip, c.reason);
        EXPECT_EQ(result.skip_note, std::string(c.note));
        EXPECT_TRUE(result.files.empty());
        // Both cases share this folder, so the check in the second one covers the two runs
        // together.
        EXPECT_FALSE(std::filesystem::exists(Folder("0003"))) << "a refused firm gets no folder";
        EXPECT_NE(log_.str().find(c.log), std::string::npos) << log_.str();
    }
}

TEST_F(DiferenteCursGeneratorTest, AFailedReadIsAFailedResult) {
    // The same firm and month give four rows in another test, so the missing database file is what
    // makes this run fail. The error must come back as a Failed result and a log line, not as an
    // exception out of Generate.
    provider_.database = Installation().root / "0001" / "missing.fdb";
    const ReportResult result = Generate(Firm(1), year{2024} / 3 / 1, year{2024} / 3 / 31);
    EXPECT_EQ(result.status, ReportStatus::Failed);
    EXPECT_TRUE(result.files.empty());
    EXPECT_NE(log_.str().find("difcurs for Export Valutar SRL 2024-03 failed: "), std::string::npos) << log_.str();
}

}  // namespace
}  // namespace tallyvane::reports
