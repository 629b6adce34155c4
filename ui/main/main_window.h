#pragma once

#include <QMainWindow>

namespace tallyvane::app {
struct AppHostBuild;
}

namespace tallyvane::ui {

//! The program's working window, opened by the start-up once the host is built. It runs on the
//! services and settings of `build`, which outlive it. For now it carries only its frame: title,
//! icon, size and place.
class MainWindow final : public QMainWindow {
public:
    explicit MainWindow(app::AppHostBuild& build, QWidget* parent = nullptr);

private:
    app::AppHostBuild& build_;
};

}  // namespace tallyvane::ui
