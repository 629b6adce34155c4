#pragma once

#include <vector>

namespace tallyvane::ui {

//! Where a dragged file-name tag goes among tags that wrap into rows: the pure geometry of the drag,
//! in the tag area's coordinates.
class FileNameTagReorder {
public:
    struct Rect {
        double x = 0, y = 0, width = 0, height = 0;
    };
    struct Point {
        double x = 0, y = 0;
    };

    //! The index the dragged tag should move to, or -1 to leave it. A tag under the pointer wins; else
    //! the nearest row, then the nearest horizontal centre. Within the dragged tag's row a neighbour
    //! hit counts only once the pointer has crossed its middle, so two tags do not swap back and forth.
    static int TargetIndex(const std::vector<Rect>& rects, Point point, int dragged);
    //! Vertical centres less than 4 apart.
    static bool SameRow(const Rect& a, const Rect& b);
};

}  // namespace tallyvane::ui
