#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

#include "core/common/operation_canceled.h"

namespace tallyvane::connection {

//! Runs `work` on a thread of its own and waits until it ends, the deadline
//! passes or the caller's stop token fires, whichever comes first.
//!
//! The Firebird client cannot interrupt an attach: a server that accepts the
//! connection and never answers holds the calling thread. Work run here is
//! abandoned instead of waited for: it goes on in the background, its own stop
//! token is asked to stop, and whatever it produces after its caller gave up
//! is destroyed on its thread (a late attachment is detached, or goes back to
//! its pool). Everything `work` uses must therefore be owned by it.
//!
//! Returns the work's result or rethrows its failure; throws
//! common::OperationCanceled when the caller gave up, whether because of the
//! deadline or the stop token (the caller tells them apart by its token).
template <typename T>
T RunAbandonable(std::function<T(std::stop_token)> work, std::optional<std::chrono::steady_clock::time_point> deadline,
                 const std::stop_token& stop) {
    struct State {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool abandoned = false;
        std::optional<T> result;
        std::exception_ptr error;
        std::stop_source work_stop;
    };
    common::ThrowIfStopRequested(stop);
    auto state = std::make_shared<State>();
    std::thread([state, work = std::move(work)]() mutable {
        std::optional<T> result;
        std::exception_ptr error;
        try {
            result.emplace(work(state->work_stop.get_token()));
        } catch (...) {
            error = std::current_exception();
        }
        std::unique_lock lock(state->mutex);
        if (state->abandoned) {
            lock.unlock();
            result.reset();  // nobody waits for it any more
            return;
        }
        if (result) state->result.emplace(std::move(*result));
        state->error = error;
        state->done = true;
        lock.unlock();
        state->finished.notify_all();
    }).detach();

    // Made before the lock is taken: a token already stopped runs the callback at once.
    std::stop_callback wake(stop, [&state] {
        std::lock_guard lock(state->mutex);
        state->finished.notify_all();
    });
    std::unique_lock lock(state->mutex);
    while (!state->done && !stop.stop_requested()) {
        if (!deadline) {
            state->finished.wait(lock);
        } else if (state->finished.wait_until(lock, *deadline) == std::cv_status::timeout) {
            break;
        }
    }
    if (!state->done) {
        state->abandoned = true;
        state->work_stop.request_stop();
        throw common::OperationCanceled();
    }
    if (state->error) std::rethrow_exception(state->error);
    return std::move(*state->result);
}

}  // namespace tallyvane::connection
