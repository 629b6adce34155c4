#pragma once

#include <QWidget>
#include <chrono>
#include <optional>
#include <vector>

#include "core/common/period_granularity.h"

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;

namespace tallyvane::ui {

//! A field that shows the chosen period in words and, pressed, opens a popup with a year header and
//! the year's months, quarters, half-years or the whole year. Picking a cell sets the date to the
//! first day of that period and closes the popup. It knows nothing of runs: the window binds its
//! date, its year bounds and its granularity to the view model.
class PeriodPicker final : public QWidget {
    Q_OBJECT

public:
    explicit PeriodPicker(QWidget* parent = nullptr);

    //! The chosen period: a pick stores the first day of its first month; a date set from outside
    //! stays as it was set.
    const std::optional<std::chrono::year_month_day>& SelectedDate() const { return selected_; }
    void SetSelectedDate(std::optional<std::chrono::year_month_day> date);
    int MinYear() const { return min_year_; }
    //! Takes effect at the next opening or year move.
    void SetMinYear(int year) { min_year_ = year; }
    int MaxYear() const { return max_year_; }
    void SetMaxYear(int year) { max_year_ = year; }
    common::PeriodGranularity Granularity() const { return granularity_; }
    void SetGranularity(common::PeriodGranularity granularity);

    //! The popup's parts, for the window's tests and screenshots.
    QPushButton* Field() const { return toggle_; }
    QFrame* Popup() const { return popup_; }
    bool IsPopupOpen() const;
    int DisplayedYear() const { return displayed_year_; }
    const std::vector<QPushButton*>& Cells() const { return cells_; }
    QPushButton* PreviousYearButton() const { return prev_; }
    QPushButton* NextYearButton() const { return next_; }
    QLabel* YearText() const { return year_text_; }
    QLabel* FaceText() const { return face_; }
    QGridLayout* CellGrid() const { return grid_; }

    //! The text of cell `index` of a granularity: "Ian" … "Dec" for months (the locale's short name
    //! without its full stops, capitalised), "T1" … "T4", "S1", "S2", or "AN".
    static QString CellText(common::PeriodGranularity granularity, int index);

signals:
    //! The user picked a period, or the date was set from outside.
    void SelectedDateChanged();

private:
    void TogglePopup();
    void MoveYear(int delta);
    void RebuildCells();
    void RefreshGrid();
    void UpdateFace();
    void Pick(int index);
    int ClampYear(int year) const;

    std::optional<std::chrono::year_month_day> selected_;
    int min_year_ = 2015;
    int max_year_ = 2050;
    common::PeriodGranularity granularity_ = common::PeriodGranularity::Month;
    int displayed_year_ = 0;

    QPushButton* toggle_;
    QLabel* face_;
    QFrame* popup_;
    QPushButton* prev_;
    QPushButton* next_;
    QLabel* year_text_;
    QWidget* cells_widget_;
    QGridLayout* grid_ = nullptr;
    std::vector<QPushButton*> cells_;
};

}  // namespace tallyvane::ui
