#pragma once

#include <cstdint>
#include <vector>

#include "core/repositories/operations/note_count_month.h"

namespace tallyvane::repositories {

//! A firm's accounting-note counts by month: the note-count report hands it to
//! the note-count workbook inside its succeeded result.
struct NoteCountSummary {
    std::vector<repositories::NoteCountMonth> months;

    //! Sum of the months' note counts; 0 without months.
    std::int32_t TotalNotes() const noexcept;
    //! Sum of the months' line counts; 0 without months.
    std::int32_t TotalLines() const noexcept;

    bool operator==(const NoteCountSummary&) const = default;
};

}  // namespace tallyvane::repositories
