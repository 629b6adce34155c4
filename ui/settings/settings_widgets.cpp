/*
 * Makes the labels, buttons, boxes and layouts of the settings tabs, and two parts that follow
 * live state: a firm drop-down and list rows as tall as their drawing. The widgets created here
 * have no parent yet; the layout or window they are placed in becomes their owner. Block and
 * SoftBox also hand their inner column back through a reference. The drop-down works through
 * callbacks: a refill reads the firms, and a pick goes back to the caller. Row heights are kept by
 * an event filter that lives as long as the row's widget.
 */
#include "ui/settings/settings_widgets.h"

#include <QBrush>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPersistentModelIndex>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "app/dialogs/elided_label.h"
#include "app/dialogs/view_binding.h"
#include "app/dialogs/widget_texts.h"
#include "app/theme/theme_brushes.h"

namespace tallyvane::ui {

// The name is "#rrggbb", which has no place for alpha, so a half-transparent theme brush comes out
// as its opaque colour.
QString SettingsWidgets::Colour(std::string_view key, QColor fallback) {
    return app::ThemeBrushes::Lookup(key, QBrush(fallback)).color().name();
}

QLabel* SettingsWidgets::Text(const QString& text, int pixels, int weight, const QString& colour, bool wrap,
                              bool italic) {
    return app::WidgetTexts::Label(text, pixels, weight, colour, wrap, italic);
}

QLabel* SettingsWidgets::Elided(const QString& text, int pixels, const QString& colour) {
    auto* label = new app::ElidedLabel(text);
    label->setToolTip(text);
    // Zero keeps the label's own font; a pixel size must be above zero.
    if (pixels > 0) {
        QFont font = label->font();
        font.setPixelSize(pixels);
        label->setFont(font);
    }
    if (!colour.isEmpty()) label->setStyleSheet(QString("color: %1;").arg(colour));
    return label;
}

QPushButton* SettingsWidgets::Button(const QString& text, int min_width, int height) {
    auto* button = new QPushButton(text);
    // In a dialog a push button is an auto-default one, and Enter would press it when it has the
    // focus. With this off, Enter goes to the button made default explicitly.
    button->setAutoDefault(false);
    if (min_width > 0) button->setMinimumWidth(min_width);
    if (height > 0) button->setFixedHeight(height);
    return button;
}

QPushButton* SettingsWidgets::CommandButton(const QString& text, app::Command* command, int min_width, int height) {
    QPushButton* button = Button(text, min_width, height);
    BindCommand(button, command);
    return button;
}

QLineEdit* SettingsWidgets::TextBox(const QString& placeholder, int height) {
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(placeholder);
    edit->setFixedHeight(height);
    return edit;
}

QVBoxLayout* SettingsWidgets::Column(int spacing) {
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QVBoxLayout* SettingsWidgets::Section(const QString& label, std::initializer_list<QWidget*> widgets) {
    QVBoxLayout* section = Column(6);
    if (!label.isEmpty()) section->addWidget(Text(label));
    for (QWidget* widget : widgets) section->addWidget(widget);
    return section;
}

// The layout's margins are reset here, so margins wanted around the content must be set after this
// call.
QWidget* SettingsWidgets::Holder(QLayout* layout) {
    auto* holder = new QWidget;
    layout->setContentsMargins(0, 0, 0, 0);
    holder->setLayout(layout);
    return holder;
}

// Cells of width -1 share the free room. When there is none, a stretch at the end takes it and
// keeps the cells to the left at their own size. With {picker, -1}, {add}, {remove} the picker
// grows and no stretch is added; with {a, 100}, {b} the stretch follows b.
QHBoxLayout* SettingsWidgets::Row(int gap, std::initializer_list<Cell> cells) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    bool stretched = false;
    for (const Cell& cell : cells) {
        if (cell.width > 0) cell.widget->setFixedWidth(cell.width);
        stretched = stretched || cell.width < 0;
        row->addWidget(cell.widget, cell.width < 0 ? 1 : 0);
    }
    if (!stretched) row->addStretch(1);
    return row;
}

// `content` is an output: whatever it pointed to before is replaced, and the caller adds its
// widgets to it after the heading and the hint.
QFrame* SettingsWidgets::Block(QVBoxLayout*& content, int spacing, const QString& heading, const QString& hint) {
    auto* block = new QFrame;
    block->setObjectName("Block");
    // The rule names the object, because labels are QFrames too and a plain QFrame rule would draw
    // the line above each of them.
    block->setStyleSheet(QString("QFrame#Block { border: none; border-top: 1px solid %1; }").arg(Border()));
    content = Column(spacing);
    // Replaces the zero margins that Column has set; the 14 keep the content off the line.
    content->setContentsMargins(0, 14, 0, 0);
    block->setLayout(content);
    if (!heading.isEmpty()) content->addWidget(Heading(heading));
    if (!hint.isEmpty()) content->addWidget(Hint(hint));
    return block;
}

QFrame* SettingsWidgets::SoftBox(QVBoxLayout*& content, int spacing, QMargins padding) {
    auto* box = new QFrame;
    box->setObjectName("SoftBox");
    box->setStyleSheet(QString("QFrame#SoftBox { background: %1; border-radius: 6px; }")
                           .arg(Colour("AccentSoftBrush", QColor(0xE3, 0xEE, 0xF7))));
    content = Column(spacing);
    content->setContentsMargins(padding);
    box->setLayout(content);
    return box;
}

QListWidget* SettingsWidgets::ListBox(int height, const QString& border) {
    auto* list = new QListWidget;
    list->setFixedHeight(height);
    // The selected row in the soft accent, so its texts keep their own colours.
    list->setStyleSheet(QString("QListWidget { border: 1px solid %1; border-radius: 4px; background: transparent; }"
                                "QListWidget::item { border: none; }"
                                "QListWidget::item:selected { background: %2; }"
                                "QListWidget::item:hover:!selected { background: %3; }")
                            .arg(border, Colour("AccentSoftBrush", QColor(0xE3, 0xEE, 0xF7)),
                                 Colour("NeutralBgSubtleBrush", QColor(0xFA, 0xFA, 0xFA))));
    // With no horizontal bar, a row has to fit the width by wrapping or eliding its texts.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A row taller than the box (a long refusal in a narrow window) is scrolled through, not skipped.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    return list;
}

void SettingsWidgets::BindCommand(QAbstractButton* button, app::Command* command) {
    app::ViewBinding::BindCommand(button, command);
}

// Fills the box once and returns the same fill for later changes. The list last drawn is shared by
// the fill and the pick handler, so an index is looked up in the firms the user saw, even if
// `firms` would give others by then.
std::function<void()> SettingsWidgets::BindFirms(QComboBox* box,
                                                 std::function<std::vector<models::FirmInfoPtr>()> firms,
                                                 std::function<models::FirmInfoPtr()> chosen,
                                                 std::function<void(models::FirmInfoPtr)> choose) {
    box->setPlaceholderText(QString::fromUtf8("Alegeți firma…"));
    auto shown = std::make_shared<std::vector<models::FirmInfoPtr>>();
    auto fill = [box, firms, chosen, shown] {
        // Clearing and adding items changes the current index; listeners of the box must not take
        // that for a choice.
        const QSignalBlocker quiet(box);
        *shown = firms();
        box->clear();
        // With no match the index stays -1, which selects nothing and lets the placeholder show.
        // If several entries match, the last one is selected.
        int current = -1;
        for (const auto& firm : *shown) {
            box->addItem(Q(firm->name));
            if (firm == chosen()) current = box->count() - 1;
        }
        box->setCurrentIndex(current);
    };
    // `activated` comes from the user's pick and not from setCurrentIndex, so a refill never calls
    // `choose`.
    QObject::connect(box, &QComboBox::activated, box, [shown, choose](int index) {
        if (index >= 0 && index < static_cast<int>(shown->size())) choose((*shown)[static_cast<std::size_t>(index)]);
    });
    fill();
    return fill;
}

namespace {

//! Sizes one row of a list box to its drawing: a drawing's height depends on its width once a text
//! in it wraps, so the row is measured at the list's width, again whenever the drawing asks for a new
//! layout or the list changes its width. The row is found by its index each time: the list may have
//! dropped it before the drawing goes.
class RowHeightFollower final : public QObject {
public:
    // The row is the parent, so the follower is deleted with it and needs no other owner. The item
    // must already be in the list, or its index is invalid and the row is never sized.
    RowHeightFollower(QListWidget* list, QListWidgetItem* item, QWidget* row)
        : QObject(row), list_(list), row_(row), index_(list->indexFromItem(item)) {
        row->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        Fit();
    }

