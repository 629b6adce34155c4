/*
 * Builds the import dialog in code and keeps it in step with its view model. Each widget registers
 * a small update function under the names of the properties it shows; one connection to
 * PropertyChanged looks the name up and runs those functions. The two lists are rebuilt whole
 * whenever their property changes, while edits inside a row go straight to the row's object. User
 * actions travel the other way, through bound commands or, for dropped files, through a direct
 * call. The view model must exist before any part is built, because registering an update also
 * runs it.
 */
#include "ui/saga/saga_web_import_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/dialogs/elided_label.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/view_binding.h"
#include "app/dialogs/widget_texts.h"
#include "app/theme/theme.h"
#include "app/theme/theme_brushes.h"
#include "app/viewmodel/command.h"
#include "ui/saga/saga_web_import_view_model.h"

namespace tallyvane::ui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The fallback is used when the theme has no brush under this key.
QColor Brush(std::string_view key, QColor fallback) { return app::ThemeBrushes::Lookup(key, QBrush(fallback)).color(); }

// Plain text is forced because a label otherwise guesses the format, and a file or firm name
// containing markup characters could be shown as rich text.
QLabel* Wrapped(const QString& text = QString()) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetBold(QWidget* widget) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

// The size is in pixels, not points: 11 means letters of 11 pixels whatever the screen's
// resolution.
void SetPointSize(QWidget* widget, int pixels) {
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

// The widget takes ownership of the effect and deletes an earlier one if it had any.
void SetOpacity(QWidget* widget, double opacity) {
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(opacity);
    widget->setGraphicsEffect(effect);
}

QPushButton* Button(const QString& text) {
    auto* button = new QPushButton(text);
    // Buttons in a dialog are auto-default unless told otherwise, and pressing Enter in a firm's
    // name field could then click one of them.
    button->setAutoDefault(false);
    return button;
}

//! A scrolling list of rows whose content keeps the window's background.
QScrollArea* RowArea(QBoxLayout*& rows, const char* name) {
    auto* area = new QScrollArea();
    area->setObjectName(name);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget();
    content->setObjectName(QString(name) + "Content");
    // The selector names this one widget, so the transparent background is not inherited by the
    // rows and their controls.
    content->setStyleSheet(QString("QWidget#%1Content { background: transparent; }").arg(name));
    rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // This stretch stays the last item and pushes the rows to the top. ClearRows and the rebuild
    // methods rely on it: rows are inserted in front of it.
    rows->addStretch(1);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

//! Removes a list's rows, keeping the stretch at its end.
void ClearRows(QBoxLayout* rows) {
    // Stops at one item, the stretch. takeAt hands the item over to the caller, and deleting the
    // item does not delete its widget, so both are deleted; the widget takes its children and
    // their connections with it.
    while (rows->count() > 1) {
        QLayoutItem* item = rows->takeAt(0);
        delete item->widget();
        delete item;
    }
}

//! The local paths of dropped or dragged files; empty when the data carries none.
std::vector<std::string> LocalPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        // Links to web pages also arrive as URLs and are passed over here.
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

//! Takes dragged or dropped files as a copy, and refuses anything else; the files' paths, none when refused.
std::vector<std::string> AcceptFiles(QDropEvent* event) {
    // Drag-enter and drag-move events derive from the drop event in Qt, so the same test serves
    // all three stages. It asks only whether there is a local path; sorting out file types is left
    // to the view model.
    std::vector<std::string> paths = LocalPaths(event->mimeData());
    if (paths.empty()) {
        event->ignore();
        return paths;
    }
    // Copy is set explicitly rather than taking the proposed action. If a move were accepted, the
    // program the files come from could remove them after the drop.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return paths;
}

std::optional<std::string> PickFolder(QWidget* parent, const std::string& title) {
    const QString folder = QFileDialog::getExistingDirectory(parent, Q(title));
    // A cancelled dialog returns an empty string, which becomes "no choice" here.
    if (folder.isEmpty()) return std::nullopt;
    return folder.toStdString();
}

std::vector<std::string> PickFiles(QWidget* parent, const std::string& title, const std::string& filter_name,
                                   const std::vector<std::string>& patterns) {
    QStringList globs;
    for (const auto& pattern : patterns) globs << Q(pattern);
    const QStringList files =
        QFileDialog::getOpenFileNames(parent, Q(title), QString(), Q(filter_name) + " (" + globs.join(' ') + ")");
    std::vector<std::string> paths;
    for (const QString& file : files) paths.push_back(file.toStdString());
    return paths;
}

QWidget* Intro() {
    QLabel* intro = Wrapped(
        "Pentru o firmă din Saga Web, descărcați din portalul Saga Web copia ei de siguranță (fișierul .zip) și "
        "importați-o aici. Rapoartele se fac apoi din copie, ca pentru orice firmă din listă, și arată data copiei.");
    intro->setContentsMargins(0, 0, 0, 10);
    return intro;
}

}  // namespace

// The order matters: the message boxes are chosen while seams is still intact, FillSeams completes
// it, and only then is it moved into the view model. The Build methods follow, since they read
// view_model_ at once. The view model is a child of the window and is deleted with it.
SagaWebImportWindow::SagaWebImportWindow(std::shared_ptr<sagaweb::SagaWebImporter> importer,
                                         std::function<std::optional<std::string>()> downloads_resolver,
                                         SagaWebImportViewModel::Seams seams, QWidget* parent)
    : app::AppDialog(parent),
      own_messages_(seams.messages == nullptr ? std::make_unique<app::QtMessageBoxes>() : nullptr) {
    FillSeams(seams);
    view_model_ =
        new SagaWebImportViewModel(std::move(importer), std::move(downloads_resolver), std::move(seams), this);
    connect(view_model_, &SagaWebImportViewModel::PropertyChanged, this, [this](const QString& name) {
        // Properties that no widget has registered for are simply ignored.
        const auto found = bindings_.find(name);
        if (found == bindings_.end()) return;
        for (const auto& apply : found->second) apply();
    });

    setWindowTitle("Firme Saga Web — copii de siguranță");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(720, 700);
    setMinimumSize(560, 480);
    setAcceptDrops(true);
    auto* grid = new QVBoxLayout(this);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->setSpacing(0);
    grid->addWidget(Intro());
    grid->addWidget(BuildDownloads());
    // Only the imported firms have a stretch factor, so this part takes the extra height when the
    // window grows.
    grid->addWidget(BuildImported(), 1);
    grid->addWidget(BuildStatus());
    grid->addWidget(BuildProgress());
    grid->addLayout(BuildButtons());
}

// Fills in only what the caller left empty, so a test can replace a single dialog and keep the
// rest. The dispatcher and the import function are passed on as they came.
void SagaWebImportWindow::FillSeams(SagaWebImportViewModel::Seams& seams) {
    if (seams.messages == nullptr) seams.messages = own_messages_.get();
    // Goes through closeEvent like the title bar's button, so a running batch holds the window
    // open in this case too.
    if (!seams.close) seams.close = [this] { close(); };
    if (!seams.pick_folder) seams.pick_folder = [this](const std::string& title) { return PickFolder(this, title); };
    if (!seams.pick_files) {
        seams.pick_files = [this](const std::string& title, const std::string& filter_name,
                                  const std::vector<std::string>& patterns) {
            return PickFiles(this, title, filter_name, patterns);
        };
    }
}

QWidget* SagaWebImportWindow::BuildStatus() {
    SagaWebImportViewModel& vm = *view_model_;
    QLabel* status = Wrapped();
    status->setObjectName("StatusText");
    status->setContentsMargins(0, 10, 0, 0);
    // Lets the user select and copy the results, for instance an error text.
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // vm is itself a reference, so capturing it by reference refers to the view model and not to a
    // local that ends with this method. The other bindings in this class do the same.
    Bind({"StatusText"}, [status, &vm] {
        status->setText(Q(vm.StatusText()));
        status->setVisible(!vm.StatusText().empty());
    });
    return status;
}

//! A thin bar that moves while an import runs.
QWidget* SagaWebImportWindow::BuildProgress() {
    SagaWebImportViewModel& vm = *view_model_;
    // The bar sits in a holder so that hiding it also removes the margin above it.
    auto* progress_holder = new QWidget();
    auto* progress_layout = new QVBoxLayout(progress_holder);
    progress_layout->setContentsMargins(0, 6, 0, 0);
    auto* progress = new QProgressBar();
    // An equal minimum and maximum of 0 make Qt show a moving bar with no percentage; the batch
    // gives no measure of how far it is.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(6);
    progress_layout->addWidget(progress);
    Bind({"IsBusy"}, [progress_holder, &vm] { progress_holder->setVisible(vm.IsBusy()); });
    return progress_holder;
}

//! "Oprește" while an import runs, and "Închide", which waits for it.
QBoxLayout* SagaWebImportWindow::BuildButtons() {
    SagaWebImportViewModel& vm = *view_model_;
    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 12, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    QPushButton* stop = Button("Oprește");
    app::ViewBinding::BindCommand(stop, vm.CancelCommand());
    QPushButton* close_button = Button("Închide");
    app::ViewBinding::BindCommand(close_button, vm.CloseCommand());
    // The two buttons trade places in use: stopping is offered only during a batch, and closing
    // only outside one. closeEvent applies the same condition to the other ways of closing.
    Bind({"IsBusy"}, [stop, close_button, &vm] {
        stop->setVisible(vm.IsBusy());
        close_button->setEnabled(!vm.IsBusy());
    });
    buttons->addWidget(stop);
    buttons->addWidget(close_button);
    SetCancelButton(close_button);
    return buttons;
}

SagaWebImportWindow::~SagaWebImportWindow() = default;

// Stores the function under each name and runs it once right away, so the widget starts with the
// current value. Everything it uses must therefore be ready before Bind is called. It may run
// several times for one change when more than one of its names is announced, so it should only
// copy state to widgets.
void SagaWebImportWindow::Bind(std::initializer_list<const char*> names, std::function<void()> apply) {
    for (const char* name : names) bindings_[QString::fromLatin1(name)].push_back(apply);
    apply();
}

QWidget* SagaWebImportWindow::BuildDownloads() {
    auto* area = new QWidget();
    auto* stack = new QVBoxLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addLayout(BuildFolderLine());
    stack->addLayout(BuildFolderButtons());
    stack->addWidget(BuildDownloadsHeadline());
    stack->addWidget(BuildOlderHiddenNote());
    stack->addWidget(BuildCandidates());
    stack->addLayout(BuildImportActions());
    return area;
}

QBoxLayout* SagaWebImportWindow::BuildFolderLine() {
    SagaWebImportViewModel& vm = *view_model_;
    auto* folder_line = new QHBoxLayout();
    folder_line->setSpacing(6);
    folder_line->addWidget(new QLabel("Folderul cu copiile descărcate:"), 0, Qt::AlignVCenter);
    auto* folder = new app::ElidedLabel();
    folder->setObjectName("FolderText");
    SetBold(folder);
    Bind({"FolderText"}, [folder, &vm] {
        folder->setText(Q(vm.FolderText()));
        // A long path is shortened in the label, so the tooltip carries it in full.
        folder->setToolTip(Q(vm.FolderText()));
    });
    folder_line->addWidget(folder, 1, Qt::AlignVCenter);
    return folder_line;
}

QBoxLayout* SagaWebImportWindow::BuildFolderButtons() {
    SagaWebImportViewModel& vm = *view_model_;
    auto* folder_buttons = new QHBoxLayout();
    folder_buttons->setContentsMargins(0, 0, 0, 6);
    folder_buttons->setSpacing(8);
    QPushButton* refresh = Button("Reîmprospătează");
    app::ViewBinding::BindCommand(refresh, vm.RefreshCommand());
    QPushButton* choose = Button("Alege folderul…");
    app::ViewBinding::BindCommand(choose, vm.ChooseFolderCommand());
    QPushButton* downloads = Button("Folosește Descărcări");
    app::ViewBinding::BindCommand(downloads, vm.UseDownloadsCommand());
    // Going back to the downloads is offered only while another folder is in use.
    Bind({"IsFolderChosen"}, [downloads, &vm] { downloads->setVisible(vm.IsFolderChosen()); });
    for (QPushButton* button : {refresh, choose, downloads}) folder_buttons->addWidget(button);
    folder_buttons->addStretch(1);
    return folder_buttons;
}

QWidget* SagaWebImportWindow::BuildDownloadsHeadline() {
    SagaWebImportViewModel& vm = *view_model_;
    QLabel* headline = Wrapped();
    headline->setObjectName("DownloadsText");
    SetBold(headline);
    Bind({"DownloadsText"}, [headline, &vm] {
        headline->setText(Q(vm.DownloadsText()));
        headline->setVisible(!vm.DownloadsText().empty());
    });
    return headline;
}

//! The note of the older copies left out of the list.
QWidget* SagaWebImportWindow::BuildOlderHiddenNote() {
    SagaWebImportViewModel& vm = *view_model_;
    auto* note = new QFrame();
    note->setObjectName("OlderHidden");
    // The rule is tied to the frame's object name, so the coloured background and rounded corners
    // do not spread to the label inside.
    note->setStyleSheet(QString("QFrame#OlderHidden { background: %1; border-radius: 2px; }")
                            .arg(Brush("WarningBgBrush", QColor(0xFF, 0xF8, 0xC8)).name()));
    auto* note_layout = new QVBoxLayout(note);
    note_layout->setContentsMargins(8, 4, 8, 4);
    QLabel* note_text = Wrapped();
    note_text->setStyleSheet(
        QString("color: %1; background: transparent;").arg(Brush("WarningFgBrush", QColor(0x66, 0x3C, 0x00)).name()));
    note_layout->addWidget(note_text);
    // The text and the visibility are separate properties, and either may be announced first. A
    // missing text is shown as empty, while the note is hidden by the flag.
    Bind({"OlderHiddenText", "HasOlderHidden"}, [note, note_text, &vm] {
        note_text->setText(Q(vm.OlderHiddenText().value_or("")));
        note->setVisible(vm.HasOlderHidden());
    });
    return note;
}

QWidget* SagaWebImportWindow::BuildCandidates() {
    SagaWebImportViewModel& vm = *view_model_;
    // RowArea sets candidate_rows_, and the second binding below fills that layout immediately, so
    // the area has to be created first.
    QScrollArea* candidates = RowArea(candidate_rows_, "Candidates");
    // Beyond 150 pixels the candidates scroll, which leaves room for the imported firms below.
    candidates->setMaximumHeight(150);
    Bind({"Candidates", "HasCandidates"}, [candidates, &vm] { candidates->setVisible(vm.HasCandidates()); });
    Bind({"Candidates"}, [this] { RebuildCandidates(); });
    return candidates;
}

//! Importing the copies ticked, or files picked or dropped.
QBoxLayout* SagaWebImportWindow::BuildImportActions() {
    SagaWebImportViewModel& vm = *view_model_;
    auto* actions = new QHBoxLayout();
    actions->setContentsMargins(0, 4, 0, 8);
    actions->setSpacing(8);
    QPushButton* import_selected = Button("Importă copiile bifate");
    app::Theme::SetStyleClasses(import_selected, {"primary"});
    import_selected->setStyleSheet("padding: 5px 14px;");
    app::ViewBinding::BindCommand(import_selected, vm.ImportSelectedCommand());
    // With nothing to tick the button is hidden, while picking and dropping files remain
    // available.
    Bind({"HasCandidates"}, [import_selected, &vm] { import_selected->setVisible(vm.HasCandidates()); });
    QPushButton* pick = Button("Alege fișiere…");
    app::ViewBinding::BindCommand(pick, vm.PickFilesCommand());
    QLabel* hint = new QLabel("sau trageți fișierele .zip în această fereastră");
    SetOpacity(hint, 0.7);
    actions->addWidget(import_selected);
    actions->addWidget(pick);
    actions->addWidget(hint, 0, Qt::AlignVCenter);
    actions->addStretch(1);
    return actions;
}

// Replaces the whole list with one item per candidate. Ticks survive a rebuild as far as the row
// objects do, because the state is read from them and not from the old check boxes.
void SagaWebImportWindow::RebuildCandidates() {
    ClearRows(candidate_rows_);
    int at = 0;
    for (SagaWebCandidateRow* row : view_model_->Candidates()) {
        auto* item = new QWidget();
        auto* lines = new QVBoxLayout(item);
        lines->setContentsMargins(0, 2, 0, 4);
        lines->setSpacing(0);
        // A check box takes "&" in its text as the mark of a keyboard shortcut, so a file name is
        // passed through Literal before being shown.
        auto* check = new QCheckBox(app::WidgetTexts::Literal(Q(row->FileName())));
        check->setObjectName("CandidateCheck");
        // Set before the signals are connected, so showing the initial state does not write back
        // to the row.
        check->setChecked(row->IsSelected());
        connect(check, &QCheckBox::toggled, row, [row](bool on) { row->SetIsSelected(on); });
        // Keeps the box in step when the row changes by other means. The two connections do not
        // chase each other, because setChecked emits nothing when the state is already the same.
        // Each ends when either the row or the box is deleted, so old boxes leave nothing behind.
        connect(row, &SagaWebCandidateRow::IsSelectedChanged, check,
                [check, row] { check->setChecked(row->IsSelected()); });
        lines->addWidget(check);
        // The lines under the file name stand where its text starts, past the box.
        const int indent = check->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check) +
                           check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check);
        // Captures locals by reference, which is fine because it is called only within this pass
        // of the loop.
        const auto add_line = [&](const std::string& text, bool bold, double opacity) {
            QLabel* label = Wrapped(Q(text));
            label->setContentsMargins(indent, 0, 0, 0);
            SetPointSize(label, 11);
            if (bold) SetBold(label);
            // Full opacity needs no effect, so none is created for those lines.
            if (opacity < 1.0) SetOpacity(label, opacity);
            lines->addWidget(label);
        };
        // The optional texts are read only after the matching flag says that they are present.
        if (row->IsNewer()) add_line(*row->Newer(), true, 1.0);
        if (row->IsNotNewer()) add_line(*row->NotNewer(), false, 1.0);
        add_line(row->Detail(), false, 0.7);
        // Inserting at 0, 1, 2 and so on keeps the view model's order and leaves the stretch at
        // the end.
        candidate_rows_->insertWidget(at++, item);
    }
}

