/*
 * Builds the main window and keeps its widgets in step with the view models. The constructor makes
 * the services and the view model, routes the PropertyChanged signals of its six parts into one
 * handler, and then lets the Build methods create the widgets. Those methods register closures
 * through Bind under a source and a property name; a notification looks them up and runs them,
 * while user input goes the other way through commands and setters. The view model must therefore
 * exist before a Build method runs. Loading starts once, after the first show, and the close is
 * announced to the view model once.
 */
#include "ui/main/main_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/dialogs/elided_label.h"
#include "app/dialogs/field_wheel_guard.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/view_binding.h"
#include "app/dialogs/widget_texts.h"
#include "app/dialogs/wrapping_status_label.h"
#include "app/host/app_host.h"
#include "app/host/app_version.h"
#include "app/theme/theme.h"
#include "app/theme/theme_brushes.h"
#include "app/viewmodel/command.h"
#include "ui/main/banners_view_model.h"
#include "ui/main/firm_list_view_model.h"
#include "ui/main/firm_row_view_model.h"
#include "ui/main/main_window_view_model.h"
#include "ui/main/period_picker.h"
#include "ui/main/report_item_view_model.h"
#include "ui/main/report_list_view_model.h"
#include "ui/main/run_period_view_model.h"
#include "ui/main/run_view_model.h"

namespace tallyvane::ui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The theme lookup deals in brushes, so the fallback is wrapped in one and the plain colour is
// taken out of the result; a pattern or gradient in a theme brush would be lost here.
QColor Brush(std::string_view key, QColor fallback) { return app::ThemeBrushes::Lookup(key, QBrush(fallback)).color(); }
QColor Accent() { return Brush("AccentBrush", QColor(0x0B, 0x53, 0x94)); }
QColor Subtle() { return Brush("NeutralSubtleFgBrush", QColor(0x59, 0x59, 0x59)); }
QColor Border() { return Brush("NeutralBorderBrush", QColor(0xE5, 0xE7, 0xEA)); }
QColor AccentSoft() { return Brush("AccentSoftBrush", QColor(0xE6, 0xF0, 0xFA)); }
QColor NeutralBgSubtle() { return Brush("NeutralBgSubtleBrush", QColor(0xF5, 0xF6, 0xF7)); }
QColor WarningBg() { return Brush("WarningBgBrush", QColor(0xFF, 0xF8, 0xC8)); }
QColor WarningFg() { return Brush("WarningFgBrush", QColor(0x66, 0x3C, 0x00)); }
QColor SuccessFg() { return Brush("SuccessFgBrush", QColor(0x1F, 0x7A, 0x3A)); }
QColor DangerFg() { return Brush("DangerFgBrush", QColor(0xB3, 0x26, 0x1E)); }

QLabel* Text(const QString& text, QColor colour = QColor(), int weight = 0, int pixel_size = 0) {
    // An unset colour goes on as a null string. QColor().name() would give "#000000" and force the
    // label to black where the caller wanted no colour of its own.
    return app::WidgetTexts::Label(text, pixel_size, weight, colour.isValid() ? colour.name() : QString());
}

// Replaces the label's whole style sheet rather than adding to it, so a binding can call this
// again and again without rules piling up.
void SetColour(QLabel* label, QColor colour) { label->setStyleSheet(QString("color: %1;").arg(colour.name())); }

//! A button drawn as a link: the accent colour, no frame, underlined under the pointer.
QPushButton* Link(const QString& text, bool bold = false) {
    auto* button = new QPushButton(text);
    app::Theme::SetStyleClasses(button, {"link"});
    button->setCursor(Qt::PointingHandCursor);
    // The link is reached with Tab but does not take the focus on a click, so a click leaves the
    // cursor in the field the user was typing in.
    button->setFocusPolicy(Qt::TabFocus);
    if (bold) {
        // font() hands out a read-only font, so the weight is changed on a copy and set back; the
        // family and size stay what they were.
        QFont font = button->font();
        font.setWeight(QFont::Bold);
        button->setFont(font);
    }
    return button;
}

//! A link that runs `command`, named `name` for the tests when a name is given.
QPushButton* CommandLink(const QString& text, bool bold, const char* name, app::Command* command) {
    QPushButton* link = Link(text, bold);
    if (name != nullptr) link->setObjectName(name);
    app::ViewBinding::BindCommand(link, command);
    return link;
}

//! A link of the status line, in the line's text size.
QPushButton* StatusLink(const QString& text, const char* name, const QString& tooltip, app::Command* command) {
    QPushButton* link = CommandLink(text, false, name, command);
    // Starts from the font the link already has, so that only the size changes and the weight
    // picked by Link stays.
    QFont font = link->font();
    font.setPixelSize(13);
    link->setFont(font);
    link->setToolTip(tooltip);
    return link;
}

//! Lays out a banner of three columns: its text, which wraps, then the link to what it offers and the
//! link that leaves it be, 12 apart.
void LinkRow(QWidget* banner, QLabel* text, QPushButton* action, QPushButton* later) {
    // Installing the layout on the banner makes it the parent of the three widgets added below, so
    // the caller has nothing left to delete. The text has the only stretch: it takes the spare
    // width and wraps, while the links keep the width they ask for.
    auto* layout = new QHBoxLayout(banner);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(0);
    text->setWordWrap(true);
    text->setContentsMargins(0, 0, 12, 0);
    layout->addWidget(text, 1, Qt::AlignVCenter);
    layout->addWidget(action, 0, Qt::AlignVCenter);
    layout->addSpacing(12);
    layout->addWidget(later, 0, Qt::AlignVCenter);
}

//! A link cut in the middle to the width the layout gives it, so that both ends of a long path stay
//! readable; the tooltip holds the whole text. A text that fits is shown whole: it is measured in
//! fractions of a pixel, as it is laid out, and the width it asks for is rounded up, not down.
class MiddleElidedLink final : public QPushButton {
public:
    MiddleElidedLink() {
        app::Theme::SetStyleClasses(this, {"link"});
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    // Elide is called here as well as from resizeEvent, because a new text may leave the width as
    // it is and then no resize follows. updateGeometry tells the layout that the size hint, which
    // depends on the full text, has changed; if that leads to a new width, the resize cuts the
    // text again.
    void SetFullText(const QString& text) {
        full_text_ = text;
        setToolTip(text);
        updateGeometry();
        Elide();
    }
    // The hint is measured on the full text and not on the one shown. Measured on the shown text,
    // a link once cut would ask for no more than its cut width and would not grow back when the
    // window is widened.
    QSize sizeHint() const override { return {TextWidth(full_text_) + Padding(), QPushButton::sizeHint().height()}; }
    // Lets the layout squeeze the link down to about one short word. Without this override the
    // minimum would follow the size hint, which is the width of the whole path, and a long path
    // would keep the window from narrowing.
    QSize minimumSizeHint() const override {
        return {TextWidth(QStringLiteral("Locație…")) + Padding(), QPushButton::minimumSizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPushButton::resizeEvent(event);
        Elide();
    }
    void changeEvent(QEvent* event) override {
        QPushButton::changeEvent(event);
        // A new font or style alters both the width of the text and the padding round it, so the
        // hint and the cut are worked out again although the link's size has not changed.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            updateGeometry();
            Elide();
        }
    }

private:
    int TextWidth(const QString& text) const {
        // Rounding up keeps the hint and the test in Elide in agreement: a text 100.2 wide asks
        // for 101, and 100.2 <= 101 then shows it whole. Rounded down to 100 it would be cut in
        // the very width it asked for.
        return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text)));
    }
    //! What the style puts around the text.
    int Padding() const {
        // Asks the style for the size of a button whose contents are 0 wide, so the width that
        // comes back is what the style adds. The text is cleared from the option to keep it out of
        // that answer.
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        return style()
            ->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, fontMetrics().height()), this)
            .width();
    }
    //! The width the style draws the text in.
    int TextRoom() const {
        QStyleOptionButton option;
        initStyleOption(&option);
        return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    }
    void Elide() {
        // The fit is tested on fractional metrics, and the text is cut only when it fails. With
        // room for 80 and a text of 100.2, the middle gives way to an ellipsis and both ends stay.
        const int room = TextRoom();
        const QString fitting = QFontMetricsF(font()).horizontalAdvance(full_text_) <= room
                                    ? full_text_
                                    : fontMetrics().elidedText(full_text_, Qt::ElideMiddle, room);
        const QString shown = app::WidgetTexts::Literal(fitting);
        // The comparison uses the form Literal returns, the same form that was set before.
        // Skipping an equal text matters because setText asks for a new layout, and this method
        // itself runs from resizeEvent.
        if (shown != text()) setText(shown);
    }

    QString full_text_;
};

