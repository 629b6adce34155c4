/*
 * Draws a small sheet with the shared look, saves it as an xlsx file and reads the styles back
 * from the saved package, so the checks cover what reaches the file and not just the calls made. A
 * second test compares the column formats with their constants without writing a workbook.
 */
#include "core/reports/framework/xlsx_report.h"

#include <gtest/gtest.h>

#include "testing/files/temp_folder_test.h"

#include "core/output/xlsx/xlsx_workbook.h"
#include "testing/files/xlsx_test_reader.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;

class XlsxReportTest : public testing::TempFolderTest {
protected:
    // Saves into the fixture's folder and opens the file again. Drawing must be finished before
    // this call, since later changes to the workbook are not in the package returned.
    testing::XlsxPackage Saved(output::XlsxWorkbook& workbook) {
        const auto path = dir_ / "kit.xlsx";
        workbook.Save(path);
        return testing::XlsxPackage(path);
    }
};

//! The look in the workbook kit's own cells, as the run's status matrix draws it.
TEST_F(XlsxReportTest, HeaderTotalMoneyDateAndFrozenRows) {
    output::XlsxWorkbook workbook;
    output::XlsxSheet& sheet = workbook.AddSheet("J");
    XlsxReport::ApplyDefaultStyles(sheet);
    sheet.SetText(1, 1, "Data");
    sheet.SetText(1, 2, "Suma");
    sheet.SetText(1, 3, "Explicație");
    // Ranges are first row, first column, last row, last column: {1, 1, 1, 3} is A1:C1.
    XlsxReport::StyleHeaderRow(sheet, {1, 1, 1, 3});
    sheet.SetDate(2, 1, year{2024} / 3 / 5);
    sheet.SetNumber(2, 2, 0);
    sheet.SetNumber(3, 2, -12.5);
    XlsxReport::FormatMoneyRange(sheet, {2, 2, 3, 2});
    XlsxReport::FormatDateRange(sheet, {2, 1, 3, 1});
    sheet.SetText(4, 1, "TOTAL");
    XlsxReport::StyleTotalRow(sheet, {4, 1, 4, 3});
    XlsxReport::FreezeHeader(sheet, 1);

    const auto package = Saved(workbook);
    // B1 lies inside the header, so its left border shows that lines are drawn between cells as
    // well as around the range.
    const auto header = package.CellStyle("J", "B1");
    EXPECT_TRUE(header.bold && header.border_top && header.border_bottom && header.border_left);
    // The file holds colours with an alpha byte in front, so 0xD9D9D9 is read back as FFD9D9D9.
    EXPECT_EQ(header.fill, "FFD9D9D9");
    EXPECT_EQ(header.horizontal, "center");
    EXPECT_EQ(header.vertical, "center");
    EXPECT_EQ(header.font_name, "Calibri");
    const auto money = package.CellStyle("J", "B2");
    EXPECT_EQ(money.number_format, "#,##0.00;-#,##0.00;-");
    EXPECT_EQ(money.horizontal, "right");
    EXPECT_EQ(money.font_size, 9);
    EXPECT_EQ(package.CellStyle("J", "A2").number_format, "dd.MM.yyyy");
    EXPECT_EQ(package.CellStyle("J", "A2").horizontal, "center");
    // C4 has no text of its own; the total look must still cover it.
    const auto total = package.CellStyle("J", "C4");
    EXPECT_TRUE(total.bold && total.border_top && total.border_bottom);
    EXPECT_EQ(total.fill, "FFBFBFBF");
    const std::string xml = package.SheetXml("J");
    EXPECT_NE(xml.find(R"(ySplit="1")"), std::string::npos);
    // The repeated print row is stored in the workbook part and not in the sheet's own.
    EXPECT_NE(package.WorkbookXml().find("J!$1:$1"), std::string::npos);
}

TEST(XlsxReportFormats, EachColumnFormatHasItsNumberFormat) {
    EXPECT_EQ(XlsxReport::NumberFormatOf(ColumnFormat::kMoney), XlsxReport::kMoneyFormat);
    EXPECT_EQ(XlsxReport::NumberFormatOf(ColumnFormat::kCount), XlsxReport::kCountFormat);
    EXPECT_EQ(XlsxReport::NumberFormatOf(ColumnFormat::kRate), XlsxReport::kRateFormat);
    EXPECT_EQ(XlsxReport::NumberFormatOf(ColumnFormat::kDate), XlsxReport::kDateFormat);
    EXPECT_TRUE(XlsxReport::NumberFormatOf(ColumnFormat::kText).empty());
    EXPECT_TRUE(XlsxReport::NumberFormatOf(ColumnFormat::kFlag).empty());
}

}  // namespace
}  // namespace tallyvane::reports
