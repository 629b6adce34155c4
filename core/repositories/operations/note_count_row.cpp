/*
 * Turns one month's counts into a report line, with the month as text and the lines per note as a
 * rounded ratio.
 */
#include "core/repositories/operations/note_count_row.h"

#include <chrono>

#include "core/common/ro_culture.h"
#include "core/repositories/operations/note_count_month.h"

namespace tallyvane::repositories {

namespace {

std::string MonthText(std::int32_t year, std::int32_t month) {
    if (month >= 1 && month <= 12) {
        return std::string(common::RoCulture::MonthName(std::chrono::month{static_cast<unsigned>(month)})) + " " +
               std::to_string(year);
    }
    // The sign is set aside so that the padding applies to the digits alone: month 0 of 2025 gives
    // "00.2025" and month -3 gives "-03.2025".
    const std::string digits = std::to_string(month < 0 ? -month : month);
    return (month < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits) + "." + std::to_string(year);
}

}  // namespace

NoteCountRow NoteCountRow::From(const NoteCountMonth& month) {
    NoteCountRow row{.luna = MonthText(month.year, month.month), .note = month.notes, .randuri = month.lines};
    // Guards the division; without notes the ratio keeps its default of 0. With notes, 5 lines
    // over 4 notes are 1.25 and round to 1.3.
    if (month.notes >= 1) {
        row.randuri_pe_nota =
            (common::Decimal(month.lines) / common::Decimal(month.notes)).Round(1, common::RoundingMode::AwayFromZero);
    }
    return row;
}

}  // namespace tallyvane::repositories
