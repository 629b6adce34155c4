#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/repositories/operations/activity_operation_counts.h"
#include "core/repositories/operations/activity_session.h"

namespace tallyvane::reports {

class ReportSheet;

//! The cells the activity workbooks share, the firm's and the one of all
//! firms: times as real spreadsheet values, counts that show a dash when
//! there is none, the seven count columns, the gap row and the notes.
//! Columns count from 0, as on every report sheet.
class ActivityXlsx {
public:
    static constexpr std::string_view kDurationFormat = "[h]:mm";
    static constexpr std::string_view kClockFormat = "hh:mm:ss";
    static constexpr std::string_view kDash = "–";

    //! The duration to the minute (halves away from zero) as days, "[h]:mm",
    //! right aligned: 25 h 7 min 30 s shows 25:08.
    static void Duration(const ReportSheet& sheet, int row, std::size_t column, std::chrono::microseconds duration);
    //! The time of day to the second (fractions dropped) as a fraction of a
    //! day, "hh:mm:ss", centred.
    static void Clock(const ReportSheet& sheet, int row, std::size_t column,
                      repositories::ActivitySession::Moment moment);
    //! The count as a number, or "–" right aligned when there is none.
    static void SetCountCell(const ReportSheet& sheet, int row, std::size_t column, std::optional<std::int64_t> count);
    //! The total and the six kinds of write, from `first_column` on.
    static void WriteCounts(const ReportSheet& sheet, int row, std::size_t first_column,
                            const repositories::ActivityOperationCounts& counts);
    //! The gap sentence merged over the first `width` columns, 9 pt, wrapped, bold red
    //! when the gap is not the default; 30 points high. Returns the row after
    //! the empty one that follows.
    static int WriteGapRow(const ReportSheet& sheet, int row, std::size_t width, std::int32_t gap_minutes);
    //! Each note on its own row merged over the first `width` columns, 9 pt, wrapped, 30 points
    //! high. Returns the next free row.
    static int WriteNotes(const ReportSheet& sheet, int row, std::size_t width, std::span<const std::string> notes);
    //! One note row as WriteNotes writes it (for rows made as the workbook is saved).
    static void WriteNote(const ReportSheet& sheet, int row, std::size_t width, std::string_view note);
    //! Decimal hours of a duration, as the numbers of the decimal-hour columns.
    static double DecimalHours(std::chrono::microseconds duration);
};

}  // namespace tallyvane::reports
