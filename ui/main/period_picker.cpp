/*
 * Builds a field that opens a popup for choosing a month, quarter, half-year or year, and holds
 * the choice as one optional date. A click on the field sets the displayed year from that date, or
 * from today, and shows the popup; the arrows then move the displayed year alone. A click on a
 * cell goes through Pick into SetSelectedDate, which updates the field and emits the signal. The
 * cells depend on the granularity only and are rebuilt when it changes, while the year header and
 * the marked cell are refreshed separately.
 */
#include "ui/main/period_picker.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/theme/theme.h"
#include "app/theme/theme_brushes.h"

namespace tallyvane::ui {

using namespace std::chrono;

namespace {

// The enum's value is used as a number of months. A value of 3 gives 12 / 3 = 4 cells, starting at
// months 1, 4, 7 and 10, so changing the enum's values changes the grid.
int MonthsPer(common::PeriodGranularity granularity) { return static_cast<int>(granularity); }

//! The downward triangle at the field's right end.
QPixmap Arrow(const QColor& colour) {
    // The pixmap is 20 by 12 device pixels and tagged with the ratio, so the drawing below still
    // works in 10 by 6 logical units and the edges stay sharp on dense screens.
    const qreal ratio = 2.0;
    QPixmap pixmap(QSize(10, 6) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(10, 0);
    path.lineTo(5, 6);
    path.closeSubpath();
    painter.fillPath(path, colour);
    return pixmap;
}

}  // namespace

PeriodPicker::PeriodPicker(QWidget* parent) : QWidget(parent) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    toggle_ = new QPushButton();
    toggle_->setObjectName("PART_Toggle");
    toggle_->setFixedHeight(38);
    toggle_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    app::Theme::SetStyleClasses(toggle_, {"periodfield"});
    auto* face_row = new QHBoxLayout(toggle_);
    face_row->setContentsMargins(10, 0, 10, 0);
    face_ = new QLabel();
    face_->setObjectName("PART_Face");
    // Mouse events pass through the labels to the button beneath, so the whole field acts as one
    // click target.
    face_->setAttribute(Qt::WA_TransparentForMouseEvents);
    face_row->addWidget(face_, 1, Qt::AlignVCenter);
    auto* arrow = new QLabel();
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow->setPixmap(
        Arrow(app::ThemeBrushes::Lookup("NeutralSubtleFgBrush", QBrush(QColor(0x80, 0x80, 0x80))).color()));
    arrow->setContentsMargins(8, 0, 0, 0);
    face_row->addWidget(arrow, 0, Qt::AlignVCenter);
    layout->addWidget(toggle_, 0, 0);

    // A popup window: it closes by itself when the user clicks outside it.
    popup_ = new QFrame(this, Qt::Popup);
    // The style sheet below selects by this object name; change one without the other and the
    // popup loses its background and border.
    popup_->setObjectName("PART_Popup");
    popup_->setStyleSheet(
        QString("QFrame#PART_Popup { background: #FFFFFF; border: 1px solid %1; border-radius: 4px; }")
            .arg(app::ThemeBrushes::Lookup("NeutralBorderStrongBrush", QBrush(QColor(0xA0, 0xA0, 0xA0)))
                     .color()
                     .name()));
    auto* stack = new QVBoxLayout(popup_);
    stack->setContentsMargins(8, 8, 8, 8);
    stack->setSpacing(4);
    auto* header = new QHBoxLayout();
    prev_ = new QPushButton("‹");
    prev_->setObjectName("PART_Prev");
    prev_->setToolTip("Anul precedent");
    app::Theme::SetStyleClasses(prev_, {"yearnav"});
    year_text_ = new QLabel();
    year_text_->setObjectName("PART_Year");
    year_text_->setAlignment(Qt::AlignCenter);
    QFont year_font = year_text_->font();
    year_font.setPixelSize(14);
    year_font.setWeight(QFont::DemiBold);
    year_text_->setFont(year_font);
    next_ = new QPushButton("›");
    next_->setObjectName("PART_Next");
    next_->setToolTip("Anul următor");
    app::Theme::SetStyleClasses(next_, {"yearnav"});
    header->addWidget(prev_);
    header->addWidget(year_text_, 1);
    header->addWidget(next_);
    stack->addLayout(header);
    cells_widget_ = new QWidget();
    cells_widget_->setObjectName("PART_Grid");
    cells_widget_->setFixedWidth(236);
    stack->addWidget(cells_widget_);

