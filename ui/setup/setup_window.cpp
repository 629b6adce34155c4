/*
 * Lays out the fixed-width dialog that asks for the Saga folder and ties its widgets to a
 * SetupWindowViewModel. The constructor creates the view model first, since the rows and buttons
 * bind to it, and sizes the window last, once the grid is complete. Typed text flows to the view
 * model and comes back through SagaFolderChanged, the same path a scanned or picked folder takes
 * into the field. The commands reach windows only through the seams, lambdas that open a modal
 * dialog or close this one. The first show queues the automatic scan.
 */
#include "ui/setup/setup_window.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/dialogs/message_box.h"
#include "app/dialogs/view_binding.h"
#include "app/dialogs/window_extensions.h"
#include "app/theme/theme.h"
#include "app/theme/theme_brushes.h"
#include "app/viewmodel/command.h"
#include "ui/saga/saga_install_scan_view_model.h"
#include "ui/saga/saga_install_scan_window.h"
#include "ui/setup/setup_window_view_model.h"

namespace tallyvane::ui {

namespace {

constexpr int kWidth = 640;
// A floor, not a fixed height: ShowErrors goes above it when the content needs more.
constexpr int kMinimumHeight = 320;

// The button is returned without a parent; the layout it is added to hands it to the dialog.
// Auto-default is off because a focused auto-default button in a Qt dialog takes Enter for itself,
// and Enter has to stay with the save button.
QPushButton* NewButton(const char* text, int min_width) {
    auto* button = new QPushButton(QString::fromUtf8(text));
    button->setMinimumWidth(min_width);
    button->setFixedHeight(38);
    button->setAutoDefault(false);
    return button;
}

QLabel* IntroLabel(const SetupWindowViewModel& vm) {
    auto* intro = new QLabel(QString::fromStdString(vm.IntroText()));
    intro->setWordWrap(true);
    intro->setContentsMargins(0, 0, 0, 16);
    return intro;
}

//! Why the settings were not usable, in the danger colour.
QLabel* ErrorLabel() {
    auto* error = new QLabel();
    error->setObjectName("error");
    error->setWordWrap(true);
    // Messages carry paths and line breaks; Qt's automatic detection could take one for rich text
    // and swallow both.
    error->setTextFormat(Qt::PlainText);
    error->setContentsMargins(0, 0, 0, 16);
    // palette() gives a copy, so the change counts only once it is set back on the label.
    QPalette danger = error->palette();
    danger.setColor(QPalette::WindowText,
                    app::ThemeBrushes::Lookup("DangerFgBrush", QBrush(QColor(0xB2, 0x22, 0x22))).color());
    error->setPalette(danger);
    return error;
}

//! "Folder Saga:", its field, and the buttons that find or pick the folder.
void AddFolderField(QGridLayout* grid, SetupWindowViewModel& vm, QObject* context) {
    auto* label = new QLabel("Folder Saga:");
    label->setContentsMargins(0, 0, 0, 6);
    grid->addWidget(label, 2, 0);
    auto* field_row = new QHBoxLayout();
    field_row->setSpacing(8);
    field_row->setContentsMargins(0, 0, 0, 12);
    auto* folder = new QLineEdit();
    folder->setObjectName("sagaFolder");
    folder->setFixedHeight(38);
    label->setBuddy(folder);
    QPushButton* autodetect = NewButton("Autodetect", 120);
    QPushButton* browse = NewButton("Răsfoiește...", 120);
    field_row->addWidget(folder, 1);
    field_row->addWidget(autodetect);
    field_row->addWidget(browse);
    grid->addLayout(field_row, 3, 0);
    app::ViewBinding::BindCommand(autodetect, vm.AutodetectCommand());
    app::ViewBinding::BindCommand(browse, vm.BrowseCommand());
    // textEdited fires for the user's edits but not for setText, so filling the field from the
    // view model does not echo back into it.
    QObject::connect(folder, &QLineEdit::textEdited, context,
                     [&vm](const QString& text) { vm.SetSagaFolder(text.toStdString()); });
    // After a keystroke the field already holds the new text, and the comparison skips setText,
    // which would throw the cursor to the end. Inserting a letter in the middle of "/srv/saga"
    // therefore leaves the cursor where it was.
    QObject::connect(&vm, &SetupWindowViewModel::SagaFolderChanged, context, [folder, &vm] {
        const QString text = QString::fromStdString(vm.SagaFolder());
        if (folder->text() != text) folder->setText(text);
    });
}

}  // namespace

SetupWindow::SetupWindow(const app::UserConfig& settings, const std::string& error_text,
                         std::shared_ptr<discovery::ISagaInstallScanner> scanner, app::IMessageBoxes* messages)
    : own_messages_(messages == nullptr ? std::make_unique<app::QtMessageBoxes>() : nullptr),
      scanner_(std::move(scanner)) {
    // MakeSeams reads own_messages_, which the initializer list has filled by now. The view model
    // is a Qt child of the window, so the raw pointer needs no delete.
    view_model_ = new SetupWindowViewModel(settings, error_text, MakeSeams(messages), this);
    SetupWindowViewModel& vm = *view_model_;
    setWindowTitle("Tallyvane — Configurare inițială");
    setFixedSize(kWidth, kMinimumHeight);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setVerticalSpacing(0);
    grid->addWidget(IntroLabel(vm), 0, 0);
    QLabel* error = ErrorLabel();
    grid->addWidget(error, 1, 0);
    AddFolderField(grid, vm, this);
    // Row 4 is empty and takes the spare height, which keeps the buttons in row 5 at the bottom
    // edge.
    grid->setRowStretch(4, 1);
    AddButtons(grid);
    // Has to come after every row is added, because it measures the whole grid.
    ShowErrors(grid, error);
}

// The lambdas capture this window, so the seams must not be used after it is gone. A null
// `messages` falls back to own_messages_, created in exactly that case.
SetupWindowViewModel::Seams SetupWindow::MakeSeams(app::IMessageBoxes* messages) {
    SetupWindowViewModel::Seams seams;
    seams.messages = messages != nullptr ? messages : own_messages_.get();
    seams.close = [this](bool result) { app::WindowExtensions::CloseWithResult(*this, result); };
    seams.pick_installation = [this](const std::string& current) -> std::optional<connection::SagaInstall> {
        // The scan window lives on the stack and `chosen` refers into its view model, so path and
        // product are copied out before the lambda returns. Cancelling and accepting without a
        // candidate both give nullopt.
        SagaInstallScanWindow scan(scanner_, current);
        if (!app::WindowExtensions::ShowDialog(scan)) return std::nullopt;
        const auto& chosen = scan.ViewModel().ChosenCandidate();
        if (!chosen) return std::nullopt;
        return connection::SagaInstall{chosen->path, chosen->product};
    };
    seams.pick_folder = [this](const std::string& title,
                               const std::optional<std::string>& start) -> std::optional<std::string> {
        const QString folder = QFileDialog::getExistingDirectory(this, QString::fromStdString(title),
                                                                 QString::fromStdString(start.value_or("")));
        // Qt returns an empty string when the picker is cancelled.
        if (folder.isEmpty()) return std::nullopt;
        return folder.toStdString();
    };
    return seams;
}

void SetupWindow::AddButtons(QGridLayout* grid) {
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    buttons->addStretch(1);
    QPushButton* save = NewButton("Salvează și pornește", 170);
    app::Theme::SetStyleClasses(save, {"primary"});
    // Enter pressed in the folder field triggers this button.
    save->setDefault(true);
    QPushButton* cancel = NewButton("Anulează", 96);
    SetCancelButton(cancel);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0);
    app::ViewBinding::BindCommand(save, view_model_->SaveCommand());
    app::ViewBinding::BindCommand(cancel, view_model_->CancelCommand());
}

