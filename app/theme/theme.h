#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "app/theme/theme_resources.h"

class QApplication;
class QIcon;
class QWidget;

namespace tallyvane::app {

//! The program's one visual theme: a light palette, the Inter font, the named colours and brushes
//! (ThemeResources) and one style sheet whose style classes name roles: "primary" (a window's main
//! action), "stop" (cancels a running run), "row" (a clickable list row), "badge" and "blocked",
//! "periodcell" and "sel", "yearnav", "periodfield".
class Theme {
public:
    //! Sets the style, palette, font, style sheet and resources of the application. Call once,
    //! before any window exists; `resources` replaces the standard palette (tests).
    static void Apply(QApplication& application, const ThemeResources& resources = ThemeResources::Standard());
    //! The resources of the application the theme was applied to; null when there is none.
    static const ThemeResources* Installed();
    //! The style sheet for these resources.
    static std::string StyleSheet(const ThemeResources& resources);
    //! Gives a widget its style classes (replacing earlier ones) and restyles it at once. "row",
    //! "periodcell" and "yearnav" also take the hand cursor; a "row" is no tab stop.
    static void SetStyleClasses(QWidget* widget, std::initializer_list<const char*> classes);
    //! The program's icon: a white "T" on the accent colour, drawn at the usual sizes.
    static QIcon AppIcon();
    //! The family the program writes in.
    static constexpr const char* kFontFamily = "Inter";
};

}  // namespace tallyvane::app
