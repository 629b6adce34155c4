/*
 * Drives the main window with synthetic mouse clicks over fake services and compares what the
 * widgets show with the view models behind them. Make() builds those services from the fixture's
 * fields, so a test sets the banner and window-opening callbacks before calling it. The fake run
 * blocks until Release() or a cancel, which holds the window in its running state while a test
 * inspects it. Results that arrive later are awaited with WaitFor(), which pumps the Qt event loop
 * on the test's own thread. Two tests fill the services by hand, for a blocked firm and for a
 * listing that carries a failed install.
 */
#include "ui/main/main_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/settings/user_config.h"
#include "app/viewmodel/command.h"
#include "core/connection/file_not_found_exception.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_registry.h"
#include "testing/ui/scripted_message_boxes.h"
#include "testing/ui/window_test.h"
#include "ui/main/banners_view_model.h"
#include "ui/main/firm_list_view_model.h"
#include "ui/main/firm_row_view_model.h"
#include "ui/main/main_window_view_model.h"
#include "ui/main/period_picker.h"
#include "ui/main/run_period_view_model.h"
#include "ui/main/run_view_model.h"

namespace tallyvane::ui {
namespace {

using reports::ReportResult;

//! A report ticked when the window opens.
class Generator : public reports::IReportGenerator {
public:
    // The key doubles as the label, so "balVerS" is both what the registry looks up and the
    // report's caption.
    explicit Generator(std::string key) : descriptor_{.key = key, .label = key, .ticked_by_default = true} {}
    const reports::ReportDescriptor& Descriptor() const override { return descriptor_; }
    // The fake run in Make() just waits and generates no report, so an empty result is enough to
    // satisfy the interface.
    ReportResult Generate(const reports::ReportRequest&, const std::string&, std::stop_token) override { return {}; }

private:
    // Held as a member because Descriptor() hands out a reference, which must stay valid as long
    // as the generator does.
    reports::ReportDescriptor descriptor_;
};

// The services made here capture the fixture and point at its message boxes, so a window must be
// destroyed before the fixture. The tests keep their windows in local variables, which guarantees
// that order.
class MainWindowTest : public testing::WindowTest {
protected:
    //! Over the firms "ALFA SRL" and "BETA SRL", then "FIRMA 3" and on up to `firm_count`.
    std::unique_ptr<MainWindow> Make(int firm_count = 2) {
        MainWindowServices services;
        // The count is copied into the callback, since the listing may run after Make() has
        // returned. The failure is read through the fixture at the moment of the listing.
        services.list_firms = [this, firm_count](std::stop_token) {
            // Keeping an exception_ptr lets the listing throw the same exception again on every
            // call, with its original type.
            if (listing_failure_) std::rethrow_exception(listing_failure_);
            repositories::FirmListing listing;
            for (int i = 1; i <= firm_count; ++i) {
                auto firm = std::make_shared<models::FirmInfo>();
                firm->code = firm->name = i == 1 ? "ALFA SRL" : i == 2 ? "BETA SRL" : "FIRMA " + std::to_string(i);
                // Firm 1 gets RO1000001 and firm 60 gets RO1000060: distinct tax ids of equal
                // length, so a test can find one row by its id.
                firm->cif = "RO" + std::to_string(1000000 + i);
                firm->install_root = "/srv/saga";
                listing.firms.push_back(firm);
            }
            return listing;
        };
        services.registry = std::make_shared<reports::ReportRegistry>(
            std::vector<std::shared_ptr<reports::IReportGenerator>>{std::make_shared<Generator>("balVerS")});
        // The run waits until the test lets it end (or it is cancelled).
        services.run = [this](const run::RunOptions&, std::stop_token stop,
                              const std::function<bool(const ReportResult&)>&) {
            // The wait releases this lock while it sleeps, so Release() can take the mutex and
            // change the flag.
            std::unique_lock lock(mutex_);
            // The predicate is checked before sleeping, so a run started after Release() passes
            // straight through. A stop request also ends the wait, and the callback then returns
            // normally instead of throwing.
            cv_.wait(lock, stop, [this] { return released_; });
        };
        services.message_boxes = &boxes_;
        services.default_output_folder = "/tmp";
        // These three callbacks are copied as they are now: assigning the fixture's fields after
        // Make() has no effect on a window already built.
        services.saga_web_banner = saga_web_banner_;
        services.open_saga_web = open_saga_web_;
        services.open_settings = open_settings_;
        return std::make_unique<MainWindow>(std::move(services));
    }
    // The flag changes under the mutex, so a run cannot miss the wake-up between checking it and
    // going to sleep. It stays set, letting later runs through as well, until a test clears it.
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }
    // Gives up after 5000 ms so that a condition that never comes true fails the test instead of
    // hanging it. The condition is evaluated once more on return, so a change made by the last
    // batch of events still counts.
    static bool WaitFor(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    // Asks whether the widget would show inside its window, which depends on the hidden flags of
    // the widget and its parents below the window, not on whether the window itself is on screen.
    static bool Shown(QWidget* widget) { return widget->isVisibleTo(widget->window()); }

    std::mutex mutex_;
    // The wait that takes a stop_token exists on condition_variable_any, not on the plain
    // condition_variable.
    std::condition_variable_any cv_;
    // True lets the fake run end; a test that wants a second run to block must set it back to
    // false.
    bool released_ = false;
    std::exception_ptr listing_failure_;  //!< what the firm listing throws, when set
    testing::ScriptedMessageBoxes boxes_;
    std::function<std::optional<std::string>()> saga_web_banner_;
    std::function<bool()> open_saga_web_;
    MainWindowServices::OpenSettings open_settings_;
};

TEST_F(MainWindowTest, WhileARunGoesRunIsDisabledAndCancelShows) {
    auto window = Make();
    window->show();
    MainWindowViewModel& vm = window->ViewModel();
    // The firms arrive through the event loop after the window is shown, so the buttons are
    // checked once both rows exist.
    ASSERT_TRUE(WaitFor([&] { return vm.FirmList().AllFirmRows().size() == 2; }));
    // "Tallyvane v" is exactly 11 characters, so the version number that follows is left out of
    // the comparison.
    EXPECT_EQ(window->windowTitle().left(11), "Tallyvane v");
    EXPECT_EQ(window->minimumSize(), QSize(820, 600));
    EXPECT_EQ(window->size(), QSize(924, 720));
    EXPECT_TRUE(window->RunButton()->isEnabled());
    EXPECT_FALSE(Shown(window->CancelButton()));
    EXPECT_TRUE(window->ConcurrencyBox()->isEnabled());
    auto* saga_web = window->findChild<QPushButton*>("SagaWebButton");
    ASSERT_NE(saga_web, nullptr);
    EXPECT_EQ(saga_web->text(), "Saga Web…");
    EXPECT_TRUE(saga_web->isEnabled());

    QTest::mouseClick(window->RunButton(), Qt::LeftButton);
    // The click is delivered synchronously, so the running state can be read at once. The fake run
    // is still blocked, which keeps the checks below from racing with its end.
    ASSERT_TRUE(vm.Run().IsRunning());
    EXPECT_FALSE(window->RunButton()->isEnabled());
    EXPECT_TRUE(Shown(window->CancelButton()));
    EXPECT_EQ(window->CancelButton()->text(), "◼ Anulează");
    EXPECT_FALSE(window->ConcurrencyBox()->isEnabled());
    EXPECT_FALSE(saga_web->isEnabled());

    Release();
    // The run ends on its own, but the view model learns of it through the event loop, hence the
    // wait before the widgets are read again.
    ASSERT_TRUE(WaitFor([&] { return !vm.Run().IsRunning(); }));
    EXPECT_TRUE(window->RunButton()->isEnabled());
    EXPECT_FALSE(Shown(window->CancelButton()));
    EXPECT_TRUE(window->ConcurrencyBox()->isEnabled());
    EXPECT_TRUE(saga_web->isEnabled());

    // The cancel button stops a run.
    released_ = false;
    // With the flag cleared the second run blocks like the first, so its end can come from nothing
    // but the cancel button.
    QTest::mouseClick(window->RunButton(), Qt::LeftButton);
    ASSERT_TRUE(vm.Run().IsRunning());
    QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !vm.Run().IsRunning(); }));
    // The fake run returns normally on a stop, so this shows that a cancelled run is told apart
    // from one that finished.
    EXPECT_EQ(vm.Run().LastOutcome(), "cancelled");
    window->close();
    // Asked after the close and with both runs ended, when no callback into the fixture is in
    // progress.
    EXPECT_TRUE(window->ServicesReleasable());
}

