#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/period_granularity.h"
#include "core/output/files/firm_output_folders.h"
#include "core/reports/framework/report_options.h"
#include "core/run/date_range.h"

namespace tallyvane::models {
struct AccountingCompanyInfo;
struct FirmInfo;
}  // namespace tallyvane::models
namespace tallyvane::reports {
struct OutputFolderCollision;
}

namespace tallyvane::run {

struct RunArtifactNotice;

//! The two signing switches of a run's PDFs.
struct PdfSigningChoice {
    bool sign_pdfs = false;
    bool visible_stamp = false;  //!< the signature drawn as a stamp on the page
    bool operator==(const PdfSigningChoice&) const = default;
};

//! Everything one bulk run was asked to do, and the questions that shape it:
//! which periods the range is cut into, which months lie in them, how many
//! results one firm yields and where a firm's files go. Built by whoever
//! starts the run and not changed afterwards. The defaults are those of a
//! report request.
struct RunOptions {
    //! The longest range one run covers, in months, and how many firms it
    //! processes at once at most: what the window offers, and what a run from
    //! the command line is held to as well.
    static constexpr std::int32_t kMaxMonths = 24;
    static constexpr std::int32_t kMinFirmConcurrency = 1;
    static constexpr std::int32_t kMaxFirmConcurrency = 8;

    std::chrono::year_month_day from{};  //!< first day of the range
    std::chrono::year_month_day to{};    //!< last day of the range, inclusive
    //! The report keys to produce, in the user's order; every one must be registered.
    std::vector<std::string> report_keys;
    //! The output folder template: an absolute path that may carry {firma}, {cod} and {cif}.
    std::string output_root;
    //! The firms to run: identity keys, codes or tax ids; absent or empty means every firm.
    std::optional<std::vector<std::string>> firm_filter;
    //! Firms processed at once; below 2 means one at a time.
    std::int32_t firm_concurrency = 1;
    //! The account filter of every job; absent means all accounts.
    std::optional<std::vector<std::string>> accounts;
    //! The report options of every job, as the settings' "Reports" section gives them.
    reports::ReportOptions report_options;
    //! The accounting office whose footers the reports carry and whose accountant
    //! signs them; null when none is configured.
    std::shared_ptr<const models::AccountingCompanyInfo> office;
    common::PeriodGranularity granularity = common::PeriodGranularity::Month;
    //! Produce every report month by month even for longer periods, into the period's folder.
    bool split_into_monthly_files = false;
    //! The report file-name template; absent or empty means the default one.
    std::optional<std::string> file_name_template;
    //! The formats every report is written in ("Pdf", "Xlsx", "Csv", "Json"); absent: those the
    //! program's file writer has.
    std::optional<std::vector<std::string>> file_formats;
    //! Whether the PDFs are signed, and with the stamp; absent: as the program's signer is set.
    std::optional<PdfSigningChoice> pdf_signing;
    //! Told about every run-level file written or not written at the end of the run.
    std::function<void(const RunArtifactNotice&)> on_artifact;
    //! Per-firm output folder templates by the firm's identity key (letter case ignored).
    std::optional<output::FirmOutputFolderMap> firm_output_folders;
    //! Told about every group of firms that share an output folder, before the first result.
    std::function<void(const reports::OutputFolderCollision&)> on_folder_collision;

    //! The folder of the run-level files (manifest, dashboards, status matrix).
    std::string RunRoot() const;

    //! The periods of the run in order: the first starts at the calendar start
    //! of the period holding `from`; only the last one is clipped (to `to`).
    std::vector<DateRange> Periods() const;
    //! MonthsWithin(from, to).
    std::vector<DateRange> Months() const;
    //! The calendar months touching the range; the first starts on the 1st, only the last is clipped.
    static std::vector<DateRange> MonthsWithin(std::chrono::year_month_day from, std::chrono::year_month_day to);
    //! The calendar months from the month of `from` to that of `to`, both
    //! counted (0 when `to` lies before `from`'s month): what kMaxMonths limits.
    static std::int32_t MonthCount(std::chrono::year_month_day from, std::chrono::year_month_day to);
    //! Results one firm yields: whole-period reports per period plus month-only
    //! reports per month of every period (the months the spans run, not only
    //! those from `from` on).
    std::int32_t CellsPerFirm(std::int32_t whole_period_reports, std::int32_t month_only_reports) const;
    //! Whether a report with that CoversPeriod is made once per period in this run.
    bool CoversPeriodInThisRun(bool covers_period) const;
    //! The firm's resolved output root and whether that folder names the firm;
    //! `folder_name`, when given, stands for the firm's name in it.
    std::pair<std::string, bool> RootFor(const models::FirmInfo& firm, std::string_view folder_name = {}) const;
    //! The fixed folder above the firm's resolved root: the part of its folder
    //! template before the first token (the template itself when it has none;
    //! the working folder for a blank one). Whatever a firm's data puts into its
    //! folder must stay inside it.
    std::string FixedRootFor(const models::FirmInfo& firm) const;

    //! "RunOptions { From = 2024-01-01, ... , RunRoot = ... }", for logs.
    std::string ToString() const;

private:
    //! The firm's own folder template, when one is set for it.
    const std::string* OwnFolder(const models::FirmInfo& firm) const;
};

}  // namespace tallyvane::run
