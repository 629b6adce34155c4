#pragma once

// Test support: a widget test that starts from no open window and leaves none behind.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "app/dialogs/window_extensions.h"
#include "testing/ui/test_application.h"

namespace tallyvane::testing {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }
    void TearDown() override {
        app::WindowExtensions::SetMainWindow(nullptr);
        for (QWidget* window : QApplication::topLevelWidgets()) window->close();
        ProcessEvents();
    }
};

}  // namespace tallyvane::testing
