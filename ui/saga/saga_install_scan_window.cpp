/*
 * Builds a fixed-size dialog around a framed box that shows one of four stacked pages, and ties it
 * to a view model that runs the scan. The constructor creates the widgets first, then connects the
 * buttons, and lets FollowScan wire the view model's signals and paint the first state. The scan
 * starts only after the first show, so those connections already exist when its signals arrive.
 * The selected row travels both ways between the list and the view model, and the dialog closes
 * through a callback the view model was given.
 */
#include "ui/saga/saga_install_scan_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "app/dialogs/view_binding.h"
#include "app/dialogs/window_extensions.h"
#include "app/theme/theme.h"
#include "app/theme/theme_brushes.h"
#include "app/viewmodel/command.h"
#include "core/discovery/saga_install_scanner.h"
#include "ui/saga/saga_install_scan_view_model.h"

namespace tallyvane::ui {

namespace {

// The brush's color becomes "#rrggbb" text for a style sheet, without its alpha. A fallback of
// QColor(0x59, 0x59, 0x59), when used, gives "#595959".
QString Css(const char* key, QColor fallback) {
    return app::ThemeBrushes::Lookup(key, QBrush(fallback)).color().name();
}

//! What the scan's box shows, one page at a time: nothing yet, the search, the installations found
//! or that none was found.
struct ScanPages {
    // The struct only carries pointers. The box holds the layout and becomes the parent of the
    // four pages, so it can be copied into lambdas without any ownership question.
    QFrame* box;
    QStackedLayout* states;
    QWidget* blank;
    QWidget* scanning;
    QListWidget* list;
    QWidget* empty;
};

QWidget* ScanningPage() {
    auto* scanning = new QWidget();
    auto* scanning_row = new QHBoxLayout(scanning);
    scanning_row->setSpacing(12);
    // This stretch and the one after the label share the spare width, which centres the bar and
    // its text.
    scanning_row->addStretch(1);
    auto* spinner = new QProgressBar();
    // A range of 0 to 0 puts the progress bar in its busy mode, for work whose length is not
    // known.
    spinner->setRange(0, 0);
    spinner->setFixedSize(180, 6);
    spinner->setTextVisible(false);
    scanning_row->addWidget(spinner, 0, Qt::AlignVCenter);
    scanning_row->addWidget(new QLabel("Caut..."), 0, Qt::AlignVCenter);
    scanning_row->addStretch(1);
    return scanning;
}

QListWidget* CandidateList() {
    auto* list = new QListWidget();
    // The list is looked up by this name with findChild, so renaming it breaks that lookup.
    list->setObjectName("candidates");
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet("QListWidget { background: transparent; } QListWidget::item { padding: 4px 6px; }");
    return list;
}

QWidget* EmptyPage() {
    auto* empty = new QWidget();
    auto* empty_lines = new QVBoxLayout(empty);
    empty_lines->setSpacing(6);
    empty_lines->addStretch(1);
    auto* nothing = new QLabel("Nu am găsit nicio instalare Saga.");
    QFont bold = nothing->font();
    bold.setWeight(QFont::DemiBold);
    nothing->setFont(bold);
    nothing->setAlignment(Qt::AlignHCenter);
    auto* hint = new QLabel("Folosiți butonul \u201ERăsfoiește…\" pentru a alege manual.");
    hint->setAlignment(Qt::AlignHCenter);
    hint->setStyleSheet(QString("color: %1;").arg(Css("NeutralSubtleFgBrush", QColor(0x59, 0x59, 0x59))));
    empty_lines->addWidget(nothing);
    empty_lines->addWidget(hint);
    empty_lines->addStretch(1);
    return empty;
}

ScanPages BuildPages() {
    auto* box = new QFrame();
    box->setObjectName("scanBox");
    // The selector names the frame itself because QLabel and QListWidget are QFrames too: a rule
    // for plain QFrame would draw the border around them as well.
    box->setStyleSheet(
        QString("QFrame#scanBox { border: 1px solid %1; }").arg(Css("NeutralBorderBrush", QColor(0xE5, 0xE7, 0xEA))));
    auto* states = new QStackedLayout(box);
    states->setContentsMargins(6, 6, 6, 6);
    // The pages are created without a parent; adding them to the layout below hands them to the
    // box.
    const ScanPages pages{box, states, new QWidget(), ScanningPage(), CandidateList(), EmptyPage()};
    // The braces need one common element type, hence the cast of the list. The blank page goes in
    // first, and a stacked layout makes its first widget the current one.
    for (QWidget* page : {pages.blank, pages.scanning, static_cast<QWidget*>(pages.list), pages.empty}) {
        states->addWidget(page);
    }
    return pages;
}

//! "Selectează", the default, and "Anulează", on the right.
std::pair<QPushButton*, QPushButton*> AddButtons(QVBoxLayout* content) {
    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 16, 0, 0);
    buttons->setSpacing(12);
    buttons->addStretch(1);
    auto* select = new QPushButton("Selectează");
    auto* cancel = new QPushButton("Anulează");
    for (QPushButton* button : {select, cancel}) {
        button->setMinimumWidth(122);
        button->setFixedHeight(38);
        // An auto-default button takes over Enter when it gets the focus. With that off, Enter
        // stays with the button made default below.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    app::Theme::SetStyleClasses(select, {"primary"});
    select->setDefault(true);
    // Until this call the row belongs to no widget; attaching it gives both buttons the window as
    // parent.
    content->addLayout(buttons);
    return {select, cancel};
}

//! Shows the page of the scan's state and the installations found, and keeps the selection in step
//! both ways.
void FollowScan(SagaInstallScanViewModel& vm, const ScanPages& pages, QPushButton* select, QObject* context) {
    QListWidget* list = pages.list;
    // The lambda outlives this call inside the connections, so it copies the page pointers and
    // refers to the view model, which must live as long as they do. Scanning is tested first and
    // wins over results; when none of the three states holds, the blank page shows.
    const auto show_state = [pages, select, &vm] {
        pages.states->setCurrentWidget(vm.IsScanning()     ? pages.scanning
                                       : vm.HasResults()   ? static_cast<QWidget*>(pages.list)
                                       : vm.HasNoResults() ? pages.empty
                                                           : pages.blank);
        select->setEnabled(vm.HasResults());
    };
    QObject::connect(&vm, &SagaInstallScanViewModel::IsScanningChanged, context, show_state);
    QObject::connect(&vm, &SagaInstallScanViewModel::ResultsChanged, context, [list, show_state, &vm] {
        // Rows are rebuilt in the order of Candidates(), so a row number is also an index into it.
        // Both selection handlers below depend on that.
        list->clear();
        for (const auto& candidate : vm.Candidates()) list->addItem(QString::fromStdString(candidate.DisplayText()));
        show_state();
    });
    QObject::connect(&vm, &SagaInstallScanViewModel::SelectedIndexChanged, context, [list, &vm] {
        // No selection becomes row -1, which is how QListWidget says that no row is current.
        const int row = vm.SelectedIndex() ? static_cast<int>(*vm.SelectedIndex()) : -1;
        // Setting the row fires currentRowChanged, which calls back into the view model. The
        // comparison ends that round trip once both sides agree.
        if (list->currentRow() != row) list->setCurrentRow(row);
    });
    // The opposite mapping: row 1 becomes index 1, and -1 becomes nullopt before the cast to an
    // unsigned type could turn it into a huge index.
    QObject::connect(list, &QListWidget::currentRowChanged, context, [&vm](int row) {
        vm.SetSelectedIndex(row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row)));
    });
    // No signal has fired yet, so the page and the select button are set once by hand.
    show_state();
}

}  // namespace