TEST_F(MainWindowTest, TheNoteOverTheFirmListSaysWhatTheListingMet) {
    // The Firebird server's own words for a refused login.
    listing_failure_ = std::make_exception_ptr(std::runtime_error(
        "Your user name and password are not defined. Ask your database administrator to set up a Firebird login."));
    auto window = Make();
    window->show();
    MainWindowViewModel& vm = window->ViewModel();
    // A failed listing yields no rows, so the wait is on the failure flag instead of the row
    // count.
    ASSERT_TRUE(WaitFor([&] { return vm.FirmList().FirmLoadFailed(); }));
    auto* note = window->findChild<QLabel*>("FirmLoadFailureText");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(Shown(note));
    EXPECT_EQ(note->text().toStdString(), vm.FirmList().FirmLoadFailureText());
    // The server's English text must have become advice that names the two settings to correct.
    EXPECT_NE(note->text().indexOf("Saga:User și Saga:Password"), -1) << note->text().toStdString();
    // Advice about Saga being closed belongs to another kind of failure and would mislead someone
    // whose password is refused.
    EXPECT_EQ(note->text().indexOf("Saga este închis"), -1) << note->text().toStdString();
}

TEST_F(MainWindowTest, TheSagaWebBannerOpensTheImportWindowOrWaitsForLater) {
    saga_web_banner_ = []() -> std::optional<std::string> {
        return "În Descărcări este o copie Saga Web neimportată: FIRMA_12345678_FB3.zip.";
    };
    // Declared before the windows, because the callback refers to it and must not outlive it.
    int opened = 0;
    open_saga_web_ = [&opened] {
        ++opened;
        return false;
    };
    auto window = Make();
    window->show();
    auto* text = window->findChild<QLabel*>("SagaWebBannerText");
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Shown(text); }));
    EXPECT_EQ(text->text(), "În Descărcări este o copie Saga Web neimportată: FIRMA_12345678_FB3.zip.");
    QTest::mouseClick(window->findChild<QPushButton*>("SagaWebBannerImport"), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    // The import button hides the banner even though the callback returned false.
    EXPECT_FALSE(Shown(text));

    // A second window gets the same banner text and the same counter. The count staying at 1 shows
    // that postponing hides the banner without opening the import window.
    auto again = Make();
    again->show();
    auto* later_text = again->findChild<QLabel*>("SagaWebBannerText");
    ASSERT_TRUE(WaitFor([&] { return Shown(later_text); }));
    QTest::mouseClick(again->findChild<QPushButton*>("SagaWebBannerLater"), Qt::LeftButton);
    EXPECT_FALSE(Shown(later_text));
    EXPECT_EQ(opened, 1);
    window->close();
    again->close();
}

