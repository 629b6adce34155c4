/*
 * Checks the frame that runs a report job, using small bodies that write no file, so what the
 * tests see comes from the frame alone. A fixture builds the request and the descriptor; the
 * bodies inspect the folder or heading passed to them and hand back a row count, which is then
 * looked for in the result. A request for a firm kind the descriptor leaves out must come back
 * skipped, without its body being called.
 */
#include "core/reports/framework/report_job.h"

#include <gtest/gtest.h>

#include "testing/files/temp_folder_test.h"

#include "core/models/accounting_company_info.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/report_request.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;

class ReportJobTest : public testing::TempFolderTest {
protected:
    // The default product is the one descriptor_ applies to, so a plain Request() reaches the
    // body; passing PartidaSimpla makes a request the frame must decline.
    static ReportRequest Request(models::SagaProduct product = models::SagaProduct::ContabilitateFinanciara) {
        ReportRequest request{.firm = std::make_shared<const models::FirmInfo>(models::FirmInfo{
                                  .code = "0001", .name = "Alfa SRL", .cif = "RO1", .product = product}),
                              .from = year{2024} / 3 / 1,
                              .to = year{2024} / 3 / 31,
                              .report_key = "jc"};
        request.staleness_warning = "Registrul jurnal nu este actualizat";
        request.office = std::make_shared<const models::AccountingCompanyInfo>(
            models::AccountingCompanyInfo{.name = "Cabinet Contabil", .cif = "RO2"});
        request.preparer = "Ionescu Maria";
        return request;
    }

    const ReportDescriptor descriptor_{
        .key = "jc", .label = "Jurnal cumpărări", .applies_to = models::FirmKinds::ContabilitateFinanciara};
};

//! Every layout of a job draws the heading the frame hands to its body: the request's firm, span, warning, office
//! and preparer, in both kinds of body.
TEST_F(ReportJobTest, TheBodyGetsTheHeadingOfItsRequest) {
    const ReportRequest request = Request();
    const auto same_as_request = [&request](const ReportHeading& heading) {
        EXPECT_EQ(heading.firm, request.firm);
        EXPECT_EQ(heading.from, request.from);
        EXPECT_EQ(heading.to, request.to);
        EXPECT_EQ(heading.staleness_warning, request.staleness_warning);
        EXPECT_EQ(heading.office, request.office);
        EXPECT_EQ(heading.preparer, request.preparer);
    };
    // The checks on the heading sit inside the bodies and would be missed silently if no body ran;
    // the count of 2 at the end proves that both did.
    int bodies = 0;
    const ReportResult result =
        ReportJob::Run(request, dir_ / "jc", common::NullLogger(), {.descriptor = descriptor_, .rows_noun = "rows"},
                       [&](const std::filesystem::path& folder, const ReportHeading& heading) {
                           ++bodies;
                           // The folder is made with the first file, and a job that writes none has none.
                           EXPECT_FALSE(std::filesystem::exists(folder));
                           same_as_request(heading);
                           return ReportJobOutput{.row_count = 3};
                       });
    EXPECT_EQ(result.status, ReportStatus::Succeeded);
    EXPECT_EQ(result.row_count, 3);
    // The result counts 3 rows, yet no file was written, so the folder is still missing after the
    // run: rows alone do not create it.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "jc"));

    const ReportResult accumulated = ReportJob::RunAccumulating(
        request, dir_ / "acc", common::NullLogger(), {.descriptor = descriptor_, .rows_noun = "rows"},
        [&](const std::filesystem::path&, const ReportHeading& heading, ReportJobOutput& output) {
            ++bodies;
            same_as_request(heading);
            // This body returns nothing: the 2 reaches the result through the output object passed
            // by reference.
            output.row_count = 2;
        });
    EXPECT_EQ(accumulated.row_count, 2);
    EXPECT_EQ(bodies, 2);
}

//! A body that draws no heading of the kits takes the folder alone; a firm the descriptor excludes reaches no body.
TEST_F(ReportJobTest, AFolderOnlyBodyAndADeclinedFirm) {
    // A lambda taking one parameter can be called only as the folder-only body, so the number of
    // parameters picks the overload of Run.
    const ReportResult result =
        ReportJob::Run(Request(), dir_ / "page", common::NullLogger(), {.descriptor = descriptor_, .rows_noun = "rows"},
                       [](const std::filesystem::path& folder) {
                           EXPECT_FALSE(std::filesystem::exists(folder));
                           return ReportJobOutput{.row_count = 1};
                       });
    EXPECT_EQ(result.status, ReportStatus::Succeeded);

    // The flag is raised only inside the body, so it tells a declined job from one that ran and
    // produced nothing.
    bool ran = false;
    const ReportResult declined = ReportJob::Run(Request(models::SagaProduct::PartidaSimpla), dir_ / "ps",
                                                 common::NullLogger(), {.descriptor = descriptor_, .rows_noun = "rows"},
                                                 [&](const std::filesystem::path&, const ReportHeading&) {
                                                     ran = true;
                                                     return ReportJobOutput{};
                                                 });
    EXPECT_FALSE(ran);
    EXPECT_EQ(declined.status, ReportStatus::Skipped);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "ps"));
}

}  // namespace
}  // namespace tallyvane::reports
