/*
 * Builds small workbooks through ReportSheet and checks what comes out. Except for the
 * fitted-width test, which asks the sheet for its widths in memory, the tests save the workbook to
 * a temporary folder, reopen it and compare cell text, styles and fragments of the raw XML. Row
 * numbers count from 1 and column indexes from 0 throughout, so row 3, column 1 is read back as
 * B3. The shared fixture supplies a request for a fixed month, and expected period and deadline
 * texts depend on that month.
 */
#include "core/reports/framework/report_sheet.h"

#include <gtest/gtest.h>

#include "testing/files/temp_folder_test.h"

#include "core/models/firm_info.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/framework/xlsx_report.h"
#include "testing/files/xlsx_test_reader.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using common::Decimal;

class ReportSheetTest : public testing::TempFolderTest {
protected:
    // The period is fixed to March 2024. The band's "Perioada" line and the 25.04.2024 deadline
    // expected below follow from it, so changing these dates changes those texts.
    static ReportRequest RequestFor(models::FirmInfo firm) {
        return ReportRequest{.firm = std::make_shared<const models::FirmInfo>(std::move(firm)),
                             .from = year{2024} / 3 / 1,
                             .to = year{2024} / 3 / 31,
                             .report_key = "jc"};
    }

    static ReportHeading HeadingFor(models::FirmInfo firm) { return ReportHeading::Of(RequestFor(std::move(firm))); }

    // Reads back what reached the disk, so call it after the last write to the sheet. The file
    // name is fixed, so a second call within one test would save to the same path.
    testing::XlsxPackage Saved(output::XlsxWorkbook& workbook) {
        const auto path = dir_ / "kit.xlsx";
        workbook.Save(path);
        return testing::XlsxPackage(path);
    }
};

TEST_F(ReportSheetTest, OrdinaryFirmBandFillsThreeRows) {
    output::XlsxWorkbook workbook;
    ReportSheet sheet = ReportSheet::Add(workbook, "J");
    // The 6 is the number of columns the band spans, which gives the merges A1:F1 and A3:F3. The
    // result is the first free row below the band: three rows filled, so 4.
    const int next =
        sheet.AddFirmHeaderBand(HeadingFor({.code = "1", .name = "ALFA SRL", .cif = "RO123", .registry_number = "  "}),
                                "Jurnal de cumpărări", 6);
    EXPECT_EQ(next, 4);
    const auto package = Saved(workbook);
    EXPECT_EQ(package.Text("J", "A1"), "Jurnal de cumpărări");
    EXPECT_EQ(package.Text("J", "A2"), "ALFA SRL  CIF RO123");  // a blank registry number adds nothing
    EXPECT_EQ(package.Text("J", "A3"), "Perioada: 01.03.2024 – 31.03.2024");
    const auto title = package.CellStyle("J", "A1");
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.fill, "FF0B5394");
    EXPECT_EQ(title.font_color, "FFFFFFFF");
    EXPECT_EQ(title.font_size, 13);
    EXPECT_EQ(title.horizontal, "center");
    EXPECT_EQ(title.font_name, "Calibri");
    const auto firm_line = package.CellStyle("J", "A2");
    EXPECT_TRUE(firm_line.bold);
    EXPECT_EQ(firm_line.font_size, 10);
    EXPECT_FALSE(firm_line.wrap);
    EXPECT_EQ(package.CellStyle("J", "A3").font_size, 9);
    const std::string xml = package.SheetXml("J");
    EXPECT_NE(xml.find(R"(<mergeCell ref="A1:F1"/>)"), std::string::npos);
    EXPECT_NE(xml.find(R"(<mergeCell ref="A3:F3"/>)"), std::string::npos);
    EXPECT_NE(xml.find(R"(<row r="1" spans="1:6" ht="22")"), std::string::npos);
    // Finding nothing is the expected result here: a one-line firm row carries no height attribute
    // directly after its spans, unlike the title row with its 22.
    EXPECT_EQ(xml.find(R"(<row r="2" spans="1:6" ht=)"), std::string::npos);  // default height
}

