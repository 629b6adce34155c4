/*
 * Checks that a guarded command refuses a nested run, stays usable after a throwing action, and
 * that a condition is honoured.
 */
#include "app/viewmodel/command.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tallyvane::app {
namespace {

TEST(CommandTest, AGuardedCommandRefusesASecondRunWhileItRuns) {
    int runs = 0;
    std::vector<bool> can_execute_seen;
    Command* command = nullptr;
    Command guarded(
        [&] {
            ++runs;
            EXPECT_FALSE(command->CanExecute());
            // If this nested call got through, the action would call itself without end; refused,
            // it leaves runs at 1.
            command->Execute();
        },
        {}, true);
    command = &guarded;
    QObject::connect(&guarded, &Command::CanExecuteChanged, [&] { can_execute_seen.push_back(guarded.CanExecute()); });
    guarded.Execute();
    EXPECT_EQ(runs, 1);
    // The slot sees false, then true: the signal follows each change of state.
    EXPECT_EQ(can_execute_seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(guarded.CanExecute());
}

TEST(CommandTest, AFailingActionLeavesTheCommandUsable) {
    Command guarded([] { throw std::runtime_error("boom"); }, {}, true);
    EXPECT_THROW(guarded.Execute(), std::runtime_error);
    EXPECT_FALSE(guarded.IsRunning());
    EXPECT_TRUE(guarded.CanExecute());
}

TEST(CommandTest, TheConditionDecides) {
    bool allowed = false;
    int runs = 0;
    Command plain([&] { ++runs; }, [&] { return allowed; });
    plain.Execute();
    EXPECT_EQ(runs, 0);
    // No signal is raised here, since Execute asks the condition itself.
    allowed = true;
    plain.Execute();
    plain.Execute();
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace tallyvane::app
