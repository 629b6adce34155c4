#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/reports/closing/dashboard_file.h"
#include "core/repositories/operations/activity_operation_counts.h"
#include "core/repositories/operations/activity_user_day.h"
#include "core/repositories/operations/activity_user_label.h"
#include "core/repositories/operations/firm_activity_summary.h"

namespace tallyvane::reports {

//! One firm and report period of a run, with what its activity report found.
struct FirmActivityDashboardRow {
    std::string install_root;  //!< the firm's Saga installation, as listed
    std::string firm_key;      //!< FirmInfo::IdentityKey: normalised root, "|", code
    std::string firm_name;
    std::string cif;  //!< as stored; a personal numeric code is never printed
    repositories::FirmActivitySummary activity;
};

//! The operator activity of every firm of a run, written once at the run's
//! end into the run root: "_Activitate-utilizatori.xlsx" with six sheets (the
//! person-hours of each firm for pricing, each operator over all firms, the
//! months, and the days) and its CSV twin of operator, firm and month lines.
//! An operator's time in two firms at once counts once in the operator's
//! totals. The model holds the operators' days of the rows it is built
//! from, by reference: the rows must outlive it.
class FirmActivityDashboard {
public:
    static constexpr std::string_view kWorkbookName = "_Activitate-utilizatori.xlsx";
    static constexpr std::string_view kCsvName = "_Activitate-utilizatori.csv";
    //! Why the operators' totals may be less than the firms' sum.
    static constexpr std::string_view kUnionNote =
        "Totalul unui utilizator pe toate firmele reunește intervalele în care a lucrat: o oră în care a scris în "
        "două firme se numără o singură dată. De aceea totalurile pe firme pot însuma mai mult decât totalul "
        "utilizatorului. Utilizatorii cu cod necunoscut nu sunt reuniți între firme.";

    //! One operator's day in one firm.
    struct DayLine {
        const FirmActivityDashboardRow* firm = nullptr;
        const repositories::ActivityUserDay* day = nullptr;
        const repositories::ActivityUserLabel* user = nullptr;
    };
    //! One operator's month in one firm.
    struct UserFirmMonth {
        const FirmActivityDashboardRow* firm = nullptr;
        std::int32_t year = 0;
        std::int32_t month = 0;
        const repositories::ActivityUserLabel* user = nullptr;
        std::int32_t active_days = 0;
        std::int32_t sessions = 0;
        std::chrono::minutes worked{0};
        repositories::ActivityOperationCounts counts;
    };
    //! One firm's month.
    struct FirmMonth {
        const FirmActivityDashboardRow* firm = nullptr;
        std::int32_t year = 0;
        std::int32_t month = 0;
        std::chrono::minutes person_hours{0};
        std::optional<std::int64_t> notes;  //!< none for a single-entry firm
        std::optional<std::int64_t> lines;
        std::int32_t active_users = 0;
        std::int64_t operations = 0;
    };
    //! One person over a month (or the whole run: year and month 0), all firms together.
    struct UserMonth {
        std::string label;
        std::string code;
        std::string install_root;
        std::int32_t year = 0;
        std::int32_t month = 0;
        std::int32_t firms = 0;
        std::int32_t active_days = 0;
        std::chrono::minutes worked{0};          //!< the union of the firms' sessions, day by day
        std::chrono::minutes sum_over_firms{0};  //!< the firms' days added up
        std::int64_t operations = 0;

        bool operator==(const UserMonth&) const = default;
    };
    //! One firm over the run.
    struct FirmTotal {
        std::string install_root;
        std::string firm_key;
        std::string firm_name;
        std::string cif;
        bool partida_simpla = false;
        std::chrono::minutes person_hours{0};
        std::optional<std::int64_t> notes;
        std::optional<std::int64_t> lines;
        std::int64_t operations = 0;
        std::int32_t distinct_users = 0;

        bool operator==(const FirmTotal&) const = default;
    };
    struct Model {
        std::vector<UserMonth> users;
        std::vector<FirmMonth> firms;
        std::vector<UserFirmMonth> user_firms;
        std::vector<DayLine> days;
        std::int32_t gap = 30;
        std::string period;
        std::vector<UserMonth> user_totals;
        std::vector<std::string> notes;
        std::vector<FirmTotal> firm_totals;
        //! The labels of codes a firm's summary did not name.
        std::deque<repositories::ActivityUserLabel> extra_labels;
    };

    //! Creates the run root when missing and writes the workbook, then the
    //! CSV, each through a temporary file moved into place; a file that
    //! fails does not stop the other. Returns the workbook's outcome first.
    static std::array<DashboardFile, 2> Write(const std::filesystem::path& run_root,
                                              std::span<const FirmActivityDashboardRow> rows);
    static Model Build(std::span<const FirmActivityDashboardRow> rows);
    static std::vector<FirmTotal> FirmTotals(std::span<const FirmMonth> firm_months,
                                             std::span<const UserFirmMonth> user_firm_months);
    //! Each person's lines by month (or over the whole run), ordered by label,
    //! installation, year and month.
    static std::vector<UserMonth> UnionByPerson(std::span<const DayLine> day_lines, bool by_month);
    //! One person's time on one date over every firm: the union of the
    //! sessions to the minute, never more than the firms' days add up.
    static std::chrono::minutes UnionDay(std::span<const DayLine* const> day_lines);
    //! Which day lines are one person: a known (or unread) code is one person
    //! across its installation; an unknown code is one per firm.
    static std::string PersonKey(const DayLine& line);

    static void WriteXlsx(const std::filesystem::path& path, const Model& model);
    //! The lines of operator, firm and month, as the fifth sheet.
    static void WriteCsv(const std::filesystem::path& path, const Model& model);
};

}  // namespace tallyvane::reports
