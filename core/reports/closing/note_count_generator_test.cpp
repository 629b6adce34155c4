/*
 * Checks the note-count report at two levels: the rounding and month texts as plain functions, and
 * whole runs over the hand-made test books. The runs write real files into a scratch folder, then
 * read them back and compare them with the months handed to the run. The fixture wires a journal,
 * a writer for four formats and the generator together, and the tests differ in the period or the
 * firm they ask for.
 */
#include "core/reports/closing/note_count_generator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/reports/closing/closing_reports_test.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/repositories/ledger/registru_jurnal_repository.h"
#include "core/repositories/operations/note_count_month.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/temp_folder_test.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/ledger_test_files.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using common::Decimal;
using Codes = std::vector<std::string>;

// Covers rounding down (10/3 gives 3.3), exact halves of a line (7/2 gives 3.5) and a whole result
// (200/100 gives 2). The two cases without notes pin the result to 0, even where there are lines,
// instead of a division by zero.
TEST(NoteCountFigures, LinesPerNoteAndMonthNames) {
    struct PerNote {
        std::int32_t notes, lines;
        const char* expected;
    };
    for (const PerNote& c : std::initializer_list<PerNote>{{48, 120, "2.5"},
                                                           {48, 125, "2.6"},
                                                           {2, 7, "3.5"},
                                                           {3, 10, "3.3"},
                                                           {0, 0, "0"},
                                                           {0, 5, "0"},
                                                           {100, 200, "2"}}) {
        EXPECT_EQ(NoteCountGenerator::PerNote(c.notes, c.lines), Decimal::Parse(c.expected))
            << c.notes << "/" << c.lines;
    }
    EXPECT_EQ(NoteCountGenerator::MonthName(2024, 3), "martie 2024");
    EXPECT_EQ(NoteCountGenerator::MonthName(2025, 12), "decembrie 2025");
    // A month beyond December must come out as plain numbers, not fail or index past the month
    // names.
    EXPECT_EQ(NoteCountGenerator::MonthName(2024, 13), "13.2024");
}

class NoteCountGeneratorTest : public repositories::test::HandMadeBooksTest {
protected:
    // Gives each run its own subfolder of the scratch folder, so the files of one run are not
    // mistaken for another's. The empty stop token means the run is never asked to stop.
    ReportResult Run(year_month_day from, year_month_day to, const std::string& folder) {
        const ReportRequest request{.firm = Firm(0), .from = from, .to = to, .report_key = "notecont"};
        return generator_.Generate(request, (folder_ / folder).string(), {});
    }
    static std::filesystem::path FileOf(const ReportResult& result, std::string_view extension) {
        return test::ReportFileOf(result, extension);
    }

