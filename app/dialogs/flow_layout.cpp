/*
 * One routine, Arrange, both measures and places: heightForWidth runs it without moving anything
 * and setGeometry runs it for real, so the height promised and the height used agree. The layout
 * owns its items but not their widgets, and adding or taking an item invalidates the cached
 * layout.
 */
#include "app/dialogs/flow_layout.h"

#include <QWidget>
#include <algorithm>

namespace tallyvane::app {

FlowLayout::FlowLayout(QWidget* parent, int horizontal_spacing, int vertical_spacing)
    : QLayout(parent), horizontal_spacing_(horizontal_spacing), vertical_spacing_(vertical_spacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

// Every change of the items asks for a new layout, so a re-ordering shows at the next activate().
void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
    QSize size;
    // The largest single item sets the minimum, since the others can wrap below it.
    for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const { return minimumSize(); }

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int FlowLayout::Arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int line_height = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        // right() is the last pixel inside, hence the + 1. The first item of a line never wraps,
        // so one wider than the area leaves no empty line above it.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += line_height + vertical_spacing_;
            line_height = 0;
        }
        if (apply) item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + horizontal_spacing_;
        line_height = std::max(line_height, hint.height());
    }
    const QMargins margins = contentsMargins();
    // y already includes the top margin. Two lines of 20 with a gap of 4 and no margins give 24 +
    // 20 = 44.
    return y + line_height - rect.y() + margins.bottom();
}

}  // namespace tallyvane::app
