/*
 * Drives the send window through its widgets and checks what the user would see, with a loopback
 * SMTP server behind it wherever the settings must be complete. The view model is built before the
 * window, which keeps only a reference to it. Background work is awaited by pumping the Qt event
 * loop until the view model says it has ended, and only then are the cards read. Widgets are found
 * by object name or by exact button text, so changing either in the window breaks these tests.
 */
#include "ui/email/email_send_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <thread>

#include "testing/ui/test_application.h"
#include "ui/email/email_send_firm_row_view_model.h"
#include "ui/email/email_send_test.h"
#include "ui/email/email_send_view_model.h"

namespace tallyvane::ui {
namespace {

// Pumps events while waiting, because results posted to the UI thread arrive only when its loop
// runs; a plain sleep would never see them. The condition is asked once more at the end, so one
// that came true during the last pump still counts as met.
template <typename Done>
bool RunUntil(Done done, int milliseconds = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Compares the whole text and takes the first match, null when there is none. Hidden buttons are
// found too, which is why the tests check visibility separately.
QPushButton* Button(QWidget& window, const QString& text) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

//! The text a widget shows (and a screen reader reads), shortcut marks taken out as Qt draws them.
std::string Shown(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString();
}

class EmailSendWindowTest : public EmailSendTest {
protected:
    // A QWidget cannot be constructed without a QApplication, so the application is asked for
    // before a test body makes a window.
    void SetUp() override {
        EmailSendTest::SetUp();
        testing::TestApplication();
    }
    //! The window over settings that send through a loopback server, shown.
    struct ConfiguredWindow {
        explicit ConfiguredWindow(EmailSendContext context) : vm(std::move(context)), window(vm) {
            window.show();
            testing::ProcessEvents();
        }
        // Declared before the window: members are built in this order and destroyed in reverse, so
        // the view model outlives the window that refers to it.
        EmailSendViewModel vm;
        EmailSendWindow window;
    };
    // The settings are stored before the context and the view model are made. The pair is returned
    // by pointer because QObjects can be neither copied nor moved.
    std::unique_ptr<ConfiguredWindow> OpenConfigured(const testing::LoopbackSmtpServer& server) {
        Configure(ConfiguredFor(server));
        return std::make_unique<ConfiguredWindow>(Context());
    }
    //! The cards of the firms, in order.
    static std::vector<QWidget*> Cards(EmailSendWindow& window) {
        std::vector<QWidget*> cards;
        // isVisibleTo asks whether the card would show once the window does, so the cards left out
        // are those hidden in their own right, not those of a window that is not on screen.
        for (QWidget* card : window.findChildren<QWidget*>("FirmCard")) {
            if (card->isVisibleTo(&window)) cards.push_back(card);
        }
        return cards;
    }
};

TEST_F(EmailSendWindowTest, ShowsTheFirmsOfTheRunAndCannotBeClosedWhileSending) {
    // The server takes its time over each message, so that the send is still going when closing is tried.
    auto server = Server(testing::SmtpServerSecurity::StartTls, [](const testing::SmtpServerEvent& event) {
        // MAIL opens each message, so the two messages of this test hold the send for about 3
        // seconds, well within the 20 seconds RunUntil allows.
        if (event.verb == "MAIL") std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return testing::SmtpServerAction::Default();
    });
    Configure(ConfiguredFor(*server));
    EmailSendViewModel vm(Context());
    EmailSendWindow window(vm);
    EXPECT_EQ(window.windowTitle(), "Trimite rapoartele pe e-mail");
    window.show();
    vm.EnsureTrust();
    vm.LoadSuggestions();
    ASSERT_TRUE(RunUntil([&] { return !vm.IsLoadingSuggestions(); }));
    testing::ProcessEvents();

    // These pointers are used to the end of the test, so confirming an address and sending must
    // update the cards in place rather than rebuild them.
    const auto cards = Cards(window);
    ASSERT_EQ(cards.size(), 3u);
    // Alfa: confirmed, ticked, no input. Beta: Saga's address offered. Gama: an address to type.
    EXPECT_TRUE(cards[0]->findChild<QCheckBox*>("FirmTick")->isChecked());
    EXPECT_FALSE(cards[0]->findChild<QLineEdit*>("TypedAddress")->isVisibleTo(cards[0]));
    EXPECT_NE(Button(*cards[1], "Folosește adresa din Saga pentru această firmă"), nullptr);
    EXPECT_TRUE(Button(*cards[1], "Folosește adresa din Saga pentru această firmă")->isVisibleTo(cards[1]));
    EXPECT_FALSE(cards[1]->findChild<QCheckBox*>("FirmTick")->isEnabled());
    EXPECT_TRUE(cards[2]->findChild<QLineEdit*>("TypedAddress")->isVisibleTo(cards[2]));
    EXPECT_FALSE(Button(*cards[2], "Folosește adresa din Saga pentru această firmă")->isVisibleTo(cards[2]));
    EXPECT_EQ(window.findChild<QLabel*>("SummaryText")->text().toStdString(), "1 mesaj pentru 1 firmă · 0,00 MB");

    // A typed address for Gama, confirmed with its button.
    QTest::keyClicks(cards[2]->findChild<QLineEdit*>("TypedAddress"), "birou@gama.ro");
    // Confirming ticks the firm as well, which brings the send to two messages: Alfa and Gama.
    // Beta's offered address is never accepted, so it stays out.
    Button(*cards[2], "Confirmă și păstrează")->click();
    EXPECT_TRUE(cards[2]->findChild<QCheckBox*>("FirmTick")->isChecked());
    EXPECT_FALSE(cards[2]->findChild<QLineEdit*>("TypedAddress")->isVisibleTo(cards[2]));

    QPushButton* send = window.findChild<QPushButton*>("SendButton");
    QPushButton* close = window.findChild<QPushButton*>("CloseButton");
    EXPECT_EQ(send->text(), "Trimite");
    ASSERT_TRUE(send->isEnabled());
    send->click();
    // Checked with no event pumped since the click: the sending state has to be set within the
    // click itself, or there would be a moment in which the window could still be closed.
    ASSERT_TRUE(vm.IsSending());
    EXPECT_FALSE(close->isEnabled());
    EXPECT_TRUE(Button(window, "Oprește")->isVisible());
    // Three ways out are tried: the close event, the Escape key and a direct reject(). None of
    // them may hide the window during the send.
    window.close();
    QTest::keyClick(&window, Qt::Key_Escape);
    window.reject();
    testing::ProcessEvents();
    EXPECT_TRUE(window.isVisible());

    // Waits for IsBusy rather than IsSending, since closing is also refused while the log is being
    // written after the last message.
    ASSERT_TRUE(RunUntil([&] { return !vm.IsBusy(); }));
    EXPECT_EQ(vm.SummaryText(), "E-mail: 2 mesaje trimise.");
    EXPECT_EQ(window.findChild<QLabel*>("SummaryText")->text().toStdString(), "E-mail: 2 mesaje trimise.");
    EXPECT_TRUE(cards[0]->findChild<QLabel*>("ResultText")->isVisibleTo(cards[0]));
    EXPECT_TRUE(close->isEnabled());
    close->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.ResultValue(), true);
    EXPECT_EQ(server->Mails().size(), 2u);
}

TEST_F(EmailSendWindowTest, NotConfiguredAndNoReportChosenShowBothAndNoFirm) {
    EmailSendViewModel vm(Context());
    EmailSendWindow window(vm);
    window.show();
    testing::ProcessEvents();
    // Nothing was configured, so both obstacles hold at once and each must be shown; neither may
    // hide the other.
    EXPECT_TRUE(window.findChild<QFrame*>("NotConfiguredBanner")->isVisible());
    EXPECT_TRUE(window.findChild<QFrame*>("ReportChoiceBox")->isVisible());
    EXPECT_FALSE(window.findChild<QWidget*>("FirmList")->isVisible());
    EXPECT_TRUE(window.findChild<QFrame*>("TestModeBanner")->isVisible());
    EXPECT_EQ(window.findChild<QFrame*>("TestModeBanner")->findChild<QLabel*>()->text().toStdString(),
              "MOD TEST — toate mesajele pleacă doar către adresa de expediere a cabinetului (de completat în Setări "
              "› E-mail), cu adresa clientului în subiect, fără Bcc. Nimic nu ajunge la clienți. Debifați „Mod test” "
              "în Setări › E-mail când sunteți gata.");
    EXPECT_EQ(window.findChild<QLabel*>("ServerText")->text().toStdString(),
              "Trimiterea pe e-mail nu este configurată.");
    EXPECT_EQ(window.findChild<QPushButton*>("SendButton")->text(), "Trimite testul");
    EXPECT_FALSE(window.findChild<QPushButton*>("SendButton")->isEnabled());
    int asked = 0;
    // Counting the signals, rather than noting that one came, also catches a button connected
    // twice.
    QObject::connect(&vm, &EmailSendViewModel::OpenSettingsRequested, [&asked] { ++asked; });
    Button(window, "Deschide Setări › E-mail")->click();
    EXPECT_EQ(asked, 1);

    // The choice is saved, but the firms stay hidden until the server is configured.
    window.findChild<QFrame*>("ReportChoiceBox")->findChildren<QCheckBox*>().at(0)->click();
    Button(window, "Salvează lista")->click();
    testing::ProcessEvents();
    EXPECT_EQ(Store()->Load().included_reports, std::vector<std::string>{"bal"});
    EXPECT_FALSE(window.findChild<QFrame*>("ReportChoiceBox")->isVisible());
    EXPECT_FALSE(window.findChild<QWidget*>("FirmList")->isVisible());
    // Suggestions may still be loading here. They are waited for before the view model is
    // destroyed, and the outcome does not matter to this test.
    RunUntil([&] { return !vm.IsLoadingSuggestions(); });
}

TEST_F(EmailSendWindowTest, AFileNameWithAnAmpersandShowsItOnItsTick) {
    auto server = Server();
    Configure(ConfiguredFor(*server));
    EmailSendContext context = Context();
    // Alfa's report, under the name a firm like "Bălan & Fiii SRL" gets.
    const std::string name = "Bălan & Fiii SRL_Balanta_01.03.2025 - 31.03.2025.pdf";
    auto results = Results();
    auto& files = results[0].files;
    const std::filesystem::path renamed = std::filesystem::path(files[0]).parent_path() / name;
    // The file is renamed on disk as well as in the results, so the path handed to the view model
    // still names an existing file.
    std::filesystem::rename(files[0], renamed);
    files[0] = renamed.string();
    context.results = Kept(results);
    EmailSendViewModel vm(std::move(context));
    EmailSendWindow window(vm);
    window.show();
    vm.EnsureTrust();
    vm.LoadSuggestions();
    ASSERT_TRUE(RunUntil([&] { return !vm.IsLoadingSuggestions(); }));
    testing::ProcessEvents();

    std::vector<std::string> ticks;
    // The list holds the firm's own tick along with those of its files, so the name is searched
    // for instead of being expected at a fixed place.
    for (QCheckBox* tick : Cards(window)[0]->findChildren<QCheckBox*>()) ticks.push_back(Shown(tick));
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), name), ticks.end()) << ::testing::PrintToString(ticks);
    window.close();
}

