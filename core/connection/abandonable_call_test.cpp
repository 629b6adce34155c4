#include "core/connection/abandonable_call.h"

#include <gtest/gtest.h>

#include <atomic>

namespace tallyvane::connection {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

//! Counts how many of its kind are alive (moved-from ones not), to see that a late result is destroyed.
struct Tracked {
    explicit Tracked(std::shared_ptr<std::atomic<int>> alive) : alive_(std::move(alive)) { ++*alive_; }
    Tracked(Tracked&& other) noexcept : alive_(std::move(other.alive_)) {}
    ~Tracked() {
        if (alive_) --*alive_;
    }
    std::shared_ptr<std::atomic<int>> alive_;
};

//! Work that sleeps (without looking at its token, as an attach does) and then produces.
std::function<Tracked(std::stop_token)> SlowWork(std::chrono::milliseconds sleep,
                                                 std::shared_ptr<std::atomic<int>> alive,
                                                 std::shared_ptr<std::atomic<bool>> saw_stop) {
    return [=](std::stop_token stop) {
        std::this_thread::sleep_for(sleep);
        *saw_stop = stop.stop_requested();
        return Tracked(alive);
    };
}

bool WaitUntil(const std::function<bool()>& condition) {
    const auto until = Clock::now() + 5s;
    while (!condition() && Clock::now() < until) std::this_thread::sleep_for(5ms);
    return condition();
}

TEST(AbandonableCallTest, ReturnsTheResultOrRethrowsTheFailure) {
    auto alive = std::make_shared<std::atomic<int>>(0);
    {
        Tracked result = RunAbandonable<Tracked>([&](std::stop_token) { return Tracked(alive); }, std::nullopt, {});
        EXPECT_EQ(alive->load(), 1);
    }
    EXPECT_EQ(alive->load(), 0);
    EXPECT_THROW(RunAbandonable<int>([](std::stop_token) -> int { throw std::runtime_error("attach failed"); },
                                     Clock::now() + 1s, {}),
                 std::runtime_error);
}

TEST(AbandonableCallTest, DeadlineAndStopAbandonTheWorkAndItsLateResultIsDestroyed) {
    for (const bool by_stop : {false, true}) {
        SCOPED_TRACE(by_stop ? "stop token" : "deadline");
        auto alive = std::make_shared<std::atomic<int>>(0);
        auto saw_stop = std::make_shared<std::atomic<bool>>(false);
        std::stop_source caller;
        std::jthread stopper;
        if (by_stop)
            stopper = std::jthread([&] {
                std::this_thread::sleep_for(100ms);
                caller.request_stop();
            });
        const auto started = Clock::now();
        EXPECT_THROW(
            RunAbandonable<Tracked>(SlowWork(2s, alive, saw_stop),
                                    by_stop ? std::nullopt : std::optional(started + 100ms), caller.get_token()),
            common::OperationCanceled);
        const auto waited = Clock::now() - started;
        EXPECT_GE(waited, 100ms);
        EXPECT_LT(waited, 1500ms);  // not the 2 s the work takes
        // The work finishes in the background; what it made is destroyed there.
        EXPECT_TRUE(WaitUntil([&] { return saw_stop->load(); }));
        EXPECT_TRUE(WaitUntil([&] { return alive->load() == 0; }));
    }
}

TEST(AbandonableCallTest, AStopAlreadyRequestedRunsNothing) {
    std::stop_source caller;
    caller.request_stop();
    bool ran = false;
    EXPECT_THROW(RunAbandonable<int>(
                     [&](std::stop_token) {
                         ran = true;
                         return 1;
                     },
                     std::nullopt, caller.get_token()),
                 common::OperationCanceled);
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tallyvane::connection
