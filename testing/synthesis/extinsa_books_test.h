#pragma once

// Test support only: the extended synthesis of the first firm of books
// written by hand, generated as a run makes it, its HTML and the PDF the
// browser prints written to a folder of the test's own.

#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/reports/framework/report_request.h"
#include "core/reports/framework/report_result.h"
#include "core/reports/synthesis/sinteza_extinsa_generator.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "testing/connection/captured_log.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/synthesis/browser_staging.h"
#include "testing/synthesis/extinsa_repositories.h"

namespace tallyvane::testing {

template <SagaInstallationData (*Books)()>
class ExtinsaBooksTest : public BooksTest<Books> {
protected:
    //! The report of the first firm from `from` to `to`; a failure to write it fails the test.
    reports::ReportResult Generate(std::chrono::year_month_day from, std::chrono::year_month_day to) {
        // Made after the test's own folder, which stays outside it.
        const BrowserStaging staging;
        reports::ReportRequest request{
            .firm = BooksTest<Books>::Firm(), .from = from, .to = to, .report_key = "sinteza-ext"};
        request.balance_cache = std::make_shared<repositories::BalanceAggregateCache>();
        reports::ReportResult result = generator_.Generate(request, (scratch_.Path() / "out").string(), {});
        EXPECT_EQ(result.status, reports::ReportStatus::Succeeded) << result.error.value_or("");
        EXPECT_EQ(result.files.size(), 2u) << result.warning.value_or("");
        return result;
    }

    const ScratchFolder scratch_;
    repositories::test::TestConnectionProvider provider_;
    const ExtinsaRepositories repositories_{provider_};
    connection::CapturedLog log_;
    reports::SintezaExtinsaGenerator generator_ = repositories_.Generator(log_.Logger());
};

}  // namespace tallyvane::testing