QWidget* SagaWebImportWindow::BuildImported() {
    SagaWebImportViewModel& vm = *view_model_;
    auto* box = new QFrame();
    box->setObjectName("ImportedBox");
    box->setStyleSheet(QString("QFrame#ImportedBox { border: 1px solid %1; border-radius: 2px; }")
                           .arg(Brush("NeutralBorderBrush", QColor(0xE5, 0xE7, 0xEA)).name()));
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(8, 8, 8, 8);
    stack->setSpacing(0);
    auto* heading = new QLabel("Firme Saga Web importate");
    SetBold(heading);
    heading->setContentsMargins(0, 0, 0, 6);
    stack->addWidget(heading);
    auto* none = new QLabel();
    none->setObjectName("NoImported");
    none->setTextFormat(Qt::PlainText);
    none->setWordWrap(true);
    SetOpacity(none, 0.7);
    // The text is not fixed: it may say that nothing has been imported yet or why the store's
    // folder is refused. It is therefore refreshed along with the list.
    Bind({"HasImported", "Imported", "EmptyImportedText"}, [none, &vm] {
        none->setText(Q(vm.EmptyImportedText()));
        none->setVisible(!vm.HasImported());
    });
    stack->addWidget(none);
    // Must come before the binding, which fills firm_rows_ at once.
    QScrollArea* firms = RowArea(firm_rows_, "ImportedFirms");
    Bind({"Imported"}, [this] { RebuildImported(); });
    stack->addWidget(firms, 1);
    return box;
}

