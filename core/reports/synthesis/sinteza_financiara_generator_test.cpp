// The standard synthesis generator over Saga C books as the demo makes them:
// the refusal of a single-entry firm, the page printed by the real browser and
// read back, a failed print, a cancelled build and HTML files held open.

#include "core/reports/synthesis/sinteza_financiara_generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "core/common/decimal.h"
#include "core/common/operation_canceled.h"
#include "core/connection/firm_connection_scope.h"
#include "core/output/files/lock_aware_file.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_options.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/flux_trezorerie_repository.h"
#include "core/repositories/ledger/monthly_pnl_repository.h"
#include "core/repositories/ledger/partner_balance_repository.h"
#include "core/repositories/ledger/trial_balance_repository.h"
#include "core/repositories/ledger/variatie_stocuri_repository.h"
#include "core/repositories/tax/facturi_vanzare_repository.h"
#include "core/repositories/tax/tax_regime_repository.h"
#include "core/repositories/tax/vat_registration_repository.h"
#include "platform/file_lock_probe.h"
#include "testing/connection/captured_log.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/temp_folder_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/saga/saga_fixture.h"
#include "testing/synthesis/browser_staging.h"
#include "testing/synthesis/single_entry_refusal.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using common::Decimal;
using namespace std::chrono;
using ::testing::HasSubstr;
using ::testing::StartsWith;

//! The text on one line, blanks and line breaks each made one blank.
std::string Flat(std::string_view text) {
    // Text taken from a PDF breaks sentences where the lines wrap and ends pages with a form feed,
    // so a sentence can be searched for only after this. For example " a\n\n b " becomes "a b ":
    // leading blanks go, while a trailing run still leaves one blank.
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\f';
        // An empty result counts as if a blank had just been written, which is what drops the
        // leading ones.
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    return out;
}

// Whole lei with halves away from zero, as the page prints amounts, so expected sums can be built
// from the rounded parts.
Decimal Rounded(const Decimal& amount) { return amount.Round(0, common::RoundingMode::AwayFromZero); }

// Runs the generator against one generated Saga installation shared by the whole suite, while the
// repositories, the log, the output folder and the staging folder are new for each test. Log
// counts therefore start from zero in each test, but accumulate over several Generate calls within
// one.
class SintezaFinanciaraGeneratorTest : public testing::TempFolderTest {
protected:
    static void SetUpTestSuite() {
        // The fixed seed keeps the books the same from run to run. Two firms are made, so only
        // indexes 0 and 1 are valid in Firm, and periods must lie in 2025 to find entries.
        saga_ = new testing::SagaFixture({.seed = 1001, .firms = 2, .months = 12, .year = 2025});
    }
    static void TearDownTestSuite() {
        delete saga_;
        // Cleared so that the static pointer does not dangle once the suite is over.
        saga_ = nullptr;
    }

    void SetUp() override {
        TempFolderTest::SetUp();
        // Emplaced after the base set-up, because the staging must begin only once the test's own
        // folder exists; TearDown undoes the two in reverse order.
        staging_.emplace();
    }
    void TearDown() override {
        staging_.reset();
        TempFolderTest::TearDown();
    }

    models::FirmInfoPtr Firm(std::size_t index = 0) const {
        return repositories::test::FirmOf(saga_->Installation(), saga_->Installation().data.firms[index]);
    }

    ReportRequest Request(models::FirmInfoPtr firm, year_month_day from, year_month_day to,
                          const std::optional<std::string>& browser = std::nullopt) const {
        ReportRequest request{.firm = std::move(firm), .from = from, .to = to, .report_key = "sinteza"};
        // Each request gets an empty cache of its own, so balances read for one request cannot
        // supply the figures of another.
        request.balance_cache = std::make_shared<repositories::BalanceAggregateCache>();
        // Without a browser argument the options stay untouched and the generator looks for a
        // browser by its defaults; a path to a missing file is how the tests force a failed print.
        if (browser) SintezaOptions{.browser_path = browser}.WriteTo(request.options);
        return request;
    }