// With every optional part present the band grows to seven rows: title, firm, period, data source,
// snapshot caution, staleness warning and the caller's caution. The next free row is therefore 8.
TEST_F(ReportSheetTest, ContactLineSnapshotCautionAndWarningsStackBelowTheBand) {
    output::XlsxWorkbook workbook;
    ReportSheet sheet(workbook.AddSheet("J"));
    // The snapshot is taken at 23:00 on 24.04.2024, an hour before the 25.04.2024 deadline day
    // begins. That is enough for the copy to count as earlier than the deadline and to bring out
    // the caution in row 5.
    ReportRequest request = RequestFor({.code = "1",
                                        .name = "BETA SRL",
                                        .cif = "RO9",
                                        .registry_number = "J40/1/2020",
                                        .address = "Str. Mare 1",
                                        .phone = "0722",
                                        .snapshot_taken_at = local_days(year{2024} / 4 / 24) + 23h});
    request.staleness_warning = "Registrul jurnal nu este actualizat";
    // The caution passed as the last argument lands in row 7, below the request's own staleness
    // warning in row 6.
    const int next = sheet.AddFirmHeaderBand(ReportHeading::Of(request), "T", 4, std::string("Atenție la cursuri"));
    EXPECT_EQ(next, 8);
    const auto package = Saved(workbook);
    // Address and phone go on a second line inside the same cell, which is why this firm row needs
    // wrapping and a height of 30, while the firm without contact details has neither.
    EXPECT_EQ(package.Text("J", "A2"), "BETA SRL  CIF RO9  J40/1/2020\nStr. Mare 1   tel. 0722");
    EXPECT_TRUE(package.CellStyle("J", "A2").wrap);
    EXPECT_EQ(package.Text("J", "A4"), "Sursa datelor: copie de siguranță Saga Web din 24.04.2024, 23:00");
    EXPECT_TRUE(package.CellStyle("J", "A4").italic);
    // Only the start and the closing full stop are pinned, so the wording between them can change
    // without breaking the test.
    EXPECT_TRUE(package.Text("J", "A5").starts_with("‼ Copia este anterioară termenului din 25.04.2024"));
    EXPECT_TRUE(package.Text("J", "A5").ends_with("."));
    const auto caution = package.CellStyle("J", "A5");
    EXPECT_TRUE(caution.bold && caution.wrap);
    EXPECT_EQ(caution.font_color, "FFC0392B");
    EXPECT_EQ(package.Text("J", "A6"), "‼ Registrul jurnal nu este actualizat");
    EXPECT_EQ(package.Text("J", "A7"), "‼ Atenție la cursuri");
    const std::string xml = package.SheetXml("J");
    EXPECT_NE(xml.find(R"(<row r="2" spans="1:4" ht="30")"), std::string::npos);
    EXPECT_NE(xml.find(R"(<row r="7" spans="1:4" ht="28")"), std::string::npos);
}

