#pragma once

#include <QLabel>

namespace tallyvane::app {

//! A one-line text that ends in an ellipsis when it is wider than its place, so that a long name or
//! path never pushes the columns beside it away; its whole text belongs in its tooltip.
class ElidedLabel final : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tallyvane::app