TEST_F(MainWindowTest, TheAccountantNudgeShowsAfterARunOpensTheSettingsAndGoesForGood) {
    std::vector<bool> opened_on_email;
    open_settings_ = [&opened_on_email](bool email_tab, const std::string&, const std::vector<models::FirmInfoPtr>&) {
        opened_on_email.push_back(email_tab);
        // A null result stands for a settings window that saved nothing, so the nudge has no new
        // settings to react to.
        return std::shared_ptr<const SavedSettings>();
    };
    // Released before the window exists, so the run started below ends without further help from
    // the test.
    Release();
    auto window = Make();
    window->show();
    MainWindowViewModel& vm = window->ViewModel();
    ASSERT_TRUE(WaitFor([&] { return vm.FirmList().AllFirmRows().size() == 2; }));
    auto* text = window->findChild<QLabel*>("AccountantNudgeText");
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(Shown(text));
    // The label carries its text while still hidden, so the wording can be checked before any run.
    EXPECT_EQ(text->text(),
              "Rapoartele generate au rândul „Întocmit” necompletat: nu este configurat numele contabilului, iar "
              "operatorul din Saga nu are unul.\nÎl puteți completa din Setări › Firma de contabilitate. Dacă "
              "preferați să semnați de mână, ignorați acest mesaj.");

    QTest::mouseClick(window->RunButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !vm.Run().IsRunning() && Shown(text); }));
    auto* open = window->findChild<QPushButton*>("AccountantNudgeOpenSettings");
    auto* dismiss = window->findChild<QPushButton*>("AccountantNudgeDismiss");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(dismiss, nullptr);
    EXPECT_EQ(open->text(), "Deschide Setări");
    EXPECT_EQ(dismiss->text(), "Nu mai afișa");
    QTest::mouseClick(open, Qt::LeftButton);
    // Comparing the whole vector checks two things: the settings opened once, and not on the
    // e-mail tab.
    EXPECT_EQ(opened_on_email, std::vector<bool>{false});
    // Opening the settings is not a dismissal: the nudge stays until the other button is clicked.
    EXPECT_TRUE(Shown(text));
    QTest::mouseClick(dismiss, Qt::LeftButton);
    EXPECT_FALSE(Shown(text));
    EXPECT_FALSE(vm.Banners().IsAccountantNudgeVisible());
    window->close();
}

