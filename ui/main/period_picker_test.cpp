/*
 * Drives a real picker with simulated mouse clicks and checks the cells, year browsing, picking,
 * bounds and the blank state through its accessors. The fixture sets the Romanian locale and makes
 * a new picker for each test, and its helpers open the popup and read which cell is marked. The
 * navigation test is one long sequence: each step starts from the date, bounds and popup state
 * that the step before left behind.
 */
#include "ui/main/period_picker.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "testing/ui/window_test.h"

namespace tallyvane::ui {
namespace {

using namespace std::chrono;
using common::PeriodGranularity;

class PeriodPickerTest : public testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Must precede the picker, whose constructor already writes the month names in the default
        // locale.
        QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
        picker_ = std::make_unique<PeriodPicker>();
        picker_->resize(160, 38);
        picker_->show();
    }
    void TearDown() override {
        picker_.reset();
        WindowTest::TearDown();
    }
    // The click toggles, so the popup must be closed on entry. A failed ASSERT leaves only this
    // helper; the calling test carries on.
    void Open() {
        QTest::mouseClick(picker_->Field(), Qt::LeftButton);
        testing::ProcessEvents();
        ASSERT_TRUE(picker_->IsPopupOpen());
    }
    QStringList CellTexts() const {
        QStringList texts;
        for (QPushButton* cell : picker_->Cells()) texts << cell->text();
        return texts;
    }
    // Gives the marked cell's index, or -1 for none, by looking for the "sel" class in the
    // button's "styleClass" property.
    int Selected() const {
        int found = -1;
        for (int i = 0; i < static_cast<int>(picker_->Cells().size()); ++i) {
            if (picker_->Cells()[i]->property("styleClass").toStringList().contains("sel")) found = i;
        }
        return found;
    }

    std::unique_ptr<PeriodPicker> picker_;
};

TEST_F(PeriodPickerTest, EachGranularityHasItsCellsAndGrid) {
    struct Case {
        PeriodGranularity granularity;
        QStringList texts;
        int columns, rows;
    };
    // The largest grid comes first on purpose to the checks below: a grid reused after the months
    // would still report 4 columns and 3 rows for the smaller cases.
    const Case cases[] = {
        {PeriodGranularity::Month,
         {"Ian", "Feb", "Mar", "Apr", "Mai", "Iun", "Iul", "Aug", "Sept", "Oct", "Nov", "Dec"},
         4,
         3},
        {PeriodGranularity::Quarter, {"T1", "T2", "T3", "T4"}, 4, 1},
        {PeriodGranularity::Semester, {"S1", "S2"}, 2, 1},
        {PeriodGranularity::Year, {"AN"}, 1, 1},
    };
    for (const Case& c : cases) {
        picker_->SetGranularity(c.granularity);
        testing::ProcessEvents();
        EXPECT_EQ(CellTexts(), c.texts);
        EXPECT_EQ(picker_->CellGrid()->columnCount(), c.columns) << c.texts.join(",").toStdString();
        EXPECT_EQ(picker_->CellGrid()->rowCount(), c.rows) << c.texts.join(",").toStdString();
    }
}

TEST_F(PeriodPickerTest, YearNavigationStaysWithinItsBoundsAndPickingSetsTheFirstDay) {
    picker_->SetGranularity(PeriodGranularity::Quarter);
    // A day inside the quarter, not its first, shows that a date set from outside is kept as
    // given.
    picker_->SetSelectedDate(2016y / May / 20);
    EXPECT_EQ(picker_->FaceText()->text(), "Trimestrul II 2016");
    Open();
    EXPECT_EQ(picker_->DisplayedYear(), 2016);
    // May belongs to the second quarter, cell 1.
    EXPECT_EQ(Selected(), 1);
    QTest::mouseClick(picker_->PreviousYearButton(), Qt::LeftButton);
    EXPECT_EQ(picker_->YearText()->text(), "2015");
    // 2015 is the default lower bound, so there is no earlier year to go to.
    EXPECT_FALSE(picker_->PreviousYearButton()->isEnabled());
    EXPECT_TRUE(picker_->NextYearButton()->isEnabled());
    EXPECT_EQ(Selected(), -1);                             // the selected date lies in another year
    EXPECT_EQ(picker_->SelectedDate(), 2016y / May / 20);  // browsing changes nothing

    // Picking the third quarter of the year shown: 1 July, the popup closes, the field says so.
    int changes = 0;
    QObject::connect(picker_.get(), &PeriodPicker::SelectedDateChanged, [&changes] { ++changes; });
    // Cell 2 starts at month 2 * 3 + 1 = 7, and the year is the one displayed, 2015, not that of
    // the old date.
    QTest::mouseClick(picker_->Cells()[2], Qt::LeftButton);
    testing::ProcessEvents();
    EXPECT_EQ(picker_->SelectedDate(), 2015y / July / 1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(picker_->IsPopupOpen());
    EXPECT_EQ(picker_->FaceText()->text(), "Trimestrul III 2015");

    // The default upper bound is 2050: "›" is disabled there and "‹" is not.
    picker_->SetSelectedDate(2050y / March / 1);
    Open();
    EXPECT_EQ(picker_->DisplayedYear(), 2050);
    EXPECT_FALSE(picker_->NextYearButton()->isEnabled());
    EXPECT_TRUE(picker_->PreviousYearButton()->isEnabled());
    EXPECT_EQ(Selected(), 0);
    // Closes the popup again; otherwise the click in the next Open would close it instead.
    QTest::mouseClick(picker_->Field(), Qt::LeftButton);

    // A date beyond the upper bound opens on the bound, nothing marked, "›" disabled.
    picker_->SetMaxYear(2030);
    picker_->SetSelectedDate(2044y / January / 1);
    Open();
    EXPECT_EQ(picker_->DisplayedYear(), 2030);
    EXPECT_FALSE(picker_->NextYearButton()->isEnabled());
    EXPECT_EQ(Selected(), -1);
    // A click on a disabled button does nothing, so the year must stay on the bound.
    QTest::mouseClick(picker_->NextYearButton(), Qt::LeftButton);
    EXPECT_EQ(picker_->DisplayedYear(), 2030);

    // A second click on the field closes it; a change of granularity while open rebuilds in place.
    QTest::mouseClick(picker_->Field(), Qt::LeftButton);
    EXPECT_FALSE(picker_->IsPopupOpen());
    picker_->SetSelectedDate(2030y / August / 1);
    Open();
    picker_->SetGranularity(PeriodGranularity::Month);
    EXPECT_EQ(picker_->Cells().size(), 12u);
    // The mark follows the date into the new cells: August was quarter cell 2 and is now month
    // cell 7.
    EXPECT_EQ(Selected(), 7);
}

TEST_F(PeriodPickerTest, AnEmptyDateLeavesTheFieldBlankAndOpensOnThisYear) {
    EXPECT_EQ(picker_->FaceText()->text(), "");
    Open();
    const int this_year = static_cast<int>(year_month_day{floor<days>(system_clock::now())}.year());
    // Clamped like the picker does it, so the test holds in any year with the default bounds.
    EXPECT_EQ(picker_->DisplayedYear(), std::clamp(this_year, 2015, 2050));
    EXPECT_EQ(Selected(), -1);
}

}  // namespace
}  // namespace tallyvane::ui
