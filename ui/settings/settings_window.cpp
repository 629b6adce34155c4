/*
 * Builds the settings dialog around one view model, gives that view model its pickers and its way
 * to close as callbacks, and runs the dragging of file-name tags. The constructor completes the
 * callbacks, creates the view model, builds the tabs on it, then finds the tag area and adds the
 * buttons. Chips are kept in a map by tag: ArrangeTags brings it in line with the editor's tags,
 * and the drag handlers search it for the pressed chip and the target place. Mouse events reach
 * them through an event filter on the tag area.
 */
#include "ui/settings/settings_window.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/dialogs/flow_layout.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/window_extensions.h"
#include "app/theme/theme.h"
#include "core/discovery/saga_install_candidate.h"
#include "ui/saga/saga_install_scan_view_model.h"
#include "ui/saga/saga_install_scan_window.h"
#include "ui/settings/file_name_tag_reorder.h"
#include "ui/settings/file_name_tag_view_model.h"
#include "ui/settings/file_name_template_editor_view_model.h"
#include "ui/settings/settings_widgets.h"

namespace tallyvane::ui {

namespace {

using W = SettingsWidgets;

//! How far the pointer must travel from the press, in either direction, before a press becomes a drag.
constexpr double kDragStart = 4;
// The opacity of a chip from the start of its drag until the release sets it back to 1.0.
constexpr double kDraggedOpacity = 0.55;

}  // namespace

// The order matters: the callbacks are completed before `seams` is moved away, and the view model
// exists before the tabs and buttons that read it.
SettingsWindow::SettingsWindow(const app::UserConfig& settings, SettingsWindowInputs inputs,
                               SettingsWindowViewModel::Seams seams,
                               std::shared_ptr<discovery::ISagaInstallScanner> scanner, QWidget* parent)
    : AppDialog(parent), scanner_(std::move(scanner)) {
    AddWindowSeams(seams);
    setWindowTitle(QString::fromUtf8("Setări"));
    setWindowIcon(app::Theme::AppIcon());
    setFixedSize(760, 660);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    view_model_ = new SettingsWindowViewModel(settings, std::move(inputs), std::move(seams), this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 16, 20, 20);
    root->setSpacing(0);
    root->addWidget(BuildTabs(), 1);
    // Only after the tabs are in the root layout, which makes them children of this window; the
    // search by name would not find the tag area earlier.
    HookFileNameTagDrag();
    root->addLayout(BuildButtons());
}

// Changes the caller's struct in place. The message boxes and the link opener are added only when
// missing, while closing and the three pickers are replaced whatever was given. The callbacks
// capture this window, so they must not be called after it is gone.
void SettingsWindow::AddWindowSeams(SettingsWindowViewModel::Seams& seams) {
    // The seams hold a plain pointer, so the window keeps the object it makes in `own_messages_`.
    if (seams.messages == nullptr) {
        own_messages_ = std::make_unique<app::QtMessageBoxes>();
        seams.messages = own_messages_.get();
    }
    seams.close = [this](bool result) { app::WindowExtensions::CloseWithResult(*this, result); };
    seams.pick_folder = [this](const std::string& title,
                               const std::optional<std::string>& start) -> std::optional<std::string> {
        const QString folder = QFileDialog::getExistingDirectory(this, W::Q(title), W::Q(start.value_or("")));
        // A cancelled dialog gives an empty string, which becomes "no choice" so that it is not
        // taken for an empty folder.
        if (folder.isEmpty()) return std::nullopt;
        return folder.toStdString();
    };
    // Gives no choice without a scanner, in which case no window opens, and also when the scan
    // window is not accepted.
    seams.pick_installation = [this](const std::string& current) -> std::optional<discovery::SagaInstallCandidate> {
        if (!scanner_) return std::nullopt;
        SagaInstallScanWindow scan(scanner_, current);
        if (!app::WindowExtensions::ShowDialog(scan)) return std::nullopt;
        // Returned by value, since the scan window and its view model end with this call.
        return scan.ViewModel().ChosenCandidate();
    };
    seams.pick_logo = [this]() -> std::optional<std::filesystem::path> {
        const QString file = QFileDialog::getOpenFileName(this, QString::fromUtf8("Alegeți sigla cabinetului"), {},
                                                          QString::fromUtf8("Imagini (*.png *.jpg *.jpeg)"));
        if (file.isEmpty()) return std::nullopt;
        return std::filesystem::path(file.toStdString());
    };
    // A link opener given by the caller is kept; otherwise the desktop's own handler opens the
    // address.
    if (!seams.open_url) {
        seams.open_url = [](const std::string& url) { QDesktopServices::openUrl(QUrl(W::Q(url))); };
    }
}

// Each page is built here, in the order of its tab, so what the pages read from the view model
// must be ready by now.
QTabWidget* SettingsWindow::BuildTabs() {
    tabs_ = new QTabWidget;
    tabs_->setObjectName("SettingsTabs");
    tabs_->setDocumentMode(true);
    tabs_->tabBar()->setExpanding(false);
    tabs_->setStyleSheet(
        QString("QTabBar::tab { font-size: 18px; font-weight: 700; padding: 14px 16px; min-height: 24px;"
                " background: transparent; border: none; border-bottom: 2px solid transparent; color: %1; }"
                "QTabBar::tab:selected { color: %2; border-bottom: 2px solid %2; }"
                "QTabBar::tab:hover:!selected { color: %3; }")
            .arg(W::Colour("NeutralSubtleFgBrush", QColor(0x59, 0x59, 0x59)),
                 W::Colour("AccentBrush", QColor(0x0B, 0x53, 0x94)),
                 W::Colour("NeutralFgBrush", QColor(0x1F, 0x1F, 0x1F))));
    tabs_->addTab(BuildGeneralTab(), "General");
    tabs_->addTab(BuildOfficeTab(), QString::fromUtf8("Firmă contabilă"));
    QWidget* email = BuildEmailTab();
    // SelectEmailTab finds the page by this name; change both together.
    email->setObjectName("EmailTab");
    tabs_->addTab(email, "E-mail");
    tabs_->addTab(BuildPrivacyTab(), QString::fromUtf8("Confidențialitate"));
    return tabs_;
}

QHBoxLayout* SettingsWindow::BuildButtons() {
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 16, 0, 0);
    buttons->setSpacing(12);
    buttons->addStretch(1);
    QPushButton* save = W::Button(QString::fromUtf8("Salvează"), 122, 38);
    // Enter saves from a field of the window, as the buttons made by W::Button are not
    // auto-default.
    save->setDefault(true);
    app::Theme::SetStyleClasses(save, {"primary"});
    QPushButton* cancel = W::Button(QString::fromUtf8("Anulează"), 122, 38);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    W::BindCommand(save, view_model_->SaveCommand());
    W::BindCommand(cancel, view_model_->CancelCommand());
    SetCancelButton(cancel);
    return buttons;
}

