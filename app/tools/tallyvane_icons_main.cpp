// tallyvane-icons: writes the program's icon, as the windows draw it, into a folder laid out as the
// desktop's icon theme wants it (DIR/<n>x<n>/apps/tallyvane.png, one file for each size drawn), so
// that the applications menu shows the same icon as the windows.

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/theme/theme.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).empty() || argv[1][0] == '-') {
        std::cerr
            << "usage: tallyvane-icons DIR\n  Writes DIR/<n>x<n>/apps/tallyvane.png for every size of the icon.\n";
        return 2;
    }
    // Painting into images needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::filesystem::path root = argv[1];
    const QIcon icon = tallyvane::app::Theme::AppIcon();
    for (const QSize& size : icon.availableSizes()) {
        const QImage image = icon.pixmap(size).toImage();
        const auto folder = root / (std::to_string(size.width()) + "x" + std::to_string(size.height())) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const auto file = folder / "tallyvane.png";
        if (error || image.size() != size || !image.save(QString::fromStdString(file.string()), "PNG")) {
            std::cerr << "tallyvane-icons: cannot write " << file.string() << '\n';
            return 1;
        }
    }
    return icon.availableSizes().isEmpty() ? 1 : 0;
}
