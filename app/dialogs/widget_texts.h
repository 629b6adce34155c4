#pragma once

#include <QString>

class QLabel;

namespace tallyvane::app {

//! Texts and fonts of the windows' widgets, the same in every window.
class WidgetTexts {
public:
    //! A text from data (a firm, a file, a person, a path) made safe for a button, a tick, a radio
    //! button, a tab or a label with a buddy, which take "&" for the mark of a keyboard shortcut:
    //! every "&" doubled, so it shows as itself.
    static QString Literal(const QString& text);
    //! A plain-text label in `pixels` (0: the window's size) and `weight` (0: the window's), in
    //! `colour` when given, wrapping when asked.
    static QLabel* Label(const QString& text, int pixels = 0, int weight = 0, const QString& colour = {},
                         bool wrap = false, bool italic = false);
};

}  // namespace tallyvane::app
