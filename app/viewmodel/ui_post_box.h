#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "app/viewmodel/ui_dispatcher.h"

namespace tallyvane::app {

//! The way back to the UI thread for a worker that may outlive the view model that started it (a
//! probe that cannot be interrupted, a window closed meanwhile): the worker keeps the post box, the
//! view model closes it when it goes, and whatever is posted afterwards is dropped.
class UiPostBox {
public:
    static std::shared_ptr<UiPostBox> Create(IUiDispatcher& dispatcher) {
        return std::shared_ptr<UiPostBox>(new UiPostBox(dispatcher));
    }

    //! Posts `job` to the UI thread; false, and nothing posted, once closed. Any thread.
    bool Post(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        if (dispatcher_ == nullptr) return false;
        dispatcher_->Post(std::move(job));
        return true;
    }
    //! No post gets through from now on. UI thread, before the dispatcher goes.
    void Close() {
        std::lock_guard lock(mutex_);
        dispatcher_ = nullptr;
    }

private:
    explicit UiPostBox(IUiDispatcher& dispatcher) : dispatcher_(&dispatcher) {}

    std::mutex mutex_;
    IUiDispatcher* dispatcher_;
};

}  // namespace tallyvane::app