TEST_F(MainWindowTest, TheToolbarReadsDiagnosticDespreSetariSagaWeb) {
    auto window = Make();
    window->show();
    std::vector<std::pair<int, QString>> buttons;
    // The names are deliberately not in the expected left-to-right order, so the sort below has to
    // establish it.
    for (const char* name : {"SagaWebButton", "AboutButton", "DiagnosticButton", "SettingsButton"}) {
        auto* button = window->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        // Positions are mapped to the window because x() alone is relative to each button's
        // parent.
        buttons.emplace_back(button->mapTo(window.get(), QPoint()).x(), button->text());
    }
    // Pairs compare by their first member, so the buttons end up ordered by x; the text would
    // matter for equal positions alone.
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons[0].second, "Diagnostic");
    EXPECT_EQ(buttons[1].second, "Despre");
    EXPECT_EQ(buttons[2].second, "Setări");
    EXPECT_EQ(buttons[3].second, "Saga Web…");
    window->close();
}

TEST_F(MainWindowTest, MonthlyShowsTwoPickersAndOtherGranularitiesOneWithTheFileGrouping) {
    auto window = Make();
    window->show();
    MainWindowViewModel& vm = window->ViewModel();
    // Each choice of the granularity list as the user makes it; the last leaves the quarter chosen.
    struct Case {
        int index;
        common::PeriodGranularity granularity;
        // True when two pickers with a dash between them are expected, false for one picker with
        // the file grouping list.
        bool range;
    };
    // Month appears first and again after Year, so the second picker is checked both when it goes
    // away and when it comes back.
    const Case cases[] = {
        {0, common::PeriodGranularity::Month, true},    {2, common::PeriodGranularity::Semester, false},
        {3, common::PeriodGranularity::Year, false},    {0, common::PeriodGranularity::Month, true},
        {1, common::PeriodGranularity::Quarter, false},
    };
    for (const Case& c : cases) {
        window->GranularityBox()->setCurrentIndex(c.index);
        // Qt emits activated() for a user's choice and not for setCurrentIndex(), so the signal is
        // sent by hand to imitate one.
        emit window->GranularityBox()->activated(c.index);
        testing::ProcessEvents();
        const std::string label = window->GranularityBox()->currentText().toStdString();
        EXPECT_EQ(vm.Period().Granularity(), c.granularity) << label;
        EXPECT_TRUE(Shown(window->StartPicker())) << label;
        EXPECT_EQ(Shown(window->PeriodDash()), c.range) << label;
        EXPECT_EQ(Shown(window->EndPicker()), c.range) << label;
        EXPECT_EQ(Shown(window->FileGroupingBox()), !c.range) << label;
        EXPECT_EQ(window->StartPicker()->Granularity(), c.granularity) << label;
        // The pickers and the grouping list share a row and never overlap.
        const auto area = [&window](QWidget* part) { return QRect(part->mapTo(window.get(), QPoint()), part->size()); };
        // Picks whichever widget is visible beside the first picker. The cast gives both branches
        // one pointer type, which the conditional operator needs.
        QWidget* beside = c.range ? static_cast<QWidget*>(window->EndPicker()) : window->FileGroupingBox();
        EXPECT_FALSE(area(window->StartPicker()).intersects(area(beside))) << label;
    }
    EXPECT_EQ(window->FileGroupingBox()->count(), 2);

    // A pick in the picker reaches the view model, and the view model's period reaches the picker.
    QTest::mouseClick(window->StartPicker()->Field(), Qt::LeftButton);
    // Quarters are showing, so cell 3 is the fourth one. It starts in October, whose zero-based
    // month index is 9, the value expected below.
    QTest::mouseClick(window->StartPicker()->Cells()[3], Qt::LeftButton);
    EXPECT_EQ(vm.Period().SelectedMonthIndex(), 9);
    // This time the change starts in the view model, and the list and the pickers have to follow
    // without a click.
    vm.Period().SetSelectedGranularity(RunPeriodViewModel::GranularityChoices().front());
    EXPECT_TRUE(Shown(window->EndPicker()));
    EXPECT_EQ(window->GranularityBox()->currentIndex(), 0);
    vm.Period().SetSelectedEndPeriod(std::chrono::year{2024} / 2 / 1);
    EXPECT_EQ(window->EndPicker()->FaceText()->text(), "Februarie 2024");
    window->close();
}