// Makes one item per imported firm. A firm whose copy carries its name gets a plain label; the
// others get an editable field with its own save button. The typed text goes to the row at each
// keystroke, but it is stored only by the save command.
void SagaWebImportWindow::RebuildImported() {
    ClearRows(firm_rows_);
    int at = 0;
    for (SagaWebFirmRow* row : view_model_->Imported()) {
        auto* item = new QWidget();
        item->setObjectName("FirmItem");
        auto* columns = new QHBoxLayout(item);
        columns->setContentsMargins(0, 0, 0, 8);
        columns->setSpacing(8);
        auto* first = new QVBoxLayout();
        first->setSpacing(2);
        if (!row->CanRename()) {
            auto* name = new QLabel(Q(row->Name()));
            name->setTextFormat(Qt::PlainText);
            SetBold(name);
            first->addWidget(name);
        } else {
            auto* line = new QHBoxLayout();
            line->setSpacing(6);
            auto* edit = new QLineEdit(Q(row->Name()));
            edit->setObjectName("FirmName");
            edit->setFixedWidth(320);
            edit->setPlaceholderText("Denumirea firmei (copia nu o conține)");
            // textEdited is sent for the user's typing only, not for setText, so the update in the
            // other direction below does not come back here.
            connect(edit, &QLineEdit::textEdited, row,
                    [row](const QString& text) { row->SetName(text.toStdString()); });
            connect(row, &SagaWebFirmRow::NameChanged, edit, [edit, row] {
                // Writing the same text again would move the cursor to the end, which would
                // disturb someone typing in the middle of a name.
                if (edit->text().toStdString() != row->Name()) edit->setText(Q(row->Name()));
            });
            QPushButton* save = Button("Salvează denumirea");
            app::ViewBinding::BindCommand(save, row->SaveNameCommand());
            line->addWidget(edit);
            line->addWidget(save);
            line->addStretch(1);
            first->addLayout(line);
        }
        auto* detail = new QLabel(Q(row->Detail()));
        detail->setTextFormat(Qt::PlainText);
        SetPointSize(detail, 11);
        SetOpacity(detail, 0.7);
        first->addWidget(detail);
        columns->addLayout(first, 1);
        QPushButton* remove = Button("Șterge copia");
        app::ViewBinding::BindCommand(remove, row->RemoveCommand());
        columns->addWidget(remove, 0, Qt::AlignVCenter);
        firm_rows_->insertWidget(at++, item);
    }
}

