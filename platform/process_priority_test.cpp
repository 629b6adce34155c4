/*
 * Checks the mapping between classes and nice values, then the effect on real threads as the
 * kernel reports it. Priorities are lowered only in threads started for the purpose, since an
 * unprivileged process could not raise the test's own thread back.
 */
#include "platform/process_priority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace tallyvane::platform {
namespace {

int NiceOfThread(long thread_id) { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread_id)); }
long ThisThread() { return ::syscall(SYS_gettid); }

TEST(CurrentThreadPriority, ClassesAndNiceValues) {
    const struct {
        int nice;
        PriorityClass expected;
    } cases[] = {{0, PriorityClass::Normal},       {2, PriorityClass::Normal}, {5, PriorityClass::BelowNormal},
                 {10, PriorityClass::BelowNormal}, {15, PriorityClass::Idle},  {19, PriorityClass::Idle},
                 {-3, PriorityClass::AboveNormal}, {-8, PriorityClass::High},  {-20, PriorityClass::RealTime}};
    for (const auto& c : cases) EXPECT_EQ(CurrentThreadPriority::ClassOf(c.nice), c.expected) << c.nice;
    for (const auto priority : {PriorityClass::Idle, PriorityClass::BelowNormal, PriorityClass::Normal,
                                PriorityClass::AboveNormal, PriorityClass::High, PriorityClass::RealTime}) {
        EXPECT_EQ(CurrentThreadPriority::ClassOf(CurrentThreadPriority::NiceOf(priority)), priority);
    }
}

TEST(CurrentThreadPriority, LowersOnlyItsThreadAndTheThreadsItStarts) {
    const int main_before = NiceOfThread(ThisThread());
    // Written in the threads and read only after join, so no lock is needed.
    int run_nice = 0, worker_nice = 0;
    PriorityClass read_back = PriorityClass::Normal;
    std::thread run([&] {
        CurrentThreadPriority priority;
        priority.Set(PriorityClass::BelowNormal);
        read_back = priority.Get();
        run_nice = NiceOfThread(ThisThread());
        // Started after the change, so it inherits the nice value of 10 without setting anything.
        std::thread worker([&] { worker_nice = NiceOfThread(ThisThread()); });
        worker.join();
    });
    run.join();
    EXPECT_EQ(read_back, PriorityClass::BelowNormal);
    EXPECT_EQ(run_nice, 10);
    EXPECT_EQ(worker_nice, 10);
    EXPECT_EQ(NiceOfThread(ThisThread()), main_before);
}

// The two threads take turns through one mutex and two flags: the run thread makes the object and
// waits, this thread changes the priority, and the run thread then reads its own.
TEST(CurrentThreadPriority, ChangesTheThreadThatMadeItFromAnotherThread) {
    long run_id = 0;
    std::unique_ptr<CurrentThreadPriority> priority;
    std::mutex mutex;
    std::condition_variable changed;
    bool made = false, lowered = false;
    int seen = 0;
    std::thread run([&] {
        std::unique_lock lock(mutex);
        run_id = ThisThread();
        priority = std::make_unique<CurrentThreadPriority>();
        made = true;
        changed.notify_all();
        // Waiting releases the mutex, which lets the other thread in. It also keeps the run thread
        // alive, so its recorded id still refers to it when Set is called.
        changed.wait(lock, [&] { return lowered; });
        seen = NiceOfThread(ThisThread());
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return made; });
        priority->Set(PriorityClass::Idle);
        lowered = true;
        changed.notify_all();
    }
    run.join();
    EXPECT_EQ(seen, 19);
}

}  // namespace
}  // namespace tallyvane::platform
