/*
 * Checks the theme by its visible results: brushes looked up by key, the pixels that styled
 * widgets paint, and the application's font. The first test starts with a lookup made while no
 * application exists, so nothing may create the test application before it. It then swaps the
 * theme on that application and finally applies the default again.
 */
#include "app/theme/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "app/theme/theme_brushes.h"
#include "testing/ui/test_application.h"

namespace tallyvane::app {
namespace {

// Differs from the theme colours expected below, so a result equal to it shows that the lookup
// fell back.
const QBrush kFallback(QColor(1, 2, 3));

QRgb Background(QWidget& widget) {
    // At least 120 by 38, so that the sampled point lies inside the image: x = 4 and, at height
    // 38, y = 19.
    widget.resize(widget.sizeHint().expandedTo(QSize(120, 38)));
    widget.ensurePolished();
    const QImage image = widget.grab().toImage();
    // A point inside the border, left of any text.
    return image.pixel(4, image.height() / 2);
}

TEST(ThemeTest, LookupGivesTheFallbackWithoutAnApplicationOrAKeyThatIsABrush) {
    // Before the test application exists there is no theme to look in.
    EXPECT_EQ(ThemeBrushes::Lookup("DangerFgBrush", kFallback), kFallback);

    QApplication& application = testing::TestApplication();
    EXPECT_EQ(ThemeBrushes::Lookup("DangerFgBrush", kFallback).color(), QColor(0xB3, 0x26, 0x1E));
    EXPECT_EQ(ThemeBrushes::Lookup("AccentBrush", kFallback).color(), QColor(0x0B, 0x53, 0x94));
    EXPECT_EQ(ThemeBrushes::Lookup("AccentColor", kFallback), kFallback);
    EXPECT_EQ(ThemeBrushes::Lookup("NoSuchBrush", kFallback), kFallback);

    ThemeResources without_danger = ThemeResources::Standard();
    without_danger.Remove("DangerFgBrush");
    Theme::Apply(application, without_danger);
    EXPECT_EQ(ThemeBrushes::Lookup("DangerFgBrush", kFallback), kFallback);
    EXPECT_EQ(ThemeBrushes::Lookup("WarningFgBrush", kFallback).color(), QColor(0x66, 0x3C, 0x00));
    // Undoes the removal, so that later users of the same application find DangerFgBrush again.
    Theme::Apply(application);
}

TEST(ThemeTest, StyleClassesPaintTheirRoles) {
    testing::TestApplication();
    QPushButton primary("Salvează");
    Theme::SetStyleClasses(&primary, {"primary"});
    EXPECT_EQ(Background(primary), qRgb(0x0B, 0x53, 0x94));
    primary.setEnabled(false);
    // Only the enabled state has changed; the style classes are not set again.
    EXPECT_EQ(Background(primary), qRgb(0x7F, 0xA9, 0xCA));

    QPushButton stop("Oprește");
    Theme::SetStyleClasses(&stop, {"stop"});
    EXPECT_EQ(Background(stop), qRgb(0xB3, 0x26, 0x1E));

    QPushButton cell("Ian");
    Theme::SetStyleClasses(&cell, {"periodcell"});
    EXPECT_EQ(qAlpha(Background(cell)), 0);  // transparent until chosen
    // The cell has already been painted once, so the new classes must also restyle a polished
    // widget.
    Theme::SetStyleClasses(&cell, {"periodcell", "sel"});
    EXPECT_EQ(Background(cell), qRgb(0x0B, 0x53, 0x94));
    EXPECT_EQ(cell.cursor().shape(), Qt::PointingHandCursor);

    QPushButton row("Firma");
    Theme::SetStyleClasses(&row, {"row"});
    EXPECT_EQ(row.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(qAlpha(Background(row)), 0);

    QFrame badge;
    auto* layout = new QHBoxLayout(&badge);
    // The layout belongs to the badge, which thereby becomes the label's parent and deletes it.
    layout->addWidget(new QLabel("BLOCATĂ"));
    Theme::SetStyleClasses(&badge, {"badge", "blocked"});
    EXPECT_EQ(Background(badge), qRgb(0xFF, 0xF8, 0xC8));
}

TEST(ThemeTest, TheApplicationWritesInInter) {
    testing::TestApplication();
    EXPECT_EQ(QApplication::font().family(), "Inter");
    EXPECT_EQ(QApplication::font().pixelSize(), 14);
}

}  // namespace
}  // namespace tallyvane::app