TEST_F(MainWindowTest, TheTaxIdHeaderStaysOverTheTaxIdsWithAndWithoutAScrollBar) {
    // Two firms fit without a scroll bar and sixty do not; the bar takes width from the rows but
    // not from a header outside the scrolled area.
    for (const int firms : {2, 60}) {
        auto window = Make(firms);
        window->show();
        MainWindowViewModel& vm = window->ViewModel();
        ASSERT_TRUE(WaitFor([&] { return static_cast<int>(vm.FirmList().AllFirmRows().size()) == firms; }));
        testing::ProcessEvents();
        // Gives the x position, in window coordinates, of the first visible label with exactly
        // this text, or -1 when there is none.
        const auto left_edge = [&window](const QString& text) {
            for (QLabel* label : window->findChildren<QLabel*>()) {
                if (label->text() == text && Shown(label)) return label->mapTo(window.get(), QPoint()).x();
            }
            return -1;
        };
        // Without this check two missing labels would both give -1, and the comparison below would
        // pass on nothing.
        EXPECT_NE(left_edge("CUI"), -1);
        EXPECT_EQ(left_edge("CUI"), left_edge("RO1000001")) << firms << " firms";
        window->close();
    }
}

TEST_F(MainWindowTest, ClickingARowTogglesItsFirm) {
    auto window = Make();
    window->show();
    MainWindowViewModel& vm = window->ViewModel();
    ASSERT_TRUE(WaitFor([&] { return vm.FirmList().AllFirmRows().size() == 2; }));
    testing::ProcessEvents();
    QPushButton* row = nullptr;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // Rows are recognised by their tooltip, which holds the firm's full name. BETA SRL is the
        // second firm listed, hence index 1 in the checks below.
        if (button->toolTip() == "BETA SRL") row = button;
    }
    ASSERT_NE(row, nullptr);
    // Firms start out selected, so one click must deselect; the counter then reads one of two.
    ASSERT_TRUE(vm.FirmList().AllFirmRows()[1]->IsSelected());
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_FALSE(vm.FirmList().AllFirmRows()[1]->IsSelected());
    EXPECT_EQ(vm.FirmList().CountsText(), "Firme: 1/2");
    window->close();
}

