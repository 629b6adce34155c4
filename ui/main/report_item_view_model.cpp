/*
 * Keeps one report's descriptor with its tick and display flags and signals when a flag really
 * changes. Setting the same value again is silent, so the list can reapply its flags to every row
 * freely.
 */
#include "ui/main/report_item_view_model.h"

#include "app/viewmodel/command.h"
#include "core/models/firm_kinds_extensions.h"

namespace tallyvane::ui {

// The badge and description read report_, not the moved-from parameter, so report_ must stay
// declared before them.
ReportItemViewModel::ReportItemViewModel(reports::ReportDescriptor report, bool selected, QObject* parent)
    : QObject(parent),
      report_(std::move(report)),
      kind_badge_(models::FirmKindsExtensions::ToBadge(report_.applies_to)),
      kind_description_(models::FirmKindsExtensions::ToApplicabilityDescription(report_.applies_to)),
      selected_(selected) {}

void ReportItemViewModel::SetIsSelected(bool value) {
    if (value == selected_) return;
    selected_ = value;
    emit IsSelectedChanged();
}

void ReportItemViewModel::SetIsDimmed(bool value) {
    if (value == dimmed_) return;
    dimmed_ = value;
    emit IsDimmedChanged();
}

void ReportItemViewModel::SetIsKindFiltered(bool value) {
    if (value == kind_filtered_) return;
    kind_filtered_ = value;
    emit IsKindFilteredChanged();
}

void ReportItemViewModel::SetStartsDocuments(bool value) {
    if (value == starts_documents_) return;
    starts_documents_ = value;
    emit StartsDocumentsChanged();
}

bool ReportItemViewModel::HasKindBadge() const {
    return kind_badge_.has_value() && (kind_filtered_ || report_.applies_to != models::FirmKinds::Both);
}

// Made on first request and owned by the row; it goes through SetIsSelected, so a toggle signals
// like any other change.
app::Command* ReportItemViewModel::ToggleCommand() {
    if (toggle_command_ == nullptr) {
        toggle_command_ = new app::Command([this] { SetIsSelected(!selected_); }, {}, false, this);
    }
    return toggle_command_;
}

}  // namespace tallyvane::ui