QPushButton* BarButton(const QString& text, std::initializer_list<const char*> classes = {}) {
    auto* button = new QPushButton(text);
    button->setFixedHeight(38);
    button->setMinimumWidth(96);
    // An empty list leaves the button without style classes, in the theme's plain look.
    if (classes.size() > 0) app::Theme::SetStyleClasses(button, classes);
    return button;
}

//! A bordered box with the theme's border colour; `sides` picks the lines drawn.
QFrame* Box(const QString& name, const QString& style) {
    auto* frame = new QFrame();
    frame->setObjectName(name);
    // The rule names the frame's own object, so its border and background do not spread to what
    // lies inside. A bare QFrame rule would also draw a border round each label in the box, since
    // QLabel is a QFrame.
    frame->setStyleSheet(QString("QFrame#%1 { %2 }").arg(name, style));
    return frame;
}

//! A banner's frame: its background, with a line round it in `border` when given.
QFrame* BannerBox(const QString& name, QColor background, std::optional<QColor> border = std::nullopt) {
    QString style = QString("background: %1; ").arg(background.name());
    // Without a border colour no border rule is written. The colours go in by name(), as #RRGGBB,
    // so an alpha value would not survive.
    if (border) style += QString("border: 1px solid %1; ").arg(border->name());
    return Box(name, style + "border-radius: 2px;");
}

//! `widget` in a holder of its own with the given margins, kept to the left when `stretch`.
QWidget* Holder(QWidget* widget, QMargins margins, bool stretch) {
    auto* holder = new QWidget();
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(margins);
    layout->addWidget(widget);
    // Without the stretch the widget fills the holder's width. The margins belong to the holder,
    // so hiding the widget alone would leave its gap behind; callers that hide the widget hide the
    // holder too.
    if (stretch) layout->addStretch(1);
    return holder;
}

//! A drop-down of `choices` by their labels that hands the one picked to `pick`.
template <typename Choice, typename Pick>
QComboBox* ChoiceBox(QSize size, const char* tooltip, const std::vector<Choice>& choices, QObject* context, Pick pick) {
    auto* box = new QComboBox();
    box->setFixedSize(size);
    box->setToolTip(tooltip);
    for (const auto& choice : choices) box->addItem(Q(choice.label));
    // The closure keeps a reference to `choices`, so the list must outlive the box: pass one with
    // static lifetime, not a temporary. The activated signal comes from the user's pick and not
    // from setCurrentIndex, so ShowChoice can update the box without the choice being sent back.
    QObject::connect(box, &QComboBox::activated, context, [&choices, pick](int index) { pick(choices.at(index)); });
    return box;
}

//! Shows `selected` in a drop-down of `choices`.
template <typename Choice>
void ShowChoice(QComboBox* box, const std::vector<Choice>& choices, const Choice& selected) {
    // Choices are compared by value. The second of three gives index 1; a value that is not in the
    // list gives the list's size, one past the last item, and so matches none of them.
    const auto found = std::find(choices.begin(), choices.end(), selected);
    box->setCurrentIndex(static_cast<int>(found - choices.begin()));
}

//! The check box of a list: an empty box, a tick on the accent colour, or a bar for "some". A row's
//! box only shows the row's state (the click goes to the row); the header's runs its command.
class CheckGlyph final : public QAbstractButton {
public:
    // The button is not checkable, so a click changes nothing in the glyph itself. What it draws
    // is state_, which SetState alone changes once the view model reports its new state.
    CheckGlyph() {
        setFixedSize(32, 22);
        setCursor(Qt::PointingHandCursor);
    }
    std::optional<bool> State() const { return state_; }
    void SetState(std::optional<bool> state) {
        state_ = state;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half pixels keep the outline sharp. At height 22 the top is (22 - 16) / 2 + 0.5 =
        // 3.5, and a pen 1 wide centred there covers the pixel row from 3 to 4 instead of blurring
        // over two rows.
        const QRectF box(1.5, (height() - 16) / 2.0 + 0.5, 15, 15);
        const QColor accent = Accent();
        // No value means "some" and is filled like true; testing for it first also keeps the empty
        // optional from being read.
        const bool filled = !state_ || *state_;
        painter.setPen(QPen(filled ? accent : QColor(0x8A, 0x8F, 0x96), 1));
        painter.setBrush(filled ? accent : QColor(Qt::white));
        painter.drawRoundedRect(box, 3, 3);
        // One white pen draws both marks. An empty box reaches neither branch below and stays
        // plain.
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (!state_) {
            painter.drawLine(QPointF(box.left() + 4, box.center().y()), QPointF(box.right() - 4, box.center().y()));
        } else if (*state_) {
            QPainterPath tick;
            tick.moveTo(box.left() + 3.5, box.center().y() + 0.5);
            tick.lineTo(box.left() + 6.5, box.bottom() - 4);
            tick.lineTo(box.right() - 3.5, box.top() + 4);
            // The brush still holds the box's fill, and drawPath would fill the open shape of the
            // tick with it; only the stroke is wanted.
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(tick);
        }
    }

private:
    std::optional<bool> state_ = false;
};

//! A list row: one button, its whole surface toggling the row, holding a check box that only shows
//! the state; the caller adds the rest of the row to the layout.
struct RowParts {
    QPushButton* button;
    QHBoxLayout* layout;
    CheckGlyph* check;
};

// `Row` must offer ToggleCommand(), IsSelected() and the signal IsSelectedChanged, which both
// kinds of row do. The state goes round: a click runs the row's command, the row reports its new
// selection, and that report repaints the check box. A toggle that changes nothing therefore
// leaves the box as it was.
template <typename Row>
RowParts RowButton(Row* row, const QString& tooltip) {
    auto* button = new QPushButton();
    app::Theme::SetStyleClasses(button, {"row"});
    // A push button takes its size hint from its own text and icon, not from a layout set on it,
    // so without a fixed height the row would not allow for the widgets it holds.
    button->setFixedHeight(30);
    button->setToolTip(tooltip);
    QObject::connect(button, &QPushButton::clicked, row, [row] { row->ToggleCommand()->Execute(); });
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(0);
    auto* check = new CheckGlyph();
    // The click has to fall through to the button beneath, or pressing on the check box would not
    // toggle the row. With no focus of its own, the box does not add a second Tab stop to the row.
    check->setAttribute(Qt::WA_TransparentForMouseEvents);
    check->setFocusPolicy(Qt::NoFocus);
    check->SetState(row->IsSelected());
    // With the check box as the context, the connection ends when the row's widget is deleted,
    // although the row itself may live on.
    QObject::connect(row, &Row::IsSelectedChanged, check, [check, row] { check->SetState(row->IsSelected()); });
    layout->addWidget(check);
    return {button, layout, check};
}

//! A small bordered label beside a row ("SRL", "PFA", "Blocat").
QFrame* Badge(const QString& text, bool blocked) {
    auto* frame = new QFrame();
    if (blocked) {
        app::Theme::SetStyleClasses(frame, {"badge", "blocked"});
    } else {
        app::Theme::SetStyleClasses(frame, {"badge", "kind"});
    }
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(5, 1, 5, 1);
    auto* label = new QLabel(text);
    // The text is shown as it stands, even if it holds characters that Qt would otherwise read as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    return frame;
}

// At full opacity the effect is taken off rather than set to 1, so the widget is painted directly
// again. setGraphicsEffect deletes the effect it replaces, so no pointer to one may be kept
// between calls; this method asks the widget for it each time. A change from 0.4 to 0.6 reuses the
// effect already there.
void SetOpacity(QWidget* widget, double opacity) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (opacity >= 1.0) {
        if (effect != nullptr) widget->setGraphicsEffect(nullptr);
        return;
    }
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

//! The list area of a panel: rows stacked from the top in a scrolling, frameless area.
QScrollArea* RowArea(QBoxLayout*& rows) {
    auto* area = new QScrollArea();
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget();
    content->setObjectName("RowAreaContent");
    // The rule is tied to the object name, so the transparent background does not reach the rows
    // placed inside.
    content->setStyleSheet("QWidget#RowAreaContent { background: transparent; }");
    area->viewport()->setStyleSheet("background: transparent;");
    rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 2, 0, 2);
    rows->setSpacing(0);
    // The stretch stays last and pushes the rows to the top. SyncRows inserts at positions counted
    // from 0, which keeps new rows above it.
    rows->addStretch(1);
    // QScrollArea wants the layout in place before setWidget is called; a layout added afterwards
    // would leave the content invisible. `rows` points into that content, so it is valid as long
    // as the area lives.
    area->setWidget(content);
    return area;
}

