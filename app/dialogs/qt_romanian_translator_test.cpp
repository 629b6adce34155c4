/*
 * Installs the translator in a running application and checks that a Qt folder picker and a line
 * edit's context menu show Romanian texts. It then queries the translator directly for a known
 * text, an unknown text and a null context.
 */
#include "app/dialogs/qt_romanian_translator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <memory>

#include "testing/ui/test_application.h"

namespace tallyvane::app {
namespace {

QStringList Texts(const QWidget& widget) {
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>()) texts << label->text();
    for (const QPushButton* button : widget.findChildren<QPushButton*>()) texts << button->text();
    return texts;
}

TEST(QtRomanianTranslator, TheFolderPickerAndTheEditMenuSpeakRomanian) {
    // Translators are installed on the application object, so it has to exist first. The
    // translator in turn goes in before the widgets are created, because they fetch many of their
    // texts while being built.
    testing::TestApplication();
    QtRomanianTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    {
        // As the first-run setup opens it when the platform has no picker of its own.
        QFileDialog picker(nullptr, "Alegeți folderul");
        picker.setFileMode(QFileDialog::Directory);
        // A native picker would have no Qt child widgets for Texts to read, so Qt's own dialog is
        // forced.
        picker.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        const QStringList texts = Texts(picker);
        for (const char* expected : {"Caută în:", "Folder:", "&Alege", "Anulează"}) {
            EXPECT_TRUE(texts.contains(QString::fromUtf8(expected)))
                << expected << ": " << texts.join('|').toStdString();
        }
        EXPECT_FALSE(texts.contains("Look in:"));

        QLineEdit field;
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList items;
        // Qt appends the shortcut to the action text after a tab; only the part before it is
        // compared, so "&Taie\tCtrl+X" counts as "&Taie".
        for (const QAction* action : menu->actions()) items << action->text().section('\t', 0, 0);
        for (const char* expected : {"&Anulează", "&Taie", "&Copiază", "&Lipește", "Selectează tot"}) {
            EXPECT_TRUE(items.contains(QString::fromUtf8(expected)))
                << expected << ": " << items.join('|').toStdString();
        }
    }
    // The widgets above are already gone here. Removal only detaches the translator from the
    // application, so the object still answers direct calls.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(translator.translate("QFileDialog", "Look in:"), QString::fromUtf8("Caută în:"));
    EXPECT_TRUE(translator.translate("QFileDialog", "a text it does not carry").isEmpty());
    EXPECT_TRUE(translator.translate(nullptr, "Look in:").isEmpty());
}

}  // namespace
}  // namespace tallyvane::app
