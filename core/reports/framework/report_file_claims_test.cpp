#include "core/reports/framework/report_file_claims.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/reports/framework/report_descriptor.h"
#include "platform/allocator_tuning.h"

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
        //! None: the first job claims again.
        std::optional<ReportFileClaims::Job> second;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"the same job again", std::nullopt, std::nullopt},
        {"the same report and month made again", ReportFileClaims::Job{payroll, october, october_end},
         "Fișierul „Firma_StatSalarii.pdf” a fost scris deja în această rulare de raportul „Stat de salarii” pentru "
         "octombrie 2024; același raport, făcut a doua oară pentru aceeași perioadă, nu îl suprascrie."},
        {"the same report for the next month", ReportFileClaims::Job{payroll, november, november_end},
         "Fișierul „Firma_StatSalarii.pdf” a fost scris deja în această rulare de raportul „Stat de salarii” pentru "
         "octombrie 2024; același raport pentru noiembrie 2024 nu îl suprascrie."},
        {"the same report over the quarter", ReportFileClaims::Job{payroll, october, year{2024} / 12 / 31},
         "pentru octombrie 2024; același raport pentru 01.10.2024 - 31.12.2024 nu îl suprascrie."},
        {"another report", ReportFileClaims::Job{journal, october, october_end},
         "Fișierul „Firma_StatSalarii.pdf” a fost scris deja în această rulare de raportul „Stat de salarii”; "
         "raportul „Registru jurnal” nu îl suprascrie."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportFileClaims claims;
        const std::vector<std::filesystem::path> first = {file};
        const auto first_job = claims.Open({payroll, october, october_end});
        claims.Claim(first, first_job);
        const auto second_job = c.second ? claims.Open(*c.second) : first_job;
        // Claimed with another spelling of the same path.
        const std::vector<std::filesystem::path> second = {"/out/Firma/2024/./2024-T4/Firma_StatSalarii.pdf"};
        if (!c.refusal) {
            EXPECT_NO_THROW(claims.Claim(second, second_job));
            continue;
        }
        try {
            claims.Claim(second, second_job);
            ADD_FAILURE() << "the second claim must be refused";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(*c.refusal), std::string::npos) << error.what();
        }
    }
}

//! The claims of a run hold across its firms: a file one firm's report wrote
//! is refused to every other firm, whatever the report and span, naming both
//! firms (with their installations where name and code read the same); the
//! firm's job itself may write it again. Two firms are told apart by their objects,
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
        {"the same firm's job again", nullptr, balance, std::nullopt},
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
        const auto first_job = claims.Open({balance, january, january_end, alfa});
        claims.Claim(files, first_job);
        try {
            claims.Claim(files, c.second ? claims.Open({c.report, january, january_end, c.second}) : first_job);
            EXPECT_FALSE(c.refusal) << "the second claim must be refused";
        } catch (const std::runtime_error& error) {
            ASSERT_TRUE(c.refusal) << error.what();
            EXPECT_NE(std::string(error.what()).find(*c.refusal), std::string::npos) << error.what();
        }
    }
}

//! A path is held whole: paths that share their folder, their name without
//! extension or their extension with a claimed one, or are its pieces put
//! together otherwise, are other files and go to other jobs unrefused.
TEST(ReportFileClaimsTest, TwoPathsAreNeverTakenForOne) {
    const ReportDescriptor journal{.key = "rj", .label = "Registru jurnal"};
    const year_month_day march = year{2024} / 3 / 1, march_end = year{2024} / 3 / 31;
    ReportFileClaims claims;
    const std::vector<std::filesystem::path> claimed = {"/out/Alfa/2024-03/Alfa_RegistruJurnal.pdf",
                                                        "/out/Alfa/2024-04/Alfa_Balanta.csv"};
    claims.Claim(claimed, claims.Open({journal, march, march_end}));
    const std::vector<std::filesystem::path> others = {
        "/out/Alfa/2024-03/Alfa_RegistruJurnal.csv",        // the same name, the other's extension
        "/out/Alfa/2024-04/Alfa_RegistruJurnal.pdf",        // the same name in the other's folder
        "/out/Alfa/2024-03/Alfa_Balanta.pdf",               // the other's name in this folder
        "/out/Alfa/2024-03/Alfa_RegistruJurnal",            // no extension
        "/out/Alfa/2024-03/Alfa_RegistruJurnal.pdf.csv",    // both extensions
        "/out/Alfa/2024-03/Alfa_RegistruJurnal.pdf/x.csv",  // the file's path as a folder
        "/out/Alfa/2024-03.Alfa_RegistruJurnal.pdf",        // the folder's end in the name
        "/out/Alfa/2024-03/alfa_registrujurnal.pdf",        // another letter case
        "/out/Alfa/2024-03/.pdf",                           // the extension alone
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.string());
        const std::filesystem::path one[] = {other};
        EXPECT_NO_THROW(claims.Claim(one, claims.Open({journal, march, march_end})));
    }
    EXPECT_EQ(claims.Measure().files, claimed.size() + others.size());
    // Each of them is now held as the first two are.
    for (const auto& held : {claimed.front(), others.front(), others.back()}) {
        SCOPED_TRACE(held.string());
        const std::filesystem::path one[] = {held};
        EXPECT_THROW(claims.Claim(one, claims.Open({journal, march, march_end})), std::runtime_error);
    }
}

