#pragma once

#include <cstddef>
#include <optional>

namespace tallyvane::ui {

//! What a list's "all" box shows over its rows (anything with IsSelected()).
struct TickState {
    //! False when no row is ticked (or there is none), true when every row is, none (the box's third
    //! state) between.
    template <typename Rows>
    static std::optional<bool> Of(const Rows& rows) {
        std::size_t count = 0, ticked = 0;
        for (const auto* row : rows) {
            ++count;
            if (row->IsSelected()) ++ticked;
        }
        if (count == 0 || ticked == 0) return false;
        if (ticked == count) return true;
        return std::nullopt;
    }
};

}  // namespace tallyvane::ui
