// The timesheet over the hand-made payroll books (March 2025: Popescu Ion
// with a correction of -4 hours on Saturday the 1st, Popescu Dan with 8 hours
// on every day, Ionescu Maria without a day and on medical leave from the
// 10th to the 12th; April: Popescu Ion with 8 hours on all 31 day entries;
// January: no timesheet), and the grid over rows made here.

#include "core/reports/payroll/pontaj_generator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/payroll/payroll_report_test.h"
#include "core/repositories/payroll/concedii_repository.h"
#include "core/repositories/payroll/concediu_row.h"
#include "core/repositories/payroll/pontaj_repository.h"
#include "core/repositories/payroll/pontaj_row.h"
#include "testing/files/xlsx_test_reader.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using repositories::ConcediuRow;
using repositories::PontajRow;

// The fixture adds the two repositories and the generator to the payroll base. The generator keeps
// references to both repositories and to the writer, so it's declared after them: members are
// destroyed in reverse, and it goes first.
class PontajGeneratorTest : public test::PayrollReportTest {
protected:
    repositories::PontajRepository timesheets_{provider_};
    repositories::ConcediiRepository leaves_{provider_};
    PontajGenerator generator_{timesheets_, leaves_, writer_};
};

// One run for March is checked across its four files, so a figure that differs between the JSON,
// the PDF and the workbook shows up here.
TEST_F(PontajGeneratorTest, AMonthInEveryFormat) {
    const ReportResult result = generator_.Generate(Request(3), folder_.Path().string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    ASSERT_EQ(result.files.size(), 4u);
    EXPECT_EQ(result.row_count, 3);

    const std::string bytes = testing::ReadBytes(test::FileOf(result, ".json"));
    // ordered_json keeps the members in the order of the file; a plain json object would sort them
    // by name and make the check for the last member meaningless.
    const auto json = nlohmann::ordered_json::parse(bytes);
    EXPECT_EQ(json["daysInMonth"], 31);
    ASSERT_EQ(json["employees"].size(), 3u);
    // The rows come by name, not in the order the books list them: Ionescu Maria is 0 and Popescu
    // Ion is last, at 2.
    const auto& ion = json["employees"][2];
    EXPECT_EQ(ion["LastName"], "Popescu");
    EXPECT_EQ(ion["FirstName"], "Ion");
    EXPECT_EQ(ion["StartTime"], "08:00  ") << "kept as stored";
    ASSERT_EQ(ion["DailyHours"].size(), 31u);
    EXPECT_EQ(ion["DailyHours"][0], -4);
    // The 21 weekdays and the correction on Saturday the 1st: every entry other than 0 counts.
    EXPECT_EQ(ion["WorkedDays"], 22);
    EXPECT_EQ(std::prev(ion.end()).key(), "WorkedDays") << "the last member";
    // The 31 day entries are one array, DailyHours, and so count as a single member among the 26.
    EXPECT_EQ(ion.size(), 26u);
    EXPECT_EQ(json["employees"][0]["WorkedDays"], 0);
    EXPECT_TRUE(json["employees"][0]["Location"].is_null());

    // The grid: Ionescu Maria's three weekdays of leave are marked, and the totals are the sums of the lines.
    const std::string pdf = test::FileOf(result, ".pdf");
    const std::string text = testing::PdfText(pdf);
    for (const char* expected :
         {"Pontaj — martie 2025", "Nume și prenume / Funcția", "TOTAL ore/zi", "Legendă: Ore", "Contabil"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    const std::size_t maria = text.find("Ionescu Maria");
    ASSERT_NE(maria, std::string::npos);
    // Cuts out Maria's line alone, so that a "CM" elsewhere on the page can't raise the count. If
    // no line end follows, the length is huge and substr stops at the end of the text.
    const std::string line = text.substr(maria, text.find('\n', maria) - maria);
    EXPECT_EQ(testing::CountOf(line, "CM"), 3) << "her three weekdays of leave\n" << text;

    const testing::XlsxPackage book(test::FileOf(result, ".xlsx"));
    // Seven texts fill A to G, so day 1 is H, the 8th column, and day 31 is AL, the 38th. The
    // totals start at AM, the 39th, and end at BD, the 56th: 7 + 31 + 18.
    const int columns = 7 + 31 + 18;
    EXPECT_EQ(book.Text("Pontaj", "A4"), "Cod");
    EXPECT_EQ(book.Text("Pontaj", "H4"), "1") << "the day numbers";
    // The workbook's colour is kWeekendShading's EEF2F7 with an opaque alpha, FF, in front.
    EXPECT_EQ(book.CellStyle("Pontaj", "H4").fill, "FFEEF2F7") << "Saturday the 1st stands out";
    EXPECT_EQ(book.CellStyle("Pontaj", "J4").fill, book.CellStyle("Pontaj", "A4").fill) << "Monday the 3rd";
    EXPECT_EQ(book.Text("Pontaj", "AL4"), "31");
    EXPECT_EQ(book.Text("Pontaj", "AM4"), "Ore lucrate");
    EXPECT_EQ(book.Text("Pontaj", "AN4"), "Zile lucrate");
    EXPECT_EQ(book.Text("Pontaj", "BD4"), "PRB") << columns << " columns";
    // The headings are in row 4 and the three employees in rows 5 to 7, which puts the totals in
    // row 8.
    EXPECT_EQ(book.Text("Pontaj", "A8"), "TOTAL");
    EXPECT_EQ(book.Text("Pontaj", "H8"), "4") << "-4 + 8 + 0";
    EXPECT_EQ(book.Text("Pontaj", "I8"), "8") << "Sunday the 2nd";
    EXPECT_EQ(book.Text("Pontaj", "H5"), "0") << "a day without hours is 0";
    EXPECT_EQ(book.Text("Pontaj", "AN8"), "53") << "0 + 31 + 22";
    EXPECT_EQ(book.Text("Pontaj", "AO8"), "") << "no total of the other figures";
    // Four line ends are the heading and the three employees; the CSV has no line of totals.
    EXPECT_EQ(testing::CountOf(testing::ReadBytes(test::FileOf(result, ".csv")), "\r\n"), 4);
}

//! A month of 30 days still carries 31 day entries; the worked days count them all.
TEST_F(PontajGeneratorTest, AShorterMonthKeepsAllThirtyOneEntries) {
    const ReportResult result = generator_.Generate(Request(4), folder_.Path().string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(test::FileOf(result, ".json")));
    EXPECT_EQ(json["daysInMonth"], 30);
    ASSERT_EQ(json["employees"].size(), 1u);
    EXPECT_EQ(json["employees"][0]["DailyHours"].size(), 31u);
    EXPECT_EQ(json["employees"][0]["WorkedDays"], 31);
    const testing::XlsxPackage book(test::FileOf(result, ".xlsx"));
    // With 30 days the last day column is AK, the 37th, and the totals move one column left. The
    // 31st entry has no column of its own, yet it still counts in the 31 worked days.
    EXPECT_EQ(book.Text("Pontaj", "AK4"), "30");
    EXPECT_EQ(book.Text("Pontaj", "AL4"), "Ore lucrate");
    EXPECT_EQ(book.Text("Pontaj", "AM6"), "31") << "the worked days of the total row";
}

TEST_F(PontajGeneratorTest, AMonthWithoutTimesheet) {
    // The two runs get folders of their own, so that the files of the second can't hide whether
    // the first left a folder behind.
    const fs::path skipped_folder = folder_.Path() / "skipped";
    const ReportResult skipped = generator_.Generate(Request(1), skipped_folder.string(), {});
    EXPECT_EQ(skipped.status, ReportStatus::Skipped);
    EXPECT_EQ(skipped.skip, SkipReason::NoPayrollInPeriod);
    EXPECT_EQ(skipped.skip_note, PontajGenerator::kEmptyNote);
    EXPECT_FALSE(fs::exists(skipped_folder)) << "a skipped month leaves no folder";

    // The false turns off skipping of empty months: the same January now succeeds with no rows and
    // still writes its files.
    const ReportResult written = generator_.Generate(Request(1, false), (folder_.Path() / "written").string(), {});
    ASSERT_TRUE(written.Succeeded()) << written.error.value_or("");
    EXPECT_EQ(written.row_count, 0);
    const std::string text = testing::PdfText(test::FileOf(written, ".pdf"));
    EXPECT_NE(text.find(PontajGenerator::kNothingPrinted), std::string::npos) << text;
    EXPECT_EQ(text.find("Legendă"), std::string::npos) << "no grid, no legend";
    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(test::FileOf(written, ".json")));
    EXPECT_EQ(json["daysInMonth"], 31);
    EXPECT_TRUE(json["employees"].empty());
    const testing::XlsxPackage book(test::FileOf(written, ".xlsx"));
    // Without employees the total line follows the headings directly, in row 5, and each day's sum
    // is 0.
    EXPECT_EQ(book.Text("Pontaj", "A5"), "TOTAL");
    EXPECT_EQ(book.Text("Pontaj", "H5"), "0");
}

// ---- the grid ------------------------------------------------------------------------------------------------

ConcediuRow Leave(std::string code, year_month_day start, year_month_day end) {
    // Only the code and the dates are set; the other fields keep their defaults, so the tests
    // don't depend on the kind or payer of a leave.
    return ConcediuRow{.employee_code = std::move(code), .start = start, .end = end};
}

//! The marked days (from 1) of the code.
std::vector<int> Marked(const PontajGenerator::LeaveDays& days, const std::string& code) {
    std::vector<int> marked;
    const auto found = days.find(code);
    // A code that isn't in the map gives the same empty list as a code whose flags are all false,
    // so a case expecting {} accepts either.
    if (found == days.end()) return marked;
    for (std::size_t d = 0; d < found->second.size(); ++d) {
        if (found->second[d]) marked.push_back(static_cast<int>(d) + 1);
    }
    return marked;
}

TEST(PontajGrid, MedicalLeaveDaysAreTheLeavesWeekdaysInsideTheMonth) {
    struct Case {
        const char* name;
        ConcediuRow leave;
        int month;  // of 2024: February has 29 days, 1 and 2 March are a Friday and a Saturday
        std::vector<int> marked;
    };
    // The first case shows both limits at once: of 28 February to 2 March, the February days fall
    // outside the month and the 2nd is a Saturday, which leaves only the 1st.
    const std::vector<Case> cases = {
        {"from the month before to the 2nd", Leave("1", 2024y / 2 / 28, 2024y / 3 / 2), 3, {1}},
        {"on into the next month", Leave("1", 2024y / 2 / 26, 2024y / 3 / 5), 2, {26, 27, 28, 29}},
        {"a weekend inside is left out", Leave("1", 2024y / 3 / 8, 2024y / 3 / 11), 3, {8, 11}},
        {"an end before the start marks nothing", Leave("1", 2024y / 3 / 12, 2024y / 3 / 11), 3, {}},
        {"a code with blanks around it", Leave(" 1 ", 2024y / 3 / 4, 2024y / 3 / 4), 3, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary vector lives until the end of this statement, which is long enough: the
        // result is a map with its own strings and flags, not a view of the leaves.
        const auto days = PontajGenerator::MedicalLeaveDays(std::vector<ConcediuRow>{c.leave}, 2024, c.month);
        EXPECT_EQ(Marked(days, "1"), c.marked);
        // The reversed leave may leave the map empty, and begin() must not be dereferenced then.
        // Otherwise the flags cover the whole month, 29 for February 2024 and 31 for March.
        if (!days.empty()) {
            EXPECT_EQ(days.begin()->second.size(), c.month == 2 ? 29u : 31u);
        }
    }
    // Stored as "a1" and found as "A1", because the map's comparison ignores letter case. The size
    // of 1 shows that the leave with an empty code adds no entry at all.
    const auto by_code = PontajGenerator::MedicalLeaveDays(
        std::vector<ConcediuRow>{Leave("a1", 2024y / 3 / 4, 2024y / 3 / 4), Leave("", 2024y / 3 / 5, 2024y / 3 / 5)},
        2024, 3);
    EXPECT_EQ(Marked(by_code, "A1"), std::vector<int>{4}) << "letter case ignored";
    EXPECT_EQ(by_code.size(), 1u) << "a leave without a code marks nobody";
    EXPECT_TRUE(PontajGenerator::IsWeekend(2024, 3, 2));
    EXPECT_FALSE(PontajGenerator::IsWeekend(2024, 3, 1));
}

// A request for one whole month of 2025; `last` resolves to the month's real end, the 28th for
// February.
ReportRequest Month(unsigned month) {
    auto firm = std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = "0001", .name = "Firma"});
    return ReportRequest{.firm = firm, .from = year{2025} / month / 1, .to = year_month_day{year{2025} / month / last}};
}

// Every day entry is 8, weekends included, while the stored total is a fixed 160 rather than the
// 248 the entries add up to. Odd numbers have no job title, so the grid gets rows with and without
// one.
PontajRow Employee(int number) {
    PontajRow row;
    row.cod = std::to_string(number);
    row.last_name = "Salariat" + std::to_string(number);
    row.job_title = number % 2 == 0 ? std::optional<std::string>("Operator") : std::nullopt;
    row.daily_hours.fill(8);
    row.worked_hours = 160;
    return row;
}

//! The grid's columns: a day column per day of the month, the whole printable width.
TEST(PontajGrid, TheGridHasAColumnPerDayOfTheMonth) {
    const std::vector<PontajRow> rows = {Employee(1)};
    // The three month lengths share the same 18.1 cm of day columns: about 0.65 cm a day for 28
    // days and 0.58 for 31. The other seven columns keep the remaining 9.2 cm.
    for (const auto& [month, days] : {std::pair{2u, 28}, std::pair{4u, 30}, std::pair{3u, 31}}) {
        SCOPED_TRACE(days);
        output::PdfDocument document;
        PontajGenerator::BuildPdf(document, ReportHeading::Of(Month(month)), rows, {});
        const auto& section = *std::get<std::unique_ptr<output::PdfSection>>(document.Parts().front());
        const output::PdfTable* table = nullptr;
        for (const auto& block : section.Blocks()) {
            // The last table of the section wins. The pointer is borrowed from the document and is
            // valid only while that lives.
            if (const auto* found = std::get_if<std::unique_ptr<output::PdfTable>>(&block)) table = found->get();
        }
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->ColumnCount(), 2 + days + 5);
        EXPECT_NEAR(table->WidthCm(), 27.3, 1e-9);
        EXPECT_NEAR(table->Column(2).width_cm, 18.1 / days, 1e-9);
        // Weekends shaded in the heading and in the lines: 1 and 2 February, March; 5 and 6 April 2025.
        const int saturday = 2 + (month == 4 ? 4 : 0);
        // Held as an optional to match what Shading() is compared with, where nullopt means no
        // shading. Day 1 is column 2, so Saturday 5 April is column 6, Sunday 7 and Monday 8.
        const std::optional<output::PdfColor> weekend = PontajGenerator::kWeekendShading;
        EXPECT_EQ(table->Row(0).Cell(saturday).Shading(), weekend);
        EXPECT_EQ(table->Row(1).Cell(saturday + 1).Shading(), weekend);
        EXPECT_EQ(table->Row(1).Cell(saturday + 2).Shading(), std::nullopt) << "a Monday";
    }
}

