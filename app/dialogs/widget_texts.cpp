#include "app/dialogs/widget_texts.h"

namespace tallyvane::app {

QString WidgetTexts::Literal(const QString& text) {
    QString literal = text;
    return literal.replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace tallyvane::app
