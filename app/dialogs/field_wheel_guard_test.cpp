/*
 * Shows small windows holding a field, sends wheel events straight to the field and looks at what
 * changed: the field's value or the page's scroll position. The guard is an event filter on the
 * application object, so events sent with sendEvent pass through it before the field sees them.
 * The focus decides the outcome, so each test first puts it on a line edit and asserts that the
 * field lacks it.
 */
#include "app/dialogs/field_wheel_guard.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

#include "testing/ui/window_test.h"

namespace tallyvane::app {
namespace {

class FieldWheelGuardTest : public testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Runs for each test; Install returns early when the running application already has its
        // guard.
        FieldWheelGuard::Install();
    }

    //! One notch of the wheel, down, over the middle of `target`.
    static void Notch(QWidget* target) {
        const QPointF at = QRectF(target->rect()).center();
        // Angles count in eighths of a degree: 120 is 15 degrees, one step of a common wheel, and
        // the minus sign scrolls down.
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }
};

TEST_F(FieldWheelGuardTest, AFieldWithoutTheFocusLetsThePageScrollAndAFocusedOneChanges) {
    struct Field {
        const char* name;
        std::function<QWidget*()> make;
        std::function<QString(QWidget*)> value;
    };
    const std::vector<Field> fields{
        {"drop-down",
         [] {
             auto* box = new QComboBox;
             box->addItems({"STARTTLS", "SSL/TLS", "Fără criptare"});
             return box;
         },
         [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
        {"spin box",
         [] {
             auto* box = new QSpinBox;
             box->setRange(1, 65535);
             box->setValue(587);
             return box;
         },
         [](QWidget* w) { return static_cast<QSpinBox*>(w)->text(); }},
        {"date box", [] { return new QDateEdit(QDate(2026, 3, 15)); },
         [](QWidget* w) { return static_cast<QDateEdit*>(w)->text(); }},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        QWidget window;
        auto* elsewhere = new QLineEdit(&window);  // where the focus is while the page is scrolled
        auto* page = new QScrollArea(&window);
        page->setGeometry(0, 30, 300, 200);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        // With 300 above and 600 below the field, the content is far taller than the 200-pixel
        // page, so it can scroll both ways from position 200.
        column->addSpacing(300);
        QWidget* field = f.make();
        column->addWidget(field);
        column->addSpacing(600);
        page->setWidget(content);
        page->setWidgetResizable(true);
        window.resize(300, 230);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        elsewhere->setFocus();
        page->verticalScrollBar()->setValue(200);
        // Showing the window polished the field, and the guard's filter then turned wheel focus
        // into strong focus.
        EXPECT_EQ(field->focusPolicy(), Qt::StrongFocus);
        ASSERT_FALSE(field->hasFocus());
        const QString before = f.value(field);

        Notch(field);
        EXPECT_EQ(f.value(field), before);
        EXPECT_GT(page->verticalScrollBar()->value(), 200);

        // hasFocus is true only in the active window, so the window is activated before the field
        // is focused.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        const int scrolled = page->verticalScrollBar()->value();
        Notch(field);
        EXPECT_NE(f.value(field), before);
        EXPECT_EQ(page->verticalScrollBar()->value(), scrolled);
    }
}

TEST_F(FieldWheelGuardTest, OutsideAnyScrollingPageTheWheelChangesNothing) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* elsewhere = new QLineEdit;
    auto* box = new QComboBox;
    box->addItems({"Firma 1", "Firma 2", "Firma 3"});
    column->addWidget(elsewhere);
    column->addWidget(box);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    elsewhere->setFocus();
    ASSERT_FALSE(box->hasFocus());
    // The guard finds no scroll area on the way up to the window and still consumes the wheel; had
    // the box received it, the index would be 1.
    Notch(box);
    EXPECT_EQ(box->currentIndex(), 0);
}

}  // namespace
}  // namespace tallyvane::app
