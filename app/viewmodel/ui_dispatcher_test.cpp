/*
 * Runs the dispatcher against a real Qt event loop, which the tests turn by hand. Posted jobs and
 * ticks stay pending until events are processed, so each test can look at the state before and
 * after.
 */
#include "app/viewmodel/ui_dispatcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <thread>

#include "testing/ui/test_application.h"

namespace tallyvane::app {
namespace {

TEST(QtUiDispatcherTest, JobsPostedFromAWorkerRunOnTheUiThreadInOrder) {
    testing::TestApplication(false);
    QObject context;
    QtUiDispatcher dispatcher(&context);
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            // The copy of i keeps each job's own number after the loop has moved on.
            dispatcher.Post([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
    });
    worker.join();
    // The worker has ended, yet nothing ran: the jobs wait for this thread's event loop.
    EXPECT_TRUE(order.empty());
    testing::ProcessEvents();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (const auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(QtUiDispatcherTest, AJobForAContextThatIsGoneIsDropped) {
    testing::TestApplication(false);
    bool ran = false;
    {
        QObject context;
        // The dispatcher is a temporary; the queued job belongs to context and goes with it.
        QtUiDispatcher(&context).Post([&] { ran = true; });
    }
    testing::ProcessEvents();
    EXPECT_FALSE(ran);
}

TEST(QtUiDispatcherTest, ATimerTicksOnlyWhileStarted) {
    testing::TestApplication(false);
    QObject context;
    QtUiDispatcher dispatcher(&context);
    int ticks = 0;
    auto timer = dispatcher.CreateTimer(std::chrono::milliseconds(5), [&] { ++ticks; });
    EXPECT_FALSE(timer->IsActive());
    timer->Start();
    // The 5000 ms limit ends the wait if the timer never ticks.
    QElapsedTimer clock;
    clock.start();
    while (ticks < 2 && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(ticks, 2);
    timer->Stop();
    const int stopped_at = ticks;
    testing::ProcessEvents();
    EXPECT_EQ(ticks, stopped_at);
}

}  // namespace
}  // namespace tallyvane::app
