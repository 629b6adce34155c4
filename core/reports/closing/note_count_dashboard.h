#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/reports/closing/dashboard_file.h"
#include "core/repositories/operations/note_count_month.h"

namespace tallyvane::reports {

//! One firm-month of the note-count dashboard.
struct NoteCountDashboardRow {
    std::string firm_name;
    std::string cif;  //!< as stored; a personal numeric code is never printed
    repositories::NoteCountMonth month;

    bool operator==(const NoteCountDashboardRow&) const = default;
};

//! The accounting notes of every firm and month of a run, written once at the
//! run's end into the run root: "_Note-contabile.xlsx" and its CSV twin, the
//! busiest firm-months first.
class NoteCountDashboard {
public:
    static constexpr std::string_view kWorkbookName = "_Note-contabile.xlsx";
    static constexpr std::string_view kCsvName = "_Note-contabile.csv";

    //! Creates the run root when missing and writes the workbook, then the
    //! CSV, each through a temporary file moved into place; a file that
    //! fails does not stop the other. Returns the workbook's outcome first.
    static std::array<DashboardFile, 2> Write(const std::filesystem::path& run_root,
                                              std::span<const NoteCountDashboardRow> rows);
    //! More lines first, then more notes, then by firm name (letter case
    //! ignored), year and month. Ties keep their order.
    static std::vector<NoteCountDashboardRow> Ordered(std::span<const NoteCountDashboardRow> rows);
    //! With the portfolio's total and the definition of a note under the rows.
    static void WriteXlsx(const std::filesystem::path& path, std::span<const NoteCountDashboardRow> rows);
    //! The rows alone, without a total.
    static void WriteCsv(const std::filesystem::path& path, std::span<const NoteCountDashboardRow> rows);
};

}  // namespace tallyvane::reports
