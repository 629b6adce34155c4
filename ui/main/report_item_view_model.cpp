#include "ui/main/report_item_view_model.h"

#include "app/viewmodel/command.h"
#include "core/models/firm_kinds_extensions.h"
#include "core/reports/framework/i_report_generator.h"

namespace tallyvane::ui {

ReportItemViewModel::ReportItemViewModel(const reports::IReportGenerator& generator, bool selected, QObject* parent)
    : QObject(parent),
      key_(generator.Key()),
      label_(generator.Label()),
      description_(generator.Description()),
      uses_account_filter_(generator.UsesAccountFilter()),
      applies_to_(generator.AppliesTo()),
      is_document_(generator.IsDocument()),
      kind_badge_(models::FirmKindsExtensions::ToBadge(applies_to_)),
      kind_description_(models::FirmKindsExtensions::ToApplicabilityDescription(applies_to_)),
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
    return kind_badge_.has_value() && (kind_filtered_ || applies_to_ != models::FirmKinds::Both);
}

app::Command* ReportItemViewModel::ToggleCommand() {
    if (toggle_command_ == nullptr) {
        toggle_command_ = new app::Command([this] { SetIsSelected(!selected_); }, {}, false, this);
    }
    return toggle_command_;
}

}  // namespace tallyvane::ui