TEST_F(MainWindowTest, TheBlockedBadgeReadsWholeAndALongOutputFolderIsCutInTheMiddle) {
    const auto settings = std::filesystem::path(::testing::TempDir()) / "main-window-badges-appsettings.json";
    // Blocked firms must stay in the list here, otherwise there would be no badge to measure.
    std::ofstream(settings) << R"({"Firms": {"HideBlocked": false}})";
    MainWindowServices services;
    services.list_firms = [](std::stop_token) {
        repositories::FirmListing listing;
        for (const bool blocked : {false, true}) {
            auto firm = std::make_shared<models::FirmInfo>();
            firm->code = firm->name = blocked ? "BLOCATA SRL" : "ALFA SRL";
            firm->cif = "RO1";
            firm->install_root = "/srv/saga";
            firm->is_blocked = blocked;
            listing.firms.push_back(firm);
        }
        return listing;
    };
    services.registry = std::make_shared<reports::ReportRegistry>(
        std::vector<std::shared_ptr<reports::IReportGenerator>>{std::make_shared<Generator>("balVerS")});
    services.message_boxes = &boxes_;
    services.user_config = std::make_shared<app::UserConfig>(app::UserConfig::Paths{std::nullopt, settings});
    // Kept apart from the rest of the path because the shortened text is later checked to finish
    // with these words.
    const std::string end = "Firme cu sediul în București";
    services.default_output_folder = "/srv/rapoarte/Rapoarte lunare pentru clienții biroului de contabilitate/2025/" +
                                     std::string("Trimestrul al patrulea/") + end;
    MainWindow window(std::move(services));
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.ViewModel().FirmList().AllFirmRows().size() == 2; }));
    testing::ProcessEvents();

    QLabel* blocked = nullptr;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text() == "Blocat" && Shown(label)) blocked = label;
    }
    ASSERT_NE(blocked, nullptr);
    // A label narrower than its text would clip it. The next check asks the same of the badge
    // around it, whose size hint includes its margins.
    EXPECT_GE(blocked->width(), blocked->fontMetrics().horizontalAdvance("Blocat"));
    EXPECT_GE(blocked->parentWidget()->width(), blocked->parentWidget()->sizeHint().width());

    auto* link = window.findChild<QPushButton*>("OutputLink");
    ASSERT_NE(link, nullptr);
    const QString shown = link->text();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("…"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8("Locație rapoarte: /srv"))) << shown.toStdString();
    // The path's end stays, down to its last letter.
    EXPECT_TRUE(shown.endsWith(QString::fromUtf8("sediul în București"))) << shown.toStdString();
    // Having an ellipsis is not enough: the shortened text must itself fit, or the button would
    // clip it a second time.
    EXPECT_LE(link->fontMetrics().horizontalAdvance(shown), link->width());
    // The tooltip keeps the uncut path, so nothing is lost by shortening the link.
    EXPECT_EQ(link->toolTip().toStdString(), "Locație rapoarte: " + window.ViewModel().Run().OutputFolder());
    window.close();
    std::filesystem::remove(settings);
}

//! The output folder's link reads whole whenever it fits the room beside it, short paths and paths
//! that nearly fill it alike, in the window's first size and in a wider one; only a path longer than
//! the room is cut, in its middle.
TEST_F(MainWindowTest, TheOutputFolderLinkReadsWholeWhenItFitsAndIsCutInTheMiddleOnlyWhenNot) {
    auto window = Make();
    window->show();
    MainWindowViewModel& vm = window->ViewModel();
    ASSERT_TRUE(WaitFor([&] { return vm.FirmList().AllFirmRows().size() == 2; }));
    auto* link = window->findChild<QPushButton*>("OutputLink");
    ASSERT_NE(link, nullptr);
    const std::string prefix = "Locație rapoarte: ";
    const std::string longest = "/srv/cabinet/Rapoarte lunare pentru clienții biroului de contabilitate/2025/T4";

    struct Case {
        int window_width;
        std::string folder;
        bool whole;
    };
    // The expectations pair text length with window width: "/home/ana.popescu/Documente/Rapoarte"
    // is cut at 924 px and whole at 1400 px, so the room decides and not a fixed number of
    // characters.
    const std::vector<Case> cases = {
        {924, "/home/bob", true},
        {924, "/home/ana", true},
        {924, "/srv/rapoarte", true},
        {924, "/tmp", true},
        {924, "/var/tmp/tallyvane-demo-ana", true},
        {924, "/home/ana.popescu/Documente/Rapoarte", false},
        {924, longest, false},
        {1400, "/home/ana.popescu/Documente/Rapoarte", true},
        {1400, "/var/tmp/tallyvane-demo-ana/rapoarte-fereastra", true},
        {1400, "/srv/cabinet/Rapoarte lunare ale clienților", true},
    };
    for (const Case& c : cases) {
        window->resize(c.window_width, 720);
        vm.Run().SetOutputFolder(c.folder);
        // Lets the resize and the new folder reach the layout before the text is read, since the
        // cut depends on the button's final width.
        testing::ProcessEvents();
        const std::string whole = prefix + c.folder;
        const QString shown = link->text();
        if (c.whole) {
            EXPECT_EQ(shown.toStdString(), whole) << c.window_width << " px";
        } else {
            // Both ends stay: the start of the path after the caption, and its last letters.
            EXPECT_TRUE(shown.contains(QString::fromUtf8("…"))) << shown.toStdString();
            // For the longest path the four bytes after the caption are "/srv". The slices count
            // bytes, which is harmless here because both ends of the paths that get cut are plain
            // ASCII.
            EXPECT_TRUE(shown.startsWith(QString::fromStdString(prefix + c.folder.substr(0, 4))))
                << shown.toStdString();
            // Seven bytes from the end give "apoarte" for the shorter cut path and "2025/T4" for
            // the longest.
            EXPECT_TRUE(shown.endsWith(QString::fromStdString(c.folder.substr(c.folder.size() - 7))))
                << shown.toStdString();
        }
        // What is shown fits the place the button draws its text in, fractions of a pixel included.
        QStyleOptionButton option;
        option.initFrom(link);
        // The style's contents rectangle leaves out the frame and padding, so it is a stricter
        // bound than the button's width.
        const QRect place = link->style()->subElementRect(QStyle::SE_PushButtonContents, &option, link);
        // The floating-point metrics keep fractions that whole-pixel metrics round away, so text
        // too wide by less than a pixel is caught.
        EXPECT_LE(QFontMetricsF(link->font()).horizontalAdvance(shown), place.width()) << shown.toStdString();
        EXPECT_EQ(link->toolTip().toStdString(), whole);
    }
    window->close();
}

