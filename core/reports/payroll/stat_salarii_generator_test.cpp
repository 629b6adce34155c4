// The payroll state over the hand-made payroll books: March 2025 has two
// sheets, a permanent staff of five (one of them on both sheets) and an
// occasional employee; January has no payroll at all.

#include "core/reports/payroll/stat_salarii_generator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/payroll/payroll_report_test.h"
#include "core/reports/payroll/payroll_sheet_figures.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using common::Decimal;
using repositories::StatSalariiRow;

// The ordered type keeps the members as the file has them, which the check on the first key relies
// on. Parsing loses the written form of numbers, 345.00 becoming 345.0, so tests of decimals look
// at the raw bytes instead.
nlohmann::ordered_json JsonOf(const ReportResult& result) {
    return nlohmann::ordered_json::parse(testing::ReadBytes(test::FileOf(result, ".json")));
}

class StatSalariiGeneratorTest : public test::PayrollReportTest {
protected:
    // Members of the base class are constructed before this one and destroyed after it, so the
    // references the generator keeps to them stay valid throughout.
    StatSalariiGenerator generator_{payroll_, signatures_, writer_};
};

TEST_F(StatSalariiGeneratorTest, AMonthOfTwoSheetsInEveryFormat) {
    const ReportResult result = generator_.Generate(Request(3), folder_.Path().string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    // One file each for CSV, JSON, PDF and the workbook.
    ASSERT_EQ(result.files.size(), 4u);
    // Permanent staff only: the occasional Stan Elena is left out; Matei Ana has a row per sheet.
    EXPECT_EQ(result.row_count, 6);

    // The month owes the CAM of both sheets: 300 + 45 on 11550 + 1000.
    const nlohmann::ordered_json json = JsonOf(result);
    EXPECT_EQ(json["period"], (nlohmann::ordered_json{{"year", 2025}, {"month", 3}}));
    const std::string bytes = testing::ReadBytes(test::FileOf(result, ".json"));
    // The search in the raw text fixes several things at once: the order of the figures, their two
    // decimals, the CRLF line ends, and the place of the figures before the employees.
    EXPECT_NE(bytes.find("\"workInsuranceBase\": 12550.00,\r\n  \"CAM\": 345.00,\r\n  \"constructionCam\": 12.50,\r\n"
                         "  \"casDifference\": 10.00,\r\n  \"cassDifference\": 4.00,\r\n  \"employees\""),
              std::string::npos)
        << bytes.substr(0, 400);
    ASSERT_EQ(json["employees"].size(), 6u);
    const nlohmann::ordered_json& first = json["employees"][0];
    EXPECT_EQ(first.size(), 56u);
    EXPECT_EQ(first.begin().key(), "EmployeeCode");
    // The sheet number is a field of the row that the month's figures are grouped by, but it is
    // not among the payload's members.
    EXPECT_FALSE(first.contains("Sheet"));
    EXPECT_EQ(json["employees"][0]["PaymentDate"], "2025-04-10T00:00:00");

    const std::string text = testing::PdfText(test::FileOf(result, ".pdf"));
    // The PDF writes in the Romanian manner, with a dot for thousands, a comma for decimals and
    // the day first: the payment date that the JSON gives as 2025-04-10 is 10.04.2025 here.
    for (const char* expected :
         {"Stat de plată — salariați permanenți — martie 2025", "Nr. ore lucrătoare în lună: 168",
          "Data stabilită pentru plata drepturilor salariale: 10.04.2025", "Contribuții societate",
          "CAM (12.550,00 * 2.25/100) = 345,00", "CAM construcții: 12,50", "Diferență CAS: 10,00", "TOTALURI",
          "Conducătorul unității", "12/05.03.2021 · ", "Ore supl. (ore/lei)"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    EXPECT_EQ(text.find("Stan"), std::string::npos);

    // The sheet's total row sums its lines; the bands follow after an empty row.
    const testing::XlsxPackage book(test::FileOf(result, ".xlsx"));
    // The captions stand in row 4, so the six employee rows take rows 5 to 10, the total row 11,
    // and the contributions begin in row 13 after an empty row 12. AN is the fortieth column, the
    // last one printed.
    EXPECT_EQ(book.Text("Salarii", "A4"), "Nume");
    EXPECT_EQ(book.Text("Salarii", "AB4"), "Venituri salariale");
    EXPECT_EQ(book.Text("Salarii", "AN4"), "Rest plată");
    Decimal remaining;
    for (const nlohmann::ordered_json& employee : json["employees"]) {
        // The expected total is added up from the JSON as decimals, through the text of each
        // number, so that no binary rounding creeps into the comparison.
        remaining += Decimal::Parse(employee["RemainingToPay"].dump());
    }
    EXPECT_EQ(book.Text("Salarii", "A11"), "TOTAL");
    EXPECT_EQ(Decimal::Parse(book.Text("Salarii", "AN11")), remaining);
    EXPECT_EQ(book.Text("Salarii", "F11"), "") << "norm hours are not summed";
    // The realised gross is printed in two neighbouring columns under different captions, so their
    // totals have to agree.
    EXPECT_EQ(book.Text("Salarii", "AA11"), book.Text("Salarii", "AB11"));
    EXPECT_EQ(book.Text("Salarii", "A13"), "Contribuții societate — CAM (12.550,00 * 2.25/100) = 345,00");
    EXPECT_EQ(book.Text("Salarii", "A14"), "CAM construcții: 12,50");
    EXPECT_EQ(book.Text("Salarii", "A15"), "Diferență CAS: 10,00   Diferență CASS: 4,00");
    EXPECT_NE(book.Text("Salarii", "C5"), "") << "the workbook keeps the CNP";

    const std::string csv = testing::ReadBytes(test::FileOf(result, ".csv"));
    // One line of names and six rows, each closed by a line end. The CSV has no total row, which
    // would make it eight.
    EXPECT_EQ(testing::CountOf(csv, "\r\n"), 7);
}

TEST_F(StatSalariiGeneratorTest, AMonthWithoutPayroll) {
    const fs::path skipped_folder = folder_.Path() / "skipped";
    // The request skips empty months unless told otherwise; the second one below passes false to
    // have the files written all the same.
    const ReportResult skipped = generator_.Generate(Request(1), skipped_folder.string(), {});
    EXPECT_EQ(skipped.status, ReportStatus::Skipped);
    EXPECT_EQ(skipped.skip, SkipReason::NoPayrollInPeriod);
    EXPECT_EQ(skipped.skip_note, StatSalariiGenerator::kEmptyNote);
    EXPECT_FALSE(fs::exists(skipped_folder)) << "a skipped month leaves no folder";

    const ReportResult written = generator_.Generate(Request(1, false), (folder_.Path() / "written").string(), {});
    ASSERT_TRUE(written.Succeeded()) << written.error.value_or("");
    EXPECT_EQ(written.row_count, 0);
    EXPECT_EQ(written.files.size(), 4u);
    const std::string bytes = testing::ReadBytes(test::FileOf(written, ".json"));
    // With no sheets the figures keep their default zeros, which are written as a plain 0 without
    // decimals, and the employees are an empty array rather than a missing member.
    EXPECT_NE(bytes.find("\"workInsuranceBase\": 0,\r\n  \"CAM\": 0,\r\n  \"constructionCam\": 0,\r\n"
                         "  \"casDifference\": 0,\r\n  \"cassDifference\": 0,\r\n  \"employees\": []"),
              std::string::npos)
        << bytes;
    const std::string text = testing::PdfText(test::FileOf(written, ".pdf"));
    // No row can give the hours, so they come from the calendar: 23 times 8 is 184.
    EXPECT_NE(text.find("Nr. ore lucrătoare în lună: 184"), std::string::npos) << text;  // 23 weekdays
    EXPECT_EQ(text.find("Contribuții societate"), std::string::npos);
    EXPECT_NE(text.find("TOTALURI"), std::string::npos);
    const testing::XlsxPackage book(test::FileOf(written, ".xlsx"));
    // With no employees the total row moves up to row 5, right under the captions.
    EXPECT_EQ(book.Text("Salarii", "A5"), "TOTAL");
    // A sum over no rows is a zero and is printed, unlike the supplementary deduction below, which
    // stays absent.
    EXPECT_EQ(book.Text("Salarii", "AN5"), "0");
    EXPECT_EQ(book.Text("Salarii", "AG5"), "") << "no supplementary deduction, no total";
}

TEST(PayrollSheetFigures, EachSheetCountsOnce) {
    // Amounts are given in hundredths, so 1155000 stands for 11550.00. The construction CAM is set
    // to the sheet's own number, so that the sum shows which sheets were counted.
    const auto row = [](std::int32_t sheet, std::int64_t base, std::int64_t cam) {
        StatSalariiRow r;
        r.sheet = sheet;
        r.work_insurance_base = Decimal::FromScaled(base, 2);
        r.cam = Decimal::FromScaled(cam, 2);
        r.construction_cam = sheet;
        return r;
    };
    // Two employees on sheet 1, one on sheet 2, and sheet 1 again after it; sheet 3 carries no CAM,
    // so its base is not part of the one the CAM was worked out on.
    const std::vector<StatSalariiRow> rows = {row(1, 1155000, 30000), row(1, 1155000, 30000), row(2, 100000, 4500),
                                              row(1, 1155000, 30000), row(3, 255000, 0)};
    const PayrollSheetFigures month = PayrollSheetFigures::OfMonth(rows);
    // 11550 and 1000 make 12550. Counting each row would add sheet 1 three times, and taking in
    // sheet 3 would add another 2550.
    EXPECT_EQ(month.work_insurance_base, Decimal::FromScaled(1255000, 2));
    EXPECT_EQ(month.cam, Decimal::FromScaled(34500, 2));
    // 1 + 2 + 3: the construction CAM of sheet 3 counts although its CAM is zero, since only the
    // base is held back. Adding it for each row would give 8.
    EXPECT_EQ(month.construction_cam, 6);
    // No rows at all must give the default figures, which is what a month without payroll relies
    // on.
    EXPECT_EQ(PayrollSheetFigures::OfMonth({}), PayrollSheetFigures{});
}

}  // namespace
}  // namespace tallyvane::reports

namespace tallyvane::reports {
namespace {

//! Firm 0001 "Sezon SRL": Popescu Ion on the permanent staff, Stan Elena
//! occasional. April 2025 has two sheets, the second of Stan Elena alone
//! (CAM 112.50 on Popescu Ion's 5000, and 45 on her 2000, which Saga keeps
//! as her gross, her realised gross left empty); in May Popescu Ion is on two
//! sheets (his pay and a bonus) and on medical leave for 3 days. June has
//! Popescu Ion's sheet (CAM 112.50 on his 5000) and one of Stan Elena alone
//! that carries no CAM.
testing::SagaInstallationData SeasonBooks() {
    using namespace testing::payroll;
    testing::SagaFirm firm = repositories::test::NamedFirm(1, "Sezon SRL");
    const testing::SagaEmployee ion = Employee("0001", "Popescu", "Ion", Ymd(1980, 5, 12), false);
    testing::SagaEmployee elena = Employee("0002", "Stan", "Elena", Ymd(1990, 1, 20), true);
    // The kind has to be set before the employee is copied into the firm and before the lines are
    // made, because the helper below reads it to choose the realised gross.
    elena.kind = "Ocazional";
    firm.payroll.employees = {ion, elena};
    // The CAM is in bani and equals 2.25 percent of the gross on the sheet's line: 11250 is 112.50
    // on 5000, 4500 is 45 on 2000, 9000 is 90 on 4000 and 2250 is 22.50 on 1000. Sheet 6 has a
    // gross of 2000 but no CAM.
    firm.payroll.sheets = {
        {.id = 1, .year = 2025, .month = 4, .workable_hours = 168, .cam = 11250},
        {.id = 2, .year = 2025, .month = 4, .workable_hours = 168, .cam = 4500},
        {.id = 3, .year = 2025, .month = 5, .workable_hours = 160, .cam = 9000},
        {.id = 4, .year = 2025, .month = 5, .workable_hours = 160, .cam = 2250},
        {.id = 5, .year = 2025, .month = 6, .workable_hours = 160, .cam = 11250},
        {.id = 6, .year = 2025, .month = 6, .workable_hours = 160, .cam = 0},
    };
    // A sheet's line: the hours worked and the realised gross, in bani.
    const auto line = [](int sheet, const testing::SagaEmployee& employee, int worked, std::int64_t gross) {
        testing::SagaPayrollLine line = Line(sheet, employee);
        line.worked = worked;
        line.gross = gross;
        // Zero for the occasional employee, so her 2000 can reach the contribution base only
        // through the gross.
        line.realized_gross = employee.kind == "Permanent" ? gross : 0;
        return line;
    };
    // The bonus line has no worked hours. It exists to give the same employee a second sheet in
    // May, and with it a second row in the report.
    testing::SagaPayrollLine bonus = line(4, ion, 0, 100000);
    bonus.other_benefits = 100000;
    firm.payroll.lines = {line(1, ion, 168, 500000), line(2, elena, 40, 200000), line(3, ion, 136, 400000), bonus,
                          line(5, ion, 160, 500000), line(6, elena, 40, 200000)};
    // The leave names the employee and the days, not a sheet, which is why both of his May rows
    // carry it. Three days of 8 hours are the 24 missing from his 136 hours out of 160.
    firm.payroll.leaves = {{"0001", "Boala obisnuita", "01", Ymd(2025, 5, 12), Ymd(2025, 5, 14), 3, "FNUASS"}};
    return repositories::test::InstallationOf({firm});
}

class StatSalariiSeasonTest : public test::PayrollReportTest {
protected:
    ReportRequest SeasonRequest(unsigned month) const {
        // The books are built on the first call and shared by the tests of this class. Being
        // static, they outlive each test, so the firm in a request does not lose its installation.
        static const testing::SagaFixture saga(SeasonBooks());
        ReportRequest request = Request(month);
        request.firm = repositories::test::FirmOf(saga.Installation(), saga.Installation().data.firms.at(0));
        return request;
    }

    StatSalariiGenerator generator_{payroll_, signatures_, writer_};
};

TEST_F(StatSalariiSeasonTest, TheMonthsFiguresCoverASheetOfOccasionalStaffOnly) {
    const ReportResult result = generator_.Generate(SeasonRequest(4), folder_.Path().string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    // One row for two sheets: the occasional employee counts in the month's figures but is not
    // listed.
    EXPECT_EQ(result.row_count, 1);
    const std::string bytes = testing::ReadBytes(test::FileOf(result, ".json"));
    // The base beside the CAM covers the same two sheets: 7.000 * 2.25 / 100 is the 157,50 printed.
    EXPECT_NE(bytes.find("\"workInsuranceBase\": 7000.00,\r\n  \"CAM\": 157.50,"), std::string::npos)
        << bytes.substr(0, 400);
    const std::string text = testing::PdfText(test::FileOf(result, ".pdf"));
    EXPECT_NE(text.find("CAM (7.000,00 * 2.25/100) = 157,50"), std::string::npos) << text;
    EXPECT_EQ(text.find("Stan"), std::string::npos) << "the occasional employee is not listed";
    const testing::XlsxPackage book(test::FileOf(result, ".xlsx"));
    bool band = false;
    // The search covers the first twelve rows of column A, so the test holds the text of the band
    // and not its exact row.
    for (int row = 1; row <= 12; ++row) {
        band = band || book.Text("Salarii", "A" + std::to_string(row)).find("CAM (7.000,00 * 2.25/100) = 157,50") !=
                           std::string::npos;
    }
    EXPECT_TRUE(band) << "the sheet's contributions band";
}

TEST_F(StatSalariiSeasonTest, TheBaseLeavesOutASheetThatCarriesNoCam) {
    const ReportResult result = generator_.Generate(SeasonRequest(6), folder_.Path().string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    const std::string bytes = testing::ReadBytes(test::FileOf(result, ".json"));
    // Taking in the 2000 of the sheet without CAM would give a base of 7000 beside a CAM of
    // 112.50, and the printed multiplication would no longer hold.
    EXPECT_NE(bytes.find("\"workInsuranceBase\": 5000.00,\r\n  \"CAM\": 112.50,"), std::string::npos)
        << bytes.substr(0, 400);
    const std::string text = testing::PdfText(test::FileOf(result, ".pdf"));
    EXPECT_NE(text.find("CAM (5.000,00 * 2.25/100) = 112,50"), std::string::npos) << text;
}

TEST_F(StatSalariiSeasonTest, TheTotalCountsAnEmployeesLeaveDaysOnce) {
    const ReportResult result = generator_.Generate(SeasonRequest(5), folder_.Path().string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    // One employee on two sheets, so two rows.
    ASSERT_EQ(result.row_count, 2);
    const nlohmann::ordered_json json = JsonOf(result);
    EXPECT_EQ(json["employees"][0]["MedicalLeaveCciDays"], 3);
    EXPECT_EQ(json["employees"][1]["MedicalLeaveCciDays"], 3);
    const testing::XlsxPackage book(test::FileOf(result, ".xlsx"));
    std::string column;
    // The column is found by its caption in row 4, not by a fixed letter, so a column added before
    // it does not break the test. Trying each letter alone and after an A covers A to AZ, 52
    // columns, more than the forty printed.
    for (char letter = 'A'; letter <= 'Z' && column.empty(); ++letter) {
        for (const std::string prefix : {"", "A"}) {
            const std::string at = prefix + letter;
            if (book.Text("Salarii", at + "4") == "CM CCI zile") column = at;
        }
    }
    ASSERT_FALSE(column.empty());
    EXPECT_EQ(book.Text("Salarii", "A7"), "TOTAL");
    // Both rows say 3, so a plain sum would print 6.
    EXPECT_EQ(book.Text("Salarii", column + "7"), "3");
    const std::string text = testing::PdfText(test::FileOf(result, ".pdf"));
    EXPECT_NE(text.find("3 / 0,00"), std::string::npos) << text;
    // This is the check that proves the PDF's total: "3 / 0,00" is also found in the employee's
    // own rows, whereas a 6 could come only from adding the repeated days.
    EXPECT_EQ(text.find("6 / 0,00"), std::string::npos) << text;
}

}  // namespace
}  // namespace tallyvane::reports
