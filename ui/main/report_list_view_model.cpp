/*
 * Keeps the full list of report rows and the narrower list now visible, and reports changes in
 * ticks, filters and output formats as property notices. Populate creates the rows from the
 * registry; each filter change rebuilds the visible list from the full one and leaves the ticks
 * alone. Selected keys, counts and the account filter read the full list, so a ticked row hidden
 * by a filter still counts. The tick-all command and its state look at the visible rows only.
 */
#include "ui/main/report_list_view_model.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "app/settings/user_config.h"
#include "app/viewmodel/command.h"
#include "core/common/printed_order.h"
#include "core/common/text_case.h"
#include "core/output/files/output_formats.h"
#include "core/reports/framework/report_registry.h"
#include "ui/main/main_window_services.h"
#include "ui/main/report_item_view_model.h"
#include "ui/main/report_search.h"
#include "ui/main/tick_state.h"

namespace tallyvane::ui {

ReportListViewModel::ReportListViewModel(std::shared_ptr<MainWindowServices> services, QObject* parent)
    : MainWindowPart(std::move(services), parent), report_kind_filter_(KindFilter::Options().front()) {
    // Without a settings store every option keeps its default.
    if (services_->user_config) report_options_ = services_->user_config->ReadReportOptions();
    toggle_all_reports_command_ = new app::Command([this] { ToggleAllReports(); }, {}, false, this);
}

void ReportListViewModel::Populate(const std::optional<std::vector<std::string>>& saved) {
    // Rows are destroyed later, from the event loop, so one that is in the middle of a signal
    // survives this call. Both lists are emptied at once, so no old pointer is used again.
    for (ReportItemViewModel* row : all_report_rows_) row->deleteLater();
    all_report_rows_.clear();
    reports_.clear();
    try {
        // Thrown to reach the catch below, so a missing registry is logged like any other failure
        // to fill the list.
        if (!services_->registry) throw std::logic_error("No report registry.");
        std::vector<std::shared_ptr<reports::IReportGenerator>> generators = services_->registry->Generators();
        // Ordinary reports come first, then documents, each group by label; equal labels keep the
        // registry's order. The single "Documente" heading relies on this, as everything below it
        // must be a document.
        std::ranges::stable_sort(generators, [](const auto& a, const auto& b) {
            if (a->Descriptor().is_document != b->Descriptor().is_document) return !a->Descriptor().is_document;
            return common::PrintedOrder::NamesIgnoringCase(a->Label(), b->Label());
        });
        // The user's last choice, or the reports ticked by default for a user who has made none.
        const std::set<std::string, common::OrdinalIgnoreCaseLess> ticked =
            saved && !saved->empty()
                ? std::set<std::string, common::OrdinalIgnoreCaseLess>(saved->begin(), saved->end())
                : std::set<std::string, common::OrdinalIgnoreCaseLess>{};
        for (const auto& generator : generators) {
            const reports::ReportDescriptor& report = generator->Descriptor();
            // An empty saved list counts as no choice and gives the defaults. A saved list whose
            // keys match no report is still a choice, and ticks nothing.
            const bool selected = ticked.empty() ? report.ticked_by_default : ticked.contains(report.key);
            auto* row = new ReportItemViewModel(report, selected, this);
            // Connected after the row has its first tick, so filling the list does not notify once
            // per row; the notices after the loop cover it.
            connect(row, &ReportItemViewModel::IsSelectedChanged, this, [this] { OnReportRowChanged(); });
            all_report_rows_.push_back(row);
        }
        // New rows start unfiltered and undimmed, so the current filter and dimming have to be
        // applied to them again.
        ApplyReportFilter();
        UpdateReportDimming();
        Notify("IsAccountFilterEnabled");
        Notify("ReportCountsText");
    } catch (const std::exception& e) {
        if (logger_) logger_->error("Could not populate the report list at startup. {}", e.what());
        Notify("AllReportsSelected");
    }
}

void ReportListViewModel::SetReportFilterText(const std::string& text) {
    if (text == report_filter_text_) return;
    report_filter_text_ = text;
    ApplyReportFilter();
    Notify("ReportFilterText");
}

void ReportListViewModel::SetReportKindFilter(const KindFilterOption& option) {
    if (option == report_kind_filter_) return;
    report_kind_filter_ = option;
    ApplyReportFilter();
    Notify("ReportKindFilter");
}

void ReportListViewModel::ApplyReportFilter() {
    const bool kind_active = report_kind_filter_.product.has_value();
    reports_.clear();
    bool documents_seen = false;
    for (ReportItemViewModel* row : all_report_rows_) {
        // Set on hidden rows too, so their badge is already right when they come back into view.
        row->SetIsKindFiltered(kind_active);
        const bool matches = ReportSearch::Matches(row->Report(), report_filter_text_) &&
                             KindFilter::MatchesReport(&report_kind_filter_, row->AppliesTo());
        // Only the first matching document gets the flag, and every other row has it cleared. When
        // a filter hides the row that carried the heading, the heading moves to the next visible
        // document.
        const bool starts = matches && row->IsDocument() && !documents_seen;
        row->SetStartsDocuments(starts);
        if (starts) documents_seen = true;
        if (matches) reports_.push_back(row);
    }
    Notify("Reports");
    Notify("AllReportsSelected");
}

void ReportListViewModel::SetDimmingProduct(std::optional<models::SagaProduct> product) {
    dimming_product_ = product;
    UpdateReportDimming();
}

void ReportListViewModel::UpdateReportDimming() {
    for (ReportItemViewModel* row : all_report_rows_) {
        row->SetIsDimmed(KindDimming::IsDimmed(row->AppliesTo(), dimming_product_));
    }
}

void ReportListViewModel::ToggleAllReports() {
    if (reports_.empty()) return;
    // One unticked ordinary row is enough to tick them all; only when all are ticked are they
    // unticked. With 3 of 5 ticked the result is 5, and with 5 of 5 it is 0. Documents are neither
    // counted nor changed.
    const bool target =
        std::ranges::any_of(reports_, [](auto* row) { return !row->IsDocument() && !row->IsSelected(); });
    // Loops over a copy because each change notifies listeners, and one that changes a filter
    // would rebuild reports_ during the loop.
    for (ReportItemViewModel* row : std::vector(reports_)) {
        if (!row->IsDocument()) row->SetIsSelected(target);
    }
}

// These three values are computed from the ticks on demand, so any change of a tick must announce
// them all.
void ReportListViewModel::OnReportRowChanged() {
    Notify("AllReportsSelected");
    Notify("ReportCountsText");
    Notify("IsAccountFilterEnabled");
}

// Ticked documents and rows hidden by a filter are included, in the order of the full list.
std::vector<std::string> ReportListViewModel::SelectedKeys() const {
    std::vector<std::string> keys;
    for (const ReportItemViewModel* row : all_report_rows_) {
        if (row->IsSelected()) keys.push_back(row->Key());
    }
    return keys;
}

std::optional<bool> ReportListViewModel::AllReportsSelected() const {
    std::vector<const ReportItemViewModel*> rows;
    // Leaves documents out just as ToggleAllReports does, so the state shown describes the rows
    // the command acts on.
    std::ranges::copy_if(reports_, std::back_inserter(rows), [](auto* row) { return !row->IsDocument(); });
    return TickState::Of(rows);
}

bool ReportListViewModel::IsAccountFilterEnabled() const {
    return std::ranges::any_of(all_report_rows_,
                               [](auto* row) { return row->IsSelected() && row->UsesAccountFilter(); });
}

// Counts ordinary reports whatever the filter: with 4 of 30 ticked and 2 documents ticked as well,
// the text is "Rapoarte: 4/30".
std::string ReportListViewModel::ReportCountsText() const {
    std::size_t all = 0, ticked = 0;
    for (ReportItemViewModel* row : all_report_rows_) {
        if (row->IsDocument()) continue;
        ++all;
        if (row->IsSelected()) ++ticked;
    }
    return fmt::format("Rapoarte: {}/{}", ticked, all);
}

void ReportListViewModel::SetFisaAccounts(const std::string& accounts) {
    Set(fisa_accounts_, accounts, "FisaAccounts");
}

// Formats set through SetOutputFormats win over the enabled ones; with neither source there is no
// value.
std::optional<std::vector<std::string>> ReportListViewModel::OutputFormats() const {
    if (saved_formats_) return saved_formats_;
    if (!services_->enabled_formats) return std::nullopt;
    return services_->enabled_formats();
}

void ReportListViewModel::SetOutputFormats(const std::vector<std::string>& formats) {
    // An empty list is ignored, so a choice once made can be replaced but not cleared here. The
    // first choice passes the comparison, since an unset optional equals no list.
    if (formats.empty() || formats == saved_formats_) return;
    saved_formats_ = formats;
    Notify("OutputFormatsText");
    Notify("HasOutputFormatsText");
}

std::optional<std::string> ReportListViewModel::OutputFormatsText() const {
    // The guard covers fetching the formats as well as summarising them, so a failure in either
    // simply leaves the text out.
    try {
        const auto summary = output::OutputFormats::Summary(OutputFormats());
        if (!summary || summary->empty()) return std::nullopt;
        return "Formate: " + *summary;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace tallyvane::ui
