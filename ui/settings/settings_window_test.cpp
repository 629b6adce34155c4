/*
 * Opens real settings windows over a temporary folder, drives them with clicks, keys, pointer and
 * wheel events, and checks the widgets together with the view model behind them. The fixture gives
 * each test its own folder and settings file, and Open builds the window with scripted message
 * boxes and two stand-alone reports. Anything the window should find, such as stored e-mail
 * settings or a connection test, has to be in place before Open is called. Widgets are looked up
 * by object name or by their exact text, so changing either in the window means changing it here.
 */
#include "ui/settings/settings_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>

#include "app/settings/user_config.h"
#include "app/telemetry/analytics_consent_store.h"
#include "core/email/email_config_store.h"
#include "core/email/email_trust_store.h"
#include "core/email/protected_email_folder.h"
#include "testing/run/test_report_generator.h"
#include "testing/ui/scripted_message_boxes.h"
#include "testing/ui/test_application.h"
#include "testing/ui/window_test.h"
#include "ui/email/email_recipient_row_view_model.h"
#include "ui/email/email_settings_view_model.h"
#include "ui/settings/file_name_tag_view_model.h"
#include "ui/settings/file_name_template_editor_view_model.h"
#include "ui/settings/settings_widgets.h"

namespace tallyvane::ui {
namespace {

namespace fs = std::filesystem;

// The window works on settings_ and messages_, which belong to the fixture. Tests keep the window
// in a local variable, so it is gone before TearDown deletes the folder and before these members
// are destroyed.
class SettingsWindowTest : public testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and the process id keep tests that run at the same time in separate
        // folders.
        dir_ = fs::temp_directory_path() /
               ("tv-settings-window-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier run that broke off could carry
        // the same name.
        fs::remove_all(dir_);
        // Makes dir_ itself on the way. The mode set after it does not depend on the umask.
        fs::create_directories(dir_ / "saga");
        ::chmod(dir_.c_str(), 0755);
        // The folder was just made, so the settings file does not exist yet and a test starts with
        // nothing stored.
        settings_ = std::make_unique<app::UserConfig>(app::UserConfig::Paths{std::nullopt, dir_ / "appsettings.json"});
    }
    void TearDown() override {
        // The base class finishes first, while the folder is still there. Only then are the files
        // removed.
        WindowTest::TearDown();
        fs::remove_all(dir_);
    }

    // Each call makes a new store over the same folder and trust file. A test can therefore save
    // settings through one store before Open, and the window reads them through another.
    std::shared_ptr<email::EmailConfigStore> Store() const {
        email::ProtectedEmailFolder::Options options;
        options.path = dir_ / "machine" / "email";
        options.trust = std::make_shared<email::EmailTrustStore>(dir_ / "email-trust.json", nullptr, "VM|1");
        return std::make_shared<email::EmailConfigStore>(
            nullptr, std::make_shared<email::ProtectedEmailFolder>(std::move(options)),
            [] { return std::string("0f4b2a1c9d8e7f6a5b4c3d2e1f0a9b8c"); });
    }

    // All firms share one install root. The recipients stored by the tests refer to a firm by that
    // root in upper case, a bar and the firm's code, so the codes used in both places have to
    // agree.
    static models::FirmInfoPtr Firm(std::string code, std::string name, std::string cif) {
        return std::make_shared<const models::FirmInfo>(models::FirmInfo{
            .code = std::move(code), .install_root = "/srv/saga", .name = std::move(name), .cif = std::move(cif)});
    }

    std::unique_ptr<SettingsWindow> Open(SettingsWindowInputs inputs = {}) {
        // Only folders left empty are filled in, so a test can still pass its own.
        if (inputs.saga_folder.empty()) inputs.saga_folder = (dir_ / "saga").string();
        if (inputs.output_folder.empty()) inputs.output_folder = (dir_ / "Rapoarte").string();
        SettingsWindowViewModel::Seams seams;
        seams.messages = &messages_;
        seams.consent = std::make_shared<app::AnalyticsConsentStore>(std::nullopt, dir_ / "analytics.json");
        // Copied here, so a test has to assign test_connection_ before it calls Open. Left empty,
        // it gives a window that cannot test the connection.
        seams.test_connection = test_connection_;
        EmailSettingsContext context;
        context.store = Store();
        // Two reports are enough to check the singular and the plural of the summary. The key of
        // the second, statsal, is what the e-mail test stores as already included.
        context.reports = {std::make_shared<run::TestReportGenerator>(
                               reports::ReportDescriptor{.key = "balanta", .label = "Balanță de verificare"}),
                           std::make_shared<run::TestReportGenerator>(
                               reports::ReportDescriptor{.key = "statsal", .label = "Stat de salarii"})};
        seams.email = context;
        auto window = std::make_unique<SettingsWindow>(*settings_, std::move(inputs), std::move(seams), nullptr);
        window->show();
        // Lets the showing and the layout finish, so that the positions and sizes read by the drag
        // and wheel tests are real ones.
        testing::ProcessEvents();
        return window;
    }

