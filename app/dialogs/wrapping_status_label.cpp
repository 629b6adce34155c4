#include "app/dialogs/wrapping_status_label.h"

#include <algorithm>

namespace tallyvane::app {

namespace {

//! The narrowest the label goes: a few words a line, not one letter.
constexpr int kMinimumWidth = 160;

}  // namespace

WrappingStatusLabel::WrappingStatusLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QSize WrappingStatusLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    const int frame = 2 * margin() + margins.left() + margins.right();
    const int width = fontMetrics().horizontalAdvance(text()) + frame + 1;
    return {width, heightForWidth(width)};
}

QSize WrappingStatusLabel::minimumSizeHint() const {
    const QSize line = sizeHint();
    return {std::min(kMinimumWidth, line.width()), line.height()};
}

}  // namespace tallyvane::app