//! A name's extensions are its claim's bits, and past the first few dozen an
//! extension stays part of the name: either way a path is held whole, by the
//! job that claimed it, and its neighbours are other files.
TEST(ReportFileClaimsTest, ANameOfManyExtensionsKeepsEachFileApart) {
    const ReportDescriptor journal{.key = "rj", .label = "Registru jurnal"};
    const year_month_day march = year{2024} / 3 / 1, march_end = year{2024} / 3 / 31;
    ReportFileClaims claims;
    const auto job = [&] { return claims.Open({journal, march, march_end}); };
    std::vector<std::filesystem::path> claimed;
    for (int e = 0; e < 40; ++e) claimed.emplace_back("/out/Alfa/Alfa_Jurnal.e" + std::to_string(e));
    claimed.emplace_back("/out/Alfa/Alfa_Jurnal.e39.pdf");
    const auto first = job();
    claims.Claim(claimed, first);
    EXPECT_NO_THROW(claims.Claim(claimed, first)) << "its own files again";
    EXPECT_EQ(claims.Measure().files, claimed.size());
    for (const auto& held : claimed) {
        SCOPED_TRACE(held.string());
        const std::filesystem::path one[] = {held};
        EXPECT_THROW(claims.Claim(one, job()), std::runtime_error);
    }
    const std::vector<std::filesystem::path> others = {
        "/out/Alfa/Alfa_Jurnal",          // no extension, past the bits
        "/out/Alfa/Alfa_Jurnal.e39.e1",   // a claimed name with one of the bits
        "/out/Alfa/Alfa_Jurnal.e",        // an extension cut short
        "/out/Alfa/Alfa_Jurnal.e399",     // one past the bits, made longer
        "/out/Alfa/Alfa_Jurnal.e39.e39",  // a claimed name with its own extension again
        "/out/Alfa/Alfa_Jurnal_.e39",     // the name's pieces cut otherwise
        "/out/Alfa/Alfa__Jurnal.e39",    "/out/Alfa/Alfa_Jurnal.e39.pdf_",
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.string());
        const std::filesystem::path one[] = {other};
        EXPECT_NO_THROW(claims.Claim(one, job()));
        EXPECT_THROW(claims.Claim(one, job()), std::runtime_error) << "held by the job that claimed it";
    }
}

//! An office's year: 200 firms, 30 reports in 4 formats, 12 months, every file
//! claimed as the file writer claims a report's formats. The claims take
//! some ten bytes a file (the allocator's own count, not only theirs), the
//! table of jobs, read only to word a refusal, no longer in memory; and
//! what they say they take is what they take, within a tenth.
TEST(ReportFileClaimsTest, ClaimsOfALargeRunTakeTensOfBytesAFile) {
    constexpr int kFirms = 200, kReports = 30, kMonths = 12;
    constexpr std::size_t kMostBytesPerFile = 12;
    std::vector<ReportDescriptor> reports;
    for (int r = 0; r < kReports; ++r) {
        reports.push_back(
            {.key = "raport" + std::to_string(r), .label = "Raportul de verificare numărul " + std::to_string(r)});
    }
    std::vector<models::FirmInfoPtr> firms;
    for (int f = 0; f < kFirms; ++f) {
        firms.push_back(std::make_shared<const models::FirmInfo>(models::FirmInfo{
            .code = std::to_string(1000 + f), .install_root = "/saga", .name = "Firma " + std::to_string(f) + " SRL"}));
    }
    const std::size_t before = platform::AllocatedBytes();
    auto claims = std::make_unique<ReportFileClaims>();
    std::size_t files = 0;
    for (int f = 0; f < kFirms; ++f) {
        const std::string firm_folder = "/out/Rapoarte/" + firms[f]->name + "/2024/";
        for (int m = 1; m <= kMonths; ++m) {
            const year_month_day from = year{2024} / m / 1;
            const year_month_day to = year_month_day(year{2024} / m / std::chrono::last);
            const std::string month = (m < 10 ? "2024-0" : "2024-") + std::to_string(m);
            for (int r = 0; r < kReports; ++r) {
                const std::string base =
                    firm_folder + month + "/" + firms[f]->name + "_Raport" + std::to_string(r) + "_" + month;
                const std::filesystem::path paths[] = {base + ".csv", base + ".json", base + ".xlsx", base + ".pdf"};
                claims->Claim(paths, claims->Open({reports[r], from, to, firms[f]}));
                files += std::size(paths);
            }
        }
    }
    const std::size_t taken = platform::AllocatedBytes() - before;
    const ReportFileClaims::Usage usage = claims->Measure();
    EXPECT_EQ(usage.files, files);
    EXPECT_EQ(usage.jobs, files / 4);
    EXPECT_LE(taken / files, kMostBytesPerFile) << taken << " bytes for " << files << " files";
    EXPECT_NEAR(static_cast<double>(usage.bytes), static_cast<double>(taken), 0.1 * static_cast<double>(taken));
    // Still every one of them held: a file of the last firm is refused to the first.
    const std::filesystem::path last[] = {
        "/out/Rapoarte/Firma 199 SRL/2024/2024-12/"
        "Firma 199 SRL_Raport29_2024-12.pdf"};
    EXPECT_THROW(claims->Claim(last, claims->Open({reports[29], year{2024} / 12 / 1, year{2024} / 12 / 31, firms[0]})),
                 std::runtime_error);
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
