#pragma once

#include <string_view>

class QBrush;

namespace tallyvane::app {

//! The theme's brushes for code that needs one at run time.
class ThemeBrushes {
public:
    //! The brush of `key` in the running application's theme; `fallback` when there is no
    //! application, no theme on it, no such key, or the key names a colour rather than a brush.
    //! Never fails, never adds anything.
    static QBrush Lookup(std::string_view key, const QBrush& fallback);
};

}  // namespace tallyvane::app
