#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/reports/closing/dashboard_file.h"
#include "core/repositories/operations/closing_check_summary.h"

namespace tallyvane::reports {

//! One firm and span of the closing dashboard.
struct ClosingCheckDashboardRow {
    std::string firm_name;
    std::string cif;  //!< as stored; a personal numeric code is never printed
    std::chrono::year_month_day from{};
    std::chrono::year_month_day to{};
    repositories::ClosingCheckSummary summary;

    bool operator==(const ClosingCheckDashboardRow&) const = default;
};

//! The overview of every firm's closing check in a run, written once at the
//! run's end into the run root: "_Sinteza-inchidere.xlsx" and its CSV twin,
//! the firms not ready first.
class ClosingCheckDashboard {
public:
    static constexpr std::string_view kWorkbookName = "_Sinteza-inchidere.xlsx";
    static constexpr std::string_view kCsvName = "_Sinteza-inchidere.csv";

    //! Creates the run root when missing and writes the workbook, then the
    //! CSV, each through a temporary file moved into place; a file that
    //! fails does not stop the other. Returns the workbook's outcome first.
    static std::array<DashboardFile, 2> Write(const std::filesystem::path& run_root,
                                              std::span<const ClosingCheckDashboardRow> rows);
    //! Not ready first, then to check, then ready; more errors, then more
    //! warnings first; then by firm name, letter case ignored. Ties keep their order.
    static std::vector<ClosingCheckDashboardRow> Ordered(std::span<const ClosingCheckDashboardRow> rows);
    static void WriteXlsx(const std::filesystem::path& path, std::span<const ClosingCheckDashboardRow> rows);
    static void WriteCsv(const std::filesystem::path& path, std::span<const ClosingCheckDashboardRow> rows);

    //! "dd.MM.yyyy - dd.MM.yyyy".
    static std::string Period(std::chrono::year_month_day from, std::chrono::year_month_day to);
    //! "🔴 NU ÎNCHIDE", "🟡 VERIFICĂ" or "🟢 GATA".
    static std::string_view Status(repositories::CloseReadiness readiness) noexcept;
};

}  // namespace tallyvane::reports
