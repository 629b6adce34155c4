#pragma once

// Test support: a report's page layout drawn from rows in memory and saved as
// a PDF, one case of a table of layouts that a test reads back.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_request.h"
#include "testing/files/pdf_test_reader.h"

namespace tallyvane::testing {

//! A layout by name (the report's key), and what it draws into a document.
struct RenderedCase {
    const char* name;
    std::function<void(output::PdfDocument&)> build;
};

inline void PrintTo(const RenderedCase& c, std::ostream* os) { *os << c.name; }

//! The case's name as the test's name.
inline std::string RenderedCaseName(const ::testing::TestParamInfo<RenderedCase>& info) { return info.param.name; }

//! The heading of a layout's pages for a firm of a large turnover, from `from` to `to`.
inline reports::ReportHeading LargeFirmHeading(std::chrono::year_month_day from, std::chrono::year_month_day to) {
    const reports::ReportRequest request{.firm = std::make_shared<const models::FirmInfo>(models::FirmInfo{
                                             .code = "0007", .name = "Miliardele Grupului SA", .cif = "RO7"}),
                                         .from = from,
                                         .to = to};
    return reports::ReportHeading::Of(request);
}

//! The document the case draws, saved in `folder` under the case's name.
inline std::filesystem::path Rendered(const RenderedCase& c, const ScratchFolder& folder) {
    output::PdfDocument document;
    c.build(document);
    const auto path = folder.Path() / (std::string(c.name) + ".pdf");
    output::PdfRenderer::Save(document, path);
    return path;
}

}  // namespace tallyvane::testing