void SetupWindow::ShowErrors(QGridLayout* grid, QLabel* error) {
    SetupWindowViewModel& vm = *view_model_;
    // Runs for each changed message. A hidden label takes no room in the grid, so visibility is
    // set before measuring. A content height of 250 keeps the window at 320, while 410 makes it
    // 410.
    const auto show_error = [this, grid, error, &vm] {
        error->setText(QString::fromStdString(vm.ErrorMessage()));
        error->setVisible(vm.HasError());
        // Not resizable, yet every failure line and the whole note stay readable: the window grows
        // to its content's height.
        grid->activate();
        setFixedSize(kWidth, std::max(kMinimumHeight, grid->totalHeightForWidth(kWidth)));
    };
    QObject::connect(&vm, &SetupWindowViewModel::ErrorMessageChanged, this, show_error);
    // The initial message was set in the view model's constructor without a signal, so it is shown
    // by hand here.
    show_error();
}

// Defined here because the header only forward-declares IMessageBoxes, and unique_ptr needs the
// complete type to delete it.
SetupWindow::~SetupWindow() = default;

// Show events arrive again whenever the window is hidden and reshown; opened_ limits the automatic
// scan to the first one. The zero timer lets this event finish before the modal scan starts its
// own event loop, and drops the call if the view model is destroyed first.
void SetupWindow::showEvent(QShowEvent* event) {
    app::AppDialog::showEvent(event);
    if (opened_) return;
    opened_ = true;
    QTimer::singleShot(0, view_model_, [vm = view_model_] { vm->AutoScanIfEmpty(); });
}

}  // namespace tallyvane::ui