    connect(toggle_, &QPushButton::clicked, this, [this] { TogglePopup(); });
    connect(prev_, &QPushButton::clicked, this, [this] { MoveYear(-1); });
    connect(next_, &QPushButton::clicked, this, [this] { MoveYear(+1); });
    // Needed here because SetGranularity returns early for the default granularity and would never
    // build the first set of cells. It uses cells_widget_, so it must come after that is created.
    RebuildCells();
    UpdateFace();
}

bool PeriodPicker::IsPopupOpen() const { return popup_->isVisible(); }

QString PeriodPicker::CellText(common::PeriodGranularity granularity, int index) {
    if (granularity == common::PeriodGranularity::Month) {
        // Cells count from 0 and QLocale counts months from 1. A short name such as "ian." loses
        // its full stop and then becomes "Ian".
        QString name = QLocale().monthName(index + 1, QLocale::ShortFormat);
        while (name.endsWith('.')) name.chop(1);
        if (!name.isEmpty()) name = QLocale().toUpper(name.left(1)) + name.mid(1);
        return name;
    }
    // Any year would do, as only the period within it matters: quarter cell 2 asks for the token
    // of month 2 * 3 + 1 = 7, July 2000.
    const auto first = year{2000} / month{static_cast<unsigned>(index * MonthsPer(granularity) + 1)} / 1;
    return QString::fromStdString(common::FolderToken(granularity, first));
}

void PeriodPicker::SetSelectedDate(std::optional<year_month_day> date) {
    // An unchanged date is silent, which also stops two bound sides from echoing each other. The
    // whole date is compared: with 20 May set, picking the second quarter still signals, because
    // the date becomes 1 April.
    if (date == selected_) return;
    selected_ = date;
    UpdateFace();
    // A closed popup is refreshed when it next opens. An open one keeps its displayed year, so a
    // new date in another year leaves no cell marked.
    if (IsPopupOpen()) RefreshGrid();
    emit SelectedDateChanged();
}

// The date stays as it is and no signal is sent; only the cells and the field's wording change.
// The cells must be rebuilt before RefreshGrid, which marks one of them.
void PeriodPicker::SetGranularity(common::PeriodGranularity granularity) {
    if (granularity == granularity_) return;
    granularity_ = granularity;
    RebuildCells();
    UpdateFace();
    if (IsPopupOpen()) RefreshGrid();
}

int PeriodPicker::ClampYear(int year_value) const {
    // Bounds given the wrong way round: the lower one wins.
    return std::max(min_year_, std::min(year_value, max_year_));
}

void PeriodPicker::TogglePopup() {
    if (IsPopupOpen()) {
        popup_->hide();
        return;
    }
    const year_month_day shown = selected_.value_or(year_month_day{floor<days>(system_clock::now())});
    // Set afresh at each opening, so a year that was browsed to but not picked from is forgotten.
    displayed_year_ = ClampYear(static_cast<int>(shown.year()));
    RefreshGrid();
    // The number of rows may have changed since the last opening, so the popup is sized again
    // first. It is a window of its own and needs global coordinates: 4 pixels below the field's
    // lower left corner.
    popup_->adjustSize();
    popup_->move(toggle_->mapToGlobal(QPoint(0, toggle_->height() + 4)));
    popup_->show();
}

void PeriodPicker::MoveYear(int delta) {
    displayed_year_ = ClampYear(displayed_year_ + delta);
    RefreshGrid();
}

void PeriodPicker::RebuildCells() {
    // A fresh grid each time: a grid's row and column counts never shrink.
    for (QPushButton* cell : cells_) delete cell;
    cells_.clear();
    // The new grid can only be installed once the old one is gone, as a widget holds a single
    // layout. Deleting a layout does not delete its buttons, hence the loop above.
    delete grid_;
    grid_ = new QGridLayout(cells_widget_);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(0);
    const int count = 12 / MonthsPer(granularity_);
    const int columns = granularity_ == common::PeriodGranularity::Semester ? 2
                        : granularity_ == common::PeriodGranularity::Year   ? 1
                                                                            : 4;
    for (int i = 0; i < count; ++i) {
        auto* cell = new QPushButton(CellText(granularity_, i));
        cell->setProperty("periodIndex", i);
        app::Theme::SetStyleClasses(cell, {"periodcell"});
        connect(cell, &QPushButton::clicked, this, [this, i] { Pick(i); });
        cells_.push_back(cell);
        // Cells fill row by row: with 4 columns, cell 6 (July) lands in row 1, column 2.
        grid_->addWidget(cell, i / columns, i % columns);
    }
    for (int column = 0; column < columns; ++column) grid_->setColumnStretch(column, 1);
}

void PeriodPicker::RefreshGrid() {
    year_text_->setText(QString::number(displayed_year_));
    prev_->setEnabled(min_year_ < displayed_year_);
    next_->setEnabled(displayed_year_ < max_year_);
    std::optional<int> selected_index;
    if (selected_ && static_cast<int>(selected_->year()) == displayed_year_) {
        selected_index = common::IndexInYear(granularity_, *selected_);
    }
    for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
        // An empty optional equals no index, so when the selected date is absent or in another
        // year every cell goes back to the plain style.
        if (selected_index == i) {
            app::Theme::SetStyleClasses(cells_[i], {"periodcell", "sel"});
        } else {
            app::Theme::SetStyleClasses(cells_[i], {"periodcell"});
        }
    }
}

void PeriodPicker::UpdateFace() {
    face_->setText(selected_ ? QString::fromStdString(common::Label(granularity_, *selected_)) : QString());
}

void PeriodPicker::Pick(int index) {
    const int first_month = index * MonthsPer(granularity_) + 1;
    // Hidden before the date is set, so listeners to the signal already find the popup closed.
    popup_->hide();
    SetSelectedDate(year{displayed_year_} / month{static_cast<unsigned>(first_month)} / 1);
}

}  // namespace tallyvane::ui
