/*
 * Checks the workbook writer by saving real files and reading them back. Tests that inspect output
 * save under the fixture's dir_ and open the package with XlsxPackage, so values, styles and raw
 * XML are judged as stored. Others ask the workbook directly for usable names and widths, or
 * expect an exception. A sheet's cells are either set at once or left to StreamRows, whose filler
 * runs during Save, so what depends on those rows can be checked only afterwards.
 */
#include "core/output/xlsx/xlsx_workbook.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "testing/files/temp_folder_test.h"

#include "testing/files/xlsx_test_reader.h"

namespace tallyvane::output {
namespace {

using namespace std::chrono;
using testing::XlsxPackage;

class XlsxWorkbookTest : public testing::TempFolderTest {
protected:
};

TEST_F(XlsxWorkbookTest, SavesValuesLooksAndSheetSetupThatReadBack) {
    XlsxWorkbook workbook;
    workbook.DocumentProperties().author = "Tallyvane v1.2.3";
    XlsxSheet& sheet = workbook.AddSheet("Jurnal ianuarie");
    // The first sheet goes on being filled through its reference after this call, so adding a
    // sheet must leave earlier references valid.
    workbook.AddSheet("Altă foaie");
    // Later Style calls name neither size nor vertical alignment, yet size 9 and centring must
    // still show on the cells read back.
    sheet.StyleSheet({.font_size = 9, .vertical = XlsxVerticalAlignment::Center});
    // A range reads first row, first column, last row, last column, so this is A1:C1. The text
    // goes into each of its cells, which is why B1 still reads back the title under the merge.
    sheet.SetText({1, 1, 1, 3}, "Titlu & <band>");
    sheet.Merge({1, 1, 1, 3});
    sheet.Style({1, 1, 1, 3}, {.bold = true, .font_color = 0xFFFFFF, .fill_color = 0x0B5394});
    sheet.SetText(2, 1, "Dată");
    sheet.SetText(2, 2, "Sumă");
    sheet.SetText(2, 3, "Ok");
    sheet.SetDate(3, 1, year{2024} / 3 / 5);
    sheet.SetNumber(3, 2, -1234.5);
    sheet.SetBool(3, 3, true);
    // Looks changed after the values: the values stay, the looks stack.
    sheet.Style({2, 1, 2, 3}, {.bold = true, .border_top = true, .border_bottom = true, .border_left = true});
    sheet.Style({3, 2, 3, 2}, {.horizontal = XlsxHorizontalAlignment::Right, .number_format = "#,##0.00;-#,##0.00;-"});
    sheet.SetRowHeight(1, 22);
    sheet.SetColumnWidth(2, 14.5);
    sheet.SetAutoFilter({2, 1, 3, 3});
    // Rows come first here and columns second: two rows and one column stay put, stored as ySplit
    // 2 and xSplit 1.
    sheet.FreezePanes(2, 1);
    sheet.RepeatRowsOnPrint(1, 2);
    sheet.SetLandscape();
    sheet.SetPaperA4();
    const auto path = dir_ / "out.xlsx";
    workbook.Save(path);

    const XlsxPackage package(path);
    EXPECT_EQ(package.SheetNames(), (std::vector<std::string>{"Jurnal ianuarie", "Altă foaie"}));
    EXPECT_EQ(package.Text("Jurnal ianuarie", "A1"), "Titlu & <band>");
    EXPECT_EQ(package.Text("Jurnal ianuarie", "B1"), "Titlu & <band>");
    EXPECT_EQ(package.Text("Jurnal ianuarie", "B2"), "Sumă");
    const auto date = package.Cell("Jurnal ianuarie", "A3");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->value, "45356");  // 5 March 2024 as a serial day
    EXPECT_EQ(package.Style(date->style).number_format, "dd.MM.yyyy");
    EXPECT_EQ(package.Text("Jurnal ianuarie", "B3"), "-1234.5");
    EXPECT_EQ(package.Cell("Jurnal ianuarie", "C3")->type, "b");

