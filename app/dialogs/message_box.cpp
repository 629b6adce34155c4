/*
 * Builds the program's message, question and details dialogs and shows them. The Build functions
 * return a finished dialog, not yet shown, with its buttons wired; the Show functions hand it to
 * Present, which looks for an owner and either waits for the answer or, with no owner, shows the
 * dialog and returns a default. Answers travel on the dialog itself, as AppDialog's boolean or as
 * a dynamic property, and are read while the dialog still exists.
 */
#include "app/dialogs/message_box.h"

#include <QApplication>
#include <QBrush>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/dialogs/app_dialog.h"
#include "app/dialogs/window_extensions.h"
#include "app/theme/theme_brushes.h"

namespace tallyvane::app {

namespace {

// AppDialog's result is only a boolean, so the three-way answer is kept in this property.
constexpr const char* kChoiceProperty = "tallyvaneChoice";
constexpr int kButtonMinWidth = 96;
constexpr int kButtonHeight = 38;

QColor TextColor(int kind) {
    switch (kind) {
        case MessageKind::kWarning:
            return ThemeBrushes::Lookup("WarningFgBrush", QBrush(QColor(0xB8, 0x86, 0x0B))).color();
        case MessageKind::kError:
            return ThemeBrushes::Lookup("DangerFgBrush", QBrush(QColor(0xB2, 0x22, 0x22))).color();
        default: return ThemeBrushes::Lookup("NeutralFgBrush", QBrush(QColor(0, 0, 0))).color();
    }
}

std::unique_ptr<AppDialog> NewDialog(const std::string& title) {
    auto dialog = std::make_unique<AppDialog>();
    dialog->setWindowTitle(QString::fromStdString(title));
    dialog->setSizeGripEnabled(false);
    return dialog;
}

QLabel* NewText(const std::string& text, double pixel_size) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setWordWrap(true);
    // Keeps angle brackets in a message from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(pixel_size * 0.75);  // device-independent pixels at 96 dots an inch
    label->setFont(font);
    return label;
}

QPushButton* NewButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setMinimumWidth(kButtonMinWidth);
    button->setFixedHeight(kButtonHeight);
    // No button is the default: Enter presses nothing by surprise.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QVBoxLayout* NewContent(AppDialog& dialog) {
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    return layout;
}

//! Fixes the width and lets the height follow the content.
void FixWidth(AppDialog& dialog, int width) {
    // Call this after the content is complete, since the height is measured once and then fixed.
    // Wrapped text needs more height in a narrower window, so the layout is asked for its height
    // at this very width.
    QLayout* layout = dialog.layout();
    layout->activate();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->sizeHint().height();
    dialog.setFixedSize(width, height);
}

QHBoxLayout* NewButtonRow(QVBoxLayout* content, int spacing) {
    auto* row = new QHBoxLayout();
    row->setSpacing(spacing);
    // The stretch comes first and pushes the buttons added later to the right edge.
    row->addStretch(1);
    content->addLayout(row);
    return row;
}

//! Modal over the owner and waits; or on its own, returning at once: `default_value` then.
template <typename T, typename Read>
T Present(std::unique_ptr<AppDialog> dialog, T default_value, Read read) {
    QWidget* owner = MessageBox::TryGetActiveWindow();
    if (owner == nullptr) {
        // Nobody waits here, so the dialog must delete itself on closing; release() gives up the
        // pointer that would otherwise destroy it on return.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog.release()->show();
        return default_value;
    }
    // Passing the flags keeps the dialog a window of its own; setParent with the owner alone would
    // embed it there.
    dialog->setParent(owner, dialog->windowFlags() | Qt::Dialog);
    dialog->setWindowModality(Qt::WindowModal);
    // Blocks in a nested event loop; the dialog is still owned here, so read can look at it before
    // the return destroys it.
    dialog->exec();
    return read(*dialog);
}

}  // namespace

QWidget* MessageBox::TryGetActiveWindow() {
    if (QWidget* active = QApplication::activeWindow(); active != nullptr) return active;
    // No window is active while another program has the focus; the main window then serves as
    // owner, and Present handles a null one.
    return WindowExtensions::MainWindow();
}

std::unique_ptr<AppDialog> MessageBox::BuildDialog(const std::string& title, const std::string& text, int kind) {
    auto dialog = NewDialog(title);
    QVBoxLayout* content = NewContent(*dialog);
    QLabel* message = NewText(text, 13);
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, TextColor(kind));
    message->setPalette(palette);
    message->setContentsMargins(0, 0, 0, 16);
    content->addWidget(message);
    QPushButton* ok = NewButton("OK");
    NewButtonRow(content, 8)->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    FixWidth(*dialog, 480);
    return dialog;
}