TEST_F(ReportSheetTest, ColumnIndexesCountFromZeroEverywhere) {
    output::XlsxWorkbook workbook;
    ReportSheet sheet = ReportSheet::Add(workbook, "J", ReportSheet::Orientation::kLandscape);
    sheet.AddTitleRow("Titlu", 3);
    const std::string_view headings[] = {"Data", "Suma", "Explicație"};
    sheet.AddHeaderRow(2, headings);
    sheet.SetValue(3, 0, year{2024} / 3 / 5);
    // The money format has three sections, for positive, negative and zero amounts, so this zero
    // is shown as "-" while the cell still holds a number.
    sheet.SetValue(3, 1, Decimal::Parse("0"));
    sheet.SetValue(4, 1, Decimal::Parse("-12.50"));
    sheet.SetValue(4, 2, ReportValue());  // an empty value writes nothing
    // Block takes first row, first column, last row, last column: (3, 1, 4, 1) is B3:B4, just as
    // (2, 0, 4, 2) further down gives the filter range A2:C4.
    sheet.FormatMoney(ReportSheet::Block(3, 1, 4, 1));
    sheet.FormatDate(ReportSheet::Block(3, 0, 4, 0));
    // Cells takes one row and then its first and last column, so (5, 1, 2) is B5:C5. A band merges
    // its cells and holds its text in the first one.
    sheet.AddBand(ReportSheet::Cells(5, 1, 2), "Notă", {.italic = true});
    // Unlike a band, SetText over a span repeats the text in each cell, so both A6 and B6 hold it.
    sheet.SetText(ReportSheet::Cells(6, 0, 1), "peste tot");
    // The style reaches one column further than the text, which shows that C6 gets its fill and
    // borders although nothing was written there.
    sheet.StyleTotalRow(ReportSheet::Cells(6, 0, 2));
    const PrintedColumn columns[] = {
        {.id = "Data", .heading = "Data"},
        {.id = "Suma", .heading = "Suma", .alignment = ColumnAlignment::kRight, .format = ColumnFormat::kMoney},
        {.id = "Explicatie", .heading = "Explicație"}};
    const ReportValue totals[] = {ReportValue(), Decimal::Parse("-12.50"), ReportValue()};
    // The final 1 is how many leading columns the label covers; with no label given, A7 reads
    // "TOTAL". Totals are matched to columns by position, so the amount at index 1 lands in B7.
    sheet.AddTotalRow(7, columns, totals, 1);
    sheet.SetAutoFilter(ReportSheet::Block(2, 0, 4, 2));
    // One call has two effects checked below: the pane splits after row 2, and rows 1 to 2 become
    // the titles repeated on printed pages.
    sheet.FreezeHeader(2);
    // Two widths for a three-column table: the third column keeps no explicit width, which
    // ColumnWidth reports as an empty optional.
    const double widths[] = {12, 14};
    sheet.SetColumnWidths(widths);
    EXPECT_EQ(sheet.ColumnWidth(0), 12);
    EXPECT_EQ(sheet.ColumnWidth(1), 14);
    EXPECT_FALSE(sheet.ColumnWidth(2).has_value());

    const auto package = Saved(workbook);
    EXPECT_EQ(package.Text("J", "A1"), "Titlu");
    EXPECT_EQ(package.CellStyle("J", "A1").fill, "FF0B5394");
    EXPECT_EQ(package.Text("J", "C2"), "Explicație");
    const auto header = package.CellStyle("J", "B2");
    EXPECT_TRUE(header.bold && header.border_top && header.border_bottom && header.border_left);
    EXPECT_EQ(header.fill, "FFD9D9D9");
    EXPECT_EQ(header.horizontal, "center");
    EXPECT_EQ(header.vertical, "center");
    const auto money = package.CellStyle("J", "B3");
    EXPECT_EQ(money.number_format, "#,##0.00;-#,##0.00;-");
    EXPECT_EQ(money.horizontal, "right");
    EXPECT_EQ(money.font_size, 9);
    // The number is stored without its trailing zero; the two decimals come back only through the
    // cell's number format.
    EXPECT_EQ(package.Text("J", "B4"), "-12.5");
    // The empty value created no cell, and no formatted block covers C4, so the cell is absent
    // rather than blank.
    EXPECT_FALSE(package.Cell("J", "C4").has_value());
    EXPECT_EQ(package.CellStyle("J", "A3").number_format, "dd.MM.yyyy");
    EXPECT_EQ(package.CellStyle("J", "A3").horizontal, "center");
    EXPECT_EQ(package.Text("J", "B5"), "Notă");
    EXPECT_TRUE(package.CellStyle("J", "B5").italic);
    EXPECT_EQ(package.Text("J", "A6"), "peste tot");
    EXPECT_EQ(package.Text("J", "B6"), "peste tot");
    const auto total = package.CellStyle("J", "C6");
    EXPECT_TRUE(total.bold && total.border_top && total.border_bottom);
    EXPECT_EQ(total.fill, "FFBFBFBF");
    EXPECT_EQ(package.Text("J", "A7"), "TOTAL");
    EXPECT_EQ(package.CellStyle("J", "A7").horizontal, "right");
    EXPECT_EQ(package.Text("J", "B7"), "-12.5");
    EXPECT_EQ(package.CellStyle("J", "B7").number_format, "#,##0.00;-#,##0.00;-");
    EXPECT_TRUE(package.CellStyle("J", "C7").bold);
    const std::string xml = package.SheetXml("J");
    EXPECT_NE(xml.find(R"(<mergeCell ref="A1:C1"/>)"), std::string::npos);
    EXPECT_NE(xml.find(R"(<mergeCell ref="B5:C5"/>)"), std::string::npos);
    EXPECT_NE(xml.find(R"(<autoFilter ref="A2:C4"/>)"), std::string::npos);
    EXPECT_NE(xml.find(R"(ySplit="2")"), std::string::npos);
    EXPECT_NE(xml.find(R"(orientation="landscape")"), std::string::npos);
    EXPECT_NE(xml.find(R"(paperSize="9")"), std::string::npos);
    EXPECT_NE(package.WorkbookXml().find("J!$1:$2"), std::string::npos);
}

