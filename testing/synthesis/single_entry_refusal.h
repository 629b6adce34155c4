#pragma once

// Test support only: what both synthesis reports do with a firm that keeps single-entry books.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/synthesis/sinteza_financiara_generator.h"
#include "testing/connection/captured_log.h"

namespace tallyvane::testing {

//! Asks `generator` (which logs to `log`) for the March 2025 synthesis of `firm` taken as a single-entry
//! firm, into a folder under `root`, and expects the refusal: skipped with the synthesis's note, no time,
//! no file, no folder, and the refusal line of the generator's key.
inline void ExpectSingleEntryRefusal(reports::IReportGenerator& generator, models::FirmInfo firm,
                                     const std::filesystem::path& root, const connection::CapturedLog& log) {
    using namespace std::chrono;
    firm.product = models::SagaProduct::PartidaSimpla;
    const std::string key = generator.Key();
    const reports::ReportRequest request{.firm = std::make_shared<models::FirmInfo>(firm),
                                         .from = 2025y / March / 1,
                                         .to = 2025y / March / 31,
                                         .report_key = key};
    const reports::ReportResult result = generator.Generate(request, (root / "out" / "2025-03").string(), {});
    EXPECT_EQ(result.status, reports::ReportStatus::Skipped);
    EXPECT_EQ(result.skip, reports::SkipReason::PartidaSimpla);
    EXPECT_EQ(result.skip_note, std::string(reports::SintezaFinanciaraGenerator::kSingleEntryNote));
    EXPECT_EQ(result.elapsed, nanoseconds{0});
    EXPECT_TRUE(result.files.empty());
    EXPECT_FALSE(std::filesystem::exists(root / "out"));
    EXPECT_EQ(
        log.Count(spdlog::level::info,
                  key + " for " + firm.name + " 2025-03: skipped, the firm keeps single-entry books (partidă simplă)"),
        1)
        << log.All();
}

}  // namespace tallyvane::testing
