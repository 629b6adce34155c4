#pragma once

class QLayout;

namespace tallyvane::app {

//! Empties a layout whose items are made again (a list refilled from its view model): its widgets are
//! deleted once the event loop is back, since the signal that asks for the refill may come from one of
//! them.
void EmptyLayout(QLayout* layout);

}  // namespace tallyvane::app