    template <typename T = QWidget>
    static T* Named(QWidget& window, const char* name) {
        // Searches all levels below the window and gives null when the name or the type does not
        // match, so a test should assert on the result before it relies on it.
        return window.findChild<T*>(QString::fromUtf8(name));
    }
    //! The button with this text inside `within`, the first when several have it.
    static QPushButton* ButtonIn(QWidget& within, const QString& text) {
        // Limiting the search to `within` matters when the same text stands on buttons in more
        // than one tab.
        for (auto* button : within.findChildren<QPushButton*>()) {
            if (button->text() == text) return button;
        }
        return nullptr;
    }
    static QCheckBox* CheckNamed(QWidget& window, const QString& text) {
        for (auto* box : window.findChildren<QCheckBox*>()) {
            if (box->text() == text) return box;
        }
        return nullptr;
    }
    //! The widget drawing a file-name tag: the chip whose text holds the label.
    static QWidget* Chip(QWidget& window, const QString& label) {
        // Returns the label's direct parent, so the label has to sit immediately inside the chip.
        // The host is looked up without a check, so it has to exist.
        for (auto* text : Named(window, "FileNameTagHost")->findChildren<QLabel*>()) {
            if (text->text() == label) return text->parentWidget();
        }
        return nullptr;
    }
    static std::vector<std::string> TagOrder(SettingsWindow& window) {
        std::vector<std::string> order;
        // Gives the token of a tag that has one, such as firma, and the text of one that does not.
        // ChipOrder gives the visible label instead, such as Firmă, so the two lists are not
        // compared with each other.
        for (auto* tag : window.ViewModel().FileName().Tags()) order.push_back(tag->Token().value_or(tag->Text()));
        return order;
    }
    //! The tags' labels as their chips stand in the tag area, row by row, left to right.
    static std::vector<std::string> ChipOrder(QWidget& window) {
        // Goes by the positions on screen and not by the order of the child list, which need not
        // change when a chip moves.
        std::vector<std::pair<QPoint, std::string>> chips;
        for (auto* chip : Named(window, "FileNameTagHost")->findChildren<QFrame*>("Tag", Qt::FindDirectChildrenOnly)) {
            if (chip->isHidden()) continue;
            const auto texts = chip->findChildren<QLabel*>();
            // The second label of a chip is taken as its text. A chip with fewer than two labels
            // still counts, as an empty string, so an unexpected chip makes the comparison fail
            // instead of going unnoticed.
            chips.emplace_back(chip->pos(), texts.size() < 2 ? std::string() : texts[1]->text().toStdString());
        }
        // Row first, then column: a chip at x 120, y 0 comes before one at x 0, y 30. Chips of one
        // row have to share exactly the same y for this to hold.
        std::sort(chips.begin(), chips.end(), [](const auto& a, const auto& b) {
            return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
        });
        std::vector<std::string> order;
        for (const auto& chip : chips) order.push_back(chip.second);
        return order;
    }
    //! A pointer event of the left button at `at`, in `target`'s coordinates.
    static void Pointer(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        // The global position is worked out from the local one, so a handler gets the same point
        // whichever it reads.
        const QPointF global = target->mapToGlobal(QPointF(at));
        QMouseEvent event(type, QPointF(at), global, Qt::LeftButton, held, Qt::NoModifier);
        // sendEvent handles the event before it returns, so a test can check the result on the
        // next line without running the event loop.
        QApplication::sendEvent(target, &event);
    }

    static QPushButton* ButtonNamed(QWidget& window, const QString& text) {
        for (auto* button : window.findChildren<QPushButton*>()) {
            if (button->text() == text) return button;
        }
        return nullptr;
    }

