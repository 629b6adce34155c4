#pragma once

// Test support only: the payroll reports over the hand-made payroll books,
// written in every format and read back from disk.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/framework/report_result.h"
#include "core/reports/payroll/payroll_options.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/payroll/stat_salarii_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/payroll/payroll_test_books.h"

namespace tallyvane::reports::test {

//! The file of the result whose name ends so; empty when it wrote none.
inline std::string FileOf(const ReportResult& result, std::string_view extension) {
    for (const std::string& file : result.files) {
        if (file.ends_with(extension)) return file;
    }
    return {};
}

class PayrollReportTest : public testing::payroll::PayrollBooksTest {
protected:
    //! A month of 2025 of firm 0001.
    ReportRequest Request(unsigned month, bool skip_empty = true) const {
        using namespace std::chrono;
        return ReportRequest{.firm = Firm(),
                             .from = year{2025} / month / 1,
                             .to = year_month_day{year{2025} / month / last},
                             .options = ReportOptions::Of(PayrollOptions{.skip_empty_payroll = skip_empty})};
    }

    repositories::StatSalariiRepository payroll_{provider_};
    repositories::SignaturesRepository signatures_{provider_, common::NullLogger()};
    ReportFileWriter writer_{std::vector<std::string>{"Csv", "Json", "Xlsx", "Pdf"},
                             std::make_shared<PdfReportWriter>()};
    testing::ScratchFolder folder_;
};

}  // namespace tallyvane::reports::test
