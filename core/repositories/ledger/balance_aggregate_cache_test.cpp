/*
 * Checks the load-once rules of BalanceAggregateCache through GetOrLoadPriorYears: one load per
 * key, one shared list for concurrent callers, errors passed to waiters but not kept, and a
 * stopped wait that leaves the load alone. Loaders count their runs or block on latches, which
 * fixes the order in which threads reach the cache. Results are compared as shared pointers, so
 * equality means the same list and not merely equal contents.
 */
#include "core/repositories/ledger/balance_aggregate_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/common/operation_canceled.h"

namespace tallyvane::repositories {
namespace {

using Aggregates = BalanceAggregateCache::Aggregates;
using Key = BalanceAggregateCache::Key;

Aggregates One(const char* code) { return {PriorAggregate{code, 10, 0}}; }

TEST(BalanceAggregateCache, LoadsOncePerKey) {
    BalanceAggregateCache cache;
    int loads = 0;
    const auto loader = [&] {
        ++loads;
        return One("401");
    };
    const auto first = cache.GetOrLoadPriorYears({"/SAGA|0001", 2024, "401|5121"}, loader);
    const auto again = cache.GetOrLoadPriorYears({"/SAGA|0001", 2024, "401|5121"}, loader);
    EXPECT_EQ(first, again) << "the same list for every caller";
    EXPECT_EQ(loads, 1);

    // Another selection, year or installation is another aggregate; keys
    // compare case-sensitively.
    for (const Key& other :
         {Key{"/SAGA|0001", 2024, ""}, Key{"/SAGA|0001", 2025, "401|5121"}, Key{"/OTHER|0001", 2024, "401|5121"},
          Key{"/SAGA|0001", 2024, "401|5121.a"}, Key{"/saga|0001", 2024, "401|5121"}}) {
        cache.GetOrLoadPriorYears(other, loader);
    }
    // One load for the first two calls plus one for each of the five differing keys.
    EXPECT_EQ(loads, 6);
}

TEST(BalanceAggregateCache, ConcurrentCallersWaitForOneLoad) {
    BalanceAggregateCache cache;
    std::atomic<int> loads{0};
    std::latch started(1);
    const auto slow = [&] {
        ++loads;
        started.count_down();
        // Keeps the load open long enough for the other seven callers to arrive and wait. One that
        // came later would still get the kept value, so the expected count does not depend on
        // timing.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return One("5121");
    };
    std::vector<std::shared_ptr<const Aggregates>> results(8);
    {
        // The threads join when this scope closes, so the results are read only after every caller
        // has written its own.
        std::vector<std::jthread> callers;
        callers.emplace_back([&] { results[0] = cache.GetOrLoadPriorYears({"F", 2024, ""}, slow); });
        started.wait();  // the others come while the first loads
        for (std::size_t i = 1; i < results.size(); ++i) {
            callers.emplace_back([&, i] { results[i] = cache.GetOrLoadPriorYears({"F", 2024, ""}, slow); });
        }
    }
    EXPECT_EQ(loads, 1);
    for (const auto& result : results) EXPECT_EQ(result, results[0]);
    ASSERT_EQ(results[0]->size(), 1u);
    EXPECT_EQ(results[0]->front().cont, "5121");
}

TEST(BalanceAggregateCache, AFailedLoadReachesItsWaitersAndIsLoadedAgain) {
    BalanceAggregateCache cache;
    std::latch started(1), waiter_in(1);
    // A plain int is enough: both loaders that increment it run on the test's own thread.
    int loads = 0;
    const auto failing = [&]() -> Aggregates {
        ++loads;
        started.count_down();
        // Holds the load open until the waiter is about to call the cache. The latch opens just
        // before that call, so the short sleep after it gives the waiter time to get into its
        // wait.
        waiter_in.wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        throw std::runtime_error("Interogarea a eșuat (SELECT …): lock conflict");
    };
    std::string waiter_error;
    {
        std::jthread waiter([&] {
            started.wait();
            waiter_in.count_down();
            try {
                // This loader must not run, since the entry of the unfinished load is still in the
                // map; if it does, the test fails.
                cache.GetOrLoadPriorYears({"F", 2024, ""}, [&] {
                    ADD_FAILURE() << "a second load while the first ran";
                    return Aggregates{};
                });
            } catch (const std::runtime_error& error) {
                waiter_error = error.what();
            }
        });
        EXPECT_THROW(cache.GetOrLoadPriorYears({"F", 2024, ""}, failing), std::runtime_error);
    }
    EXPECT_EQ(waiter_error, "Interogarea a eșuat (SELECT …): lock conflict");
    // The failure is not kept: the next caller loads, and succeeds.
    const auto loaded = cache.GetOrLoadPriorYears({"F", 2024, ""}, [&] {
        ++loads;
        return One("401");
    });
    EXPECT_EQ(loaded->front().cont, "401");
    EXPECT_EQ(loads, 2);
}

TEST(BalanceAggregateCache, AStoppedWaiterLeavesTheLoadRunning) {
    BalanceAggregateCache cache;
    std::latch started(1), release(1);
    // Written by the loader thread and read only after the join below.
    std::shared_ptr<const Aggregates> loaded;
    std::jthread loader_thread([&] {
        loaded = cache.GetOrLoadPriorYears({"F", 2024, ""}, [&] {
            started.count_down();
            release.wait();
            return One("371");
        });
    });
    started.wait();
    // Declared before the thread that uses it, so it is destroyed after that thread has joined.
    std::stop_source stop;
    std::jthread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop.request_stop();
    });
    // The load cannot finish yet because release is still closed, so the stop is the only thing
    // that can end this wait.
    EXPECT_THROW(cache.GetOrLoadPriorYears(
                     {"F", 2024, ""}, [] { return Aggregates{}; }, stop.get_token()),
                 common::OperationCanceled);
    release.count_down();
    loader_thread.join();
    // The empty loader would yield a different list; getting the same pointer shows that the first
    // load completed and was kept.
    EXPECT_EQ(cache.GetOrLoadPriorYears({"F", 2024, ""}, [] { return Aggregates{}; }), loaded);
}

}  // namespace
}  // namespace tallyvane::repositories
