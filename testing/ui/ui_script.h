#pragma once

// Test support: acting on windows while the code under test waits in a window's own event loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tallyvane::testing {

//! One step: once `ready` holds, `act` runs (once).
struct UiStep {
    std::function<bool()> ready;
    std::function<void()> act;
};

//! Runs the steps one after another, each once its condition holds (checked every 10 ms by a timer
//! of the event loop, so it runs inside any window's loop). A step that is not ready within 20
//! seconds fails the test and closes every window, so that no window's loop waits for ever.
inline void RunScript(std::vector<UiStep> steps) {
    auto* timer = new QTimer();
    auto remaining = std::make_shared<std::vector<UiStep>>(std::move(steps));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, remaining, clock] {
        if (!remaining->empty() && clock->elapsed() > 20000) {
            ADD_FAILURE() << remaining->size() << " window step(s) never became ready";
            remaining->clear();
            for (QWidget* window : QApplication::topLevelWidgets()) window->close();
        }
        if (remaining->empty()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (!remaining->front().ready()) return;
        auto act = std::move(remaining->front().act);
        remaining->erase(remaining->begin());
        clock->restart();
        act();
    });
    timer->start(10);
}

//! The modal window on top, when it is a `Window`.
template <typename Window>
Window* ActiveModal() {
    return dynamic_cast<Window*>(QApplication::activeModalWidget());
}

//! The first visible top-level `Window`.
template <typename Window>
Window* VisibleWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<Window*>(widget); window != nullptr && window->isVisible()) return window;
    }
    return nullptr;
}

}  // namespace tallyvane::testing
