/*
 * Prepares texts and labels for the windows' widgets: one helper doubles "&" for widgets that read
 * it as a shortcut mark, the other builds a styled label.
 */
#include "app/dialogs/widget_texts.h"

#include <QLabel>

namespace tallyvane::app {

QString WidgetTexts::Literal(const QString& text) {
    QString literal = text;
    return literal.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QLabel* WidgetTexts::Label(const QString& text, int pixels, int weight, const QString& colour, bool wrap, bool italic) {
    // The label has no parent yet; the caller must place it in a layout or widget, or delete it.
    auto* label = new QLabel(text);
    // Without this, Qt would guess the format and could render data that looks like HTML as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    QFont font = label->font();
    if (pixels > 0) font.setPixelSize(pixels);
    if (weight > 0) font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    label->setFont(font);
    if (!colour.isEmpty()) label->setStyleSheet(QString("color: %1;").arg(colour));
    return label;
}

}  // namespace tallyvane::app