SagaInstallScanWindow::SagaInstallScanWindow(std::shared_ptr<discovery::ISagaInstallScanner> scanner,
                                             const std::string& current_path, app::IUiDispatcher* dispatcher,
                                             QWidget* parent)
    : app::AppDialog(parent),
      view_model_(new SagaInstallScanViewModel(
          std::move(scanner), current_path,
          [this](bool result) { app::WindowExtensions::CloseWithResult(*this, result); }, dispatcher, this)) {
    setWindowTitle("Detectare instalări Saga");
    setFixedSize(540, 420);
    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(20, 20, 20, 20);
    // The layout adds no gaps of its own: the prompt's bottom margin of 12 and the button row's
    // top margin of 16 supply them.
    content->setSpacing(0);
    auto* prompt = new QLabel("Selectați instalarea Saga pe care doriți să o folosiți:");
    prompt->setContentsMargins(0, 0, 0, 12);
    content->addWidget(prompt);
    const ScanPages pages = BuildPages();
    content->addWidget(pages.box, 1);
    const auto [select, cancel] = AddButtons(content);
    SetCancelButton(cancel);

    SagaInstallScanViewModel& vm = *view_model_;
    // The command is the connection's context, so the connection ends with it. The button's
    // enabled state comes from FollowScan.
    QObject::connect(select, &QPushButton::clicked, vm.SelectCommand(), [&vm] { vm.SelectCommand()->Execute(); });
    app::ViewBinding::BindCommand(cancel, vm.CancelCommand());
    FollowScan(vm, pages, select, this);
}

SagaInstallScanWindow::~SagaInstallScanWindow() = default;

// A window can be shown more than once, so the flag is set before the scan is queued and later
// shows return early. The view model is the timer's context: if it is destroyed before the event
// loop gets to the timer, the scan does not start.
void SagaInstallScanWindow::showEvent(QShowEvent* event) {
    app::AppDialog::showEvent(event);
    if (scanned_) return;
    scanned_ = true;
    // Once the window is on screen, not while it is being shown.
    QTimer::singleShot(0, view_model_, [vm = view_model_] { vm->StartScan(); });
}

}  // namespace tallyvane::ui