SettingsWindow::~SettingsWindow() = default;

// Searches by object name rather than by tab position, so reordering the tabs does not affect it.
// If either name is not found, the current tab stays.
void SettingsWindow::SelectEmailTab() {
    auto* tabs = findChild<QTabWidget*>("SettingsTabs");
    auto* email = findChild<QWidget*>("EmailTab");
    if (tabs != nullptr && email != nullptr) tabs->setCurrentWidget(email);
}

// Returns the scroll area to place in a tab and hands out the column to fill. The body belongs to
// the scroll area, and the column to the body.
QWidget* SettingsWindow::Page(QVBoxLayout*& column, int spacing) {
    auto* scroll = new QScrollArea;
    // The body takes the width of the view, so texts wrap to it and only the height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName("TabBody");
    column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(spacing);
    scroll->setWidget(body);
    return scroll;
}

// ---- The file-name tags ----------------------------------------------------------------------------

QWidget* SettingsWindow::MakeTagChip(FileNameTagViewModel* tag) {
    // The chip is made without a parent; ArrangeTags places it in the tag area and keeps it in the
    // map. Tooltip, colours and text are read once here, and only the opacity follows later
    // changes of the tag.
    auto* chip = new QFrame;
    chip->setObjectName("Tag");
    chip->setMinimumHeight(27);
    chip->setCursor(Qt::OpenHandCursor);
    chip->setToolTip(W::Q(tag->Tooltip()));
    chip->setStyleSheet(
        QString("QFrame#Tag { background: %1; border: none; border-radius: 13px; }").arg(W::Q(tag->Background())));
    const QString ink = W::Q(tag->Foreground());
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(9, 3, 5, 3);
    row->setSpacing(4);
    // The handle and the hovered cross use the chip's ink at 55 percent. HexArgb puts the alpha
    // first: ink #1f1f1f becomes #8c1f1f1f, as 0.55 of 255 is about 140, or 8c.
    QColor handle_ink(ink);
    handle_ink.setAlphaF(0.55);
    QLabel* handle = W::Text(QString::fromUtf8("⠿"), 13, 0, handle_ink.name(QColor::HexArgb));
    // A token shows its label, any other tag its literal text.
    QLabel* label = W::Text(W::Q(tag->IsToken() ? tag->Label() : tag->Text()), 13, 600, ink);
    auto* remove = new QPushButton(QString::fromUtf8("✕"));
    remove->setObjectName("TagRemove");
    remove->setAutoDefault(false);
    // A click on the cross leaves the keyboard focus where it was.
    remove->setFocusPolicy(Qt::NoFocus);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setToolTip(QString::fromUtf8("Elimină"));
    remove->setStyleSheet(QString("QPushButton#TagRemove { background: transparent; border: none; padding: 0px 3px;"
                                  " min-width: 0px; min-height: 0px; font-size: 11px; color: %1; }"
                                  "QPushButton#TagRemove:hover { color: %2; }")
                              .arg(ink, handle_ink.name(QColor::HexArgb)));
    connect(remove, &QPushButton::clicked, this, [tag] { tag->Remove(); });
    for (QLabel* text : {handle, label}) {
        text->setAttribute(Qt::WA_TranslucentBackground);
        row->addWidget(text, 0, Qt::AlignVCenter);
    }
    row->addWidget(remove, 0, Qt::AlignVCenter);
    // The chip owns the effect. It is switched off at full opacity, so a chip at rest is painted
    // directly and not through an offscreen picture.
    auto* fade = new QGraphicsOpacityEffect(chip);
    fade->setOpacity(tag->Opacity());
    fade->setEnabled(tag->Opacity() < 1.0);
    chip->setGraphicsEffect(fade);
    // The effect is the receiver, so the connection ends when the chip is deleted.
    connect(tag, &FileNameTagViewModel::PropertyChanged, fade, [fade, tag](const QString& name) {
        if (name != QLatin1String("Opacity")) return;
        fade->setOpacity(tag->Opacity());
        fade->setEnabled(tag->Opacity() < 1.0);
    });
    return chip;
}

