#pragma once

class QAbstractButton;

namespace tallyvane::app {

class Command;

//! Binds widgets to their view model.
class ViewBinding {
public:
    //! The button runs the command and is enabled while the command can run.
    static void BindCommand(QAbstractButton* button, Command* command);
};

}  // namespace tallyvane::app