TEST_F(ReportSheetTest, PrintedColumnsHeadingCellsAndWidths) {
    const PrintedColumn columns[] = {
        {.id = "Code", .heading = "Cont", .width = {.xlsx = 12}},
        {.id = "Name", .heading = "Denumire", .width = {.xlsx = 10, .xlsx_fit_max = 40}},
        {.id = "Debit",
         .heading = "Debit",
         .group = "Rulaje",
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney},
        {.id = "Credit",
         .heading = "Credit",
         .group = "Rulaje",
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney},
        {.id = "Date", .heading = "Data", .alignment = ColumnAlignment::kCenter, .format = ColumnFormat::kDate},
        {.id = "Count", .heading = "Note", .format = ColumnFormat::kCount},
        {.id = "Blocked", .heading = "Stare", .format = ColumnFormat::kFlag, .mark = "Blocat"},
        {.id = "Rate", .heading = "Curs", .alignment = ColumnAlignment::kRight, .format = ColumnFormat::kRate}};
    output::XlsxWorkbook workbook;
    ReportSheet sheet = ReportSheet::Add(workbook, "J");
    // Because two columns share the group "Rulaje", the heading takes rows 2 and 3 and data starts
    // at 4. The group name spans C2:D2 above its own headings, while each ungrouped heading is
    // merged down over both rows, as A2:A3 is.
    const int first_data = sheet.AddHeading(2, columns);
    EXPECT_EQ(first_data, 4);
    // One value per column, in the same order as the columns. The column's format decides how a
    // value is written: the true under "Blocked" becomes its mark, "Blocat".
    const ReportValue values[] = {
        "401", ReportValue(), Decimal::Parse("12.50"), Decimal::Parse("0"), year{2024} / 3 / 5,
        12,    true,          Decimal::Parse("4.9750")};
    sheet.SetCells(first_data, columns, values);
    const ReportValue totals[] = {{}, {}, Decimal::Parse("12.50"), {}, {}, {}, false, {}};
    // The label covers two leading columns here, so it is merged over A5:B5 and the entries for
    // those columns stay empty.
    sheet.AddTotalRow(first_data + 1, columns, totals, 2, "Total martie 2024");
    // First and last row are the same, so fitting looks at the single data row. Its name cell is
    // empty, and the column falls back to its narrowest width, 10.
    sheet.SetColumnWidths(columns, first_data, first_data);
    EXPECT_EQ(sheet.ColumnWidth(0), 12);
    EXPECT_EQ(sheet.ColumnWidth(1), 10);  // an empty name fits the narrowest width
    EXPECT_FALSE(sheet.ColumnWidth(2).has_value());

    const auto package = Saved(workbook);
    const std::string xml = package.SheetXml("J");
    for (const char* merge : {"A2:A3", "B2:B3", "C2:D2", "E2:E3"}) {
        EXPECT_NE(xml.find(std::string("<mergeCell ref=\"") + merge + "\""), std::string::npos) << merge;
    }
    EXPECT_EQ(package.Text("J", "C2"), "Rulaje");
    EXPECT_EQ(package.Text("J", "C3"), "Debit");
    EXPECT_EQ(package.Text("J", "D3"), "Credit");
    EXPECT_TRUE(package.CellStyle("J", "D3").bold);
    EXPECT_EQ(package.Text("J", "A4"), "401");
    EXPECT_EQ(package.Text("J", "B4"), "");
    EXPECT_EQ(package.Text("J", "C4"), "12.5");
    EXPECT_EQ(package.CellStyle("J", "C4").number_format, "#,##0.00;-#,##0.00;-");
    EXPECT_EQ(package.CellStyle("J", "C4").horizontal, "right");
    EXPECT_EQ(package.CellStyle("J", "E4").number_format, "dd.MM.yyyy");
    EXPECT_EQ(package.CellStyle("J", "E4").horizontal, "center");
    EXPECT_EQ(package.CellStyle("J", "F4").number_format, "#,##0");
    EXPECT_EQ(package.Text("J", "G4"), "Blocat");
    EXPECT_EQ(package.Text("J", "H4"), "4.975");
    EXPECT_EQ(package.CellStyle("J", "H4").number_format, XlsxReport::kRateFormat);
    EXPECT_EQ(package.Text("J", "A5"), "Total martie 2024");
    EXPECT_NE(xml.find("<mergeCell ref=\"A5:B5\""), std::string::npos);
    EXPECT_EQ(package.CellStyle("J", "A5").horizontal, "right");
    EXPECT_EQ(package.Text("J", "C5"), "12.5");
    // The last column has no total, yet its cell is styled, so the total row looks continuous
    // across the table.
    EXPECT_TRUE(package.CellStyle("J", "H5").bold);
}

//! A column fitted to its content keeps within its two widths, and an empty span of rows leaves it alone.
TEST_F(ReportSheetTest, FittedColumnsKeepWithinTheirWidths) {
    struct Case {
        double narrowest;
        double widest;
        int first_row;
        std::optional<double> width;
    };
    // The first case starts at row 5 and ends at row 4, an empty span, so no width is set. The
    // longest text has 22 characters: the second case raises its width to the minimum of 30, and
    // the third cuts it to the maximum of 3.
    const Case cases[] = {{10, 50, 5, std::nullopt}, {30, 50, 1, 30}, {1, 3, 1, 3}};
    for (const Case& c : cases) {
        // Each case needs a new sheet; a width left by an earlier case would hide whether this one
        // set any.
        output::XlsxWorkbook workbook;
        ReportSheet sheet = ReportSheet::Add(workbook, "J");
        sheet.SetText(1, 0, "Explicație");
        sheet.SetText(4, 0, "o explicație mai lungă");
        const PrintedColumn columns[] = {
            {.id = "Text", .heading = "Explicație", .width = {.xlsx = c.narrowest, .xlsx_fit_max = c.widest}}};
        sheet.SetColumnWidths(columns, c.first_row, 4);
        EXPECT_EQ(sheet.ColumnWidth(0), c.width) << c.narrowest << " " << c.first_row;
    }
}

}  // namespace
}  // namespace tallyvane::reports