// Brings the chips in line with the editor's tags: empties the flow, drops chips whose tag is
// gone, then adds the rest in the tags' order. Chips of remaining tags are reused, so a move
// during a drag keeps the dragged chip and its faded look.
void SettingsWindow::ArrangeTags() {
    if (tag_host_ == nullptr) return;
    // The cast is unchecked: the tag area must have a FlowLayout. Taking an item out and deleting
    // it leaves its widget alive, so the chips survive this loop.
    auto* flow = static_cast<app::FlowLayout*>(tag_host_->layout());
    while (QLayoutItem* item = flow->takeAt(0)) delete item;
    const auto& tags = view_model_->FileName().Tags();
    for (auto it = tag_chips_.begin(); it != tag_chips_.end();) {
        // The key is compared as a pointer and not followed, because a tag that left the list may
        // already be deleted.
        if (std::find(tags.begin(), tags.end(), it->first) == tags.end()) {
            // Deletion waits for the event loop, since the chip may be going because of a click on
            // its own button. Hiding it takes it off the screen meanwhile.
            it->second->deleteLater();
            it->second->hide();
            it = tag_chips_.erase(it);
        } else {
            ++it;
        }
    }
    for (FileNameTagViewModel* tag : tags) {
        // For a new tag the lookup inserts a null entry, which is filled at once; the reference
        // writes the chip into the map.
        auto& chip = tag_chips_[tag];
        if (chip == nullptr) chip = MakeTagChip(tag);
        flow->addWidget(chip);
        chip->show();
    }
    // The places at once, so a drag that goes on measures the new order.
    flow->activate();
}

// Without a widget of this name the pointer is null, and the drag handlers and ArrangeTags then do
// nothing.
void SettingsWindow::HookFileNameTagDrag() {
    tag_host_ = findChild<QWidget*>("FileNameTagHost");
    if (tag_host_ != nullptr) tag_host_->installEventFilter(this);
}

// Turns the tag area's events into the steps of a drag. Losing the mouse grab or being hidden ends
// the drag as well, without releasing the grab again. The events still go to the base class, whose
// answer decides whether they travel on.
bool SettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tag_host_ && tag_host_ != nullptr) {
        switch (event->type()) {
            case QEvent::MouseButtonPress: OnTagPointerPressed(static_cast<QMouseEvent*>(event)); break;
            case QEvent::MouseMove: OnTagPointerMoved(static_cast<QMouseEvent*>(event)); break;
            case QEvent::MouseButtonRelease: OnTagPointerReleased(true); break;
            case QEvent::UngrabMouse:
            case QEvent::Hide: OnTagPointerReleased(false); break;
            default: break;
        }
    }
    return AppDialog::eventFilter(watched, event);
}

