#pragma once

#include <QString>

namespace tallyvane::app {

//! Texts of the windows' widgets, the same in every window.
class WidgetTexts {
public:
    //! A text from data (a firm, a file, a person, a path) made safe for a button, a tick, a radio
    //! button, a tab or a label with a buddy, which take "&" for the mark of a keyboard shortcut:
    //! every "&" doubled, so it shows as itself.
    static QString Literal(const QString& text);
};

}  // namespace tallyvane::app
