/*
 * Passes the parent to QObject, which deletes its children with itself.
 */
#include "app/viewmodel/observable_object.h"

namespace tallyvane::app {

ObservableObject::ObservableObject(QObject* parent) : QObject(parent) {}

}  // namespace tallyvane::app