void SettingsWindow::OnTagPointerPressed(QMouseEvent* event) {
    if (tag_host_ == nullptr || !(event->buttons() & Qt::LeftButton)) return;
    // The press came up from a chip's text (its remove button keeps its own presses).
    const QPointF point = tag_host_->mapFromGlobal(event->globalPosition());
    FileNameTagViewModel* pressed = nullptr;
    // childAt gives the innermost widget, often a label, so the search climbs through the parents
    // until one is a chip in the map. A press between chips reaches the tag area itself and starts
    // nothing.
    for (QWidget* under = tag_host_->childAt(point.toPoint()); under != nullptr && under != tag_host_;
         under = under->parentWidget()) {
        const auto chip = std::find_if(tag_chips_.begin(), tag_chips_.end(),
                                       [under](const auto& entry) { return entry.second == under; });
        if (chip != tag_chips_.end()) {
            pressed = chip->first;
            break;
        }
    }
    if (pressed == nullptr) return;
    dragged_tag_ = pressed;
    // Kept in the tag area's coordinates, as are the later points it is compared with. So far this
    // is only a press; the chip fades once the pointer has moved far enough.
    press_point_ = point;
    dragging_ = false;
    // With the grab, moves and the release arrive here even when the pointer leaves the tag area.
    // Only a visible widget can grab the mouse.
    if (tag_host_->isVisible()) tag_host_->grabMouse(Qt::ClosedHandCursor);
    event->accept();
}

void SettingsWindow::OnTagPointerMoved(QMouseEvent* event) {
    if (dragged_tag_ == nullptr || tag_host_ == nullptr) return;
    const QPointF point = tag_host_->mapFromGlobal(event->globalPosition());
    if (!dragging_) {
        // Each axis counts by itself. From a press at (100, 20), (103, 23) is still a press, while
        // (104, 20) starts the drag, as 4 is not below 4.
        if (std::abs(point.x() - press_point_.x()) < kDragStart && std::abs(point.y() - press_point_.y()) < kDragStart)
            return;
        dragging_ = true;
        dragged_tag_->SetOpacity(kDraggedOpacity);
    }
    FileNameTemplateEditorViewModel& editor = view_model_->FileName();
    const auto& tags = editor.Tags();
    const auto at = std::find(tags.begin(), tags.end(), dragged_tag_);
    // The index is looked up on each move because the previous one may have reordered the tags; -1
    // means the tag is no longer in the list.
    const int index = at == tags.end() ? -1 : static_cast<int>(at - tags.begin());
    const int target = TagIndexAt(point, index);
    // A negative target means there is no place to move to, and the order stays.
    if (target >= 0) editor.MoveTag(dragged_tag_, target);
}

// Ends a press or a drag; with no tag held it does nothing, so it may be called more than once.
void SettingsWindow::OnTagPointerReleased(bool release_capture) {
    if (dragged_tag_ == nullptr) return;
    FileNameTagViewModel* held = dragged_tag_;
    // Cleared before the mouse is released: releaseMouse sends UngrabMouse, which comes back here
    // through the event filter and must find no tag held.
    dragged_tag_ = nullptr;
    dragging_ = false;
    if (release_capture && tag_host_ != nullptr && QWidget::mouseGrabber() == tag_host_) tag_host_->releaseMouse();
    held->SetOpacity(1.0);
}

// The point must be in the tag area's coordinates, because the chips' geometry is measured in
// those too.
int SettingsWindow::TagIndexAt(QPointF point, int dragged) const {
    if (tag_host_ == nullptr) return -1;
    const auto& tags = view_model_->FileName().Tags();
    std::vector<FileNameTagReorder::Rect> rects(tags.size());
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const auto chip = tag_chips_.find(tags[i]);
        // A tag without a visible chip keeps its default rectangle, so positions still match the
        // tags: with the second of three hidden, the third stays at index 2.
        if (chip == tag_chips_.end() || chip->second->isHidden()) continue;
        const QRect place = chip->second->geometry();
        rects[i] = {static_cast<double>(place.x()), static_cast<double>(place.y()), static_cast<double>(place.width()),
                    static_cast<double>(place.height())};
    }
    return FileNameTagReorder::TargetIndex(rects, {point.x(), point.y()}, dragged);
}

}  // namespace tallyvane::ui
