/*
 * Builds the message dialogs and checks their button order, sizes, text colours and answers. The
 * Build functions hand back a dialog that can be inspected without a modal loop. The Show
 * functions block while an owner window exists, so the test for that case registers a main window
 * and queues each reply with WhenModalOpens before the call; the reply then runs inside the
 * dialog's own event loop. Labels and colours are compared exactly, so a change of wording or of
 * theme values fails here.
 */
#include "app/dialogs/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "app/dialogs/app_dialog.h"
#include "app/dialogs/window_extensions.h"
#include "app/theme/theme.h"
#include "testing/ui/test_application.h"
#include "testing/ui/window_test.h"

namespace tallyvane::app {
namespace {

//! The texts of a dialog's buttons from left to right.
std::vector<std::string> ButtonsLeftToRight(AppDialog& dialog) {
    // Positions are settled only by layout, so the dialog is shown and pending events are handled
    // before any x is read. QWidget::x is relative to the parent widget, so the sort gives the
    // visible order only while the buttons share one parent.
    dialog.show();
    testing::ProcessEvents();
    auto buttons = dialog.findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    std::vector<std::string> texts;
    for (QPushButton* button : buttons) texts.push_back(button->text().toStdString());
    dialog.hide();
    return texts;
}

// The match is on the whole text, access-key marks included; the result is null when no button
// carries it.
QPushButton* Button(QWidget& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

// Takes the first label that findChild meets, so the message label has to come before any other
// label in the dialog.
QColor MessageColor(int kind) {
    auto dialog = MessageBox::BuildDialog("T", "Mesaj", kind);
    return dialog->findChild<QLabel*>()->palette().color(QPalette::WindowText);
}

//! Runs `act` on the modal dialog once it is open.
void WhenModalOpens(std::function<void(AppDialog&)> act) {
    // A zero timer fires only once an event loop runs, and here that is the loop of the modal call
    // made next. Queue the action before the blocking call: queued after it, nothing would answer
    // the dialog and the test would hang.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = dynamic_cast<AppDialog*>(QApplication::activeModalWidget());
        // A failed assertion leaves only this callback, so the action is skipped while the test
        // itself goes on.
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

class MessageBoxTest : public testing::WindowTest {};

TEST_F(MessageBoxTest, ButtonsStandInTheirOrderAndDialogsKeepTheirWidths) {
    auto confirm = MessageBox::BuildConfirm("Întrebare", "Continuați?");
    EXPECT_EQ(ButtonsLeftToRight(*confirm), (std::vector<std::string>{"Nu", "Da"}));
    EXPECT_EQ(confirm->width(), 480);
    auto three = MessageBox::BuildThreeChoice("Saga", "Comutați?", "Comută", "Mai târziu", "Nu mai întreba");
    EXPECT_EQ(ButtonsLeftToRight(*three), (std::vector<std::string>{"Nu mai întreba", "Mai târziu", "Comută"}));
    EXPECT_EQ(three->width(), 520);
    // 600 characters without a space offer no ordinary place to wrap, and the dialog must still
    // keep its 480 pixels.
    auto message = MessageBox::BuildDialog("Titlu", std::string(600, 'x'), 0);
    EXPECT_EQ(ButtonsLeftToRight(*message), (std::vector<std::string>{"OK"}));
    EXPECT_EQ(message->width(), 480);
    EXPECT_EQ(message->windowTitle(), "Titlu");
    for (QPushButton* button : message->findChildren<QPushButton*>()) {
        // Qt turns autoDefault on for push buttons inside a QDialog, so false here means the
        // dialog has switched it off.
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
        EXPECT_EQ(button->height(), 38);
        EXPECT_GE(button->width(), 96);
    }
}

TEST_F(MessageBoxTest, TheKindColoursTheText) {
    EXPECT_EQ(MessageColor(1), QColor(0x66, 0x3C, 0x00));
    EXPECT_EQ(MessageColor(2), QColor(0xB3, 0x26, 0x1E));
    // Values on both sides of the known kinds fall back to the neutral colour instead of failing.
    for (int kind : {0, -1, 3, 99}) EXPECT_EQ(MessageColor(kind), QColor(0x1F, 0x1F, 0x1F)) << kind;

    // When the theme lacks the brush, the error text takes a fallback red, B22222 in place of
    // B3261E. The theme belongs to the whole application, so it is applied again at the end to
    // keep the altered one out of later tests.
    ThemeResources without_danger = ThemeResources::Standard();
    without_danger.Remove("DangerFgBrush");
    Theme::Apply(testing::TestApplication(), without_danger);
    EXPECT_EQ(MessageColor(2), QColor(0xB2, 0x22, 0x22));
    Theme::Apply(testing::TestApplication());
}

TEST_F(MessageBoxTest, WithoutAnOwnerTheDialogStaysOnItsOwnAndTheCallReturnsTheDefault) {
    ASSERT_EQ(MessageBox::TryGetActiveWindow(), nullptr);
    MessageBox::Show("Titlu", "Mesaj", 0);
    EXPECT_FALSE(MessageBox::ShowConfirm("Titlu", "Continuați?"));
    EXPECT_EQ(MessageBox::ShowThreeChoice("T", "Q", "a", "b", "c"), ThreeChoice::Second);
    // Each of the three calls above returned without waiting and left its dialog on screen, hence
    // three visible windows.
    int open = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) open += window->isVisible() ? 1 : 0;
    EXPECT_EQ(open, 3);
}

TEST_F(MessageBoxTest, OverAnOwnerTheCallWaitsForTheAnswer) {
    QMainWindow main;
    main.show();
    // The registered pointer is a QPointer, so it turns null by itself when this local window is
    // destroyed.
    WindowExtensions::SetMainWindow(&main);

    WhenModalOpens([](AppDialog& dialog) { Button(dialog, "Da")->click(); });
    EXPECT_TRUE(MessageBox::ShowConfirm("Titlu", "Continuați?"));
    WhenModalOpens([](AppDialog& dialog) { Button(dialog, "Nu")->click(); });
    EXPECT_FALSE(MessageBox::ShowConfirm("Titlu", "Continuați?"));
    // Closed by its title bar: no.
    WhenModalOpens([](AppDialog& dialog) { dialog.close(); });
    EXPECT_FALSE(MessageBox::ShowConfirm("Titlu", "Continuați?"));
    // Escape does nothing where there is no cancel button; the title bar then answers Second.
    WhenModalOpens([](AppDialog& dialog) {
        // The visibility check comes before close(), since otherwise an Escape that closed the
        // dialog would give the same Second and go unnoticed.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        dialog.close();
    });
    EXPECT_EQ(MessageBox::ShowThreeChoice("T", "Q", "a", "b", "c"), ThreeChoice::Second);
    WhenModalOpens([](AppDialog& dialog) { Button(dialog, "c")->click(); });
    EXPECT_EQ(MessageBox::ShowThreeChoice("T", "Q", "a", "b", "c"), ThreeChoice::Third);
    WhenModalOpens([&main](AppDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), &main);
        Button(dialog, "OK")->click();
    });
    MessageBox::Show("Titlu", "Mesaj", 2);
}

TEST_F(MessageBoxTest, ALongDetailsTextScrollsWithinItsBounds) {
    std::string details;
    // 400 lines, like the 3000 characters of summary, are far more than the bounds can show, so
    // both areas have to scroll.
    for (int i = 0; i < 400; ++i) details += "Linia " + std::to_string(i) + " a detaliilor rulării\n";
    auto dialog = MessageBox::BuildDetails("Detalii", std::string(3000, 's'), details);
    dialog->show();
    testing::ProcessEvents();
    EXPECT_LE(dialog->height(), 560);
    auto boxes = dialog->findChildren<QScrollArea*>();
    // The size must hold before the list is indexed. The summary's area is expected first and the
    // details' area second, each with its own height bound.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_LE(boxes[0]->height(), 180);
    EXPECT_LE(boxes[1]->height(), 380);
    auto* text = dialog->findChild<QLabel*>("details");
    EXPECT_TRUE(text->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    // Escape presses OK.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace tallyvane::app
