/*
 * Runs an action if its optional condition allows it. A guarded command also refuses to start
 * again while its action is still running, and signals both changes of that state.
 */
#include "app/viewmodel/command.h"

namespace tallyvane::app {

Command::Command(std::function<void()> execute, std::function<bool()> can_execute, bool guarded, QObject* parent)
    : QObject(parent), execute_(std::move(execute)), can_execute_(std::move(can_execute)), guarded_(guarded) {}

Command* Command::Guarded(std::function<void()> execute, QObject* parent) {
    return new Command(std::move(execute), {}, true, parent);
}

bool Command::CanExecute() const {
    if (guarded_ && running_) return false;
    return !can_execute_ || can_execute_();
}

void Command::Execute() {
    if (!CanExecute()) return;
    if (!guarded_) {
        execute_();
        return;
    }
    running_ = true;
    emit CanExecuteChanged();
    // The reset is in a destructor so that the command becomes available again even when the
    // action throws.
    struct Finish {
        Command* command;
        ~Finish() {
            command->running_ = false;
            emit command->CanExecuteChanged();
        }
    } finish{this};
    execute_();
}

}  // namespace tallyvane::app