    // Declaration order matters: the generator keeps references to the journal and the writer, so
    // both must be constructed before it and destroyed after it.
    repositories::RegistruJurnalRepository journal_{provider_};
    // Four format codes, which is why the quarter test expects exactly four files.
    ReportFileWriter writer_{Codes{"Csv", "Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    NoteCountGenerator generator_{journal_, writer_};
    testing::ScratchFolder folder_;
};

//! A quarter of firm 0001: the files and the months handed to the run say the same.
TEST_F(NoteCountGeneratorTest, AQuarterInEveryFormat) {
    const ReportResult result = Run(year{2024} / 1 / 1, year{2024} / 3 / 31, "trim");
    // ASSERT rather than EXPECT, because the lines below open the written files and dereference
    // note_counts, which a failed run does not provide.
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    ASSERT_EQ(result.files.size(), 4u);
    ASSERT_TRUE(result.note_counts.has_value());
    const auto& months = result.note_counts->months;
    ASSERT_FALSE(months.empty());
    // The row count covers months alone; the printed total line is not counted.
    EXPECT_EQ(result.row_count, static_cast<int>(months.size()));

    const auto json = nlohmann::json::parse(std::ifstream(FileOf(result, ".json")));
    EXPECT_EQ(json["Definitie"], std::string(NoteCountGenerator::kDefinition));
    EXPECT_EQ(json["Period"]["from"], "2024-01-01");
    ASSERT_EQ(json["Rows"].size(), months.size());
    // Relies on the size check above, and on rows keeping the order of the months, to compare the
    // two lists index by index.
    for (std::size_t i = 0; i < months.size(); ++i) {
        EXPECT_EQ(json["Rows"][i]["Luna"], NoteCountGenerator::MonthName(months[i].year, months[i].month));
        EXPECT_EQ(json["Rows"][i]["Note"], months[i].notes);
        EXPECT_EQ(json["Rows"][i]["Randuri"], months[i].lines);
    }

    const std::string csv = testing::ReadAll(FileOf(result, ".csv"));
    // The header consists of column ids, not the Romanian headings, after a UTF-8 byte order mark.
    // The escape \xBF ends where it should because the L that follows is not a hexadecimal digit;
    // a heading starting with A to F would be swallowed by it.
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFLuna;Note;Randuri;RanduriPeNota\r\n")) << csv;

    // The fragments stand for the title, a column heading, the total line, the first month and the
    // closing definition. The definition is sought by a short piece, so the check does not depend
    // on the whole text being found unbroken.
    const std::string pdf = testing::PdfText(FileOf(result, ".pdf"), false);
    for (const std::string_view text :
         {"Număr note contabile", "Rânduri / notă", "TOTAL perioadă", "ianuarie 2024", "fiecare operațiune de pe el"}) {
        EXPECT_NE(pdf.find(text), std::string::npos) << text;
    }

    const testing::XlsxPackage book(FileOf(result, ".xlsx"));
    ASSERT_EQ(book.SheetNames(), std::vector<std::string>{"NoteContabile"});
    bool total = false;
    // Searches the shared strings, so it shows that the total label is in the workbook, not in
    // which cell.
    for (const std::string& text : book.SharedStrings()) total = total || text == "TOTAL perioadă";
    EXPECT_TRUE(total);
}

//! Nothing booked: the report is still written with its total alone, and the run gets no months.
TEST_F(NoteCountGeneratorTest, AnEmptyPeriodWritesTheTotalAlone) {
    const ReportResult result = Run(year{2019} / 1 / 1, year{2019} / 12 / 31, "gol");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    // Present but empty: the run succeeded and found no months, which differs from a result
    // without note counts.
    ASSERT_TRUE(result.note_counts.has_value());
    EXPECT_TRUE(result.note_counts->months.empty());
    const auto json = nlohmann::json::parse(std::ifstream(FileOf(result, ".json")));
    EXPECT_TRUE(json["Rows"].empty());
    EXPECT_EQ(json["Definitie"], std::string(NoteCountGenerator::kDefinition));
    const std::string pdf = testing::PdfText(FileOf(result, ".pdf"), false);
    EXPECT_NE(pdf.find("TOTAL perioadă"), std::string::npos);
}

//! A sole trader's personal numeric code standing as the tax id stays out of
//! the JSON file, which the office shares; an ordinary tax id is kept as it is.
TEST_F(NoteCountGeneratorTest, APersonalCodeAsTaxIdIsLeftOutOfTheJson) {
    struct Case {
        const char* cif;
        const char* written;
    };
    // A thirteen-digit personal code, the same with a country prefix and a space, and an ordinary
    // tax id. The first two must give an empty text, the last must come through unchanged.
    for (const Case& c : {Case{"1850203123457", ""}, Case{"RO 1850203123457", ""}, Case{"RO18463475", "RO18463475"}}) {
        // Works on a copy, so changing the tax id does not alter the fixture's own firm.
        auto firm = std::make_shared<models::FirmInfo>(*Firm(0));
        firm->cif = c.cif;
        const ReportRequest request{
            .firm = firm, .from = year{2024} / 1 / 1, .to = year{2024} / 1 / 31, .report_key = "notecont"};
        const ReportResult result = generator_.Generate(request, (folder_ / c.cif).string(), {});
        ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
        const auto json = nlohmann::json::parse(std::ifstream(FileOf(result, ".json")));
        // The document is const, and reading a key that does not exist from a const nlohmann
        // object is not allowed. The writer therefore has to keep "Cif" with an empty text, not
        // drop it.
        EXPECT_EQ(json["Firm"]["Cif"], c.written) << c.cif;
    }
}

}  // namespace
}  // namespace tallyvane::reports
