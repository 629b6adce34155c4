/*
 * Paints the text itself, shortened to the width available at each paint.
 */
#include "app/dialogs/elided_label.h"

#include <QPainter>

namespace tallyvane::app {

// The small fixed width replaces that of the full text, so a layout may shrink the label.
QSize ElidedLabel::minimumSizeHint() const { return QSize(20, QLabel::minimumSizeHint().height()); }

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
    painter.drawText(contentsRect(), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

}  // namespace tallyvane::app
