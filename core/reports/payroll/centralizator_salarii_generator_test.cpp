// The payroll summary over the hand-made payroll books: March 2025 has two
// sheets and every kind of staff; January has no payroll at all.

#include "core/reports/payroll/centralizator_salarii_generator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "core/common/decimal.h"
#include "core/reports/payroll/payroll_report_test.h"
#include "testing/files/xlsx_test_reader.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using common::Decimal;

// The generator is built from payroll_, signatures_ and writer_, which come from the base fixture
// and so already exist when generator_ is initialised.
class CentralizatorSalariiGeneratorTest : public test::PayrollReportTest {
protected:
    CentralizatorSalariiGenerator generator_{payroll_, signatures_, writer_};
};

TEST_F(CentralizatorSalariiGeneratorTest, EveryEmployeeOfBothSheets) {
    const ReportResult result = generator_.Generate(Request(3), folder_.Path().string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    // An assertion rather than an expectation, as the checks below open these files. They read the
    // JSON, the PDF and the workbook.
    ASSERT_EQ(result.files.size(), 4u);
    // All staff: the occasional Stan Elena too, and Matei Ana once per sheet.
    EXPECT_EQ(result.row_count, 7);

    const std::string bytes = testing::ReadBytes(test::FileOf(result, ".json"));
    // Checked on the raw bytes because parsing would lose what matters here: the two decimals of
    // 12550.00, the CRLF line ends and the indent.
    EXPECT_NE(bytes.find("\"workInsuranceBase\": 12550.00,\r\n  \"CAM\": 345.00,"), std::string::npos) << bytes;
    const auto json = nlohmann::ordered_json::parse(bytes);
    ASSERT_EQ(json["employees"].size(), 7u);
    // Each total is the sum of its column over the lines.
    for (const auto& [name, total] : json["totals"].items()) {
        Decimal sum;
        // Each number goes back to text and into a Decimal, so the sums are exact. The lookup
        // needs every name under totals to be a field of each employee line too.
        for (const auto& employee : json["employees"]) sum += Decimal::Parse(employee[name].dump());
        EXPECT_EQ(Decimal::Parse(total.dump()), sum) << name;
    }
    EXPECT_EQ(json["totals"].size(), 7u);
    EXPECT_EQ(json["employees"][0].size(), 12u);

    const std::string text = testing::PdfText(test::FileOf(result, ".pdf"));
    for (const char* expected :
         {"Centralizator salarii — martie 2025", "TOTAL — 7 salariați", "Stan Elena",
          "CAM (12.550,00 * 2.25/100) = 345,00", "Diferență CAS: 10,00", "Diferență CASS: 4,00", "Întocmit"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    EXPECT_EQ(testing::CountOf(text, "CNP "), 7) << "every employee of the books has a CNP";

    const testing::XlsxPackage book(test::FileOf(result, ".xlsx"));
    EXPECT_EQ(book.Text("Centralizator", "A4"), "Nr. crt.");
    EXPECT_EQ(book.Text("Centralizator", "A5"), "1");
    // The header is in row 4 and the seven lines fill rows 5 to 11, which puts the total in row
    // 12.
    EXPECT_EQ(book.Text("Centralizator", "A12"), "TOTAL");
    // Compared as decimals, so a different number of printed decimals does not matter.
    EXPECT_EQ(Decimal::Parse(book.Text("Centralizator", "K12")),
              Decimal::Parse(json["totals"]["RemainingToPay"].dump()));
    EXPECT_EQ(book.Text("Centralizator", "A14"), "Contribuții societate — CAM (12.550,00 * 2.25/100) = 345,00");
    EXPECT_EQ(book.SheetXml("Centralizator").find("CNP"), std::string::npos) << "the workbook shows no CNP";
}

TEST_F(CentralizatorSalariiGeneratorTest, AMonthWithoutPayroll) {
    const fs::path skipped_folder = folder_.Path() / "skipped";
    const ReportResult skipped = generator_.Generate(Request(1), skipped_folder.string(), {});
    EXPECT_EQ(skipped.status, ReportStatus::Skipped);
    EXPECT_EQ(skipped.skip, SkipReason::NoPayrollInPeriod);
    EXPECT_EQ(skipped.skip_note, CentralizatorSalariiGenerator::kEmptyNote);
    // A skipped month must not even leave its output folder behind.
    EXPECT_FALSE(fs::exists(skipped_folder));

    // The same empty month with false as the second argument is written instead of skipped.
    const ReportResult written = generator_.Generate(Request(1, false), (folder_.Path() / "written").string(), {});
    ASSERT_TRUE(written.Succeeded()) << written.error.value_or("");
    const std::string text = testing::PdfText(test::FileOf(written, ".pdf"));
    EXPECT_NE(text.find(CentralizatorSalariiGenerator::kNothingPrinted), std::string::npos) << text;
    EXPECT_EQ(text.find("TOTAL"), std::string::npos);
    EXPECT_EQ(text.find("Conducătorul"), std::string::npos);
    const std::string bytes = testing::ReadBytes(test::FileOf(written, ".json"));
    // A total over no lines is a bare 0, without the two decimals seen in March.
    EXPECT_NE(bytes.find("\"totals\": {\r\n    \"RealizedGross\": 0,"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\"employees\": []"), std::string::npos) << bytes;
    const testing::XlsxPackage book(test::FileOf(written, ".xlsx"));
    // With no employee lines the total moves up to row 5, right under the header.
    EXPECT_EQ(book.Text("Centralizator", "A5"), "TOTAL");
    EXPECT_EQ(book.Text("Centralizator", "K5"), "0");
    // In March the band stands two rows below the total, A14 under row 12; here that place is A7.
    EXPECT_FALSE(book.Cell("Centralizator", "A7")) << "no contributions band";
}

}  // namespace
}  // namespace tallyvane::reports
