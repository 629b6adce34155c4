#include "core/repositories/operations/note_count_summary.h"

namespace tallyvane::repositories {

namespace {

// Summed in 64 bits and wrapped to 32 like the dashboard's plain 32-bit sums,
// without the undefined behaviour of a signed overflow.
template <typename Selector>
std::int32_t Sum(const std::vector<repositories::NoteCountMonth>& months, Selector select) noexcept {
    std::int64_t total = 0;
    for (const auto& month : months) total += select(month);
    return static_cast<std::int32_t>(total);
}

}  // namespace

std::int32_t NoteCountSummary::TotalNotes() const noexcept {
    return Sum(months, [](const repositories::NoteCountMonth& m) { return m.notes; });
}

std::int32_t NoteCountSummary::TotalLines() const noexcept {
    return Sum(months, [](const repositories::NoteCountMonth& m) { return m.lines; });
}

}  // namespace tallyvane::repositories
