// A payroll report whose workbook cannot be written after its CSV and JSON
// were: the failed result lists both, so that the run's manifest names every
// file on disk and none of them passes for a finished report.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/reports/framework/report_file_name.h"
#include "core/reports/payroll/centralizator_salarii_generator.h"
#include "core/reports/payroll/fluturasi_generator.h"
#include "core/reports/payroll/payroll_report_test.h"
#include "core/reports/payroll/pontaj_generator.h"
#include "core/reports/payroll/stat_salarii_generator.h"
#include "core/repositories/payroll/concedii_repository.h"
#include "core/repositories/payroll/pontaj_repository.h"
#include "core/repositories/payroll/retineri_repository.h"
#include "core/repositories/payroll/tichete_repository.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;

class PayrollWriteFailureTest : public test::PayrollReportTest {
protected:
    repositories::RetineriRepository withholdings_{provider_};
    repositories::TicheteRepository vouchers_{provider_};
    repositories::PontajRepository timesheets_{provider_};
    repositories::ConcediiRepository leaves_{provider_};
};

TEST_F(PayrollWriteFailureTest, TheFilesWrittenBeforeTheFailureAreListed) {
    StatSalariiGenerator statsal{payroll_, signatures_, writer_};
    CentralizatorSalariiGenerator centsal{payroll_, signatures_, writer_};
    FluturasiGenerator fluturasi{payroll_, withholdings_, vouchers_, writer_};
    PontajGenerator pontaj{timesheets_, leaves_, writer_};
    struct Case {
        IReportGenerator& generator;
        std::string_view stem;
    };
    for (const Case& c :
         {Case{statsal, StatSalariiGenerator::kFileStem}, Case{centsal, CentralizatorSalariiGenerator::kFileStem},
          Case{fluturasi, FluturasiGenerator::kFileStem}}) {
        SCOPED_TRACE(std::string(c.generator.Key()));
        const fs::path folder = folder_.Path() / c.generator.Key();
        const ReportRequest request = Request(3);
        // A folder where the workbook goes: the CSV and the JSON are written, the workbook fails.
        fs::create_directories(folder / (ReportFileName::Compose(request, c.stem) + ".xlsx"));
        const ReportResult result = c.generator.Generate(request, folder.string(), {});
        ASSERT_EQ(result.status, ReportStatus::Failed);
        ASSERT_EQ(result.files.size(), 2u);
        EXPECT_TRUE(result.files[0].ends_with(".csv")) << result.files[0];
        EXPECT_TRUE(result.files[1].ends_with(".json")) << result.files[1];
        std::vector<std::string> on_disk;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) on_disk.push_back(entry.path().string());
        }
        EXPECT_EQ(on_disk.size(), result.files.size());
        for (const std::string& file : result.files) EXPECT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_FALSE(fs::exists(folder / (ReportFileName::Compose(request, c.stem) + ".pdf"))) << "nothing after it";
    }
}

}  // namespace
}  // namespace tallyvane::reports