    fs::path dir_;
    // Held by pointer because its path is known only once SetUp has named the folder.
    std::unique_ptr<app::UserConfig> settings_;
    // Collects in `shown` the messages the window would have put up. Tests that save expect it to
    // stay empty, which means that nothing was refused.
    testing::ScriptedMessageBoxes messages_;
    std::function<connection::SagaFolderTestResult(const std::string&, std::stop_token)> test_connection_;
};

TEST_F(SettingsWindowTest, OpensOnGeneralOrOnTheEmailTabWhenAsked) {
    auto window = Open();
    auto* tabs = window->findChild<QTabWidget*>("SettingsTabs");
    ASSERT_NE(tabs, nullptr);
    // Asserted and not just expected, since the lines below read the tabs by index.
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "General");
    EXPECT_EQ(tabs->tabText(1), QString::fromUtf8("Firmă contabilă"));
    EXPECT_EQ(tabs->tabText(2), "E-mail");
    EXPECT_EQ(tabs->tabText(3), QString::fromUtf8("Confidențialitate"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Under the output folder, whose it is: none is set, so the default.
    auto* origin = Named<QLabel>(*window, "OutputFolderOrigin");
    ASSERT_NE(origin, nullptr);
    EXPECT_TRUE(origin->text().startsWith(QString::fromUtf8("Niciun folder ales"))) << origin->text().toStdString();
    // Set through the view model, not through the box, so this also shows that the label follows
    // the property at once.
    window->ViewModel().SetOutputFolder((dir_ / "Altul").string());
    EXPECT_TRUE(origin->text().startsWith(QString::fromUtf8("Folderul ales va fi doar al acestui cont")));
    window->SelectEmailTab();
    EXPECT_EQ(tabs->currentWidget()->objectName(), "EmailTab");
}

TEST_F(SettingsWindowTest, CancelClosesWithFalseAndSaveWithTrue) {
    {
        // The inner scope destroys the cancelled window before the second one opens on the same
        // files.
        auto window = Open();
        // exec blocks, so the click has to be queued before it. The zero timer fires once exec
        // runs its event loop, and the window as context drops the click if the window is gone.
        QTimer::singleShot(0, window.get(), [&] { ButtonIn(*window, QString::fromUtf8("Anulează"))->click(); });
        EXPECT_FALSE(window->exec() == QDialog::Accepted);
        EXPECT_FALSE(window->ViewModel().Saved().has_value());
        EXPECT_FALSE(fs::exists(dir_ / "appsettings.json"));
    }
    auto window = Open();
    QTimer::singleShot(0, window.get(), [&] { ButtonIn(*window, QString::fromUtf8("Salvează"))->click(); });
    window->exec();
    // The streamed text is evaluated only when the check fails, and then there is a first message
    // to read.
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
    EXPECT_EQ(window->ResultValue(), true);
    ASSERT_TRUE(window->ViewModel().Saved().has_value());
    // Saved tells the folder in use, here the one Open passed in, although nothing is written for
    // it.
    EXPECT_EQ(window->ViewModel().Saved()->output_folder, (dir_ / "Rapoarte").string());
    // The folder the window was opened on and left as it was is no setting of the user's.
    EXPECT_EQ(settings_->ReadOutputFolder(), std::nullopt);
}

TEST_F(SettingsWindowTest, EnterSavesFromAOneLineBoxAndBreaksTheLineInTheMessageText) {
    auto window = Open();
    window->SelectEmailTab();
    auto* body = Named<QPlainTextEdit>(*window, "EmailBody");
    const std::string before = window->ViewModel().Email().Body();
    body->setFocus();
    // At the end of the text the new line is simply appended, so the expected body is the old one
    // plus a line break.
    body->moveCursor(QTextCursor::End);
    QTest::keyClick(body, Qt::Key_Return);
    EXPECT_EQ(window->ViewModel().Email().Body(), before + "\n");
    // Return in the text box must not reach the button that saves.
    EXPECT_FALSE(window->ViewModel().Saved().has_value());

    auto* subject = Named<QLineEdit>(*window, "EmailSubject");
    subject->setFocus();
    // The window was shown and not run with exec, so the key itself has to lead to the save.
    QTest::keyClick(subject, Qt::Key_Return);
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
    EXPECT_TRUE(window->ViewModel().Saved().has_value());
    EXPECT_EQ(window->ResultValue(), true);
}

TEST_F(SettingsWindowTest, TagsAreRemovedByTheirCrossAndDraggedIntoOrder) {
    auto window = Open();
    // No template was passed in, so these are the tags of the default one. The steps below rely on
    // exactly these three in this order.
    ASSERT_EQ(TagOrder(*window), (std::vector<std::string>{"firma", "raport", "perioada"}));
    QWidget* firma = Chip(*window, "Firmă");
    QWidget* raport = Chip(*window, "Raport");
    ASSERT_NE(firma, nullptr);
    ASSERT_NE(raport, nullptr);
    QWidget* host = Named(*window, "FileNameTagHost");
    QLabel* firma_text = nullptr;
    // The press goes to the label under the pointer, as a real one would, because the drag has to
    // start from a child of the chip. The moves that follow are sent to the host.
    for (auto* text : firma->findChildren<QLabel*>()) {
        if (text->text() == "Firmă") firma_text = text;
    }
    ASSERT_NE(firma_text, nullptr);

    // A click on a tag's text neither removes nor moves it.
    QTest::mouseClick(firma_text, Qt::LeftButton);
    EXPECT_EQ(TagOrder(*window), (std::vector<std::string>{"firma", "raport", "perioada"}));

    // Pressed and moved less than 4 in both directions: no drag yet.
    auto* tag = window->ViewModel().FileName().Tags()[0];
    // A widget's geometry is in its parent's coordinates, here the host's. The press needs the
    // label's own, hence mapFrom, while the moves use the point as it is.
    const QPoint start = firma->geometry().center();
    Pointer(firma_text, QEvent::MouseButtonPress, firma_text->mapFrom(host, start), Qt::LeftButton);
    Pointer(host, QEvent::MouseMove, start + QPoint(3, 3), Qt::LeftButton);
    EXPECT_EQ(tag->Opacity(), 1.0);
    // Past the next tag's start but short of its middle: dragged, not moved.
    const QRect next = raport->geometry();
    Pointer(host, QEvent::MouseMove, QPoint(next.left() + 2, next.center().y()), Qt::LeftButton);
    EXPECT_EQ(tag->Opacity(), 0.55);
    EXPECT_EQ(TagOrder(*window), (std::vector<std::string>{"firma", "raport", "perioada"}));
    // Past its middle: the two change places at once, their chips too, before anything else runs.
    Pointer(host, QEvent::MouseMove, QPoint(next.center().x() + 4, next.center().y()), Qt::LeftButton);
    EXPECT_EQ(TagOrder(*window), (std::vector<std::string>{"raport", "firma", "perioada"}));
    EXPECT_EQ(ChipOrder(*window), (std::vector<std::string>{"Raport", "Firmă", "Perioadă"}));
    // On along the row past the third tag's middle: measured on the chips' new places, it moves on.
    const QRect third = Chip(*window, QString::fromUtf8("Perioadă"))->geometry();
    Pointer(host, QEvent::MouseMove, QPoint(third.center().x() + 4, third.center().y()), Qt::LeftButton);
    EXPECT_EQ(TagOrder(*window), (std::vector<std::string>{"raport", "perioada", "firma"}));
    EXPECT_EQ(ChipOrder(*window), (std::vector<std::string>{"Raport", "Perioadă", "Firmă"}));
    // Back left of the middle of the tag now second: it returns to the middle.
    const QRect second = Chip(*window, QString::fromUtf8("Perioadă"))->geometry();
    // The order is now raport, perioada, firma. Going 4 left of the middle of perioada puts firma
    // before it again.
    Pointer(host, QEvent::MouseMove, QPoint(second.center().x() - 4, second.center().y()), Qt::LeftButton);
    // The release lies elsewhere than the last move, and the order checked below is still the one
    // from that move. Letting go also brings the opacity back to 1.
    Pointer(host, QEvent::MouseButtonRelease, QPoint(next.center().x() + 4, next.center().y()), Qt::NoButton);
    EXPECT_EQ(tag->Opacity(), 1.0);
    EXPECT_EQ(window->ViewModel().FileName().Template(), "{raport}_{firma}_{perioada}");
    EXPECT_EQ(ChipOrder(*window), (std::vector<std::string>{"Raport", "Firmă", "Perioadă"}));

    // The cross removes its own tag.
    QPushButton* cross = nullptr;
    // The cross is looked up inside the Raport chip, since the other chips may have one with the
    // same sign.
    for (auto* button : Chip(*window, "Raport")->findChildren<QPushButton*>()) {
        if (button->text() == QString::fromUtf8("✕")) cross = button;
    }
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->toolTip(), QString::fromUtf8("Elimină"));
    cross->click();
    // Runs the pending events, so the lookups below see the tag area as it is after the removal.
    testing::ProcessEvents();
    EXPECT_EQ(TagOrder(*window), (std::vector<std::string>{"firma", "perioada"}));
    EXPECT_EQ(Chip(*window, "Raport"), nullptr);
    EXPECT_EQ(ChipOrder(*window), (std::vector<std::string>{"Firmă", "Perioadă"}));

    // What the chips show is what is saved.
    ButtonIn(*window, QString::fromUtf8("Salvează"))->click();
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
    // Read through a new UserConfig, so the value has to come from the file and not from what
    // settings_ holds in memory.
    EXPECT_EQ(app::UserConfig(app::UserConfig::Paths{std::nullopt, dir_ / "appsettings.json"}).ReadFileNameTemplate(),
              "{firma}_{perioada}");
}

TEST_F(SettingsWindowTest, AStoredTemplateThatCannotBeUsedIsSaidSoAndSavedAsItsTagsShowIt) {
    SettingsWindowInputs inputs;
    // Holds two known tags between path separators. The tags survive and the separators do not, so
    // {firma}_{raport} is what gets saved further down.
    inputs.file_name_template = "../{firma}/{raport}";
    auto window = Open(std::move(inputs));
    auto* refusal = Named<QLabel>(*window, "StoredTemplateRefusal");
    ASSERT_NE(refusal, nullptr);
    EXPECT_TRUE(refusal->isVisible());
    // Compares the whole sentence, including the stored template quoted in it, so a change of
    // wording has to be made here as well.
    EXPECT_EQ(refusal->text().toStdString(),
              "Șablonul salvat „../{firma}/{raport}” nu poate fi folosit. Șablonul este doar numele fișierului — nu "
              "poate conține „\\” sau „/”. Structura de foldere (Firmă \\ an \\ perioadă) rămâne neschimbată.");
    EXPECT_EQ(ChipOrder(*window), (std::vector<std::string>{"Firmă", "Raport"}));

    ButtonIn(*window, QString::fromUtf8("Salvează"))->click();
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
    EXPECT_EQ(app::UserConfig(app::UserConfig::Paths{std::nullopt, dir_ / "appsettings.json"}).ReadFileNameTemplate(),
              "{firma}_{raport}");

    // A usable one says nothing.
    auto usable = Open();
    // A window opened without a template in its inputs does not have the label at all, which is
    // why this checks for null and not for a hidden widget.
    EXPECT_EQ(Named<QLabel>(*usable, "StoredTemplateRefusal"), nullptr);
}

TEST_F(SettingsWindowTest, TheWheelOverTheSecurityBoxScrollsTheEmailTabAndChangesNothing) {
    auto window = Open();
    window->SelectEmailTab();
    testing::ProcessEvents();
    QComboBox* security = nullptr;
    // The box is recognised by an entry that begins with STARTTLS, so that entry has to stay for
    // the test to find it.
    for (auto* box : Named(*window, "EmailTab")->findChildren<QComboBox*>()) {
        if (box->findText("STARTTLS", Qt::MatchStartsWith) >= 0) security = box;
    }
    ASSERT_NE(security, nullptr);
    QScrollArea* page = nullptr;
    // Climbs from the box through its parents and stops at the nearest scroll area, the one that
    // should take the wheel.
    for (QWidget* above = security->parentWidget(); above != nullptr && page == nullptr; above = above->parentWidget())
        page = qobject_cast<QScrollArea*>(above);
    ASSERT_NE(page, nullptr);
    // If the whole page fitted, the scroll bar could not move and the last check would fail for
    // the wrong reason.
    ASSERT_GT(page->verticalScrollBar()->maximum(), 0);
    EmailSettingsViewModel& email = window->ViewModel().Email();
    const int index = email.SecurityIndex();
    // The port is recorded along with the choice, to show that the wheel left both alone.
    const std::string port = email.PortText();
    const int scrolled = page->verticalScrollBar()->value();

    const QPointF at = QRectF(security->rect()).center();
    // An angle of -120 is one notch of an ordinary wheel turned towards the user, which scrolls
    // down.
    QWheelEvent notch(at, security->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Sent to the box itself. The page scrolls only if the box leaves the event to the widgets
    // above it.
    QApplication::sendEvent(security, &notch);
    EXPECT_EQ(security->currentIndex(), index);
    EXPECT_EQ(email.SecurityIndex(), index);
    EXPECT_EQ(email.PortText(), port);
    EXPECT_GT(page->verticalScrollBar()->value(), scrolled);
}

TEST_F(SettingsWindowTest, GeneralTabBindings) {
    // Reports a connection that works but finds no firm: a success that still has to be shown as a
    // warning.
    test_connection_ = [](const std::string&, std::stop_token) {
        return connection::SagaFolderTestResult{.ok = true, .firm_count = 0};
    };
    auto window = Open();
    // The stamp follows the signing tick, keeping its value.
    QCheckBox* sign = CheckNamed(*window, QString::fromUtf8("Semnează PDF-urile când un token este disponibil"));
    QCheckBox* stamp = CheckNamed(*window, QString::fromUtf8("Afișează ștampila de semnătură pe pagină"));
    ASSERT_NE(sign, nullptr);
    ASSERT_NE(stamp, nullptr);
    EXPECT_FALSE(stamp->isEnabled());
    // Switching signing on enables the stamp, which is then ticked. Switching signing off again
    // greys it out, but the tick stays both in the box and in the view model.
    sign->click();
    EXPECT_TRUE(stamp->isEnabled());
    stamp->click();
    sign->click();
    EXPECT_FALSE(stamp->isEnabled());
    EXPECT_TRUE(stamp->isChecked());
    EXPECT_TRUE(window->ViewModel().VisibleStampChecked());

    // Nine digits reach 999999999, which still fits a 32-bit integer, while ten digits might not.
    EXPECT_EQ(Named<QLineEdit>(*window, "OpFirstNumber")->maxLength(), 9);

    // A test that finds no firm shows its line in the warning colour.
    QSignalSpy ended(&window->ViewModel(), &SettingsWindowViewModel::TestEnded);
    ButtonIn(*window, "Test conexiune")->click();
    // Runs the event loop for up to five seconds. It waits for a signal sent after this call, so
    // the test has to end through the event loop and not during the click itself.
    ASSERT_TRUE(ended.wait(5000));
    auto* result = Named<QLabel>(*window, "TestResult");
    EXPECT_EQ(result->text().toStdString(), window->ViewModel().TestResultText());
    EXPECT_EQ(window->ViewModel().TestResultBrush(), "WarningFgBrush");
    // The expected colour comes from the same lookup by name, so a change of the palette does not
    // break the test.
    EXPECT_TRUE(result->styleSheet().contains(SettingsWidgets::Colour("WarningFgBrush", Qt::black)));
}

TEST_F(SettingsWindowTest, WithoutTheProgramsServicesNothingIsTested) {
    // test_connection_ is left empty here, so the button is disabled from the start and the result
    // line gives the reason before anything is clicked.
    auto window = Open();
    EXPECT_FALSE(ButtonIn(*window, "Test conexiune")->isEnabled());
    EXPECT_EQ(Named<QLabel>(*window, "TestResult")->text(),
              QString::fromUtf8("(salvați mai întâi pentru a putea testa)"));
}

TEST_F(SettingsWindowTest, TokenButtonsInsertAtTheCaretOfTheirBox) {
    auto window = Open();
    window->SelectEmailTab();
    auto* subject = Named<QLineEdit>(*window, "EmailSubject");
    auto* body = Named<QPlainTextEdit>(*window, "EmailBody");
    EmailSettingsViewModel& email = window->ViewModel().Email();

    // The caret after a letter of two bytes: the token goes right there.
    subject->setText(QString::fromUtf8("Rapoarte ă final"));
    // setText does not raise textEdited, so the signal is raised by hand to tell the view model of
    // the text, as typing would.
    emit subject->textEdited(subject->text());
    // The caret counts UTF-16 units: eight letters, a space and ă make 10. In the view model's
    // UTF-8 the same place is byte 11, so an insertion that mixed up the two would cut the letter
    // in half.
    subject->setCursorPosition(10);
    // {firma} and {cabinet} of the subject's row, then of the text's.
    std::vector<QPushButton*> tokens;
    // Relies on the buttons being found in the order they stand: index 0 is {firma} for the
    // subject and index 3 is {cabinet} for the message text.
    for (auto* button : window->findChildren<QPushButton*>()) {
        if (button->text() == "{firma}" || button->text() == "{cabinet}") tokens.push_back(button);
    }
    ASSERT_EQ(tokens.size(), 4u);
    tokens[0]->click();
    EXPECT_EQ(email.Subject(), "Rapoarte ă{firma} final");
    EXPECT_EQ(subject->text(), QString::fromUtf8("Rapoarte ă{firma} final"));
    // The caret stands after the inserted token: 10 plus the 7 characters of {firma}.
    EXPECT_EQ(subject->cursorPosition(), 17);

    body->setPlainText(QString::fromUtf8("Bună ziua,\n\nRapoartele."));
    QTextCursor cursor = body->textCursor();
    // The first line has 10 characters and its line break is the eleventh, so position 11 is the
    // empty line between the two texts.
    cursor.setPosition(11);
    body->setTextCursor(cursor);
    tokens[3]->click();
    EXPECT_EQ(email.Body(), "Bună ziua,\n{cabinet}\nRapoartele.");
    EXPECT_EQ(body->toPlainText(), QString::fromUtf8("Bună ziua,\n{cabinet}\nRapoartele."));

    // An unknown field is named under the text, and the default comes back with its button.
    subject->setText("{necunoscut}");
    emit subject->textEdited(subject->text());
    auto* error = Named<QLabel>(*window, "TemplateError");
    EXPECT_FALSE(error->isHidden());
    EXPECT_EQ(error->text().toStdString(), email.TemplateError().value_or(""));
    // One click resets the subject and the body, so both boxes are compared with the view model
    // afterwards.
    ButtonIn(*window, "Revino la textul implicit")->click();
    EXPECT_TRUE(error->isHidden());
    EXPECT_EQ(subject->text().toStdString(), email.Subject());
    EXPECT_EQ(body->toPlainText().toStdString(), email.Body());
    // The highest port, 65535, has five digits.
    EXPECT_EQ(Named<QLineEdit>(*window, "SmtpPort")->maxLength(), 5);
}

TEST_F(SettingsWindowTest, ReportsAndRecipientsOfTheEmailTab) {
    {
        // Saved through a store of its own, which is gone before the window opens. The window can
        // know these settings only from the files.
        auto store = Store();
        store->Load();
        email::EmailSettings settings;
        settings.included_reports = {"statsal"};
        // Confirmed for a tax id the firm no longer has.
        settings = settings.WithRecipient(
            {"/SRV/SAGA|0002", "BETA SRL", "RO111", "contabil@beta.ro", email::OffsetDateTime::Now()});
        // Save gives back nothing when it worked and a value when it did not. Without the stored
        // recipient the rest of the test would mean nothing.
        ASSERT_EQ(store->Save(settings), std::nullopt);
    }
    SettingsWindowInputs inputs;
    // The second firm matches the stored recipient by its code but now has RO222 instead of the
    // confirmed RO111. The first firm has no recipient and stays free to be added later.
    inputs.firms = {Firm("0001", "ALFA SRL", "RO100"), Firm("0002", "BETA SRL", "RO222")};
    auto window = Open(std::move(inputs));
    window->SelectEmailTab();
    EmailSettingsViewModel& email = window->ViewModel().Email();

    // The reports, the one with personal data marked.
    QCheckBox* balanta = CheckNamed(*window, QString::fromUtf8("Balanță de verificare"));
    QCheckBox* salarii = CheckNamed(*window, "Stat de salarii");
    ASSERT_NE(balanta, nullptr);
    ASSERT_NE(salarii, nullptr);
    EXPECT_FALSE(balanta->isChecked());
    EXPECT_TRUE(salarii->isChecked());
    auto* summary = Named<QLabel>(*window, "IncludedSummary");
    // One report is ticked from the stored settings, so the singular is expected. The click below
    // makes it two and brings the plural.
    EXPECT_EQ(summary->text(), "1 raport bifat.");
    balanta->click();
    EXPECT_EQ(summary->text(), "2 rapoarte bifate.");
    bool badge = false;
    for (auto* label : window->findChildren<QLabel*>())
        badge = badge || label->text() == QString::fromUtf8("conține CNP");
    EXPECT_TRUE(badge);

    // The stored recipient, its tax id changed: reconfirmed once selected.
    auto* list = Named<QListWidget>(*window, "Recipients");
    auto* none = Named<QLabel>(*window, "NoRecipients");
    auto* addresses = Named<QLineEdit>(*window, "RecipientAddresses");
    auto* reconfirm = Named<QPushButton>(*window, "Reconfirm");
    EXPECT_FALSE(list->isHidden());
    EXPECT_TRUE(none->isHidden());
    ASSERT_EQ(list->count(), 1);
    // Nothing is selected yet, so the address box has no recipient to edit and the button to
    // reconfirm stays hidden, although the tax id already differs.
    EXPECT_FALSE(addresses->isEnabled());
    EXPECT_TRUE(reconfirm->isHidden());
    list->setCurrentRow(0);
    EXPECT_EQ(email.SelectedRecipient(), email.Recipients()[0]);
    EXPECT_TRUE(addresses->isEnabled());
    EXPECT_EQ(addresses->text(), "contabil@beta.ro");
    EXPECT_FALSE(reconfirm->isHidden());
    reconfirm->click();
    EXPECT_TRUE(reconfirm->isHidden());
    // Reconfirming takes over the firm's current tax id, so there is no difference left and the
    // button hides.
    EXPECT_EQ(email.Recipients()[0]->ConfirmedCif(), "RO222");
    addresses->setText("a@beta.ro; b@beta.ro");
    emit addresses->textEdited(addresses->text());
    EXPECT_EQ(email.Recipients()[0]->Addresses(), "a@beta.ro; b@beta.ro");

    // Removing the only firm shows the text in the list's place; the firm goes back to the picker.
    ButtonIn(*window, QString::fromUtf8("Elimină firma"))->click();
    testing::ProcessEvents();
    EXPECT_TRUE(list->isHidden());
    EXPECT_FALSE(none->isHidden());
    EXPECT_FALSE(addresses->isEnabled());
    QComboBox* picker = nullptr;
    // The picker is found by what it holds, and it holds both firms only after the removal above.
    // Looked up any earlier, it would not match.
    for (auto* box : window->findChildren<QComboBox*>()) {
        if (box->count() == 2 && box->itemText(1) == "BETA SRL") picker = box;
    }
    ASSERT_NE(picker, nullptr);
    // Choosing an entry in code does not raise activated, so the signal is raised by hand for
    // index 0, the firm ALFA SRL.
    emit picker->activated(0);
    ButtonIn(*Named(*window, "EmailTab"), QString::fromUtf8("Adaugă firmă"))->click();
    testing::ProcessEvents();
    EXPECT_FALSE(list->isHidden());
    ASSERT_EQ(email.Recipients().size(), 1u);
    EXPECT_EQ(email.Recipients()[0]->FirmName(), "ALFA SRL");
    EXPECT_EQ(email.SelectedRecipient(), email.Recipients()[0]);
    EXPECT_TRUE(addresses->isEnabled());
    // The firm just added has left the picker, and the removed one remains.
    EXPECT_EQ(picker->count(), 1);
}

//! A refusal under a recipient's address (here a domain IDNA cannot write) wraps onto the lines it
//! needs: the row grows to hold it whole, below the address, and shrinks again once it is mended.
TEST_F(SettingsWindowTest, ARecipientsRefusalReadsWholeUnderItsAddress) {
    {
        auto store = Store();
        store->Load();
        email::EmailSettings settings = email::EmailSettings{}.WithRecipient(
            {"/SRV/SAGA|0001", "ALFA SRL", "RO100", "contabil@alfa.ro", email::OffsetDateTime::Now()});
        ASSERT_EQ(store->Save(settings), std::nullopt);
    }
    SettingsWindowInputs inputs;
    inputs.firms = {Firm("0001", "ALFA SRL", "RO100")};
    auto window = Open(std::move(inputs));
    window->SelectEmailTab();
    EmailSettingsViewModel& email = window->ViewModel().Email();
    auto* list = Named<QListWidget>(*window, "Recipients");
    auto* addresses = Named<QLineEdit>(*window, "RecipientAddresses");
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    // The underscore is what the refusal is about. The mended address further down differs from
    // this one only by a hyphen in its place.
    addresses->setText(QString::fromUtf8("contabil@firmă_x.ro"));
    emit addresses->textEdited(addresses->text());
    ASSERT_NE(email.Recipients()[0]->StatusText().find("(IDNA)"), std::string::npos);

    // A failed ASSERT inside a lambda leaves only the lambda, so the test goes on after the call
    // and may report further failures.
    const auto whole = [&] {
        // The list lays its rows out again on its next turns of the event loop.
        for (int turn = 0; turn < 5; ++turn) testing::ProcessEvents();
        // Fetched again on each call, since the list may have given the item another widget in the
        // meantime.
        QWidget* row = list->itemWidget(list->item(0));
        ASSERT_NE(row, nullptr);
        QLabel* status = nullptr;
        QLabel* address = nullptr;
        // The two labels are told apart by their text: one shows the status from the view model,
        // the other the address as typed.
        for (auto* label : row->findChildren<QLabel*>()) {
            if (label->text().toStdString() == email.Recipients()[0]->StatusText()) status = label;
            if (label->text() == QString::fromUtf8("contabil@firmă_x.ro")) address = label;
        }
        ASSERT_NE(status, nullptr);
        ASSERT_NE(address, nullptr);
        // heightForWidth is the height the wrapped text needs at the label's present width.
        // Anything less would cut off its last lines.
        EXPECT_GE(status->height(), status->heightForWidth(status->width()));
        EXPECT_GE(address->height(), address->sizeHint().height());
        EXPECT_GE(status->y(), address->geometry().bottom());
        EXPECT_LE(status->geometry().bottom(), row->height());
        // The height the list gives the item has to be the one its widget asks for at this width,
        // or the row would be clipped or leave a gap.
        EXPECT_EQ(list->visualItemRect(list->item(0)).height(), row->heightForWidth(row->width()));
    };
    whole();

    // Mended, the row is one line of status again.
    const int refused = list->visualItemRect(list->item(0)).height();
    addresses->setText(QString::fromUtf8("contabil@firmă-x.ro"));
    emit addresses->textEdited(addresses->text());
    for (int turn = 0; turn < 5; ++turn) testing::ProcessEvents();
    QWidget* row = list->itemWidget(list->item(0));
    EXPECT_EQ(list->visualItemRect(list->item(0)).height(), row->heightForWidth(row->width()));
    EXPECT_LT(list->visualItemRect(list->item(0)).height(), refused);
}

TEST_F(SettingsWindowTest, TheOfficeAndPrivacyTabsSayWhatThePartsSay) {
    auto window = Open();
    // Asks isHidden and not isVisible: this tab is not the current one, so nothing on it counts as
    // visible, while isHidden tells whether the widget itself was hidden.
    EXPECT_FALSE(Named(*window, "AccountantMissing")->isHidden());
    // No logo is set in a new window, so there is nothing to remove.
    EXPECT_TRUE(ButtonIn(*window, QString::fromUtf8("Elimină sigla"))->isHidden());
    window->ViewModel().SetAcctAccountantName("Ionescu Maria");
    EXPECT_TRUE(Named(*window, "AccountantMissing")->isHidden());

    const QString privacy = Named<QLabel>(*window, "PrivacyText")->text();
    for (const char* part :
         {"Ce NU trimitem niciodată către noi:", "Trimiterea pe e-mail:", "Ce trimitem:", "Legătura cu descărcarea:",
          "Debifați caseta de mai jos:", "ci pseudonimizate", "un identificator al calculatorului"}) {
        // The label holds escaped markup, so the words looked for have to be escaped the same way
        // before comparing.
        EXPECT_TRUE(privacy.contains(QString::fromUtf8(part).toHtmlEscaped())) << part;
    }
    // The text says that the data are not anonymous but pseudonymised, with a comma after the
    // word. The full stop looked for here would mean a sentence ending in a claim of anonymity.
    EXPECT_FALSE(privacy.contains("anonime."));
}

}  // namespace
}  // namespace tallyvane::ui
