// The stock report of shops kept at global value, in both layouts, over
// books whose figures are worked out by hand (global_value_shop_books.h): a
// shop that does not move in a quarter still holds its goods, so the daily
// ledger opens and closes with what the summary and account 371 hold.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/stock/raport_gestiune_generator.h"
#include "core/reports/stock/raport_gestiune_zilnic.h"
#include "core/reports/stock/stock_options.h"
#include "core/repositories/ledger/gestiune_repository.h"
#include "core/repositories/operations/gestiune_zilnic_repository.h"
#include "core/repositories/operations/nir_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/global_value_shop_books.h"
#include "testing/ledger/ledger_test_files.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using common::Decimal;
using testing::PrintedAmounts;
using Printed = std::vector<std::vector<Decimal>>;

Decimal Lei(const char* value) { return Decimal::Parse(value); }

class GlobalValueShopsReportTest : public repositories::test::GlobalValueShopsTest {
protected:
    //! A quarter (1 to 4) of 2024 of firm `firm`, in the layout given.
    ReportResult Run(std::size_t firm, unsigned quarter, models::RaportGestiuneLayout layout) {
        const ReportRequest request{
            .firm = Firm(firm),
            .from = year{2024} / month{quarter * 3 - 2} / 1,
            .to = year_month_day{year{2024} / month{quarter * 3} / last},
            .report_key = "gestiune",
            .options = ReportOptions::Of(StockOptions{.gestiune_layout = layout})};
        const std::string folder = std::to_string(firm) + "-T" + std::to_string(quarter) +
                                   (layout == models::RaportGestiuneLayout::Zilnic ? "-zilnic" : "");
        return generator_.Generate(request, (folder_ / folder).string(), {});
    }
    static std::string FileOf(const ReportResult& result, std::string_view extension) {
        for (const std::string& file : result.files) {
            if (file.ends_with(extension)) return file;
        }
        ADD_FAILURE() << "no " << extension << " file";
        return {};
    }
    static nlohmann::json Json(const ReportResult& result) {
        return nlohmann::json::parse(testing::ReadBytes(FileOf(result, ".json")));
    }

    repositories::GestiuneRepository gestiune_{provider_};
    repositories::GestiuneZilnicRepository zilnic_{provider_};
    repositories::NirRepository warehouses_{provider_};
    ReportFileWriter writer_{std::vector<std::string>{"Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    RaportGestiuneGenerator generator_{gestiune_, zilnic_, warehouses_, writer_};
    testing::ScratchFolder folder_;
};

// The fourth quarter of firm 0001: only shop 01 moves; shop 02 keeps its 119
// lei of sugar in the opening, beside shop 01's 595.
TEST_F(GlobalValueShopsReportTest, AShopThatDoesNotMoveKeepsItsValueBesideOneThatDoes) {
    const ReportResult summary = Run(1, 4, models::RaportGestiuneLayout::Sinteza);
    ASSERT_TRUE(summary.Succeeded()) << summary.error.value_or("");
    const nlohmann::json lines = Json(summary)["gestiuni"];
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["Cont"], "371");
    EXPECT_EQ(lines[0]["SoldInitial"], 714);
    EXPECT_EQ(lines[0]["SoldFinal"], 773.5);

    const ReportResult daily = Run(1, 4, models::RaportGestiuneLayout::Zilnic);
    ASSERT_TRUE(daily.Succeeded()) << daily.error.value_or("");
    const nlohmann::json ledgers = Json(daily)["gestiuni"];
    ASSERT_EQ(ledgers.size(), 1u);
    EXPECT_EQ(ledgers[0]["cod"], "371");
    EXPECT_EQ(ledgers[0]["sold_initial"], 714);
    EXPECT_EQ(ledgers[0]["intrari"], 297.5);
    EXPECT_EQ(ledgers[0]["iesiri"], 238);
    EXPECT_EQ(ledgers[0]["sold_final"], 773.5);

    const std::string text = testing::PdfText(FileOf(daily, ".pdf"));
    EXPECT_EQ(PrintedAmounts(text, "Data 10.10.2024"), (Printed{{Lei("714")}})) << text;
    EXPECT_EQ(PrintedAmounts(text, "Sold final"), (Printed{{Lei("476")}, {Lei("773.50")}})) << text;
    EXPECT_EQ(PrintedAmounts(text, "Total general rulaje"), (Printed{{Lei("297.50"), Lei("238")}})) << text;
}

// Firm 0002's only shop holds 238 lei from April on and does not move: each
// later quarter gets its ledger of that value, without a day, not the
// sentence of a firm whose shops hold nothing.
TEST_F(GlobalValueShopsReportTest, AnIdleShopIsALedgerOfItsValueEveryQuarter) {
    for (const unsigned quarter : {2u, 3u, 4u}) {
        SCOPED_TRACE("T" + std::to_string(quarter));
        const ReportResult summary = Run(2, quarter, models::RaportGestiuneLayout::Sinteza);
        ASSERT_TRUE(summary.Succeeded()) << summary.error.value_or("");
        const nlohmann::json lines = Json(summary)["gestiuni"];
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["SoldInitial"], 238);
        EXPECT_EQ(lines[0]["SoldFinal"], 238);

        const ReportResult daily = Run(2, quarter, models::RaportGestiuneLayout::Zilnic);
        ASSERT_TRUE(daily.Succeeded()) << daily.error.value_or("");
        EXPECT_EQ(daily.row_count, 0);
        const nlohmann::json ledgers = Json(daily)["gestiuni"];
        ASSERT_EQ(ledgers.size(), 1u);
        EXPECT_EQ(ledgers[0]["sold_initial"], 238);
        EXPECT_EQ(ledgers[0]["sold_final"], 238);
        EXPECT_TRUE(Json(daily)["miscari"].empty());

        const std::string text = testing::PdfText(FileOf(daily, ".pdf"));
        EXPECT_EQ(text.find(RaportGestiuneZilnic::kNoMovements), std::string::npos) << text;
        EXPECT_NE(text.find("Gestiune: Gestiune globala 371"), std::string::npos) << text;
        EXPECT_EQ(PrintedAmounts(text, "Total general rulaje"), (Printed{{Lei("0"), Lei("0")}})) << text;
        testing::XlsxPackage book(FileOf(daily, ".xlsx"));
        EXPECT_EQ(book.Text("Gestiuni", "A5"), "Gestiune globala 371");
        EXPECT_EQ(book.Text("Gestiuni", "B5"), "238");
        EXPECT_EQ(book.Text("Gestiuni", "E5"), "238");
    }
}

}  // namespace
}  // namespace tallyvane::reports