    // Watches two objects: the row for a new layout, the viewport for a new width. Returning false
    // lets each event go on to its widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((watched == row_ && event->type() == QEvent::LayoutRequest) ||
            (watched == list_->viewport() && event->type() == QEvent::Resize)) {
            Fit();
        }
        return false;
    }

private:
    void Fit() {
        // The persistent index moves along with its item and turns invalid once the item is
        // removed, so a late event finds nothing to size.
        QListWidgetItem* item = index_.isValid() ? list_->itemFromIndex(index_) : nullptr;
        if (item == nullptr) return;
        const QSize natural = row_->sizeHint();
        // The drawing cannot get narrower than its minimum, so it is measured there when the list
        // is smaller: a viewport of 300 with a minimum of 340 is measured at 340.
        const int width = std::max(list_->viewport()->width(), row_->minimumSizeHint().width());
        const QSize hint(natural.width(), row_->hasHeightForWidth() ? row_->heightForWidth(width) : natural.height());
        // A new hint makes the list lay out its rows again, which can bring further events here;
        // skipping an equal hint ends that round.
        if (item->sizeHint() != hint) item->setSizeHint(hint);
    }

    QListWidget* list_;
    QWidget* row_;
    QPersistentModelIndex index_;
};

}  // namespace

// The follower is not kept in a variable because the row owns it. Call this after the item is in
// the list.
void SettingsWidgets::FollowRowHeight(QListWidget* list, QListWidgetItem* item, QWidget* row) {
    new RowHeightFollower(list, item, row);
}

}  // namespace tallyvane::ui