TEST_F(EmailSendWindowTest, TheStatusLineIsSmallerThanTheBodyText) {
    auto server = Server();
    const auto shown = OpenConfigured(*server);
    EmailSendWindow& window = shown->window;
    QWidget* card = Cards(window).at(0);
    // QFontInfo reports the font really in use, in pixels; QFont::pixelSize() would give -1 for a
    // font whose size was set in points.
    const QFontInfo body(card->findChild<QLabel*>("RecipientText")->font());
    const QFontInfo status(card->findChild<QLabel*>("StatusLine")->font());
    EXPECT_EQ(body.pixelSize(), QFontInfo(window.font()).pixelSize());
    EXPECT_EQ(status.pixelSize(), 12);
    EXPECT_LT(status.pixelSize(), body.pixelSize());
    window.close();
}

TEST_F(EmailSendWindowTest, AShortResultTakesOneLineAndALongOneWrapsWithinItsColumn) {
    auto server = Server();
    const auto shown = OpenConfigured(*server);
    EmailSendViewModel& vm = shown->vm;
    EmailSendWindow& window = shown->window;
    // The results are set straight on the rows, so the layout is tested without a send.
    vm.Firms()[0]->SetResultText("Trimis în mod test la 00:10");
    vm.Firms()[1]->SetResultIsError(true);
    vm.Firms()[1]->SetResultText(
        "EȘUAT: Serverul de e-mail a refuzat adresa destinatarului. Verificați adresa firmei și trimiteți din nou.");
    testing::ProcessEvents();
    const auto cards = Cards(window);
    QLabel* sent = cards.at(0)->findChild<QLabel*>("ResultText");
    QLabel* failed = cards.at(1)->findChild<QLabel*>("ResultText");
    // Heights are measured in line spacings of the label's own font: under two means a single
    // line, two or more means the text has wrapped.
    const int line = sent->fontMetrics().lineSpacing();
    EXPECT_LT(sent->height(), 2 * line) << sent->width();
    EXPECT_GE(sent->width(), sent->fontMetrics().horizontalAdvance(sent->text()));
    EXPECT_LE(failed->width(), 360);
    EXPECT_GE(failed->height(), 2 * line);
    window.close();
}

}  // namespace
}  // namespace tallyvane::ui
