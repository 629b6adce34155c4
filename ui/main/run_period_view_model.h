#pragma once

#include <QObject>
#include <chrono>
#include <string>
#include <vector>

#include "app/viewmodel/observable_object.h"
#include "core/common/period_granularity.h"

namespace tallyvane::ui {

//! The period the next run covers: its start and end months (the end follows the start until the
//! user moves it), the granularity, and whether a longer period is written in one file or one file a
//! month.
class RunPeriodViewModel final : public app::ObservableObject {
    Q_OBJECT

public:
    struct GranularityChoice {
        common::PeriodGranularity value;
        std::string label;
        bool operator==(const GranularityChoice&) const = default;
    };
    struct FileGroupingChoice {
        bool monthly;
        std::string label;
        bool operator==(const FileGroupingChoice&) const = default;
    };

    //! Both ends on the month of `today`, monthly, one file a period.
    explicit RunPeriodViewModel(std::chrono::year_month_day today, QObject* parent = nullptr);

    int SelectedMonthIndex() const { return month_index_; }
    void SetSelectedMonthIndex(int value);
    int SelectedYear() const { return year_; }
    void SetSelectedYear(int value);
    int SelectedEndMonthIndex() const { return end_month_index_; }
    void SetSelectedEndMonthIndex(int value);
    int SelectedEndYear() const { return end_year_; }
    void SetSelectedEndYear(int value);
    std::chrono::year_month_day SelectedStartPeriod() const;
    void SetSelectedStartPeriod(std::chrono::year_month_day date);
    std::chrono::year_month_day SelectedEndPeriod() const;
    void SetSelectedEndPeriod(std::chrono::year_month_day date);
    bool EndFollowsStart() const { return end_follows_start_; }
    static const std::vector<GranularityChoice>& GranularityChoices();
    static const std::vector<FileGroupingChoice>& FileGroupingChoices();
    const GranularityChoice& SelectedGranularity() const { return granularity_; }
    void SetSelectedGranularity(const GranularityChoice& choice);
    common::PeriodGranularity Granularity() const { return granularity_.value; }
    bool IsPeriodRangeVisible() const { return granularity_.value == common::PeriodGranularity::Month; }
    bool IsFileGroupingVisible() const { return !IsPeriodRangeVisible(); }
    const FileGroupingChoice& SelectedFileGrouping() const { return file_grouping_; }
    void SetSelectedFileGrouping(const FileGroupingChoice& choice);
    bool SplitIntoMonthlyFiles() const { return !IsPeriodRangeVisible() && file_grouping_.monthly; }
    static constexpr int kYearMinimum = 2015;
    static constexpr int kYearMaximum = 2050;

private:
    void MirrorEndPeriodToStart();
    void SnapEndpointsToGranularity();
    void OnSelectedGranularityChanged();

    int month_index_ = 0, year_ = 0, end_month_index_ = 0, end_year_ = 0;
    bool end_follows_start_ = true;
    bool mirroring_end_ = false;  //!< the end is being moved with the start, not by the user
    GranularityChoice granularity_;
    FileGroupingChoice file_grouping_;
};

}  // namespace tallyvane::ui