std::unique_ptr<AppDialog> MessageBox::BuildConfirm(const std::string& title, const std::string& question) {
    auto dialog = NewDialog(title);
    QVBoxLayout* content = NewContent(*dialog);
    content->addWidget(NewText(question, 13));
    QHBoxLayout* row = NewButtonRow(content, 8);
    // Moving the unique_ptr leaves the dialog at the same address, and the buttons are its
    // children, so this pointer is valid whenever a click arrives.
    AppDialog* window = dialog.get();
    // Nu is added first, so Da stands rightmost. No cancel button is set: Escape does nothing, and
    // closing by the title bar leaves no result.
    for (const auto& [label, answer] : {std::pair{"Nu", false}, std::pair{"Da", true}}) {
        QPushButton* button = NewButton(QString::fromUtf8(label));
        row->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, window,
                         [window, answer] { WindowExtensions::CloseWithResult(*window, answer); });
    }
    FixWidth(*dialog, 480);
    return dialog;
}

std::unique_ptr<AppDialog> MessageBox::BuildThreeChoice(const std::string& title, const std::string& question,
                                                        const std::string& first, const std::string& second,
                                                        const std::string& third) {
    auto dialog = NewDialog(title);
    QVBoxLayout* content = NewContent(*dialog);
    content->addWidget(NewText(question, 13));
    QHBoxLayout* row = NewButtonRow(content, 8);
    AppDialog* window = dialog.get();
    // Set before any click, so closing by the title bar reads as Second, the same answer
    // ShowThreeChoice gives without an owner.
    window->setProperty(kChoiceProperty, static_cast<int>(ThreeChoice::Second));
    // The first choice stands rightmost.
    for (const auto& [label, choice] : {std::pair{&third, ThreeChoice::Third}, std::pair{&second, ThreeChoice::Second},
                                        std::pair{&first, ThreeChoice::First}}) {
        QPushButton* button = NewButton(QString::fromStdString(*label));
        row->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, window, [window, choice] {
            window->setProperty(kChoiceProperty, static_cast<int>(choice));
            window->accept();
        });
    }
    FixWidth(*dialog, 520);
    return dialog;
}

// Meaningful only for a dialog from BuildThreeChoice; an unset property reads as 0.
ThreeChoice MessageBox::ThreeChoiceOf(const AppDialog& dialog) {
    return static_cast<ThreeChoice>(dialog.property(kChoiceProperty).toInt());
}

std::unique_ptr<AppDialog> MessageBox::BuildDetails(const std::string& title, const std::string& summary,
                                                    const std::string& details) {
    auto dialog = NewDialog(title);
    auto* grid = new QGridLayout(dialog.get());
    grid->setContentsMargins(20, 16, 20, 16);
    // No automatic gaps: the fixed spacers in rows 1 and 3 make the 12-pixel ones.
    grid->setVerticalSpacing(0);
    const auto scrolled = [](QLabel* text, int max_height) {
        auto* box = new QScrollArea();
        box->setWidget(text);
        // Lets the label follow the width of the view and wrap again on resizing, so no sideways
        // scrolling is needed.
        box->setWidgetResizable(true);
        box->setFrameShape(QFrame::NoFrame);
        box->setMaximumHeight(max_height);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setContentsMargins(0, 0, 0, 0);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return box;
    };
    QLabel* details_text = NewText(details, 12.5);
    details_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    details_text->setObjectName("details");
    QLabel* summary_text = NewText(summary, 13);
    // The summary takes the height of its text, up to its bound; the details take the rest.
    QScrollArea* summary_box = scrolled(summary_text, std::min(180, summary_text->heightForWidth(600) + 2));
    summary_box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    QScrollArea* details_box = scrolled(details_text, 380);
    grid->addWidget(summary_box, 0, 0);
    grid->addItem(new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    grid->addWidget(details_box, 2, 0);
    grid->setRowStretch(2, 1);
    grid->addItem(new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::Fixed), 3, 0);
    QPushButton* ok = NewButton("OK");
    grid->addWidget(ok, 4, 0, Qt::AlignRight);
    // The one dialog built here in which Escape works: it presses OK.
    dialog->SetCancelButton(ok);
    QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    dialog->setMaximumHeight(560);
    // Unlike the others, this window may be resized, in height up to 560.
    dialog->resize(640, std::min(560, grid->sizeHint().height()));
    dialog->setMinimumWidth(320);
    return dialog;
}

void MessageBox::Show(const std::string& title, const std::string& text, int kind) {
    Present(BuildDialog(title, text, kind), 0, [](AppDialog&) { return 0; });
}

bool MessageBox::ShowConfirm(const std::string& title, const std::string& question) {
    // False covers Nu, closing by the title bar and the case with no owner.
    return Present(BuildConfirm(title, question), false,
                   [](AppDialog& dialog) { return dialog.ResultValue().value_or(false); });
}

ThreeChoice MessageBox::ShowThreeChoice(const std::string& title, const std::string& question, const std::string& first,
                                        const std::string& second, const std::string& third) {
    return Present(BuildThreeChoice(title, question, first, second, third), ThreeChoice::Second,
                   [](AppDialog& dialog) { return ThreeChoiceOf(dialog); });
}

void MessageBox::ShowDetails(const std::string& title, const std::string& summary, const std::string& details) {
    Present(BuildDetails(title, summary, details), 0, [](AppDialog&) { return 0; });
}

}  // namespace tallyvane::app
