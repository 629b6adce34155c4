#include "ui/main/run_period_view_model.h"

#include <gtest/gtest.h>

#include <memory>

namespace tallyvane::ui {
namespace {

using namespace std::chrono;

TEST(RunPeriodViewModelTest, TheEndFollowsTheStartUntilTheUserMovesIt) {
    auto vm = std::make_unique<RunPeriodViewModel>(2025y / March / 15);
    vm->SetSelectedMonthIndex(5);
    EXPECT_EQ(vm->SelectedEndMonthIndex(), 5);
    vm->SetSelectedYear(2024);
    EXPECT_EQ(vm->SelectedEndYear(), 2024);
    vm->SetSelectedEndPeriod(2025y / February / 1);
    EXPECT_FALSE(vm->EndFollowsStart());
    vm->SetSelectedMonthIndex(7);
    EXPECT_EQ(vm->SelectedEndMonthIndex(), 1);
    EXPECT_EQ(vm->SelectedEndYear(), 2025);

    vm->SetSelectedGranularity(RunPeriodViewModel::GranularityChoices()[1]);  // August 2024 -> Q3 2024
    EXPECT_EQ(vm->SelectedMonthIndex(), 6);
    EXPECT_EQ(vm->SelectedEndMonthIndex(), 6);
    EXPECT_EQ(vm->SelectedEndYear(), 2024);
    EXPECT_TRUE(vm->EndFollowsStart());
    EXPECT_TRUE(vm->IsFileGroupingVisible());
    EXPECT_FALSE(vm->SplitIntoMonthlyFiles());
    vm->SetSelectedFileGrouping(RunPeriodViewModel::FileGroupingChoices()[1]);
    EXPECT_TRUE(vm->SplitIntoMonthlyFiles());
    EXPECT_EQ(vm->SelectedStartPeriod(), 2024y / July / 1);
}

}  // namespace
}  // namespace tallyvane::ui
