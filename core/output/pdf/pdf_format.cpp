/*
 * Merges formatting levels member by member; callers apply them from outermost to innermost, so
 * the last value set wins.
 */
#include "core/output/pdf/pdf_format.h"

namespace tallyvane::output {

namespace {

template <typename T>
void Take(std::optional<T>& into, const std::optional<T>& from) {
    // Presence decides, not the value: an explicit false or 0 still overrides.
    if (from) into = from;
}

}  // namespace

void PdfFont::Apply(const PdfFont& over) {
    Take(family, over.family);
    Take(size_pt, over.size_pt);
    Take(bold, over.bold);
    Take(italic, over.italic);
    Take(color, over.color);
}

void PdfParagraphFormat::Apply(const PdfParagraphFormat& over) {
    Take(alignment, over.alignment);
    Take(space_before_cm, over.space_before_cm);
    Take(space_after_cm, over.space_after_cm);
    // Merged rather than replaced, so a level setting only bold keeps the inherited family and
    // size.
    font.Apply(over.font);
    Take(top_border, over.top_border);
    Take(top_border_distance_cm, over.top_border_distance_cm);
    Take(page_break_before, over.page_break_before);
    Take(keep_with_next, over.keep_with_next);
    Take(keep_with_previous, over.keep_with_previous);
    Take(keep_together, over.keep_together);
}

}  // namespace tallyvane::output
