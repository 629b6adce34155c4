/*
 * Turns a pointer position and the rectangles of the wrapped tags into the index a dragged tag
 * should take, keeping no state between calls.
 */
#include "ui/settings/file_name_tag_reorder.h"

#include <cmath>
#include <limits>

namespace tallyvane::ui {

int FileNameTagReorder::TargetIndex(const std::vector<Rect>& rects, Point point, int dragged) {
    if (rects.empty()) return -1;
    int candidate = -1;
    double best = std::numeric_limits<double>::max();
    bool hit = false;
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        const Rect& r = rects[static_cast<std::size_t>(i)];
        // A tag without a size cannot be hit and must not win as the nearest one either.
        if (r.width <= 0 || r.height <= 0) continue;
        if (point.x >= r.x && point.x <= r.x + r.width && point.y >= r.y && point.y <= r.y + r.height) {
            candidate = i;
            hit = true;
            break;
        }
        // Vertical distance to the tag's edge, 0 level with it. A tag 2 away vertically and 900
        // sideways scores 2900 and beats one 3 away straight above, at 3000.
        const double gap = point.y < r.y ? r.y - point.y : point.y > r.y + r.height ? point.y - (r.y + r.height) : 0.0;
        // The nearest row wins over any horizontal distance.
        const double score = gap * 1000 + std::abs(point.x - (r.x + r.width * 0.5));
        if (score < best) {
            best = score;
            candidate = i;
        }
    }
    if (candidate < 0 || candidate == dragged) return -1;
    if (!hit || dragged < 0 || dragged >= static_cast<int>(rects.size())) return candidate;
    const Rect& target = rects[static_cast<std::size_t>(candidate)];
    if (!SameRow(target, rects[static_cast<std::size_t>(dragged)])) return candidate;
    const double centre = target.x + target.width * 0.5;
    // With a target from 100 to 140 the middle is 120: a tag coming from the left stays put at 110
    // and moves at 125; from the right it is the reverse.
    if ((candidate > dragged && point.x < centre) || (candidate < dragged && point.x > centre)) return -1;
    return candidate;
}

bool FileNameTagReorder::SameRow(const Rect& a, const Rect& b) {
    return std::abs((a.y + a.height * 0.5) - (b.y + b.height * 0.5)) < 4;
}

}  // namespace tallyvane::ui