// A window can be shown more than once, for example after being hidden; the flag limits the
// automatic scan to the first time. Later scans come from the refresh button or the view model.
void SagaWebImportWindow::showEvent(QShowEvent* event) {
    app::AppDialog::showEvent(event);
    if (scanned_) return;
    scanned_ = true;
    // Once the window is on screen, not while it is being shown.
    QTimer::singleShot(0, view_model_, [vm = view_model_] { vm->ScanDownloads(); });
}

void SagaWebImportWindow::closeEvent(QCloseEvent* event) {
    // The user stops the batch with "Oprește" first; the window says nothing.
    if (view_model_->IsBusy()) {
        // Ignoring the event keeps the window open, and with it the view model that the running
        // imports report to.
        event->ignore();
        return;
    }
    app::AppDialog::closeEvent(event);
}

// The enter event has to be accepted for Qt to send the later move and drop events to this window.
void SagaWebImportWindow::dragEnterEvent(QDragEnterEvent* event) { AcceptFiles(event); }

void SagaWebImportWindow::dragMoveEvent(QDragMoveEvent* event) { AcceptFiles(event); }

// The paths are checked again at the drop. During a batch the files are still accepted here, but
// the view model does not start a second one.
void SagaWebImportWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = AcceptFiles(event);
    if (!paths.empty()) view_model_->ImportFiles(paths);
}

}  // namespace tallyvane::ui
