/*
 * Checks that kept results come back as they were given and that they take little memory. The
 * first test passes four differing results through Add, At and All and watches through a weak
 * pointer that the run's resources are let go. The second fills a store with a large office's year
 * and compares the allocator's count with a limit and with what Bytes() reports.
 */
#include "core/run/kept_results.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/accounting_company_info.h"
#include "core/reports/framework/report_file_claims.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "platform/allocator_tuning.h"

namespace tallyvane::run {
namespace {

using namespace std::chrono;
using reports::ReportResult;
using reports::ReportStatus;

// Each call makes a new object, so a test that wants one firm shared between results has to hold
// on to the pointer.
models::FirmInfoPtr Firm(std::string code) {
    return std::make_shared<const models::FirmInfo>(
        models::FirmInfo{.code = code, .install_root = "/saga", .name = "Firma " + code + " SRL"});
}

//! A kept result reads as the run gave it in everything its readers use
//! (the window's details, the e-mail window, the diagnostic bundle, the usage
//! events), paths of any shape included; what only the run and its
//! dashboards needed is let go of, and the firm is the same object.
TEST(KeptResultsTest, AResultIsKeptWithWhatItsReadersUse) {
    const auto alfa = Firm("0001");
    // The paths try the places where splitting could go wrong: a name that is only an extension, a
    // dot in the folder but none in the name, no folder at all, backslashes and an empty path. The
    // status is left at its default, which the KeptOutput check below needs to be Succeeded.
    ReportResult succeeded{.request = {.firm = alfa,
                                       .from = 2024y / 3 / 1,
                                       .to = 2024y / 3 / 31,
                                       .report_key = "rj",
                                       .granularity = common::PeriodGranularity::Month,
                                       .preparer = "Ana Pop"},
                           .files = {"/out/Alfa/2024-03/Alfa_RegistruJurnal.pdf", "/out/Alfa/2024-03/.csv",
                                     "/out/Alfa/2024-03/Alfa.v2/Registru", "relativ.xlsx", "C:\\out\\Alfa\\rj.pdf", ""},
                           .row_count = 120,
                           .elapsed = 1234567ns,
                           .warning = "Registrul poate fi incomplet.",
                           .run_notice = "Operatorii nu s-au putut citi.",
                           .omission_note = "fără analitice",
                           .omission_setting = "Setări › Rapoarte"};
    const ReportResult failed{.request = {.firm = alfa,
                                          .from = 2024y / 1 / 1,
                                          .to = 2024y / 3 / 31,
                                          .report_key = "balVerS",
                                          .granularity = common::PeriodGranularity::Quarter},
                              .error = "Serverul nu răspunde.",
                              .status = ReportStatus::Failed,
                              .reason = models::FailureReason::HostUnreachable,
                              .failed_server = "saga-server"};
    // Has no dates, so the default ones must survive packing too.
    const ReportResult skipped{.request = {.firm = Firm("0002"), .report_key = "statsal"},
                               .status = ReportStatus::Skipped,
                               .skip = reports::SkipReason::NoPayrollInPeriod,
                               .skip_note = "Firma nu are salarii în perioadă."};
    // Everything absent: the null firm must come back null and not as the first firm in the table.
    const ReportResult without_firm{};

    // What only the run and its dashboards needed.
    ReportResult given = succeeded;
    // Set only on the copy; `succeeded` stays without them and is what the kept result is compared
    // with.
    given.request.staleness_warning = "Jurnalul nu este închis.";
    given.request.accounts = {"401"};
    given.request.file_name_template = "{Firma}_{Raport}";
    given.request.balance_cache = std::make_shared<repositories::BalanceAggregateCache>();
    given.request.file_claims = std::make_shared<reports::ReportFileClaims>();
    given.request.office = std::make_shared<const models::AccountingCompanyInfo>();
    given.closing_summary = repositories::ClosingCheckSummary{.errors = 2};
    given.note_counts = repositories::NoteCountSummary{};
    const std::weak_ptr<reports::ReportFileClaims> claims = given.request.file_claims;

    KeptResults kept;
    // The cast is needed because `given` is not const while the others are, and the list's
    // elements must all have one type.
    for (const ReportResult* result : {static_cast<const ReportResult*>(&given), &failed, &skipped, &without_firm}) {
        kept.Add(*result);
    }
    // Drops the last owner of the claims outside the store, so the weak pointer can expire only if
    // `kept` holds none.
    given = {};
    EXPECT_TRUE(claims.expired());
    ASSERT_EQ(kept.Size(), 4u);
    EXPECT_EQ(kept.At(0), succeeded);
    // Shared pointers compare by address, so this asks for the very same firm and not an equal
    // one.
    EXPECT_EQ(kept.At(0).request.firm, alfa);
    EXPECT_EQ(kept.At(1), failed);
    EXPECT_EQ(kept.At(2).request.firm, skipped.request.firm);
    EXPECT_EQ(kept.All(), (std::vector<ReportResult>{succeeded, failed, skipped, without_firm}));
    EXPECT_TRUE(kept.KeptOutput());
    // One result has a file but failed, the others have no file, so none meets both conditions.
    // The inner parentheses keep the macro from splitting the braces at their commas.
    EXPECT_FALSE(
        (KeptResults{failed, skipped, ReportResult{.files = {"/x.pdf"}, .status = ReportStatus::Failed}}).KeptOutput());
}

//! An office's year in the window: 200 firms, 38 reports, 12 months, each
//! result with its four formats' files. Kept, a result takes a few hundred
//! bytes (the allocator's own count), where a whole one takes over a
//! kilobyte and a half, and what the list says it takes is what it takes.
TEST(KeptResultsTest, AnOfficesYearIsKeptInAFewHundredBytesAResult) {
    // 200 firms by 38 reports by 12 months make 91,200 results, so at 320 bytes each the limit is
    // about 29 MB.
    constexpr int kFirms = 200, kReports = 38, kMonths = 12;
    constexpr std::size_t kMostBytesPerResult = 320;
    std::vector<models::FirmInfoPtr> firms;
    // The firms are made before the first reading of the allocator, so their own memory is not
    // charged to the results.
    for (int f = 0; f < kFirms; ++f) firms.push_back(Firm(std::to_string(1000 + f)));
    const std::size_t before = platform::AllocatedBytes();
    // Made on the heap so that the allocator counts the object itself, as Bytes() does with
    // sizeof(*this).
    auto kept = std::make_unique<KeptResults>();
    for (int f = 0; f < kFirms; ++f) {
        const std::string folder = "/home/contabil/Rapoarte/" + firms[f]->name + "/2024/";
        for (int m = 1; m <= kMonths; ++m) {
            const std::string month = (m < 10 ? "2024-0" : "2024-") + std::to_string(m);
            for (int r = 0; r < kReports; ++r) {
                // The stem differs for every result but is shared by its four files, and the
                // folder is shared by the 38 reports of a firm's month. That gives 91,200 stems,
                // 2,400 folders and 4 extensions to store.
                const std::string base =
                    folder + month + "/" + firms[f]->name + "_Raport" + std::to_string(r) + "_" + month;
                kept->Add({.request = {.firm = firms[f],
                                       .from = 2024y / m / 1,
                                       .to = year_month_day(2024y / m / last),
                                       .report_key = "raport" + std::to_string(r),
                                       .preparer = "Ana Pop"},
                           .files = {base + ".csv", base + ".json", base + ".xlsx", base + ".pdf"},
                           .row_count = r,
                           .elapsed = milliseconds(r)});
            }
        }
    }
    // Read after the loops, when their strings and temporary results are gone and what remains is
    // what `kept` holds.
    const std::size_t taken = platform::AllocatedBytes() - before;
    const std::size_t results = static_cast<std::size_t>(kFirms) * kReports * kMonths;
    ASSERT_EQ(kept->Size(), results);
    EXPECT_LE(taken / results, kMostBytesPerResult) << taken << " bytes for " << results << " results";
    // Bytes() may be off by a tenth of the measured amount in either direction.
    EXPECT_NEAR(static_cast<double>(kept->Bytes()), static_cast<double>(taken), 0.1 * static_cast<double>(taken));
    // Firm 1199, month 12 and report 37 come last in the loops, so this index also reaches the end
    // of every table.
    const ReportResult last_one = kept->At(results - 1);
    EXPECT_EQ(last_one.files.back(),
              "/home/contabil/Rapoarte/Firma 1199 SRL/2024/2024-12/Firma 1199 SRL_Raport37_2024-12.pdf");
    EXPECT_EQ(last_one.request.to, 2024y / 12 / 31);
}

}  // namespace
}  // namespace tallyvane::run
