/*
 * Checks that texts passed through Literal appear unchanged on a tick, a radio button and a push
 * button, and give none of them a shortcut.
 */
#include "app/dialogs/widget_texts.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "testing/ui/window_test.h"

namespace tallyvane::app {
namespace {

class WidgetTextsTest : public testing::WindowTest {};

//! The text a widget shows (and a screen reader reads), shortcut marks taken out as Qt draws them.
QString Shown(QWidget& widget) { return QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Name); }

TEST_F(WidgetTextsTest, AnAmpersandFromDataShowsAsItselfAndMakesNoShortcut) {
    // The samples cover "&" between spaces, between letters, doubled, alone and absent. "&&"
    // becomes "&&&&", which Qt shows as "&&" again.
    const QString texts[] = {QString::fromUtf8("Bălan & Fiii SRL_Balanta_03.2025.pdf"), "A&B", "&&", "&", "fără"};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QCheckBox tick(WidgetTexts::Literal(text));
        QRadioButton radio(WidgetTexts::Literal(text));
        QPushButton button(WidgetTexts::Literal(text));
        for (QAbstractButton* widget : std::initializer_list<QAbstractButton*>{&tick, &radio, &button}) {
            EXPECT_EQ(Shown(*widget), text);
            // "A&B" without doubling would show as "AB" and claim Alt+B, so both the text and the
            // shortcut are checked.
            EXPECT_TRUE(widget->shortcut().isEmpty());
        }
    }
}

}  // namespace
}  // namespace tallyvane::app