//! Hundreds of employees: the grid's rows are made as the pages are drawn.
TEST(PontajGrid, HundredsOfEmployeesAreMadeAsThePagesAreDrawn) {
    constexpr int kEmployees = 400;
    std::vector<PontajRow> rows;
    for (int i = 1; i <= kEmployees; ++i) rows.push_back(Employee(i));
    const std::vector<ConcediuRow> leaves = {Leave("400", 2025y / 3 / 3, 2025y / 3 / 4)};
    // Index 2 is the 3rd, a Monday inside the leave, so that day has no hours to print; the 4th,
    // also on leave, keeps its 8.
    rows.back().daily_hours[2] = 0;
    const ReportRequest request = Month(3);

    output::PdfDocument document;
    PontajGenerator::BuildPdf(document, ReportHeading::Of(request), rows, leaves);
    const auto& section = *std::get<std::unique_ptr<output::PdfSection>>(document.Parts().front());
    output::PdfTable* grid = nullptr;
    for (const auto& block : section.Blocks()) {
        if (const auto* table = std::get_if<std::unique_ptr<output::PdfTable>>(&block)) grid = table->get();
    }
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->RowCount(), 1 + kEmployees + 1) << "the heading, the employees and the total";
    // The row count is known beforehand, but asking for an employee's row throws here, unlike in
    // the grid with a single employee above.
    EXPECT_THROW(grid->Row(1), std::logic_error) << "made on demand, not stored";

    const testing::ScratchFolder folder;
    const fs::path path = folder.Path() / "pontaj.pdf";
    // The layout callback fills a second document and takes the request, the rows and the leaves
    // by reference. They must stay alive through Write, since the grid reads them while its pages
    // are drawn.
    PdfReportWriter().Write(path, ReportPdfContent::FromLayout([&](output::PdfDocument& into) {
                                PontajGenerator::BuildPdf(into, ReportHeading::Of(request), rows, leaves);
                            }),
                            {});
    const int pages = std::stoi(testing::PdfInfo(path, "Pages"));
    // The grid has to run over several pages, or the checks of page 2 and of the last page would
    // prove nothing about repeated headings or late rows.
    EXPECT_GT(pages, 5);
    const std::string last = testing::PdfPageText(path, pages);
    EXPECT_NE(last.find("Salariat400"), std::string::npos) << last;
    EXPECT_NE(last.find("TOTAL ore/zi"), std::string::npos);
    EXPECT_NE(last.find("Legendă"), std::string::npos);
    EXPECT_NE(last.find("CM"), std::string::npos) << "the weekday on leave without hours";
    EXPECT_NE(testing::PdfPageText(path, 2).find("Nume și prenume / Funcția"), std::string::npos)
        << "the heading on every page";
}

}  // namespace
}  // namespace tallyvane::reports