//! Keeps a panel's header columns over its rows' columns: while the list shows its scroll bar the
//! rows are narrower by its width, and so is the header.
void HeaderFollowsScrollBar(QBoxLayout* header, QScrollArea* area) {
    QScrollBar* bar = area->verticalScrollBar();
    // The bar shows when its range is not empty. A range of 0 to 0 gives a right margin of 6, the
    // same as in the rows; a range of 0 to 400 with a bar 14 wide gives 20.
    const auto apply = [header, bar](int minimum, int maximum) {
        const QMargins margins = header->contentsMargins();
        const int right = 6 + (maximum > minimum ? bar->sizeHint().width() : 0);
        header->setContentsMargins(margins.left(), margins.top(), right, margins.bottom());
    };
    QObject::connect(bar, &QScrollBar::rangeChanged, header, apply);
    // rangeChanged reports later changes and not the present range, so the margin is set once by
    // hand.
    apply(bar->minimum(), bar->maximum());
}

//! Makes a widget for each row when the rows themselves change, and shows those the filters keep.
template <typename Row>
void SyncRows(const std::vector<Row*>& all, const std::vector<Row*>& shown, std::vector<Row*>& order,
              std::map<Row*, QWidget*>& widgets, QBoxLayout* layout, const std::function<QWidget*(Row*)>& make) {
    // The comparison is by row pointer and by position: new, removed or reordered rows rebuild the
    // widgets, while a change of filter leaves `all` as it was and goes straight to the visibility
    // step. That keeps typing in the search field from recreating the list.
    if (all != order) {
        // deleteLater leaves an old widget alive until control is back in the event loop, so the
        // list may be rebuilt even from within a signal that the widget itself is sending.
        for (auto& [row, widget] : widgets) widget->deleteLater();
        widgets.clear();
        order = all;
        int at = 0;
        for (Row* row : all) {
            QWidget* widget = make(row);
            layout->insertWidget(at++, widget);
            widgets[row] = widget;
        }
    }
    // Filtered rows are hidden, not removed, so they keep their place and their selection. With
    // rows A, B, C and A, C shown, B is hidden and returns between them. Each widget searches
    // `shown` from the start, so the cost grows with the number of rows times the number shown.
    for (auto& [row, widget] : widgets) widget->setVisible(std::find(shown.begin(), shown.end(), row) != shown.end());
}

constexpr int kCifColumnWidth = 108;

//! The width of the badge column: "Blocat" and the wider kind badge side by side, as the theme
//! draws them, with the column's margins, so that neither is ever cut.
int BadgeColumnWidth() {
    // Measured on the first call and kept from then on, so the theme must be in place before a
    // firm row or the header is built, and a later change of theme does not alter it.
    static const int width = [] {
        const auto badge_width = [](const char* text, bool blocked) {
            // The badge has no parent, so the unique_ptr deletes it once measured. ensurePolished
            // applies the style sheet first; a badge that has not been shown would otherwise be
            // measured without its padding and font.
            std::unique_ptr<QFrame> badge(Badge(text, blocked));
            badge->ensurePolished();
            return badge->sizeHint().width();
        };
        // Left margin, "Blocat", spacing, the wider kind badge, right margin: with badges 44 and
        // 32 wide, 6 + 44 + 4 + 32 + 8 = 94. The numbers 6, 4 and 8 must match the margins and
        // spacing of the badge layout in MakeFirmRow.
        return 6 + badge_width("Blocat", true) + 4 + std::max(badge_width("SRL", false), badge_width("PFA", false)) + 8;
    }();
    return width;
}

}  // namespace

MainWindow::MainWindow(app::AppHostBuild& build, QWidget* parent)
    : MainWindow(
          [&build](app::IMessageBoxes* boxes) {
              // A build without services still gives a window: the empty set is completed with the
              // window's own message boxes in the constructor this one delegates to.
              return build.services ? MainWindowServices::FromHost(*build.services, boxes) : MainWindowServices{};
          },
          parent) {}

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : MainWindow([&services](app::IMessageBoxes*) { return std::move(services); }, parent) {}

// The services are made by a function because they need the window's message boxes, which do not
// exist until this constructor has made them. That is why message_boxes_ is set in the initializer
// list, ahead of the call.
MainWindow::MainWindow(const std::function<MainWindowServices(app::IMessageBoxes*)>& make_services, QWidget* parent)
    : QMainWindow(parent), message_boxes_(std::make_unique<app::QtMessageBoxes>()) {
    app::FieldWheelGuard::Install();
    MainWindowServices services = make_services(message_boxes_.get());
    // Services handed in with their own message boxes, as a caller may do, keep them; the window's
    // own fill the gap otherwise.
    if (services.message_boxes == nullptr) services.message_boxes = message_boxes_.get();
    view_model_ = new MainWindowViewModel(std::move(services), this);
    // Capturing the part lets two view models use the same property name without their bindings
    // mixing. A part left out of this list would still get its first values through Bind, but its
    // later changes would not reach the window.
    for (app::ObservableObject* part : std::initializer_list<app::ObservableObject*>{
             view_model_, &view_model_->FirmList(), &view_model_->ReportList(), &view_model_->Period(),
             &view_model_->Run(), &view_model_->Banners()}) {
        connect(part, &app::ObservableObject::PropertyChanged, this,
                [this, part](const QString& name) { OnPropertyChanged(*part, name); });
    }

    setWindowTitle(Q(app::AppVersion::WindowTitle()));
    setWindowIcon(app::Theme::AppIcon());
    setMinimumSize(820, 600);
    resize(924, 720);
    // There may be no primary screen, and then the system places the window. Otherwise the
    // rectangle is centred in the area the taskbar leaves free: with 1920 by 1040 at the origin,
    // the 924 by 720 window goes to 498, 160.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // The selector ~= matches one word in a list of classes, so a button marked "link" is caught
    // even with other classes beside it. Set on the window, the rules reach the links in the
    // banners, the failure box and the status line alike. The accent colour is read here once.
    setStyleSheet(QString("QPushButton[styleClass~=\"link\"] { background: transparent; border: none; padding: 0px;"
                          " color: %1; text-align: left; }"
                          "QPushButton[styleClass~=\"link\"]:hover { text-decoration: underline; }"
                          "QPushButton[styleClass~=\"link\"]:disabled { color: #A0A0A0; }")
                      .arg(Accent().name()));

    auto* central = new QWidget();
    auto* frame = new QGridLayout(central);
    frame->setContentsMargins(8, 8, 8, 8);
    frame->setSpacing(0);
    auto* top = new QVBoxLayout();
    top->setContentsMargins(0, 0, 0, 6);
    top->setSpacing(0);
    top->addWidget(BuildBanners());
    top->addWidget(BuildToolbar());
    frame->addLayout(top, 0, 0);
    auto* panels = new QHBoxLayout();
    panels->setSpacing(0);
    panels->addWidget(BuildFirmPanel(), 1);
    panels->addWidget(BuildReportPanel(), 1);
    frame->addLayout(panels, 1, 0);
    // The panels' row takes the spare height. The other rows keep the height they ask for, so a
    // banner that appears takes its room from the lists.
    frame->setRowStretch(1, 1);
    frame->addWidget(BuildPeriodBox(), 2, 0);
    frame->addWidget(BuildRunBar(), 3, 0);
    frame->addWidget(BuildStatusLine(), 4, 0);
    setCentralWidget(central);
}

// closed_ tells whether closeEvent has already announced the end, so the view model does not hear
// of it twice.
MainWindow::~MainWindow() {
    // A window destroyed without having been closed still lets its view model go first.
    if (!closed_) services_releasable_ = view_model_->OnClosed();
}

// The closure is stored under each name and run once right away, so a widget starts out with the
// current value. It may run several times for one change, once per name reported, so it must only
// read state and set it. There is no way to unbind: what a closure captures has to live as long as
// the window, which is why the rows, rebuilt during its life, connect to their own signals
// instead.
void MainWindow::Bind(const app::ObservableObject& source, std::initializer_list<const char*> names,
                      std::function<void()> apply) {
    for (const char* name : names) bindings_[{&source, QString::fromLatin1(name)}].push_back(apply);
    apply();
}

