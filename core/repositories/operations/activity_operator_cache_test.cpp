/*
 * Checks the sharing, remembering and cancelling of operator reads with fake readers that count
 * their calls, so no database is involved. Latches and stop tokens hold a read open while other
 * threads ask for the same root. The count then shows whether a caller shared the read or started
 * a new one.
 */
#include "core/repositories/operations/activity_operator_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/common/operation_canceled.h"

namespace tallyvane::repositories {
namespace {

// The inner values follow the field order of ActivityOperator: code, login, last name, first name.
ActivityOperatorMap Operators() { return {{"2", {"2", "apop", "Pop", "Ana"}}}; }

TEST(ActivityOperatorCacheTest, EightCallersShareOneRead) {
    ActivityOperatorCache cache;
    std::atomic<int> reads{0};
    std::latch started(8);
    // Holds the one reader inside its read until the test lets go. Once at zero it stays open, so
    // the later read of another root does not block.
    std::latch release(1);
    const ActivityOperatorCache::ReadOperators read = [&](const std::string& root, std::stop_token) {
        ++reads;
        EXPECT_EQ(root.front(), '/') << "the root as its caller gave it";
        release.wait();
        return Operators();
    };
    std::vector<std::shared_ptr<ActivityOperatorCache::Entry>> entries(8);
    {
        std::vector<std::jthread> callers;
        for (int i = 0; i < 8; ++i) {
            // The same installation, written with and without its trailing separator.
            const std::string root = i % 2 == 0 ? "/saga/Birou/" : "/saga/Birou";
            callers.emplace_back([&, i, root] {
                // Counted down before Get, so the latch proves only that the threads run, not that
                // they wait. A caller arriving after the read still gets the same entry, so the
                // assertions do not depend on the pause.
                started.count_down();
                // Each thread writes its own element and the vector is not resized, so no lock is
                // needed. The jthreads join at the end of the block, before the elements are read.
                entries[static_cast<std::size_t>(i)] = cache.Get(root, read, {});
            });
        }
        started.wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the callers pile up behind the read
        release.count_down();
    }
    EXPECT_EQ(reads, 1);
    for (const auto& entry : entries) {
        ASSERT_EQ(entry, entries.front()) << "every caller holds the one entry";
    }
    EXPECT_EQ(entries.front()->operators, Operators());
    EXPECT_EQ(entries.front()->error, std::nullopt);
    EXPECT_EQ(cache.Get("/saga/Birou//", read, {}), entries.front()) << "read once per run";
    EXPECT_EQ(reads, 1);
    EXPECT_NE(cache.Get("/saga/alt-birou", read, {}), entries.front());
    EXPECT_EQ(reads, 2);
}

TEST(ActivityOperatorCacheTest, AFailureIsRememberedAndWarnedOnce) {
    ActivityOperatorCache cache;
    int reads = 0;
    const ActivityOperatorCache::ReadOperators failing = [&](const std::string&,
                                                             std::stop_token) -> ActivityOperatorMap {
        ++reads;
        throw std::runtime_error("Interogarea a eșuat (SELECT …): no permission");
    };
    const auto first = cache.Get("/saga", failing, {});
    EXPECT_EQ(first->operators, std::nullopt);
    EXPECT_EQ(first->error, "Interogarea a eșuat (SELECT …): no permission");
    const auto second = cache.Get("/saga/", failing, {});
    EXPECT_EQ(second, first);
    EXPECT_EQ(reads, 1) << "the other firms of the installation do not read again";
    // Both pointers lead to one entry, so the claim made through the first is also spent for the
    // second.
    EXPECT_TRUE(first->ClaimWarning());
    EXPECT_FALSE(second->ClaimWarning());
    EXPECT_FALSE(first->ClaimWarning());
    EXPECT_EQ(first->warned, 1);
}

TEST(ActivityOperatorCacheTest, ACancelledReadIsForgotten) {
    ActivityOperatorCache cache;
    int reads = 0;
    const ActivityOperatorCache::ReadOperators cancelled = [&](const std::string&,
                                                               std::stop_token) -> ActivityOperatorMap {
        ++reads;
        throw common::OperationCanceled();
    };
    EXPECT_THROW(cache.Get("/saga", cancelled, {}), common::OperationCanceled);
    const ActivityOperatorCache::ReadOperators working = [&](const std::string&, std::stop_token) {
        ++reads;
        return Operators();
    };
    const auto entry = cache.Get("/saga", working, {});
    EXPECT_EQ(reads, 2) << "the next caller reads again";
    EXPECT_EQ(entry->operators, Operators());
}

TEST(ActivityOperatorCacheTest, AWaiterOutlivesAnotherCallersCancellationButNotItsOwn) {
    ActivityOperatorCache cache;
    std::atomic<int> reads{0};
    std::latch reading(1);
    std::stop_source first_caller;
    // The first read waits until its own caller is stopped.
    const ActivityOperatorCache::ReadOperators read = [&](const std::string&, std::stop_token stop) {
        // The count decides the behaviour: read 1 blocks until its caller is stopped, read 2
        // returns the operators at once.
        if (++reads == 1) {
            reading.count_down();
            std::mutex mutex;
            std::condition_variable_any stopped;
            std::unique_lock lock(mutex);
            // The predicate stays false, so only the stop request ends this wait.
            stopped.wait(lock, stop, [] { return false; });
            throw common::OperationCanceled();
        }
        return Operators();
    };
    std::jthread owner(
        [&] { EXPECT_THROW(cache.Get("/saga", read, first_caller.get_token()), common::OperationCanceled); });
    // Makes sure the first caller owns the slot before the other two start; otherwise one of them
    // could become the blocked reader.
    reading.wait();

    // A waiter whose own token is stopped gives up without touching the read.
    std::stop_source impatient;
    std::jthread gives_up(
        [&] { EXPECT_THROW(cache.Get("/saga", read, impatient.get_token()), common::OperationCanceled); });
    // A waiter that was not stopped reads again once the first read is cancelled.
    std::shared_ptr<ActivityOperatorCache::Entry> entry;
    std::jthread patient([&] { entry = cache.Get("/saga", read, {}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    impatient.request_stop();
    // Joined while the first read is still pending, which shows that the waiter's own stop was
    // enough to end its wait.
    gives_up.join();
    first_caller.request_stop();
    owner.join();
    patient.join();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->operators, Operators());
    // One read was cancelled and one was made by the patient waiter; the impatient one added none.
    EXPECT_EQ(reads, 2);
}

}  // namespace
}  // namespace tallyvane::repositories
