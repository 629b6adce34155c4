/*
 * Gives the layout widgets of fixed size and compares their positions with places worked out by
 * hand, for a gap of 6 across and 4 down. The first test calls setGeometry itself; the second goes
 * through a shown host and activate().
 */
#include "app/dialogs/flow_layout.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <vector>

#include "testing/ui/window_test.h"

namespace tallyvane::app {
namespace {

class FlowLayoutTest : public testing::WindowTest {};

TEST_F(FlowLayoutTest, WidgetsFlowLeftToRightAndWrapWhenTheWidthIsUsedUp) {
    QWidget host;
    auto* flow = new FlowLayout(&host, 6, 4);
    std::vector<QWidget*> items;
    for (const int width : {100, 100, 100, 40}) {
        auto* item = new QWidget;
        item->setFixedSize(width, 20);
        flow->addWidget(item);
        items.push_back(item);
    }
    struct Case {
        int width;
        std::vector<QPoint> places;
        int height;
    };
    // 100 + 6 + 100 = 206 fit in 210, a third does not; the last one fits beside it only when there is room.
    const std::vector<Case> cases{
        {400, {{0, 0}, {106, 0}, {212, 0}, {318, 0}}, 20},
        {210, {{0, 0}, {106, 0}, {0, 24}, {106, 24}}, 44},
        {150, {{0, 0}, {0, 24}, {0, 48}, {106, 48}}, 68},
        {60, {{0, 0}, {0, 24}, {0, 48}, {0, 72}}, 92},  // one wider than the row still gets a row of its own
    };
    for (const Case& c : cases) {
        // At 150 the first two take a line each and the last two share one: 24 + 24 + 20 = 68.
        EXPECT_EQ(flow->heightForWidth(c.width), c.height) << c.width;
        flow->setGeometry(QRect(0, 0, c.width, c.height));
        for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->pos(), c.places[i]) << c.width << " " << i;
    }
    // A hidden widget takes no place.
    items[1]->hide();
    // With the second one hidden, the third follows the first at 100 + 6.
    flow->setGeometry(QRect(0, 0, 210, 44));
    EXPECT_EQ(items[2]->pos(), QPoint(106, 0));
}

TEST_F(FlowLayoutTest, WidgetsPutBackInAnotherOrderTakeTheirNewPlacesAtTheNextActivation) {
    QWidget host;
    auto* flow = new FlowLayout(&host, 6, 4);
    std::vector<QWidget*> items;
    for (const int width : {100, 50}) {
        auto* item = new QWidget;
        item->setFixedSize(width, 20);
        flow->addWidget(item);
        items.push_back(item);
    }
    host.resize(400, 40);
    host.show();
    flow->activate();
    ASSERT_EQ(items[1]->pos(), QPoint(106, 0));

    while (QLayoutItem* item = flow->takeAt(0)) delete item;
    // Only the layout items were deleted; the widgets are still children of the host and can be
    // added again.
    flow->addWidget(items[1]);
    flow->addWidget(items[0]);
    flow->activate();
    EXPECT_EQ(items[1]->pos(), QPoint(0, 0));
    // The 50-wide widget now comes first, so this one starts at 50 + 6.
    EXPECT_EQ(items[0]->pos(), QPoint(56, 0));
}

}  // namespace
}  // namespace tallyvane::app