void MainWindow::OnPropertyChanged(const app::ObservableObject& source, const QString& name) {
    const auto found = bindings_.find({&source, name});
    // A property no widget shows has no entry, which is normal and simply ignored. A closure must
    // not bind again under the same key while it runs, since that would grow the list being walked
    // here.
    if (found == bindings_.end()) return;
    for (const auto& apply : found->second) apply();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events come again when the window is hidden and shown or restored, so the flag limits
    // the loading to the first. The view model is the timer's context: if it goes before the timer
    // fires, the call is dropped.
    if (loaded_) return;
    loaded_ = true;
    // Once the window is on the screen: the lists load while the user sees it.
    QTimer::singleShot(0, view_model_, [vm = view_model_] { vm->OnLoaded(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        // Set before the call, so that an activation change arriving while OnClosed is at work is
        // already ignored by changeEvent, and a second close does not announce it again.
        closed_ = true;
        services_releasable_ = view_model_->OnClosed();
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Activation counts between the first show and the close. loaded_ is set before the queued
    // OnLoaded runs, so the first activation can reach the view model ahead of it.
    if (event->type() != QEvent::ActivationChange || closed_ || !loaded_) return;
    if (isActiveWindow()) {
        view_model_->OnWindowActivated();
    } else {
        view_model_->OnWindowDeactivated();
    }
}

// ---- Banners and toolbar -------------------------------------------------------------------------

void MainWindow::AddBanner(QBoxLayout* stack, QWidget* banner, const char* flag, std::function<bool()> visible) {
    // The gap of 6 beneath the banner belongs to this wrapper, and the wrapper is what gets
    // hidden, so a hidden banner leaves no empty strip. `flag` must name the property that
    // `visible` reads, or the banner would not follow its changes.
    auto* margin = new QWidget();
    auto* layout = new QVBoxLayout(margin);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(banner);
    Bind(view_model_->Banners(), {flag}, [margin, visible = std::move(visible)] { margin->setVisible(visible()); });
    stack->addWidget(margin);
}

QWidget* MainWindow::BuildBanners() {
    auto* holder = new QWidget();
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The order of the calls is the order on the screen, from the top. Each banner has its own
    // flag and nothing here excludes another, so several can stand one below the other.
    AddSettingsWarning(stack);
    AddUpdateBanner(stack);
    AddTelemetryNotice(stack);
    AddFirstRunGuidance(stack);
    AddAccountantNudge(stack);
    AddSagaWebBanner(stack);
    return holder;
}

void MainWindow::AddSettingsWarning(QBoxLayout* stack) {
    BannersViewModel& banners = view_model_->Banners();
    // What is wrong with the settings files, for as long as the window is open.
    QFrame* settings = BannerBox("SettingsWarning", WarningBg());
    auto* layout = new QHBoxLayout(settings);
    layout->setContentsMargins(12, 6, 12, 6);
    // Taken once, when the window is built; only the banner's visibility is bound, unlike the
    // update and Saga Web banners, whose text is bound too.
    QLabel* text = Text(Q(banners.SettingsWarningText()), WarningFg());
    text->setObjectName("SettingsWarningText");
    text->setWordWrap(true);
    layout->addWidget(text, 1, Qt::AlignVCenter);
    AddBanner(stack, settings, "IsSettingsWarningVisible", [&banners] { return banners.IsSettingsWarningVisible(); });
}

void MainWindow::AddUpdateBanner(QBoxLayout* stack) {
    BannersViewModel& banners = view_model_->Banners();
    // One link across the width.
    QFrame* update = BannerBox("UpdateBanner", AccentSoft());
    auto* layout = new QHBoxLayout(update);
    layout->setContentsMargins(12, 6, 12, 6);
    // The link can start empty because the Bind below fills it at once. Its command comes from the
    // window's view model, while the text and the flag come from the banners.
    QPushButton* link = CommandLink(QString(), true, "UpdateBannerLink", view_model_->OpenDownloadPageCommand());
    layout->addWidget(link, 1);
    Bind(banners, {"UpdateBannerText"},
         [link, &banners] { link->setText(app::WidgetTexts::Literal(Q(banners.UpdateBannerText()))); });
    AddBanner(stack, update, "IsUpdateBannerVisible", [&banners] { return banners.IsUpdateBannerVisible(); });
}

void MainWindow::AddTelemetryNotice(QBoxLayout* stack) {
    BannersViewModel& banners = view_model_->Banners();
    // Until the user has read it once.
    QFrame* notice = BannerBox("TelemetryNotice", NeutralBgSubtle(), Border());
    auto* layout = new QHBoxLayout(notice);
    layout->setContentsMargins(12, 6, 12, 6);
    QLabel* text = Text(QString("Colectăm statistici de utilizare pentru a îmbunătăți aplicația — niciodată "
                                "datele contabile.") +
                            "\n" + "Le puteți dezactiva din Setări › Confidențialitate.",
                        Subtle());
    text->setWordWrap(true);
    text->setContentsMargins(0, 0, 12, 0);
    layout->addWidget(text, 1, Qt::AlignVCenter);
    // The dismiss link acts through the view model: the command changes the flag's source, and the
    // binding made in AddBanner hides the notice. The same goes for the other banners that can be
    // dismissed.
    layout->addWidget(
        CommandLink("Am înțeles", true, "TelemetryNoticeDismiss", banners.DismissTelemetryNoticeCommand()), 0,
        Qt::AlignVCenter);
    AddBanner(stack, notice, "IsTelemetryNoticeVisible", [&banners] { return banners.IsTelemetryNoticeVisible(); });
}

void MainWindow::AddFirstRunGuidance(QBoxLayout* stack) {
    BannersViewModel& banners = view_model_->Banners();
    const QColor accent = Accent();
    QFrame* guidance = BannerBox("FirstRunGuidance", AccentSoft(), accent);
    auto* layout = new QHBoxLayout(guidance);
    layout->setContentsMargins(12, 8, 12, 8);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(3);
    QLabel* title = Text("Bine ați venit! Generați primul set de rapoarte în 4 pași:", accent, QFont::Bold);
    title->setWordWrap(true);
    texts->addWidget(title);
    QLabel* steps =
        Text(QString("1. Bifați firmele (lista din stânga)") + " " + "   →   2. Alegeți luna și anul" + " " +
                 "   →   3. Bifați rapoartele (cele uzuale sunt deja selectate)" + " " + "   →   4. Apăsați «Rulează»",
             accent);
    steps->setWordWrap(true);
    texts->addWidget(steps);
    layout->addLayout(texts, 1);
    layout->addSpacing(12);
    layout->addWidget(CommandLink("Am înțeles", true, nullptr, banners.DismissFirstRunGuidanceCommand()), 0,
                      Qt::AlignTop);
    AddBanner(stack, guidance, "IsFirstRunGuidanceVisible", [&banners] { return banners.IsFirstRunGuidanceVisible(); });
}

void MainWindow::AddAccountantNudge(QBoxLayout* stack) {
    BannersViewModel& banners = view_model_->Banners();
    // The accountant's name, which the last run's "Întocmit" lines lacked.
    QFrame* nudge = BannerBox("AccountantNudge", NeutralBgSubtle(), Border());
    QLabel* text =
        Text(QString("Rapoartele generate au rândul „Întocmit” necompletat: nu este configurat numele contabilului, "
                     "iar operatorul din Saga nu are unul.") +
                 "\n" +
                 "Îl puteți completa din Setări › Firma de contabilitate. Dacă preferați să semnați de mână, "
                 "ignorați acest mesaj.",
             Subtle());
    text->setObjectName("AccountantNudgeText");
    LinkRow(nudge, text,
            CommandLink("Deschide Setări", true, "AccountantNudgeOpenSettings", view_model_->OpenSettingsCommand()),
            CommandLink("Nu mai afișa", false, "AccountantNudgeDismiss", banners.DismissAccountantNudgeCommand()));
    AddBanner(stack, nudge, "IsAccountantNudgeVisible", [&banners] { return banners.IsAccountantNudgeVisible(); });
}

void MainWindow::AddSagaWebBanner(QBoxLayout* stack) {
    BannersViewModel& banners = view_model_->Banners();
    // The Saga Web downloads not imported yet.
    QFrame* saga_web = BannerBox("SagaWebBanner", AccentSoft(), Accent());
    QLabel* text = Text(QString());
    text->setObjectName("SagaWebBannerText");
    Bind(banners, {"SagaWebBannerText"}, [text, &banners] { text->setText(Q(banners.SagaWebBannerText())); });
    LinkRow(saga_web, text, CommandLink("Importă…", true, "SagaWebBannerImport", view_model_->OpenSagaWebCommand()),
            CommandLink("Mai târziu", false, "SagaWebBannerLater", banners.DismissSagaWebBannerCommand()));
    AddBanner(stack, saga_web, "IsSagaWebBannerVisible", [&banners] { return banners.IsSagaWebBannerVisible(); });
}

QWidget* MainWindow::BuildToolbar() {
    MainWindowViewModel& vm = *view_model_;
    BannersViewModel& banners = vm.Banners();
    RunViewModel& run = vm.Run();
    auto* bar = new QWidget();
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel* status = Text(QString(), QColor(), 0, 13);
    status->setObjectName("SagaStatus");
    // Text and colour share one closure under both names, so whichever of the two is reported, the
    // label gets the pair that belongs together. The view model supplies the brush key as well as
    // the colour to use if the theme lacks it.
    Bind(banners, {"SagaStatusText", "SagaStatusBrush"}, [status, &banners] {
        status->setText(Q(banners.SagaStatusText()));
        SetColour(status, Brush(banners.SagaStatusBrushKey(), QColor(Q(banners.SagaStatusFallbackColour()))));
    });
    layout->addWidget(status, 1, Qt::AlignVCenter);
    QPushButton* diagnostic = BarButton("Diagnostic");
    diagnostic->setObjectName("DiagnosticButton");
    diagnostic->setToolTip(
        "Creează un fișier .zip cu jurnalele și lista erorilor (fără rapoarte, fără parolă) pentru a-l trimite la "
        "suport. După o rulare include și ce a eșuat. Conține numele firmelor, dar niciodată CNP-uri, parole, "
        "setările de e-mail sau date despre salariați.");
    app::ViewBinding::BindCommand(diagnostic, vm.CreateDiagnosticCommand());
    layout->addWidget(diagnostic);
    layout->addSpacing(8);
    QPushButton* about = BarButton("Despre");
    about->setObjectName("AboutButton");
    app::ViewBinding::BindCommand(about, vm.OpenAboutCommand());
    layout->addWidget(about);
    layout->addSpacing(8);
    QPushButton* settings_button = BarButton("Setări");
    settings_button->setObjectName("SettingsButton");
    app::ViewBinding::BindCommand(settings_button, vm.OpenSettingsCommand());
    layout->addWidget(settings_button);
    layout->addSpacing(8);
    QPushButton* saga_web_button = BarButton("Saga Web…");
    saga_web_button->setObjectName("SagaWebButton");
    saga_web_button->setToolTip(
        "Firme din Saga Web: importați copia de siguranță descărcată din portal și generați rapoartele din ea.");
    // Enabled while no run goes (the command itself refuses a run in progress with a message).
    app::Command* open_saga_web = vm.OpenSagaWebCommand();
    // Connected by hand rather than through ViewBinding, because the button's enabled state
    // depends on more than the command's own answer.
    connect(saga_web_button, &QPushButton::clicked, open_saga_web, [open_saga_web] { open_saga_web->Execute(); });
    // Two conditions from two sources, so two triggers: the command's CanExecuteChanged and the
    // run's IsRunning. With one of them missing, the button could stay grey after a run has ended,
    // or stay live after one has begun. The Bind also sets the first state.
    const auto saga_web_enabled = [saga_web_button, open_saga_web, &run] {
        saga_web_button->setEnabled(run.IsIdle() && open_saga_web->CanExecute());
    };
    connect(open_saga_web, &app::Command::CanExecuteChanged, saga_web_button, saga_web_enabled);
    Bind(run, {"IsRunning"}, saga_web_enabled);
    layout->addWidget(saga_web_button);
    return bar;
}

// ---- The firm panel ------------------------------------------------------------------------------

MainWindow::Panel MainWindow::BuildPanel(const PanelSpec& spec) {
    // The firm list is needed for both panels: it decides whether the kind boxes show, even when
    // the spec describes the reports.
    FirmListViewModel& firms = view_model_->FirmList();
    Panel panel{};
    panel.outer = new QWidget();
    auto* outer_layout = new QVBoxLayout(panel.outer);
    outer_layout->setContentsMargins(spec.left_margin, 0, spec.right_margin, 0);
    auto* frame = Box(spec.name + "Panel", QString("border: 1px solid %1; border-radius: 2px;").arg(Border().name()));
    outer_layout->addWidget(frame);
    panel.stack = new QVBoxLayout(frame);
    // The margin of 1 keeps the header and the rows off the frame's border, which they would
    // otherwise paint over.
    panel.stack->setContentsMargins(1, 1, 1, 1);
    panel.stack->setSpacing(0);

    auto* header =
        Box(spec.name + "Header", QString("border: none; border-bottom: 1px solid %1;").arg(Border().name()));
    panel.header = new QHBoxLayout(header);
    // The left margin of 6, the glyph's width and the heading's indent of 6 repeat those of the
    // rows, so the headings stand over their columns. The right margin is taken over later by
    // HeaderFollowsScrollBar.
    panel.header->setContentsMargins(6, 4, 6, 4);
    panel.header->setSpacing(0);
    auto* all = new CheckGlyph();
    all->setObjectName("All" + spec.name + "Box");
    all->setToolTip(spec.all_tooltip);
    // The spec is a temporary of the caller, so the closures here copy the command pointer and the
    // functions they need instead of referring to it.
    connect(all, &QAbstractButton::clicked, this, [toggle = spec.toggle_all] { toggle->Execute(); });
    Bind(*spec.source, {spec.all_property}, [all, state = spec.all_state] { all->SetState(state()); });
    panel.header->addWidget(all);
    QLabel* name = Text(spec.heading, Subtle(), QFont::DemiBold);
    name->setContentsMargins(6, 0, 0, 0);
    panel.header->addWidget(name, 1);
    panel.stack->addWidget(header);

    auto* search = new QHBoxLayout();
    search->setContentsMargins(6, 4, 6, 0);
    auto* filter = new QLineEdit();
    filter->setFixedHeight(32);
    filter->setPlaceholderText(spec.search_placeholder);
    // Each keystroke goes straight to the view model, and nothing writes back into the field; the
    // list follows when the view model reports its rows as changed.
    connect(filter, &QLineEdit::textChanged, this,
            [set = spec.set_search](const QString& text) { set(text.toStdString()); });
    search->addWidget(filter, 1);
    auto* kinds = new QComboBox();
    kinds->setObjectName(spec.name + "KindFilterBox");
    kinds->setMinimumWidth(82);
    kinds->setFixedHeight(32);
    kinds->setToolTip(spec.kind_tooltip);
    // The items are added in the order of Options(), and the closure below uses the picked index
    // on that same static list, so the two cannot drift apart.
    for (const auto& option : KindFilter::Options()) kinds->addItem(Q(option.label));
    connect(kinds, &QComboBox::activated, this,
            [set = spec.set_kind](int index) { set(KindFilter::Options().at(index)); });
    search->addSpacing(6);
    search->addWidget(kinds);
    // Both filters show once the firms listed are of more than one kind.
    Bind(firms, {"IsKindFilterVisible"}, [kinds, &firms] { kinds->setVisible(firms.IsKindFilterVisible()); });
    panel.stack->addLayout(search);
    // The caller goes on adding to `stack` and `header`; what it adds lands below the search line
    // and to the right of the heading.
    return panel;
}

QWidget* MainWindow::BuildFirmPanel() {
    MainWindowViewModel& vm = *view_model_;
    FirmListViewModel& firms = vm.FirmList();
    const Panel panel = BuildPanel({
        .name = "Firm",
        .left_margin = 0,
        .right_margin = 6,
        .heading = "Nume",
        .all_tooltip = "Selectează / deselectează toate firmele",
        .source = &firms,
        .all_property = "AllFirmsSelected",
        .all_state = [&firms] { return firms.AllFirmsSelected(); },
        .toggle_all = firms.ToggleAllFirmsCommand(),
        .search_placeholder = "Caută firmă (nume sau CUI)…",
        .set_search = [&firms](const std::string& text) { firms.SetFirmFilterText(text); },
        .kind_tooltip = "Arată doar firmele de un anumit tip. Filtrarea ascunde rânduri, nu le deselectează — o "
                        "firmă bifată rulează chiar dacă nu e vizibilă.",
        .set_kind = [&firms](const KindFilterOption& option) { firms.SetFirmKindFilter(option); },
    });
    // Gives the header the same two columns at the right as a firm row: the badge column left
    // blank, then the number column with its fixed width and right margin of 8. Both take their
    // widths from the same source as MakeFirmRow.
    panel.header->addSpacing(BadgeColumnWidth());
    QLabel* cif = Text("CUI", Subtle(), QFont::DemiBold);
    cif->setFixedWidth(kCifColumnWidth);
    cif->setContentsMargins(0, 0, 8, 0);
    panel.header->addWidget(cif);

    auto* failure = Box("FirmLoadFailure",
                        QString("background: %1;").arg(Brush("WarningBgBrush", QColor(0xFF, 0xF8, 0xC8)).name()));
    auto* failure_stack = new QVBoxLayout(failure);
    failure_stack->setContentsMargins(10, 8, 10, 8);
    failure_stack->setSpacing(6);
    QLabel* failure_text = Text(Q(firms.FirmLoadFailureText()), Brush("WarningFgBrush", QColor(0x66, 0x3C, 0x00)));
    failure_text->setObjectName("FirmLoadFailureText");
    failure_text->setWordWrap(true);
    Bind(firms, {"FirmLoadFailureText"},
         [failure_text, &firms] { failure_text->setText(Q(firms.FirmLoadFailureText())); });
    failure_stack->addWidget(failure_text);
    auto* failure_actions = new QHBoxLayout();
    failure_actions->setSpacing(16);
    QPushButton* retry = Link("Reîncearcă", true);
    app::ViewBinding::BindCommand(retry, vm.RetryLoadFirmsCommand());
    failure_actions->addWidget(retry);
    QPushButton* failure_diagnostic = Link("Creează diagnostic", true);
    failure_diagnostic->setObjectName("FirmLoadDiagnostic");
    failure_diagnostic->setToolTip(
        "Generează un fișier .zip cu jurnalele și setările de conexiune (fără rapoarte, fără parolă) pentru a-l "
        "trimite la suport. Conține numele firmelor, dar niciodată CNP-uri, parole, setările de e-mail sau date "
        "despre salariați.");
    app::ViewBinding::BindCommand(failure_diagnostic, vm.CreateDiagnosticCommand());
    failure_actions->addWidget(failure_diagnostic);
    failure_actions->addStretch(1);
    failure_stack->addLayout(failure_actions);
    // The wrapper carries the gap round the box and is hidden with it, so a list that loaded
    // properly starts directly under the search field.
    auto* failure_margin = new QWidget();
    auto* failure_margin_layout = new QVBoxLayout(failure_margin);
    failure_margin_layout->setContentsMargins(6, 6, 6, 0);
    failure_margin_layout->addWidget(failure);
    Bind(firms, {"FirmLoadFailed"}, [failure_margin, &firms] { failure_margin->setVisible(firms.FirmLoadFailed()); });
    panel.stack->addWidget(failure_margin);

    // RowArea also sets firm_rows_layout_. It has to come before the Bind below, which runs at
    // once and inserts the first rows into that layout.
    QScrollArea* rows = RowArea(firm_rows_layout_);
    HeaderFollowsScrollBar(panel.header, rows);
    panel.stack->addWidget(rows, 1);
    // One property serves new rows and changed filters alike; SyncRows tells them apart by
    // comparing the full list with firm_row_order_, the order it last built.
    Bind(firms, {"Firms"}, [this, &firms] {
        SyncRows<FirmRowViewModel>(firms.AllFirmRows(), firms.Firms(), firm_row_order_, firm_row_widgets_,
                                   firm_rows_layout_, [this](FirmRowViewModel* row) { return MakeFirmRow(row); });
    });
    return panel.outer;
}

QWidget* MainWindow::MakeFirmRow(FirmRowViewModel* row) {
    // Apart from the selection, which RowButton keeps up to date, what the row shows is read once
    // here. A firm whose name or badges change needs a new row object, which makes SyncRows build
    // the widgets again.
    const auto [button, layout, check] = RowButton(row, Q(row->DisplayName()));
    auto* name = new app::ElidedLabel(Q(row->DisplayName()));
    name->setContentsMargins(6, 0, 0, 0);
    // The name lies on top of the button and has to let clicks through, as do the badges and the
    // number, so that the whole surface toggles the row.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(name, 1);
    auto* badges = new QWidget();
    badges->setAttribute(Qt::WA_TransparentForMouseEvents);
    badges->setFixedWidth(BadgeColumnWidth());
    auto* badge_layout = new QHBoxLayout(badges);
    badge_layout->setContentsMargins(6, 0, 8, 0);
    badge_layout->setSpacing(4);
    // The stretch pushes the badges to the right, so the kind badge ends at the same edge whether
    // or not "Blocat" stands before it.
    badge_layout->addStretch(1);
    if (row->IsBlocked()) {
        QFrame* blocked = Badge("Blocat", true);
        blocked->setToolTip(Q(FirmRowViewModel::BlockedDescription()));
        badge_layout->addWidget(blocked, 0, Qt::AlignVCenter);
    }
    QFrame* kind = Badge(Q(row->KindBadge()), false);
    kind->setToolTip(Q(row->KindDescription()));
    badge_layout->addWidget(kind, 0, Qt::AlignVCenter);
    layout->addWidget(badges);
    auto* cif = Text(Q(row->Cif()));
    cif->setFixedWidth(kCifColumnWidth);
    cif->setContentsMargins(0, 0, 8, 0);
    cif->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(cif);
    // The check box and the "Blocat" badge keep full strength, so the selection and the reason for
    // the fading stay readable. The list's type is spelled out because the three pointers have
    // different types and none could be deduced.
    for (QWidget* faded : std::initializer_list<QWidget*>{name, kind, cif}) SetOpacity(faded, row->RowOpacity());
    return button;
}

// ---- The report panel ----------------------------------------------------------------------------

QWidget* MainWindow::BuildReportPanel() {
    ReportListViewModel& reports = view_model_->ReportList();
    const Panel panel = BuildPanel({
        .name = "Report",
        .left_margin = 6,
        .right_margin = 0,
        .heading = "Raport",
        .all_tooltip = "Selectează / deselectează toate rapoartele",
        .source = &reports,
        .all_property = "AllReportsSelected",
        .all_state = [&reports] { return reports.AllReportsSelected(); },
        .toggle_all = reports.ToggleAllReportsCommand(),
        .search_placeholder = "Caută raport (nume sau sinonim)…",
        .set_search = [&reports](const std::string& text) { reports.SetReportFilterText(text); },
        .kind_tooltip = "Arată doar rapoartele care se aplică unui anumit tip de firmă. Filtrarea ascunde rânduri, "
                        "nu le deselectează — un raport bifat rulează chiar dacă nu e vizibil.",
        .set_kind = [&reports](const KindFilterOption& option) { reports.SetReportKindFilter(option); },
    });
    QBoxLayout* grid = panel.stack;
    // As in the firm panel, the row layout must be set before the Bind below uses it. The rows
    // take the stretch, so the footer added after them stays at the bottom.
    QScrollArea* rows = RowArea(report_rows_layout_);
    HeaderFollowsScrollBar(panel.header, rows);
    grid->addWidget(rows, 1);
    Bind(reports, {"Reports"}, [this, &reports] {
        SyncRows<ReportItemViewModel>(reports.AllReportRows(), reports.Reports(), report_row_order_,
                                      report_row_widgets_, report_rows_layout_,
                                      [this](ReportItemViewModel* row) { return MakeReportRow(row); });
    });

    auto* footer = Box("ReportFooter", QString("border: none; border-top: 1px solid %1;").arg(Border().name()));
    auto* footer_layout = new QHBoxLayout(footer);
    footer_layout->setContentsMargins(6, 4, 6, 4);
    QLabel* counts = Text(QString(), Subtle(), 0, 11);
    Bind(reports, {"ReportCountsText"}, [counts, &reports] { counts->setText(Q(reports.ReportCountsText())); });
    footer_layout->addWidget(counts);
    QLabel* formats = Text(QString(), Subtle(), 0, 11);
    formats->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    formats->setToolTip("Formatele în care se scrie fiecare raport. Se schimbă din Setări › General.");
    // The text is optional. An empty string stands in when there is none, and the second property
    // hides the label; both names are bound because either may be reported.
    Bind(reports, {"OutputFormatsText", "HasOutputFormatsText"}, [formats, &reports] {
        formats->setText(Q(reports.OutputFormatsText().value_or("")));
        formats->setVisible(reports.HasOutputFormatsText());
    });
    footer_layout->addSpacing(8);
    footer_layout->addWidget(formats, 1);
    grid->addWidget(footer);
    return panel.outer;
}

QWidget* MainWindow::MakeReportRow(ReportItemViewModel* row) {
    // The holder joins the row with a heading above it, so a filter that hides the row hides the
    // heading too. StartsDocuments says which row carries it, and since that can change, the
    // heading exists in each row and is only shown or hidden.
    auto* holder = new QWidget();
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* heading = Box("DocumentsHeading", QString("border: none; border-top: 1px solid %1;").arg(Border().name()));
    auto* heading_layout = new QHBoxLayout(heading);
    heading_layout->setContentsMargins(6, 6, 6, 2);
    heading_layout->addWidget(Text("Documente", Subtle(), QFont::DemiBold));
    auto* heading_margin = new QWidget();
    auto* heading_margin_layout = new QVBoxLayout(heading_margin);
    heading_margin_layout->setContentsMargins(0, 6, 0, 0);
    heading_margin_layout->addWidget(heading);
    heading_margin->setVisible(row->StartsDocuments());
    connect(row, &ReportItemViewModel::StartsDocumentsChanged, heading_margin,
            [heading_margin, row] { heading_margin->setVisible(row->StartsDocuments()); });
    stack->addWidget(heading_margin);

    // A report may lack a description, a badge or a badge text. The empty string covers the texts,
    // and the badge's holder is hidden in `refresh`.
    const auto [button, layout, check] = RowButton(row, Q(row->Description().value_or("")));
    auto* label = new app::ElidedLabel(Q(row->Label()));
    label->setContentsMargins(6, 0, 0, 0);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label, 1);
    QFrame* badge = Badge(Q(row->KindBadge().value_or("")), false);
    badge->setToolTip(Q(row->KindDescription().value_or("")));
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* badge_margin = new QWidget();
    badge_margin->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* badge_layout = new QHBoxLayout(badge_margin);
    badge_layout->setContentsMargins(6, 0, 8, 0);
    badge_layout->addWidget(badge, 0, Qt::AlignVCenter);
    layout->addWidget(badge_margin);
    // Sets whatever may change during the row's life: the visibility of the badge and the fading.
    // Unlike in a firm row, the check box fades as well. Hiding the badge's holder frees its width
    // for the label.
    const auto refresh = [row, check, label, badge, badge_margin] {
        badge_margin->setVisible(row->HasKindBadge());
        for (QWidget* faded : std::initializer_list<QWidget*>{check, label, badge})
            SetOpacity(faded, row->RowOpacity());
    };
    refresh();
    // The button is the context of both connections, so they end when SyncRows deletes the row's
    // widgets and `refresh` cannot touch labels that are gone.
    connect(row, &ReportItemViewModel::IsDimmedChanged, button, refresh);
    connect(row, &ReportItemViewModel::IsKindFilteredChanged, button, refresh);
    stack->addWidget(button);
    return holder;
}

// ---- Period, options, run ------------------------------------------------------------------------

QWidget* MainWindow::BuildPeriodBox() {
    auto* outer = new QWidget();
    auto* outer_layout = new QVBoxLayout(outer);
    outer_layout->setContentsMargins(0, 8, 0, 0);
    auto* box = Box("PeriodBox", QString("border: 1px solid %1; border-radius: 2px;").arg(Border().name()));
    outer_layout->addWidget(box);
    // The Add methods share this grid and must agree on its columns: 0 holds the granularity, 1
    // the start, 2 and 3 the file grouping or the dash and the end, 4 the output link, and 5 is
    // empty and stretches. Row 1 is the account field across all six.
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    AddGranularityBox(grid);
    AddPeriodRange(grid);
    AddOutputLink(grid);
    AddAccountFilter(grid);
    return outer;
}

void MainWindow::AddGranularityBox(QGridLayout* grid) {
    RunPeriodViewModel& period = view_model_->Period();
    // Kept as a reference because ChoiceBox and the binding both go on using the list after this
    // method has returned.
    const auto& choices = RunPeriodViewModel::GranularityChoices();
    granularity_box_ =
        ChoiceBox(QSize(130, 38),
                  "Perioada pe care o selectați: o lună, un trimestru sau un semestru. Ea dă și folderul de export "
                  "(…\\2026\\T1\\). Cât acoperă un fișier se alege separat, din «Fișiere».",
                  choices, this, [&period](const auto& choice) { period.SetSelectedGranularity(choice); });
    Bind(period, {"SelectedGranularity"},
         [this, &choices, &period] { ShowChoice(granularity_box_, choices, period.SelectedGranularity()); });
    grid->addWidget(granularity_box_, 0, 0, Qt::AlignVCenter);
    // The box is 130 wide, so 10 remain as the gap before the start picker; the grid's own spacing
    // is 0.
    grid->setColumnMinimumWidth(0, 140);
}

//! The start of the period, then either how the files split it or the dash and its end.
void MainWindow::AddPeriodRange(QGridLayout* grid) {
    RunPeriodViewModel& period = view_model_->Period();
    start_picker_ = MakePeriodPicker(false);
    start_picker_->setToolTip("Perioada și anul de început.");
    grid->addWidget(start_picker_, 0, 1, Qt::AlignVCenter);
    QWidget* grouping_holder = Holder(MakeFileGroupingBox(), QMargins(10, 0, 20, 0), true);
    // Spans columns 2 and 3, the very cells of the dash and the end picker. Only the visibility
    // flags keep them apart: if both were true at once, the widgets would lie on top of each
    // other.
    grid->addWidget(grouping_holder, 0, 2, 1, 2, Qt::AlignVCenter);
    period_dash_ = Text("–", Subtle());
    period_dash_->setContentsMargins(10, 0, 10, 0);
    period_dash_->setToolTip(
        "Perioada exportului: de la prima lună până la ultima, inclusiv. Implicit acoperă o singură lună.");
    grid->addWidget(period_dash_, 0, 2, Qt::AlignVCenter);
    end_picker_ = MakePeriodPicker(true);
    end_picker_->setToolTip("Luna și anul de sfârșit ale perioadei (inclusiv).");
    QWidget* end_holder = Holder(end_picker_, QMargins(0, 0, 20, 0), false);
    grid->addWidget(end_holder, 0, 3, Qt::AlignVCenter);
    // Has to come after the widgets above are made, because Bind runs the closure immediately and
    // it reaches them through members and captured pointers. The holders are hidden along with
    // their contents so that their margins go too.
    Bind(period, {"IsPeriodRangeVisible", "IsFileGroupingVisible"}, [this, grouping_holder, end_holder, &period] {
        period_dash_->setVisible(period.IsPeriodRangeVisible());
        end_holder->setVisible(period.IsPeriodRangeVisible());
        end_picker_->setVisible(period.IsPeriodRangeVisible());
        grouping_holder->setVisible(period.IsFileGroupingVisible());
        file_grouping_box_->setVisible(period.IsFileGroupingVisible());
    });
}

PeriodPicker* MainWindow::MakePeriodPicker(bool end) {
    RunPeriodViewModel& period = view_model_->Period();
    auto* picker = new PeriodPicker();
    // Wide enough for the longest label, "Trimestrul III 2026".
    picker->setFixedWidth(176);
    // The year limits and the granularity are in place before the date is bound, so the picker
    // receives its first date with both known.
    picker->SetMinYear(RunPeriodViewModel::kYearMinimum);
    picker->SetMaxYear(RunPeriodViewModel::kYearMaximum);
    Bind(period, {"Granularity"}, [picker, &period] { picker->SetGranularity(period.Granularity()); });
    // `end` picks both the property to listen to and the value to read, so the start and end
    // pickers share this code without hearing each other's changes.
    Bind(period, {end ? "SelectedEndPeriod" : "SelectedStartPeriod"}, [picker, end, &period] {
        picker->SetSelectedDate(end ? period.SelectedEndPeriod() : period.SelectedStartPeriod());
    });
    // This closes a circle with the binding above: a pick sets the period, the view model reports
    // it, and the picker gets the date back. It comes to rest as long as setting an equal date
    // raises no new signal.
    connect(picker, &PeriodPicker::SelectedDateChanged, this, [picker, end, &period] {
        // A picker with nothing selected leaves the view model's last period standing.
        if (!picker->SelectedDate()) return;
        if (end) {
            period.SetSelectedEndPeriod(*picker->SelectedDate());
        } else {
            period.SetSelectedStartPeriod(*picker->SelectedDate());
        }
    });
    return picker;
}

QComboBox* MainWindow::MakeFileGroupingBox() {
    RunPeriodViewModel& period = view_model_->Period();
    const auto& choices = RunPeriodViewModel::FileGroupingChoices();
    // The box is kept in a member as well as returned: the caller puts it into a holder, and
    // AddPeriodRange later shows and hides it through the member.
    file_grouping_box_ = ChoiceBox(
        QSize(180, 38),
        "Cât acoperă UN fișier. «Un fișier / perioadă» — un singur fișier pentru tot trimestrul/semestrul. "
        "«Fișiere lunare» — câte un fișier pe lună, salvate în același folder de perioadă (util dacă vreți doar "
        "să selectați mai rapid, ex. S1 în loc de șase luni).",
        choices, this, [&period](const auto& choice) { period.SetSelectedFileGrouping(choice); });
    Bind(period, {"SelectedFileGrouping"},
         [this, &choices, &period] { ShowChoice(file_grouping_box_, choices, period.SelectedFileGrouping()); });
    return file_grouping_box_;
}

void MainWindow::AddOutputLink(QGridLayout* grid) {
    RunViewModel& run = view_model_->Run();
    auto* output = new MiddleElidedLink();
    output->setObjectName("OutputLink");
    app::ViewBinding::BindCommand(output, view_model_->OpenOutputFolderCommand());
    // The text goes in through SetFullText. A plain setText would be overwritten by the next
    // resize, which cuts and shows the stored full text again.
    Bind(run, {"OutputLinkText"}, [output, &run] { output->SetFullText(Q(run.OutputLinkText())); });
    grid->addWidget(output, 0, 4, Qt::AlignRight | Qt::AlignVCenter);
    // The empty column 5 takes the spare width, so the link stands beside the period controls with
    // the width its text needs and is cut when the row runs short of room.
    grid->setColumnStretch(5, 1);
}

void MainWindow::AddAccountFilter(QGridLayout* grid) {
    ReportListViewModel& reports = view_model_->ReportList();
    auto* accounts = new QLineEdit();
    accounts->setFixedSize(480, 38);
    accounts->setPlaceholderText("Conturi (ex: 401,5121); gol = toate");
    accounts->setToolTip(
        "Coduri (prefixe) de cont separate prin virgulă; gol = toate conturile. Se aplică rapoartelor care "
        "filtrează pe cont — „Fișă de cont” și cele două balanțe — și este activ doar când un astfel de raport "
        "este bifat. Atenție: o balanță filtrată nu se închide (debit ≠ credit), iar raportul menționează asta pe "
        "pagină.");
    connect(accounts, &QLineEdit::textChanged, this,
            [&reports](const QString& text) { reports.SetFisaAccounts(text.toStdString()); });
    // Only the enabled state comes back from the view model. A disabled field keeps its text, so
    // the accounts typed are there again once a report that uses them is ticked.
    Bind(reports, {"IsAccountFilterEnabled"},
         [accounts, &reports] { accounts->setEnabled(reports.IsAccountFilterEnabled()); });
    // The holder's top margin of 8 is the gap between the two rows, since the grid's vertical
    // spacing is 0. Its stretch keeps the field at the left of the span.
    grid->addWidget(Holder(accounts, QMargins(0, 8, 0, 0), true), 1, 0, 1, 6);
}

QWidget* MainWindow::BuildRunBar() {
    RunViewModel& run = view_model_->Run();
    auto* bar = new QWidget();
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(0);
    auto* progress = new QProgressBar();
    progress->setFixedHeight(38);
    progress->setTextVisible(false);
    progress->setMinimum(0);
    // The maximum goes first, because a progress bar ignores a value outside its range. Going from
    // 10 to a run of 25 with 12 done, the value 12 would be dropped while the maximum was still
    // 10. A maximum of 0 equals the minimum and makes Qt draw the bar as busy.
    Bind(run, {"ProgressMaximum", "ProgressValue"}, [progress, &run] {
        progress->setMaximum(static_cast<int>(run.ProgressMaximum()));
        progress->setValue(static_cast<int>(run.ProgressValue()));
    });
    layout->addWidget(progress, 1);
    layout->addSpacing(16);
    QLabel* parallel = Text("Firme în paralel:", Subtle());
    parallel->setToolTip(
        "Câte firme se procesează simultan. Mai puține = laptop mai receptiv și server Saga mai puțin încărcat.");
    layout->addWidget(parallel);
    layout->addSpacing(8);
    concurrency_box_ = new QSpinBox();
    concurrency_box_->setFixedSize(110, 38);
    // Set before the connection below: a spin box starts at 0, and a range that begins higher
    // moves it and emits valueChanged, which would overwrite the view model's number with the
    // minimum.
    concurrency_box_->setRange(RunViewModel::kFirmConcurrencyMin, RunViewModel::kFirmConcurrencyMax);
    concurrency_box_->setSingleStep(1);
    concurrency_box_->setAlignment(Qt::AlignCenter);
    concurrency_box_->setToolTip("Câte firme se procesează simultan. Mai puține = laptop mai receptiv.");
    connect(concurrency_box_, &QSpinBox::valueChanged, this, [&run](int value) { run.SetFirmConcurrency(value); });
    // The first run puts the view model's number in the box. The box holds it within its range and
    // sends the result back through the connection above; setting an equal number emits nothing,
    // so the exchange ends there.
    Bind(run, {"FirmConcurrency"}, [this, &run] { concurrency_box_->setValue(run.FirmConcurrency()); });
    layout->addWidget(concurrency_box_);
    layout->addSpacing(16);
    run_button_ = BarButton("Rulează", {"bar", "primary"});
    run_button_->setMinimumWidth(130);
    app::ViewBinding::BindCommand(run_button_, run.RunCommand());
    layout->addWidget(run_button_);
    layout->addSpacing(8);
    cancel_button_ = BarButton("◼ Anulează", {"bar", "stop"});
    cancel_button_->setMinimumWidth(130);
    app::ViewBinding::BindCommand(cancel_button_, run.CancelCommand());
    layout->addWidget(cancel_button_);
    // While idle the cancel button is hidden rather than greyed, and the progress bar, which has
    // the stretch, takes its room. The number of parallel firms is locked during a run.
    Bind(run, {"IsRunning", "IsIdle"}, [this, &run] {
        run_button_->setEnabled(run.IsIdle());
        cancel_button_->setVisible(run.IsRunning());
        concurrency_box_->setEnabled(run.IsIdle());
    });
    return bar;
}

QWidget* MainWindow::BuildStatusLine() {
    RunViewModel& run = view_model_->Run();
    auto* line = new QWidget();
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(10);
    AddStatusText(layout);
    // Parts the line in two: the status and its links stay at the left, the time left and the
    // counts at the right, whatever the length of the text.
    layout->addStretch(1);
    QLabel* eta = Text(QString(), Subtle());
    eta->setContentsMargins(16, 0, 16, 0);
    Bind(run, {"EtaText"}, [eta, &run] { eta->setText(Q(run.EtaText())); });
    layout->addWidget(eta);
    AddCounts(layout);
    return line;
}

//! The status text and the links that follow it; a text too long for the line wraps onto a second one,
//! since its end (a folder's name, what was listed) is what the user reads it for.
void MainWindow::AddStatusText(QBoxLayout* layout) {
    RunViewModel& run = view_model_->Run();
    auto* status = new app::WrappingStatusLabel();
    SetColour(status, Subtle());
    status->setObjectName("StatusText");
    Bind(run, {"StatusText"}, [status, &run] {
        status->setText(Q(run.StatusText()));
        status->setToolTip(Q(run.StatusText()));
    });
    layout->addWidget(status);
    QPushButton* details =
        StatusLink("Detalii", nullptr, "Ce s-a întâmplat la ultima rulare: erori, avertismente și precizări",
                   run.ShowRunDetailsCommand());
    // The link is hidden instead of disabled, so the line shows no offer for a run that has
    // nothing to tell; the e-mail link below works the same way.
    Bind(run, {"HasRunIssues"}, [details, &run] { details->setVisible(run.HasRunIssues()); });
    layout->addWidget(details);
    QPushButton* send = StatusLink(
        "Trimite pe e-mail…", "SendByEmailLink",
        "Trimite clienților, din contul de e-mail al cabinetului, rapoartele generate la această rulare (Setări › "
        "E-mail)",
        view_model_->SendByEmailCommand());
    Bind(run, {"CanSendByEmail"}, [send, &run] { send->setVisible(run.CanSendByEmail()); });
    layout->addWidget(send);
}

//! The firms' counts while no run counts its results, else the run's counter.
void MainWindow::AddCounts(QBoxLayout* layout) {
    RunViewModel& run = view_model_->Run();
    FirmListViewModel& firms = view_model_->FirmList();
    QLabel* counts = Text(QString(), Subtle());
    // The counts take their text from the firm list and their visibility from the run, so they
    // need two bindings on two sources.
    Bind(firms, {"CountsText"}, [counts, &firms] { counts->setText(Q(firms.CountsText())); });
    layout->addWidget(counts);
    QWidget* counter = BuildRunCounter();
    // One closure sets both widgets from one flag, so exactly one of the two is meant to show and
    // they swap together.
    Bind(run, {"IsRunCounterVisible"}, [counts, counter, &run] {
        counts->setVisible(!run.IsRunCounterVisible());
        counter->setVisible(run.IsRunCounterVisible());
    });
    layout->addWidget(counter);
}

//! The reports made, failed and warned of, each after its sign, then how far the run has come.
QWidget* MainWindow::BuildRunCounter() {
    RunViewModel& run = view_model_->Run();
    auto* counter = new QWidget();
    auto* layout = new QHBoxLayout(counter);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    struct Count {
        const char* icon;
        QColor colour;
        std::function<int()> value;
        std::function<bool()> shown;  //!< none: always shown
    };
    // One list for the three counters and the fraction. Each closure runs on any of these names,
    // which is harmless because it only reads and sets. Bind copies the names, so the list may end
    // with this method.
    const std::initializer_list<const char*> changes = {"OkCount",   "ErrorCount",  "WarningCount",
                                                        "HasErrors", "HasWarnings", "ProgressFractionText"};
    for (const Count& count : {
             Count{"✓", SuccessFg(), [&run] { return run.OkCount(); }, nullptr},
             Count{"⚠", DangerFg(), [&run] { return run.ErrorCount(); }, [&run] { return run.HasErrors(); }},
             Count{"⚠", WarningFg(), [&run] { return run.WarningCount(); }, [&run] { return run.HasWarnings(); }},
         }) {
        QLabel* icon = Text(count.icon, count.colour, QFont::Bold, 14);
        QLabel* value = Text(QString(), count.colour, QFont::Bold);
        value->setContentsMargins(2, 0, 12, 0);
        layout->addWidget(icon);
        layout->addWidget(value);
        // `count` is captured by value, since the entries of the list above are gone after the
        // loop while the closure lives as long as the window.
        Bind(run, changes, [icon, value, count] {
            value->setText(QString::number(count.value()));
            // The first entry has no `shown` function and stays visible even at 0. The error and
            // warning signs are the same character, told apart by colour, and each hides together
            // with its number.
            if (!count.shown) return;
            icon->setVisible(count.shown());
            value->setVisible(count.shown());
        });
    }
    QLabel* fraction = Text(QString(), Subtle());
    layout->addWidget(fraction);
    // Placed after the loop, so the fraction ends the row.
    Bind(run, changes, [fraction, &run] { fraction->setText(Q(run.ProgressFractionText())); });
    return counter;
}

}  // namespace tallyvane::ui
