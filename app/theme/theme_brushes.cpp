/*
 * Turns a brush key into a QBrush from the resources Theme::Apply stored, reading them anew on
 * each call and keeping nothing itself.
 */
#include "app/theme/theme_brushes.h"

#include <QBrush>
#include <QColor>

#include "app/theme/theme.h"

namespace tallyvane::app {

QBrush ThemeBrushes::Lookup(std::string_view key, const QBrush& fallback) {
    const ThemeResources* resources = Theme::Installed();
    if (resources == nullptr) return fallback;
    const auto color = resources->BrushColor(key);
    return color ? QBrush(QColor::fromRgba(*color)) : fallback;
}

}  // namespace tallyvane::app
