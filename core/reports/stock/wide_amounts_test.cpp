// Amounts of millions and markups of thousands of percent print whole: the
// stock report and the sales listing drawn and read back as a reader would.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/stock/raport_gestiune_generator.h"
#include "core/reports/stock/vanzari_generator.h"
#include "core/repositories/ledger/gestiune_repository.h"
#include "core/repositories/operations/vanzare_row.h"
#include "testing/files/report_page_check.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using ::testing::ElementsAre;

// Takes hundredths, not whole lei: Lei(388209449) is 3,882,094.49. Integers keep the amounts
// exact, with no rounding from a double.
Decimal Lei(std::int64_t bani) { return Decimal::FromScaled(bani, 2); }

ReportHeading Heading() {
    const ReportRequest request{.firm = std::make_shared<const models::FirmInfo>(
                                    models::FirmInfo{.code = "0004", .name = "Tănase & Fiii SRL", .cif = "RO4"}),
                                .from = std::chrono::year{2025} / 1 / 1,
                                .to = std::chrono::year{2025} / 3 / 31};
    return ReportHeading::Of(request);
}

class WideAmountsTest : public ::testing::Test {
protected:
    // Saves the document, then inspects the resulting file instead of the model in memory, because
    // cut or overlapping text shows only once the page is laid out. An empty list means the page
    // passed. The name keeps the files apart.
    std::vector<std::string> Problems(const output::PdfDocument& document, const std::string& name) {
        const auto path = folder_.Path() / (name + ".pdf");
        output::PdfRenderer::Save(document, path);
        return testing::ReportPageProblems(path);
    }
    testing::ScratchFolder folder_;
};

TEST_F(WideAmountsTest, TheStockReportPrintsAWarehouseOfMillionsWhole) {
    repositories::RaportGestiuneResult result;
    // The figures balance: 3,882,094.49 plus 1,234,567.89 less 987,654.32 is the closing
    // 4,129,008.06.
    result.gestiuni.push_back({.cod = "01",
                               .denumire = "Depozit central",
                               .cont = "371",
                               .sold_initial = Lei(388209449),
                               .intrari = Lei(123456789),
                               .iesiri = Lei(98765432),
                               .sold_final = Lei(412900806)});
    // The running balance starts from the opening one and never drops below it: one receipt of
    // about 98,765 outweighs the two issues of about 24,691 that follow. Each row thus prints a
    // balance in the millions.
    Decimal balance = Lei(388209449);
    for (int i = 0; i < 40; ++i) {
        // Movements 0, 3, 6 and so on are receipts, the others issues, so wide amounts land in
        // both the debit and the credit column.
        const bool in = i % 3 == 0;
        const Decimal amount = in ? Lei(9876543 + i) : Lei(2469135 + i);
        balance += in ? amount : -amount;
        // The day is kept between 1 and 28, so forty movements fit into January without an invalid
        // date.
        result.movements.push_back({.account_code = "371",
                                    .date = std::chrono::local_days{std::chrono::year{2025} / 1 / (1 + i % 28)},
                                    .document_number = "NIR" + std::to_string(1000 + i),
                                    .description = in ? "NIR marfă de la furnizor" : "Descărcare gestiune factură",
                                    .counterpart_account = in ? "401" : "607",
                                    .debit = in ? amount : Decimal(),
                                    .credit = in ? Decimal() : amount,
                                    .running_balance = balance});
    }
    output::PdfDocument document;
    RaportGestiuneGenerator::BuildPdf(document, Heading(), result);
    EXPECT_THAT(Problems(document, "gestiune"), ElementsAre());
}

TEST_F(WideAmountsTest, TheSalesListingPrintsAMarkupOfThousandsOfPercentWhole) {
    std::vector<repositories::VanzareRow> rows;
    for (int i = 0; i < 12; ++i) {
        repositories::VanzareRow row;
        // One sale a day from 1 February; the twelve rows stay inside the heading's period.
        row.date = data::Midnight(std::chrono::year{2025} / 2 / (1 + i));
        row.document_number = "STC" + std::to_string(100 + i);
        row.product_name = "Ciment 40 kg";
        row.product_code = "ART00" + std::to_string(i % 9);
        row.unit = "sac";
        row.vat_rate = Decimal(19);
        row.quantity = Decimal(1 + i);
        row.value = Lei(1234567 + i * 1000);
        // The first row costs 10.00 and sells for 12,345.67: the markup is 12,335.67, or
        // 123,356.70 percent, printed in a column set at 1.1 cm.
        row.markup = row.value - Lei(1000 + i);  // a cost of ten lei: a markup of more than 1.000 %
        row.unit_price = row.value;
        row.warehouse_code = "01";
        row.warehouse = "Depozit central";
        row.document_id = i + 1;
        rows.push_back(row);
    }
    output::PdfDocument document;
    // With true the warehouse caption is drawn although all the rows share one warehouse, so the
    // page checked has caption, lines, subtotal and total.
    VanzariGenerator::BuildPdf(document, Heading(), rows, true);
    EXPECT_THAT(Problems(document, "vanzari"), ElementsAre());
}

}  // namespace
}  // namespace tallyvane::reports
