/*
 * Drains the layout from the front; takeAt gives up ownership, so each item is deleted here.
 */
#include "app/dialogs/layout_items.h"

#include <QLayout>
#include <QWidget>

namespace tallyvane::app {

void EmptyLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget() != nullptr) item->widget()->deleteLater();
        delete item;
    }
}

}  // namespace tallyvane::app
