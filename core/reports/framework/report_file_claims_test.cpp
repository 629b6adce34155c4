#include "core/reports/framework/report_file_claims.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/reports/framework/report_descriptor.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;

//! A file of a period's folder is written by one job: the same job may claim
//! it again (a report writing several sets), any other job is refused with the
//! file and both jobs named, the same report for another month included (a
//! report made month by month under a name that leaves the month out) and the
//! same report and month made a second time in the run.
TEST(ReportFileClaimsTest, AFileBelongsToTheJobThatClaimedItFirst) {
    const ReportDescriptor payroll{.key = "statsal", .label = "Stat de salarii"};
    const ReportDescriptor journal{.key = "rj", .label = "Registru jurnal"};
    const year_month_day october = year{2024} / 10 / 1, october_end = year{2024} / 10 / 31;
    const year_month_day november = year{2024} / 11 / 1, november_end = year{2024} / 11 / 30;
    const std::filesystem::path file = "/out/Firma/2024/2024-T4/Firma_StatSalarii.pdf";
    struct Case {
        std::string name;
        ReportFileClaims::Job second;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"the same job again", {payroll, october, october_end}, std::nullopt},
        {"the same report and month made again",
         {payroll, october, october_end, nullptr, 2},
         "Fișierul „Firma_StatSalarii.pdf” a fost scris deja în această rulare de raportul „Stat de salarii” pentru "
         "octombrie 2024; același raport, făcut a doua oară pentru aceeași perioadă, nu îl suprascrie."},
        {"the same report for the next month",
         {payroll, november, november_end},
         "Fișierul „Firma_StatSalarii.pdf” a fost scris deja în această rulare de raportul „Stat de salarii” pentru "
         "octombrie 2024; același raport pentru noiembrie 2024 nu îl suprascrie."},
        {"the same report over the quarter",
         {payroll, october, year{2024} / 12 / 31},
         "pentru octombrie 2024; același raport pentru 01.10.2024 - 31.12.2024 nu îl suprascrie."},
        {"another report",
         {journal, october, october_end},
         "Fișierul „Firma_StatSalarii.pdf” a fost scris deja în această rulare de raportul „Stat de salarii”; "
         "raportul „Registru jurnal” nu îl suprascrie."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportFileClaims claims;
        const std::vector<std::filesystem::path> first = {file};
        claims.Claim(first, {payroll, october, october_end});
        // Claimed with another spelling of the same path.
        const std::vector<std::filesystem::path> second = {"/out/Firma/2024/./2024-T4/Firma_StatSalarii.pdf"};
        if (!c.refusal) {
            EXPECT_NO_THROW(claims.Claim(second, c.second));
            continue;
        }
        try {
            claims.Claim(second, c.second);
            ADD_FAILURE() << "the second claim must be refused";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(*c.refusal), std::string::npos) << error.what();
        }
    }
}

//! The claims of a run hold across its firms: a file one firm's report wrote
//! is refused to every other firm, whatever the report and span, naming both
//! firms (with their installations where name and code read the same); the
//! firm itself may write it again. Two firms are told apart by their objects,
//! not their keys: two firms of blank folder code share one.
TEST(ReportFileClaimsTest, AFileOneFirmWroteIsRefusedToEveryOtherFirm) {
    const ReportDescriptor balance{.key = "balVerS", .label = "Balanță de verificare sintetică"};
    const ReportDescriptor chart{.key = "plancont", .label = "Plan de conturi"};
    const year_month_day january = year{2024} / 1 / 1, january_end = year{2024} / 1 / 31;
    const auto firm = [](std::string root, std::string code, std::string name) {
        return std::make_shared<const models::FirmInfo>(
            models::FirmInfo{.code = std::move(code), .install_root = std::move(root), .name = std::move(name)});
    };
    const auto alfa = firm("/saga/C", "0001", "Alfa SRL");
    const std::filesystem::path file = "/out/grup/2024/2024-01/BalantaVerificare_ian.csv";
    struct Case {
        std::string name;
        models::FirmInfoPtr second;
        const ReportDescriptor& report;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"the same firm again", alfa, balance, std::nullopt},
        {"another firm, the same report", firm("/saga/C", "0002", "Beta SRL"), balance,
         "Fișierul „" + file.string() +
             "” a fost scris deja în această rulare de raportul „Balanță de verificare sintetică” al firmei „Alfa SRL "
             "(cod 0001)”; același raport al firmei „Beta SRL (cod 0002)” nu îl suprascrie."},
        {"another firm, another report", firm("/saga/C", "0002", "Beta SRL"), chart,
         "de raportul „Balanță de verificare sintetică” al firmei „Alfa SRL (cod 0001)”; raportul „Plan de conturi” "
         "al firmei „Beta SRL (cod 0002)” nu îl suprascrie."},
        {"the firm of the same name and code in another installation", firm("/saga/PS", "0001", "Alfa SRL"), balance,
         "al firmei „Alfa SRL (cod 0001)” din „/saga/C”; același raport al firmei „Alfa SRL (cod 0001)” din "
         "„/saga/PS” nu îl suprascrie."},
        {"another firm of the same key", firm("/saga/C", "0001", "Alfa SRL"), balance, "nu îl suprascrie."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportFileClaims claims;
        const std::vector<std::filesystem::path> files = {file};
        claims.Claim(files, {balance, january, january_end, alfa});
        try {
            claims.Claim(files, {c.report, january, january_end, c.second});
            EXPECT_FALSE(c.refusal) << "the second claim must be refused";
        } catch (const std::runtime_error& error) {
            ASSERT_TRUE(c.refusal) << error.what();
            EXPECT_NE(std::string(error.what()).find(*c.refusal), std::string::npos) << error.what();
        }
    }
}

//! Within a job's scope the file writer's claims are the job's; outside one nothing is checked.
TEST(ReportFileClaimsTest, TheCurrentJobClaimsThroughItsScope) {
    const ReportDescriptor payroll{.key = "statsal", .label = "Stat de salarii"};
    auto claims = std::make_shared<ReportFileClaims>();
    const std::vector<std::filesystem::path> files = {"/out/Firma/Firma_StatSalarii.csv"};
    {
        const ReportFileClaims::JobScope january(claims, {payroll, year{2024} / 1 / 1, year{2024} / 1 / 31});
        ReportFileClaims::ClaimForCurrentJob(files);
    }
    {
        const ReportFileClaims::JobScope february(claims, {payroll, year{2024} / 2 / 1, year{2024} / 2 / 29});
        EXPECT_THROW(ReportFileClaims::ClaimForCurrentJob(files), std::runtime_error);
    }
    EXPECT_NO_THROW(ReportFileClaims::ClaimForCurrentJob(files));
    // Each scope is a job of its own: the same report for the same month, opened again, is refused.
    {
        const ReportFileClaims::JobScope again(claims, {payroll, year{2024} / 1 / 1, year{2024} / 1 / 31});
        EXPECT_THROW(ReportFileClaims::ClaimForCurrentJob(files), std::runtime_error);
    }
}

}  // namespace
}  // namespace tallyvane::reports