//! The status line that says an office works without a local Saga names the folder and its end, as
//! long as the folder's path may be: in a window 1,400 px wide (an office's usual screen) it is read
//! whole, on one line or wrapped onto two.
TEST_F(MainWindowTest, TheStatusLineOfAnOfficeWithoutALocalSagaReadsWholeAt1400Px) {
    const std::string folder = "/home/ana.popescu/.local/share/Tallyvane/fara-saga-copii-saga-web-clienti";
    MainWindowServices services;
    // The folder is captured by value, so the callback does not depend on the test's local
    // variable.
    services.list_firms = [folder](std::stop_token) {
        repositories::FirmListing listing;
        for (int i = 1; i <= 12; ++i) {
            auto firm = std::make_shared<models::FirmInfo>();
            firm->code = firm->name = "FIRMA " + std::to_string(i) + " SRL";
            firm->cif = "RO" + std::to_string(1000000 + i);
            // The firms come from a different root than the folder that fails, so they remain
            // listed while the local install is missing.
            firm->install_root = "/var/lib/tallyvane/sagaweb";
            listing.firms.push_back(firm);
        }
        // The failure is stored in the listing instead of thrown: throwing would lose the twelve
        // firms, and the status line under test needs both.
        listing.install_failure = std::make_exception_ptr(
            connection::FileNotFoundException("Baza de date config.fdb nu a fost găsită.", folder + "/config.fdb"));
        listing.failed_installs.push_back({folder, listing.install_failure});
        return listing;
    };
    services.registry = std::make_shared<reports::ReportRegistry>(
        std::vector<std::shared_ptr<reports::IReportGenerator>>{std::make_shared<Generator>("balVerS")});
    services.message_boxes = &boxes_;
    services.default_output_folder = "/tmp";
    MainWindow window(std::move(services));
    window.resize(1400, 900);
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.ViewModel().FirmList().AllFirmRows().size() == 12; }));
    auto* status = window.findChild<QLabel*>("StatusText");
    ASSERT_NE(status, nullptr);
    const QString text = status->text();
    ASSERT_TRUE(text.startsWith(QString::fromUtf8("Nu este configurată nicio instalare Saga locală")))
        << text.toStdString();
    ASSERT_TRUE(text.endsWith(QString::fromUtf8("Sunt listate copiile Saga Web (12).")));
    testing::ProcessEvents();

    const int width = status->contentsRect().width();
    const bool one_line = status->fontMetrics().horizontalAdvance(text) <= width;
    // A wrapped label counts as readable when it is at least as tall as its text needs at its
    // current width; otherwise the last line would be cut off.
    const bool wrapped = status->wordWrap() && status->height() >= status->heightForWidth(status->width());
    EXPECT_TRUE(one_line || wrapped) << "needs " << status->fontMetrics().horizontalAdvance(text) << " px, has "
                                     << width << " px and " << status->height() << " px of height";
    // geometry() is in the parent's coordinates, so its right edge can be compared directly with
    // the parent's width.
    EXPECT_LE(status->geometry().right(), status->parentWidget()->width());
    // A missing local install is told in the status line alone, without a message box to dismiss.
    EXPECT_TRUE(boxes_.shown.empty());
    window.close();
}

}  // namespace
}  // namespace tallyvane::ui
