#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/reports/framework/report_request.h"
#include "core/repositories/operations/activity_day_row.h"
#include "core/repositories/operations/activity_operation.h"
#include "core/repositories/operations/activity_repository.h"
#include "core/repositories/operations/activity_user_day.h"
#include "core/repositories/operations/activity_user_label.h"
#include "core/repositories/operations/firm_activity_summary.h"
#include "core/repositories/operations/note_count_month.h"

namespace tallyvane::common {
class JsonWriter;
}

namespace tallyvane::reports {

//! One calendar month of a firm's activity.
struct ActivityMonthLine {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::chrono::minutes person_hours{0};  //!< the month's operator months added up
    std::optional<std::int32_t> notes;     //!< none for a single-entry firm
    std::optional<std::int32_t> lines;     //!< none for a single-entry firm
    std::int32_t active_users = 0;         //!< operators with writes in the month

    bool operator==(const ActivityMonthLine&) const = default;
};

//! One operator's month in a firm.
struct ActivityUserMonthLine {
    std::int32_t year = 0;
    std::int32_t month = 0;
    repositories::ActivityUserLabel user;
    std::int32_t active_days = 0;
    std::int32_t sessions = 0;
    std::chrono::minutes worked{0};
    repositories::ActivityOperationCounts counts;

    bool operator==(const ActivityUserMonthLine&) const = default;
};

//! One firm's operator activity over one report period, built once and read
//! by every file of the report: the operators' labels, their days, the
//! months of the firm, the operators' months, the exported day rows and the
//! footnotes. Every duration adds the days' counted minutes, so the PDF, the
//! workbook, the CSV and the JSON of a firm agree to the minute.
struct FirmActivityModel {
    ReportRequest request;
    std::int32_t gap_minutes = 30;  //!< the session gap used: 15, 30 or 60
    bool partida_simpla = false;
    std::vector<repositories::ActivityUserLabel> users;  //!< one per code that wrote, ordinal order
    std::vector<repositories::ActivityUserDay> days;     //!< by code (ordinal), then date
    std::vector<ActivityMonthLine> months;               //!< every month the period touches
    std::vector<ActivityUserMonthLine> user_months;      //!< by year, month, then code
    std::vector<repositories::ActivityDayRow> rows;      //!< one per entry of `days`, same order
    //! The journal register's counts; none for a single-entry firm.
    std::optional<std::vector<repositories::NoteCountMonth>> note_counts;
    std::vector<std::string> footnotes;

    //! The model of the writes of the period. `operators` null when the
    //! installation's operator list could not be read. The request's session
    //! gap setting counts when it is 15, 30 or 60; any other value means 30.
    static FirmActivityModel Build(const ReportRequest& request,
                                   std::vector<repositories::ActivityOperation> operations,
                                   const repositories::ActivityOperatorMap* operators,
                                   std::optional<std::vector<repositories::NoteCountMonth>> note_counts,
                                   bool partida_simpla);
    //! The session gap a request asks for: its setting when that is one of the
    //! choices, else the default.
    static std::int32_t GapOf(const ReportRequest& request);
    //! Every calendar month from the month of `from` to the month of `to`.
    static std::vector<std::chrono::year_month> MonthsWithin(std::chrono::year_month_day from,
                                                             std::chrono::year_month_day to);
    //! The exported line of a day under its label.
    static repositories::ActivityDayRow ToRow(const repositories::ActivityUserDay& day,
                                              const repositories::ActivityUserLabel& label);

    //! The label of a code that wrote in the period.
    const repositories::ActivityUserLabel& LabelOf(std::string_view code) const;
    std::chrono::minutes TotalPersonHours() const;
    //! None for a single-entry firm; a month without a count adds 0.
    std::optional<std::int64_t> TotalNotes() const;
    std::optional<std::int64_t> TotalLines() const;

    //! What the run keeps for the workbook of all firms: the labels and the
    //! days, not the rows. Moves them out of the model.
    repositories::FirmActivitySummary TakeSummary();
    //! The JSON file: "Firm", "Period", "SesiuneMinute", "Note", "Luni",
    //! "UtilizatoriPeLuni" and "Rows", named as the record's members are.
    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
