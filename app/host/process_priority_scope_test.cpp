/*
 * Tests the scope first against a fake priority that records each change, for the order of calls
 * and for failures, and then against the real priority of threads on Linux.
 */
#include "app/host/process_priority_scope.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <system_error>
#include <thread>
#include <vector>

namespace tallyvane::app {
namespace {

using platform::PriorityClass;

//! A priority that records what is set and can be told to fail.
class RecordedPriority final : public platform::IProcessPriority {
public:
    // Starts away from BelowNormal, so lowering and restoring can be told apart.
    PriorityClass current = PriorityClass::High;
    bool get_fails = false;
    bool set_fails = false;
    std::vector<PriorityClass> sets;

    PriorityClass Get() override {
        if (get_fails) throw std::system_error(EPERM, std::generic_category());
        return current;
    }
    void Set(PriorityClass priority) override {
        // Recorded before the failure is thrown, so failed attempts count as well.
        sets.push_back(priority);
        if (set_fails) throw std::system_error(EACCES, std::generic_category());
        current = priority;
    }
};

TEST(ProcessPriorityScope, LowersAndRestoresWhatItFoundOnce) {
    auto priority = std::make_shared<RecordedPriority>();
    auto scope = ProcessPriorityScope::BelowNormal(priority);
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(priority->current, PriorityClass::BelowNormal);
    scope->Dispose();
    scope->Dispose();
    // Destroying the scope disposes of it a third time; the list must still hold one lowering and
    // one restore.
    scope.reset();
    EXPECT_EQ(priority->sets, (std::vector<PriorityClass>{PriorityClass::BelowNormal, PriorityClass::High}));
}

TEST(ProcessPriorityScope, AFailedChangeGivesNoScopeAndAFailedRestoreIsNotRetried) {
    auto unreadable = std::make_shared<RecordedPriority>();
    unreadable->get_fails = true;
    EXPECT_EQ(ProcessPriorityScope::BelowNormal(unreadable), nullptr);
    // When the read fails, nothing may be set, since there would be no value to restore.
    EXPECT_TRUE(unreadable->sets.empty());

    auto locked = std::make_shared<RecordedPriority>();
    locked->set_fails = true;
    EXPECT_EQ(ProcessPriorityScope::BelowNormal(locked), nullptr);
    EXPECT_EQ(ProcessPriorityScope::BelowNormal(nullptr), nullptr);

    auto priority = std::make_shared<RecordedPriority>();
    auto scope = ProcessPriorityScope::BelowNormal(priority);
    priority->set_fails = true;
    scope->Dispose();
    scope->Dispose();
    // One lowering and one failed restore; the second Dispose adds nothing.
    EXPECT_EQ(priority->sets.size(), 2u);
}

TEST(ProcessPriorityScope, ARunLowersItsOwnThreadsOnly) {
    // Linux keeps the nice value for each thread, and PRIO_PROCESS with a thread id reads that
    // thread's own.
    const auto nice_of = [] { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))); };
    const int window = nice_of();
    int run = 0, worker = 0;
    // The lowering happens on a separate thread, so the test's own keeps its priority. Both joins
    // finish before the results are read.
    std::thread([&] {
        const auto scope = ProcessPriorityScope::BelowNormal(std::make_shared<platform::CurrentThreadPriority>());
        // A failed assertion leaves only this lambda; the checks below then fail on the zeros.
        ASSERT_NE(scope, nullptr);
        run = nice_of();
        // Started while the scope is alive: a new thread inherits the nice value of the one that
        // creates it.
        std::thread([&] { worker = nice_of(); }).join();
    }).join();
    EXPECT_EQ(run, 10);
    EXPECT_EQ(worker, 10);
    EXPECT_EQ(nice_of(), window);
}

}  // namespace
}  // namespace tallyvane::app
