#pragma once

// Test support of the closing-check and note-count reports' tests.

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/reports/framework/report_result.h"

namespace tallyvane::reports::test {

//! The file of the result that ends with `extension`; a test failure when it wrote none.
inline std::filesystem::path ReportFileOf(const ReportResult& result, std::string_view extension) {
    for (const std::string& file : result.files) {
        if (file.ends_with(extension)) return file;
    }
    ADD_FAILURE() << "no " << extension << " file";
    return {};
}

}  // namespace tallyvane::reports::test
