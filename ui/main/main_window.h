#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/main/kind_filter.h"
#include "ui/main/main_window_services.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;

namespace tallyvane::app {
struct AppHostBuild;
class Command;
class IMessageBoxes;
class ObservableObject;
class QtMessageBoxes;
}  // namespace tallyvane::app

namespace tallyvane::ui {

class FirmRowViewModel;
class MainWindowViewModel;
class PeriodPicker;
class ReportItemViewModel;

//! The program's working window: the firm and report lists, the period and options, the run with
//! its progress and outcome, the banners and the Saga status. It builds its widgets and binds each
//! changing value and action to the part of MainWindowViewModel that holds it (the firm list, the
//! report list, the period, the run, the banners) or to the view model itself for the doors to the
//! other windows; it forwards its opening, activation and closing to it.
class MainWindow final : public QMainWindow {
public:
    //! Runs on the services and settings of `build`, which outlive the window.
    explicit MainWindow(app::AppHostBuild& build, QWidget* parent = nullptr);
    //! Runs on the given services (tests, the window gallery).
    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindowViewModel& ViewModel() const { return *view_model_; }
    //! False when a run had not stopped when the window closed: the services it runs on must then be
    //! kept until the process ends.
    bool ServicesReleasable() const { return services_releasable_; }

    // The parts a test or a screenshot looks at.
    QPushButton* RunButton() const { return run_button_; }
    QPushButton* CancelButton() const { return cancel_button_; }
    PeriodPicker* StartPicker() const { return start_picker_; }
    PeriodPicker* EndPicker() const { return end_picker_; }
    QLabel* PeriodDash() const { return period_dash_; }
    QComboBox* GranularityBox() const { return granularity_box_; }
    QComboBox* FileGroupingBox() const { return file_grouping_box_; }
    QSpinBox* ConcurrencyBox() const { return concurrency_box_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    MainWindow(const std::function<MainWindowServices(app::IMessageBoxes*)>& make_services, QWidget* parent);

    //! Runs `apply` now and whenever `source` says one of `names` changed.
    void Bind(const app::ObservableObject& source, std::initializer_list<const char*> names,
              std::function<void()> apply);
    void OnPropertyChanged(const app::ObservableObject& source, const QString& name);

    //! Adds `banner` to the banners' `stack` with its bottom margin, shown while `visible` holds: when
    //! the window opens and whenever the banners' property `flag` changes.
    void AddBanner(QBoxLayout* stack, QWidget* banner, const char* flag, std::function<bool()> visible);
    QWidget* BuildBanners();
    // The banners, top to bottom; each adds itself to the banners' stack.
    void AddSettingsWarning(QBoxLayout* stack);
    void AddUpdateBanner(QBoxLayout* stack);
    void AddTelemetryNotice(QBoxLayout* stack);
    void AddFirstRunGuidance(QBoxLayout* stack);
    void AddAccountantNudge(QBoxLayout* stack);
    void AddSagaWebBanner(QBoxLayout* stack);
    QWidget* BuildToolbar();
    //! What sets one list panel apart from the other.
    struct PanelSpec {
        QString name;  //!< "Firm" or "Report", the start of its parts' object names
        int left_margin, right_margin;
        QString heading;
        QString all_tooltip;
        const app::ObservableObject* source;  //!< the list view model the header's box binds to
        const char* all_property;
        std::function<std::optional<bool>()> all_state;
        app::Command* toggle_all;
        QString search_placeholder;
        std::function<void(const std::string&)> set_search;
        QString kind_tooltip;
        std::function<void(const KindFilterOption&)> set_kind;
    };
    //! A list panel: its frame, the stack inside it and its header row (below the header, the search
    //! row with the kind filter is in place).
    struct Panel {
        QWidget* outer;
        QBoxLayout* stack;
        QBoxLayout* header;
    };
    Panel BuildPanel(const PanelSpec& spec);
    QWidget* BuildFirmPanel();
    QWidget* BuildReportPanel();
    QWidget* BuildPeriodBox();
    // The period box's parts, each placed in its grid.
    void AddGranularityBox(QGridLayout* grid);
    void AddPeriodRange(QGridLayout* grid);
    PeriodPicker* MakePeriodPicker(bool end);
    QComboBox* MakeFileGroupingBox();
    void AddOutputLink(QGridLayout* grid);
    void AddAccountFilter(QGridLayout* grid);
    QWidget* BuildRunBar();
    QWidget* BuildStatusLine();
    // The status line's parts, left to right.
    void AddStatusText(QBoxLayout* layout);
    void AddCounts(QBoxLayout* layout);
    QWidget* BuildRunCounter();
    QWidget* MakeFirmRow(FirmRowViewModel* row);
    QWidget* MakeReportRow(ReportItemViewModel* row);

    std::unique_ptr<app::QtMessageBoxes> message_boxes_;
    MainWindowViewModel* view_model_;
    std::map<std::pair<const app::ObservableObject*, QString>, std::vector<std::function<void()>>> bindings_;
    bool loaded_ = false;
    bool closed_ = false;
    bool services_releasable_ = true;

    QBoxLayout* firm_rows_layout_ = nullptr;
    QBoxLayout* report_rows_layout_ = nullptr;
    std::vector<FirmRowViewModel*> firm_row_order_;
    std::map<FirmRowViewModel*, QWidget*> firm_row_widgets_;
    std::vector<ReportItemViewModel*> report_row_order_;
    std::map<ReportItemViewModel*, QWidget*> report_row_widgets_;

    QPushButton* run_button_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
    PeriodPicker* start_picker_ = nullptr;
    PeriodPicker* end_picker_ = nullptr;
    QLabel* period_dash_ = nullptr;
    QComboBox* granularity_box_ = nullptr;
    QComboBox* file_grouping_box_ = nullptr;
    QSpinBox* concurrency_box_ = nullptr;
};

}  // namespace tallyvane::ui