    //! The private staging folder of the prints holds nothing after a call.
    void ExpectNothingStaged() const {
        // The walk goes into subfolders and reports each remaining file as a failure of its own,
        // while empty directories are tolerated.
        for (const auto& entry : fs::recursive_directory_iterator(staging_->Path()))
            if (!entry.is_directory()) ADD_FAILURE() << "left behind: " << entry.path();
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    // Declared before the repositories, which are built from it, and so destroyed after them.
    repositories::test::TestConnectionProvider provider_;
    const repositories::TrialBalanceRepository trial_balance_{provider_};
    const repositories::PartnerBalanceRepository partners_{provider_};
    const repositories::FacturiVanzareRepository sales_{provider_};
    const repositories::VatRegistrationRepository vat_{provider_};
    const repositories::VariatieStocuriRepository variation_{provider_};
    const repositories::FluxTrezorerieRepository treasury_{provider_};
    const repositories::TaxRegimeRepository regime_{provider_};
    const repositories::MonthlyPnlRepository monthly_{provider_};
    connection::CapturedLog log_;
    // The generator keeps references to the repositories above, so it has to stay below them:
    // members are built in declaration order and destroyed in reverse.
    SintezaFinanciaraGenerator generator_{trial_balance_, partners_, sales_,   vat_,         variation_,
                                          treasury_,      regime_,   monthly_, log_.Logger()};
    //! Made after the test's own folder, which stays outside it.
    std::optional<testing::BrowserStaging> staging_;
};

// Pins the key, label, aliases and flags under which the report is offered, including the defaults
// that Descriptor leaves unset, such as covers_period.
TEST_F(SintezaFinanciaraGeneratorTest, TheReportInTheList) {
    const ReportDescriptor& descriptor = generator_.Descriptor();
    EXPECT_EQ(descriptor.key, "sinteza");
    EXPECT_EQ(descriptor.label, "Sinteză financiară (raport client)");
    EXPECT_EQ(descriptor.applies_to, models::FirmKinds::ContabilitateFinanciara);
    EXPECT_TRUE(descriptor.covers_period);
    EXPECT_FALSE(descriptor.uses_account_filter);
    EXPECT_FALSE(descriptor.is_document);
    EXPECT_EQ(descriptor.description, std::nullopt);
    EXPECT_THAT(descriptor.aliases, ::testing::ElementsAre("sinteză financiară", "raport client", "dashboard"));
}

TEST_F(SintezaFinanciaraGeneratorTest, ASingleEntryFirmGetsTheNoteAndNoFolder) {
    // The firm pointer is a temporary that lives until the end of this statement, which covers the
    // whole call.
    testing::ExpectSingleEntryRefusal(generator_, *Firm(), dir_, log_);
}

// Prints a month, a quarter and a full year, then recomputes cash, bank and turnover from the
// trial balance and looks for them in the PDF's text. The expected figures come from the account
// rows and not from the model, so a mistake in building the model shows up here.
TEST_F(SintezaFinanciaraGeneratorTest, PrintsTwoSheetsWithTheTrialBalanceFigures) {
    struct Span {
        year_month_day from, to;
    };
    const Span spans[] = {{2025y / March / 1, 2025y / March / 31},
                          {2025y / April / 1, 2025y / June / 30},
                          {2025y / January / 1, 2025y / December / 31}};
    // The log is shared by the three passes, so the expected number of success lines rises with
    // each: 1, 2, 3.
    int printed = 0;
    for (const Span& span : spans) {
        const models::FirmInfoPtr firm = Firm();
        SCOPED_TRACE(
            fmt::format("{} to {}", static_cast<unsigned>(span.from.month()), static_cast<unsigned>(span.to.month())));
        // The start months 3, 4 and 1 give each span a folder of its own, so no pass meets the
        // files of an earlier one.
        const fs::path folder = dir_ / "out" / std::to_string(static_cast<unsigned>(span.from.month()));
        const ReportResult result = generator_.Generate(Request(firm, span.from, span.to), folder.string(), {});
        ASSERT_EQ(result.status, ReportStatus::Succeeded) << result.error.value_or("");
        ASSERT_EQ(result.files.size(), 2u) << result.warning.value_or("");
        EXPECT_EQ(result.warning, std::nullopt);
        EXPECT_EQ(result.row_count, 1);
        EXPECT_EQ(fs::path(result.files[0]).extension(), ".html");
        // The order of the files matters as well: the HTML comes first, then the PDF with the same
        // stem.
        EXPECT_EQ(fs::path(result.files[1]), fs::path(result.files[0]).replace_extension(".pdf"));
        EXPECT_EQ(log_.Count(spdlog::level::info, ": 2 file(s) (+PDF) in "), ++printed) << log_.All();

        const fs::path pdf = result.files[1];
        EXPECT_EQ(testing::PdfInfo(pdf, "Pages"), "2");
        EXPECT_THAT(testing::PdfInfo(pdf, "Page size"), HasSubstr("(A4)"));

        // The page's figures are the trial balance's.
        connection::FirmConnectionScope scope(provider_, firm);
        Decimal cash, bank, turnover;
        for (const repositories::BalantaRow& row :
             trial_balance_.Get(*firm, span.from, span.to, {}, {}, nullptr, &scope)) {
            const std::string& code = row.account_code;
            if (code.starts_with("5311") || code.starts_with("5314")) cash += row.ClosingBalance();
            if (code.starts_with("5121") || code.starts_with("5124")) bank += row.ClosingBalance();
            // Codes compare as text, so analytic accounts fall in the range with their parent:
            // "7015" and "708.01" count, while "70" sorts before "701" and "709" is the excluded
            // end.
            if ((code >= "701" && code < "709") || code.starts_with("7411")) turnover += row.current_year_credit_total;
            // Account 709 holds discounts granted and works on the debit side, so its debit total
            // reduces the turnover.
            if (code.starts_with("709")) turnover -= row.current_year_debit_total;
        }
        // Each sheet is read on its own, so a text that slipped to the other page fails the test.
        const std::string one = Flat(testing::PdfText(pdf, false, 1, 1));
        const std::string two = Flat(testing::PdfText(pdf, false, 2, 2));
        // Cash and bank are rounded before they are added, as the summary does: 100,50 and 200,50
        // give 101 + 201 = 302, where rounding the sum would give 301. The sentence then agrees
        // with the two tiles.
        EXPECT_THAT(one, HasSubstr("Disponibilul în casă și bancă este " +
                                   SintezaHtml::MoneyLei(Rounded(cash) + Rounded(bank)) + "."));
        EXPECT_THAT(one, HasSubstr(SintezaHtml::WholeLei(cash)));
        EXPECT_THAT(one, HasSubstr(SintezaHtml::WholeLei(bank)));
        EXPECT_THAT(one, HasSubstr(SintezaHtml::MoneyLei(turnover)));
        EXPECT_THAT(one, HasSubstr("PE SCURT"));
        EXPECT_THAT(one, HasSubstr("Fluxul de numerar al"));
        EXPECT_THAT(one, HasSubstr("Sinteză financiară"));
        EXPECT_THAT(one, HasSubstr("raport client · cifre informative din contabilitate"));
        EXPECT_THAT(two, HasSubstr("raport client · cifre informative din contabilitate"));
        EXPECT_THAT(two, HasSubstr("TVA"));
        ExpectNothingStaged();
    }
}

// A failed print is not a failed report: the status stays Succeeded, the HTML is the only file
// listed and the warning carries the reason.
TEST_F(SintezaFinanciaraGeneratorTest, WithoutABrowserTheHtmlStaysWithAWarning) {
    const fs::path folder = dir_ / "out";
    const ReportResult result = generator_.Generate(
        Request(Firm(1), 2025y / May / 1, 2025y / May / 31, (dir_ / "no-browser").string()), folder.string(), {});
    ASSERT_EQ(result.status, ReportStatus::Succeeded) << result.error.value_or("");
    ASSERT_EQ(result.files.size(), 1u);
    EXPECT_THAT(result.files[0], ::testing::EndsWith(".html"));
    EXPECT_THAT(result.warning.value_or(""), StartsWith("PDF negenerat ("));
    EXPECT_EQ(log_.Count(spdlog::level::info, ": 1 file(s) (HTML only) in "), 1) << log_.All();
    // Opened in binary so the first bytes are seen exactly as they were written.
    std::ifstream in(result.files[0], std::ios::binary);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THAT(html, StartsWith("<!DOCTYPE html>"));  // no byte-order mark
}

// The stop is requested before the call, and the cancellation must leave Generate as an exception
// instead of becoming a Failed result.
TEST_F(SintezaFinanciaraGeneratorTest, ACancelledBuildLeavesNoFileAndNoLine) {
    std::stop_source stop;
    stop.request_stop();
    const fs::path folder = dir_ / "out";
    EXPECT_THROW(
        generator_.Generate(Request(Firm(), 2025y / March / 1, 2025y / March / 31), folder.string(), stop.get_token()),
        common::OperationCanceled);
    // Either outcome is accepted: the folder was not made yet, or it was made and nothing was put
    // into it.
    EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
    // Neither a success line nor an error line may appear, since a cancelled run counts as
    // neither.
    EXPECT_EQ(log_.Count(spdlog::level::info, "sinteza for"), 0) << log_.All();
    EXPECT_EQ(log_.Count(spdlog::level::err, "sinteza for"), 0) << log_.All();
}

TEST_F(SintezaFinanciaraGeneratorTest, HtmlFilesHeldOpen) {
    const fs::path folder = dir_ / "out";
    // The missing browser limits each run to its HTML file, and reusing one request makes all
    // three runs aim at the same file name.
    const ReportRequest request = Request(Firm(), 2025y / March / 1, 2025y / March / 31, (dir_ / "none").string());
    const ReportResult first = generator_.Generate(request, folder.string(), {});
    ASSERT_EQ(first.files.size(), 1u);
    const fs::path html = first.files[0];

    // The first name held: the second one is written and listed.
    auto one = platform::FileLockProbe::TryHold(html);
    // The file stays held for as long as the returned holder lives, here to the end of the test; a
    // failed hold would make the later checks meaningless, hence the assertion.
    ASSERT_TRUE(one);
    const ReportResult second = generator_.Generate(request, folder.string(), {});
    ASSERT_EQ(second.status, ReportStatus::Succeeded) << second.error.value_or("");
    EXPECT_EQ(fs::path(second.files.at(0)), output::LockAwareFile::SuffixedPath(html));

    // Both held: the report fails with the file writer's message.
    auto two = platform::FileLockProbe::TryHold(output::LockAwareFile::SuffixedPath(html));
    ASSERT_TRUE(two);
    const ReportResult third = generator_.Generate(request, folder.string(), {});
    EXPECT_EQ(third.status, ReportStatus::Failed);
    EXPECT_TRUE(third.files.empty());
    // The message names the first path, not the suffixed one that was tried after it.
    EXPECT_EQ(third.error, output::LockAwareFile::LockedMessage(html));
    // The same message must reach the log once, at error level, after the period written as year
    // and month.
    EXPECT_EQ(log_.Count(spdlog::level::err, " 2025-03 failed: " + output::LockAwareFile::LockedMessage(html)), 1)
        << log_.All();
}

}  // namespace
}  // namespace tallyvane::reports
