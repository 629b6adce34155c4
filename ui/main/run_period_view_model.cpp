#include "ui/main/run_period_view_model.h"

#include "ui/main/run_period.h"

namespace tallyvane::ui {

using namespace std::chrono;

RunPeriodViewModel::RunPeriodViewModel(year_month_day today, QObject* parent)
    : app::ObservableObject(parent),
      month_index_(static_cast<int>(static_cast<unsigned>(today.month())) - 1),
      year_(static_cast<int>(today.year())),
      end_month_index_(month_index_),
      end_year_(year_),
      granularity_(GranularityChoices().front()),
      file_grouping_(FileGroupingChoices().front()) {}

const std::vector<RunPeriodViewModel::GranularityChoice>& RunPeriodViewModel::GranularityChoices() {
    static const std::vector<GranularityChoice> choices = {
        {common::PeriodGranularity::Month, "Lunar"},
        {common::PeriodGranularity::Quarter, "Trimestrial"},
        {common::PeriodGranularity::Semester, "Semestrial"},
        {common::PeriodGranularity::Year, "Anual"},
    };
    return choices;
}

const std::vector<RunPeriodViewModel::FileGroupingChoice>& RunPeriodViewModel::FileGroupingChoices() {
    static const std::vector<FileGroupingChoice> choices = {{false, "Un fișier / perioadă"}, {true, "Fișiere lunare"}};
    return choices;
}

void RunPeriodViewModel::SetSelectedMonthIndex(int value) {
    if (value == month_index_) return;
    month_index_ = value;
    Notify("SelectedStartPeriod");
    if (end_follows_start_) MirrorEndPeriodToStart();
    Notify("SelectedMonthIndex");
}

void RunPeriodViewModel::SetSelectedYear(int value) {
    if (value == year_) return;
    year_ = value;
    Notify("SelectedStartPeriod");
    if (end_follows_start_) MirrorEndPeriodToStart();
    Notify("SelectedYear");
}

void RunPeriodViewModel::SetSelectedEndMonthIndex(int value) {
    if (value == end_month_index_) return;
    end_month_index_ = value;
    Notify("SelectedEndPeriod");
    if (!mirroring_end_) end_follows_start_ = false;
    Notify("SelectedEndMonthIndex");
}

void RunPeriodViewModel::SetSelectedEndYear(int value) {
    if (value == end_year_) return;
    end_year_ = value;
    Notify("SelectedEndPeriod");
    if (!mirroring_end_) end_follows_start_ = false;
    Notify("SelectedEndYear");
}

year_month_day RunPeriodViewModel::SelectedStartPeriod() const {
    return year{year_} / month{static_cast<unsigned>(month_index_ + 1)} / 1;
}

void RunPeriodViewModel::SetSelectedStartPeriod(year_month_day date) {
    const auto [y, m] = RunPeriod::FromPeriod(date);
    SetSelectedYear(y);
    SetSelectedMonthIndex(m);
}

year_month_day RunPeriodViewModel::SelectedEndPeriod() const {
    return year{end_year_} / month{static_cast<unsigned>(end_month_index_ + 1)} / 1;
}

void RunPeriodViewModel::SetSelectedEndPeriod(year_month_day date) {
    const auto [y, m] = RunPeriod::FromPeriod(date);
    SetSelectedEndYear(y);
    SetSelectedEndMonthIndex(m);
}

void RunPeriodViewModel::MirrorEndPeriodToStart() {
    mirroring_end_ = true;
    SetSelectedEndMonthIndex(month_index_);
    SetSelectedEndYear(year_);
    mirroring_end_ = false;
}

void RunPeriodViewModel::SetSelectedGranularity(const GranularityChoice& choice) {
    if (choice == granularity_) return;
    granularity_ = choice;
    OnSelectedGranularityChanged();
    Notify("SelectedGranularity");
}

void RunPeriodViewModel::OnSelectedGranularityChanged() {
    Notify("Granularity");
    Notify("IsPeriodRangeVisible");
    Notify("IsFileGroupingVisible");
    Notify("SplitIntoMonthlyFiles");
    SnapEndpointsToGranularity();
}

void RunPeriodViewModel::SnapEndpointsToGranularity() {
    const auto [start_month, snapped_end_year, snapped_end_month] =
        RunPeriod::SnapToGranularity(year_, month_index_, end_year_, end_month_index_, granularity_.value);
    SetSelectedMonthIndex(start_month);
    mirroring_end_ = true;
    SetSelectedEndYear(snapped_end_year);
    SetSelectedEndMonthIndex(snapped_end_month);
    mirroring_end_ = false;
    if (granularity_.value != common::PeriodGranularity::Month) end_follows_start_ = true;
}

void RunPeriodViewModel::SetSelectedFileGrouping(const FileGroupingChoice& choice) {
    if (choice == file_grouping_) return;
    file_grouping_ = choice;
    Notify("SplitIntoMonthlyFiles");
    Notify("SelectedFileGrouping");
}

}  // namespace tallyvane::ui
