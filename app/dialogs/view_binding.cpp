/*
 * Connects a button's click to a command and the command's availability to the button's enabled
 * state.
 */
#include "app/dialogs/view_binding.h"

#include <QAbstractButton>

#include "app/viewmodel/command.h"

namespace tallyvane::app {

void ViewBinding::BindCommand(QAbstractButton* button, Command* command) {
    QObject::connect(button, &QAbstractButton::clicked, command, [command] { command->Execute(); });
    const auto refresh = [button, command] { button->setEnabled(command->CanExecute()); };
    // The receiver is the context object of each connection, so destroying either the button or
    // the command ends both.
    QObject::connect(command, &Command::CanExecuteChanged, button, refresh);
    // The signal reports only later changes, so the starting state is set here.
    refresh();
}

}  // namespace tallyvane::app