    const auto band = package.CellStyle("Jurnal ianuarie", "C1");
    EXPECT_TRUE(band.bold);
    EXPECT_EQ(band.fill, "FF0B5394");
    EXPECT_EQ(band.font_color, "FFFFFFFF");
    EXPECT_EQ(band.font_size, 9);
    EXPECT_EQ(band.vertical, "center");
    const auto header = package.CellStyle("Jurnal ianuarie", "A2");
    EXPECT_TRUE(header.bold && header.border_top && header.border_bottom && header.border_left);
    EXPECT_EQ(header.font_size, 9);
    const auto money = package.CellStyle("Jurnal ianuarie", "B3");
    EXPECT_EQ(money.number_format, "#,##0.00;-#,##0.00;-");
    EXPECT_EQ(money.horizontal, "right");
    EXPECT_FALSE(money.bold);

    const std::string xml = package.SheetXml("Jurnal ianuarie");
    EXPECT_NE(xml.find(R"(<mergeCell ref="A1:C1"/>)"), std::string::npos);
    EXPECT_NE(xml.find(R"(<autoFilter ref="A2:C3"/>)"), std::string::npos);
    EXPECT_NE(xml.find(R"(xSplit="1" ySplit="2")"), std::string::npos);
    EXPECT_NE(xml.find(R"(ht="22")"), std::string::npos);
    // The stored width is not the 14.5 that was set: 15.28515625 is 3913/256, which is 107/7 cut
    // down to a whole 256th.
    EXPECT_NE(xml.find(R"(<col min="2" max="2" width="15.28515625")"), std::string::npos);
    EXPECT_NE(xml.find(R"(paperSize="9" orientation="landscape")"), std::string::npos);
    EXPECT_NE(package.WorkbookXml().find("'Jurnal ianuarie'!$1:$2"), std::string::npos);
    EXPECT_NE(package.CoreXml().find("<dc:creator>Tallyvane v1.2.3</dc:creator>"), std::string::npos);
}

TEST_F(XlsxWorkbookTest, RefusesSheetNamesASpreadsheetRejects) {
    XlsxWorkbook workbook;
    workbook.AddSheet("Erori");
    // One character over the longest accepted name; 31 is tried below and passes.
    const std::string too_long(32, 'a');
    // The last entry differs from the existing sheet only by letter case, so the answer depends on
    // the sheets already in this workbook and not on the name alone.
    for (const std::string& name : {std::string(), too_long, std::string("a/b"), std::string("a[1]"),
                                    std::string("x:y"), std::string("'q"), std::string("q'"), std::string("ERORI")}) {
        EXPECT_FALSE(workbook.IsUsableSheetName(name)) << name;
        EXPECT_THROW(workbook.AddSheet(name), std::invalid_argument) << name;
    }
    EXPECT_TRUE(workbook.IsUsableSheetName(std::string(31, 'a')));
    EXPECT_TRUE(workbook.IsUsableSheetName("Perioadă"));
}

TEST_F(XlsxWorkbookTest, ContentWidthFollowsTheWidestDisplayedValue) {
    XlsxWorkbook workbook;
    XlsxSheet& sheet = workbook.AddSheet("S");
    // The arguments are the column, then the first and last row; a span with no values measures 0.
    EXPECT_EQ(sheet.ContentWidth(1, 1, 10), 0);
    sheet.SetText(1, 1, "scurt");
    const double narrow = sheet.ContentWidth(1, 1, 10);
    sheet.SetText(2, 1, "un text mult mai lung decât primul\nrând");
    const double wide = sheet.ContentWidth(1, 1, 10);
    EXPECT_GT(wide, narrow * 2);
    EXPECT_EQ(sheet.ContentWidth(1, 1, 1), narrow);  // rows outside the span do not count
    sheet.Style({2, 1, 2, 1}, {.bold = true});
    EXPECT_GT(sheet.ContentWidth(1, 1, 10), wide);
    // A merged band does not widen its first column.
    sheet.SetText(3, 2, std::string(80, 'x'));
    sheet.Merge({3, 2, 3, 4});
    EXPECT_EQ(sheet.ContentWidth(2, 1, 10), 0);
    // Money is measured as shown: grouped with two decimals.
    sheet.SetNumber(1, 5, 1234567.5);
    sheet.Style({1, 5, 1, 5}, {.number_format = "#,##0.00"});
    // The same characters typed as text are the yardstick: equal widths mean the number was
    // measured through its format and not as 1234567.5.
    sheet.SetText(2, 5, "1,234,567.50");
    EXPECT_DOUBLE_EQ(sheet.ContentWidth(5, 1, 1), sheet.ContentWidth(5, 2, 2));
}

TEST_F(XlsxWorkbookTest, AStreamedSheetIsWrittenRowByRowWithItsLooksMergesAndFittedWidths) {
    XlsxWorkbook workbook;
    XlsxSheet& sheet = workbook.AddSheet("Registru");
    sheet.StyleSheet({.font_size = 9});
    sheet.SetText(1, 1, "Registru");
    sheet.Merge({1, 1, 1, 3});
    sheet.SetText(2, 1, "Explicație");
    sheet.Style({2, 1, 2, 3}, {.bold = true});
    constexpr int kRows = 1000;
    const std::string widest = "o explicație mult mai lungă decât celelalte, pe rândul 500";
    int made = 0;
    // The rows made are 3 to 1002, with row = index + 3: index 99 is the subtotal in row 102,
    // index 500 the widest text in row 503, index 999 the last subtotal in row 1002. The filler
    // captures by reference and runs inside Save, so sheet, made and widest must outlive that
    // call.
    sheet.StreamRows(3, kRows, [&](int index, int row) {
        ++made;
        if (index % 100 == 99) {
            sheet.SetText(row, 1, "Subtotal");
            sheet.Merge({row, 1, row, 2});
            sheet.Style({row, 1, row, 3}, {.bold = true});
        } else {
            sheet.SetText(row, 1, index == 500 ? widest : "linia " + std::to_string(index));
            sheet.SetDate(row, 2, year{2024} / 3 / 5);
        }
        sheet.SetNumber(row, 3, index + 0.5);
        sheet.Style({row, 3, row, 3}, {.number_format = "#,##0.00"});
    });
    // The span starts at row 2, leaving out the merged title, and ends at row 1002, the last
    // streamed row; none of those rows but the first has been made yet.
    sheet.FitColumnWidth(1, 2, kRows + 2, 10, 80);
    EXPECT_THROW(sheet.SetText(5, 1, "x"), std::logic_error) << "a streamed row is its filler's alone";
    EXPECT_EQ(made, 0) << "rows are made while the workbook is saved";
    const auto path = dir_ / "streamed.xlsx";
    workbook.Save(path);
    // One call for each row: measuring the width must not run the filler a second time.
    EXPECT_EQ(made, kRows);

    const XlsxPackage package(path);
    EXPECT_EQ(package.Text("Registru", "A1"), "Registru");
    EXPECT_EQ(package.Text("Registru", "A2"), "Explicație");
    EXPECT_EQ(package.Text("Registru", "A3"), "linia 0");
    EXPECT_EQ(package.Cell("Registru", "B3")->value, "45356");
    EXPECT_EQ(package.Style(package.Cell("Registru", "B3")->style).number_format, "dd.MM.yyyy");
    EXPECT_EQ(package.Text("Registru", "A503"), widest);
    EXPECT_EQ(package.Text("Registru", "A102"), "Subtotal");
    EXPECT_TRUE(package.Style(package.Cell("Registru", "A102")->style).bold);
    EXPECT_EQ(package.Cell("Registru", "C1002")->value, "999.5");
    EXPECT_EQ(package.Style(package.Cell("Registru", "C1002")->style).number_format, "#,##0.00");
    const std::string xml = package.SheetXml("Registru");
    EXPECT_NE(xml.find("<mergeCell ref=\"A1:C1\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<mergeCell ref=\"A102:B102\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<mergeCell ref=\"A1002:B1002\"/>"), std::string::npos);
    // The widest text, measured as it streamed by, sets the column.
    XlsxWorkbook held;
    // A sheet filled without streaming, with the same font size, text and fitting arguments, gives
    // the width to compare with.
    XlsxSheet& same = held.AddSheet("S");
    same.StyleSheet({.font_size = 9});
    same.SetText(1, 1, widest);
    same.FitColumnWidth(1, 1, 1, 10, 80);
    EXPECT_EQ(sheet.ColumnWidth(1), same.ColumnWidth(1));
    EXPECT_GT(*sheet.ColumnWidth(1), 30);
}

//! A register sets its widths before it hands its body to StreamRows: the
//! rows still to come are measured as they stream, as if fitted after.
TEST_F(XlsxWorkbookTest, AWidthFittedBeforeTheRowsStreamFitsThemToo) {
    const std::string widest = "o explicație mult mai lungă decât celelalte, pe rândul 7";
    std::optional<double> widths[2];
    for (const bool fit_first : {true, false}) {
        XlsxWorkbook workbook;
        XlsxSheet& sheet = workbook.AddSheet("Registru");
        sheet.SetText(1, 1, "Explicație");
        if (fit_first) sheet.FitColumnWidth(1, 1, 11, 10, 80);
        sheet.StreamRows(2, 10, [&](int index, int row) { sheet.SetText(row, 1, index == 6 ? widest : "scurt"); });
        if (!fit_first) sheet.FitColumnWidth(1, 1, 11, 10, 80);
        const auto path = dir_ / (fit_first ? "first.xlsx" : "after.xlsx");
        workbook.Save(path);
        widths[fit_first ? 0 : 1] = sheet.ColumnWidth(1);
        // Column widths stand before the rows in a sheet's XML, so a width known only after the
        // last row still has to reach the file.
        EXPECT_NE(XlsxPackage(path).SheetXml("Registru").find("<col "), std::string::npos);
    }
    // Two empty optionals would compare equal, so the first must be shown to hold a width before
    // the comparison means anything.
    ASSERT_TRUE(widths[0].has_value());
    EXPECT_EQ(widths[0], widths[1]);
    EXPECT_GT(*widths[0], 30);
}

TEST_F(XlsxWorkbookTest, AWorkbookWrittenRowByRowRefusesAMergeAcrossRows) {
    XlsxWorkbook workbook;
    XlsxSheet& heading = workbook.AddSheet("Antet");
    heading.SetText(1, 1, "două rânduri");
    heading.Merge({1, 1, 2, 1});
    XlsxSheet& body = workbook.AddSheet("Corp");
    body.StreamRows(1, 2, [&](int, int row) { body.SetText(row, 1, "x"); });
    // The sheet with the merge streams nothing itself; one streamed sheet is enough to make the
    // whole workbook refuse it, and the refusal comes at Save, not at Merge.
    EXPECT_THROW(workbook.Save(dir_ / "out.xlsx"), std::logic_error);
    XlsxSheet& other = workbook.AddSheet("Alta");
    other.StreamRows(1, 1, [](int, int) {});
    // The first filler already claims the sheet, though no row has been made, so a second call
    // throws even with an empty function.
    EXPECT_THROW(other.StreamRows(1, 1, {}), std::logic_error) << "once per sheet";
}

TEST_F(XlsxWorkbookTest, SaveIntoAMissingFolderFails) {
    XlsxWorkbook workbook;
    workbook.AddSheet("S").SetText(1, 1, "x");
    // The folder is not created on the way. The workbook stays usable after the failure and is
    // changed and saved again below.
    EXPECT_THROW(workbook.Save(dir_ / "nu-exista" / "out.xlsx"), std::runtime_error);
    // A cell the spreadsheet cannot hold fails the save before anything is written.
    workbook.Sheet(0).SetText(2, 1, std::string(40'000, 'x'));
    // The folder exists this time, so the 40,000 characters, above the 32,767 a spreadsheet cell
    // takes, are the only cause left.
    EXPECT_THROW(workbook.Save(dir_ / "out.xlsx"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.xlsx"));
}

}  // namespace
}  // namespace tallyvane::output
