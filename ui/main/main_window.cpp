#include "ui/main/main_window.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/host/app_host.h"
#include "app/host/app_version.h"
#include "app/theme/theme.h"

namespace tallyvane::ui {

MainWindow::MainWindow(app::AppHostBuild& build, QWidget* parent) : QMainWindow(parent), build_(build) {
    setWindowTitle(QString::fromStdString(app::AppVersion::WindowTitle()));
    setWindowIcon(app::Theme::AppIcon());
    setMinimumSize(820, 600);
    resize(924, 720);
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    setCentralWidget(new QWidget());
}

}  // namespace tallyvane::ui
