#pragma once

#include <QLabel>

namespace tallyvane::app {

//! A status text that stands on one line while its place is wide enough and wraps onto as many lines
//! as it needs when it is not, so that its end (what to do, what was listed) is never cut off.
class WrappingStatusLabel final : public QLabel {
public:
    explicit WrappingStatusLabel(QWidget* parent = nullptr);

    //! The text on one line: a layout gives the label that width when it has it, and less, with the
    //! height the wrapped text then needs, when it has not.
    QSize sizeHint() const override;
    //! A few words wide and one line tall: the height a narrower place needs comes from heightForWidth.
    QSize minimumSizeHint() const override;
};

}  // namespace tallyvane::app
