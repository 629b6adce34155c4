#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/saga_product.h"
#include "core/reports/framework/report_options.h"
#include "ui/main/kind_filter.h"
#include "ui/main/main_window_part.h"

namespace tallyvane::app {
class Command;
}

namespace tallyvane::ui {

class ReportItemViewModel;

//! The report list and the report options of a run: every registered report (the registers first,
//! then the documents), with the search and the kind filter that choose the rows shown, the ticks and
//! their count, the fading of the reports that do not apply to the ticked firms; the account filter
//! of the reports that take one; and the saved options of the report families.
class ReportListViewModel final : public MainWindowPart {
    Q_OBJECT

public:
    //! The saved report options are read here, once; the rows are built by Populate.
    explicit ReportListViewModel(std::shared_ptr<MainWindowServices> services, QObject* parent = nullptr);

    //! Builds the rows from the registry, ticking the saved selection (keys compared ignoring case,
    //! unknown keys left out), or the reports ticked by default when none is saved.
    void Populate(const std::optional<std::vector<std::string>>& saved);

    const std::vector<ReportItemViewModel*>& AllReportRows() const { return all_report_rows_; }
    //! The rows the search and the kind filter keep, in list order.
    const std::vector<ReportItemViewModel*>& Reports() const { return reports_; }
    //! The keys of every ticked report, shown or hidden, in list order.
    std::vector<std::string> SelectedKeys() const;
    //! Over the registers shown (documents aside): false, true, or none for some.
    std::optional<bool> AllReportsSelected() const;
    //! "Rapoarte: ticked/all", the registers only.
    std::string ReportCountsText() const;
    //! A ticked report takes the account filter.
    bool IsAccountFilterEnabled() const;

    const std::string& ReportFilterText() const { return report_filter_text_; }
    void SetReportFilterText(const std::string& text);
    const KindFilterOption& ReportKindFilter() const { return report_kind_filter_; }
    void SetReportKindFilter(const KindFilterOption& option);
    //! The product every ticked firm shares: the reports that do not apply to it fade. None fades none.
    void SetDimmingProduct(std::optional<models::SagaProduct> product);

    //! The account filter as typed: account codes (prefixes) separated by commas; blank takes all.
    const std::string& FisaAccounts() const { return fisa_accounts_; }
    void SetFisaAccounts(const std::string& accounts);
    //! The formats the next run writes each report in: those the settings window saved last, else the
    //! file writer's (throwing what reading them throws); none without a file writer.
    std::optional<std::vector<std::string>> OutputFormats() const;
    //! The formats the settings window saved last; none before it saved any.
    const std::optional<std::vector<std::string>>& SavedOutputFormats() const { return saved_formats_; }
    //! The settings window saved these formats; an empty list changes nothing.
    void SetOutputFormats(const std::vector<std::string>& formats);
    //! "Formate: PDF, Excel"; none when the formats cannot be read.
    std::optional<std::string> OutputFormatsText() const;
    bool HasOutputFormatsText() const { return OutputFormatsText().has_value(); }
    //! The report families' saved options, which the settings window replaces when it saves.
    const reports::ReportOptions& ReportOptions() const { return report_options_; }
    void SetReportOptions(reports::ReportOptions options) { report_options_ = std::move(options); }

    //! Ticks every register shown, or unticks them when all are ticked; documents keep their ticks.
    app::Command* ToggleAllReportsCommand() const { return toggle_all_reports_command_; }

private:
    void ApplyReportFilter();
    void UpdateReportDimming();
    void ToggleAllReports();
    void OnReportRowChanged();

    reports::ReportOptions report_options_;
    std::optional<std::vector<std::string>> saved_formats_;  //!< none until the settings window saves
    std::vector<ReportItemViewModel*> all_report_rows_;
    std::vector<ReportItemViewModel*> reports_;
    std::string report_filter_text_;
    KindFilterOption report_kind_filter_;
    std::optional<models::SagaProduct> dimming_product_;
    std::string fisa_accounts_;
    app::Command* toggle_all_reports_command_;
};

}  // namespace tallyvane::ui
