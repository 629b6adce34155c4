#include "core/reports/framework/amount_column_fit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_request.h"
#include "testing/files/pdf_figure_sizes.h"
#include "testing/files/pdf_test_reader.h"

namespace tallyvane::reports {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

//! A portrait table: an account code, its name and seven amount columns of 2 cm.
const std::vector<PrintedColumn>& Columns() {
    static const std::vector<PrintedColumn> columns = [] {
        std::vector<PrintedColumn> c{{.id = "Code", .heading = "Cont", .width = {.pdf_cm = 1.5}},
                                     {.id = "Name", .heading = "Denumire", .width = {.pdf_cm = 3.1}}};
        for (const char* id : {"A", "B", "C", "D", "E", "F", "G"}) {
            c.push_back({.id = id,
                         .heading = "Sumă",
                         .width = {.pdf_cm = 2.0},
                         .alignment = ColumnAlignment::kRight,
                         .format = ColumnFormat::kMoney});
        }
        return c;
    }();
    return columns;
}

//! The heights of the money the table prints, after its amounts, of `bani` each, were fitted.
std::vector<double> FittedMoneyHeights(std::int64_t bani, const testing::ScratchFolder& folder) {
    output::PdfDocument document;
    const ReportRequest request{
        .firm = std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = "0001", .name = "Potrivire SRL"}),
        .from = std::chrono::year{2025} / 1 / 1,
        .to = std::chrono::year{2025} / 1 / 31};
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, ReportHeading::Of(request));
    output::PdfTable& table = PdfReport::AddTable(section, Columns());
    for (int i = 0; i < 12; ++i) {
        std::vector<ReportValue> values{ReportValue(std::string("4111")),
                                        ReportValue(std::string("Clienți interni din contracte pe termen lung"))};
        for (int k = 0; k < 7; ++k) values.push_back(ReportValue(common::Decimal::FromScaled(bani + i, 2)));
        PdfReport::SetCells(table.AddRow(), Columns(), values);
    }
    AmountColumnFit::FitTable(table, Columns(), 1, 3.0);
    // The heading keeps its own size; only the body may take a smaller one.
    EXPECT_FALSE(table.Column(2).format.font.size_pt.has_value());
    const auto path = folder.Path() / ("fit-" + std::to_string(bani) + ".pdf");
    output::PdfRenderer::Save(document, path);
    EXPECT_THAT(testing::FigureProblems(path), ElementsAre());
    return testing::MoneyHeights(path);
}

TEST(AmountColumnFitTest, AmountsTakeTheRoomOfTheTextsBeforeTheTableTakesASmallerSize) {
    const testing::ScratchFolder folder;
    // Tens of millions fit once the name and the code wrap down to their longest words: the body's 9 pt.
    EXPECT_THAT(FittedMoneyHeights(1234567890, folder), ElementsAre(9.0));
    // Billions in seven columns do not fit even so: the whole table prints smaller, every figure at one size.
    const std::vector<double> heights = FittedMoneyHeights(123456789012, folder);
    ASSERT_THAT(heights, SizeIs(1));
    EXPECT_LT(heights[0], 9.0);
}

}  // namespace
}  // namespace tallyvane::reports
