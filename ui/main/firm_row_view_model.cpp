/*
 * Holds one firm's tick and announces its changes, whether they come from a direct call or from
 * the row's command.
 */
#include "ui/main/firm_row_view_model.h"

#include "app/viewmodel/command.h"
#include "core/models/saga_products.h"
#include "core/run/firm_roster.h"

namespace tallyvane::ui {

// The initial tick is read through firm_, not the moved-from parameter; this relies on firm_ being
// declared before selected_ and on a non-null firm.
FirmRowViewModel::FirmRowViewModel(models::FirmInfoPtr firm, std::string display_name, QObject* parent)
    : QObject(parent),
      firm_(std::move(firm)),
      display_name_(std::move(display_name)),
      selected_(run::FirmRoster::StartsTicked(*firm_)) {}

std::string FirmRowViewModel::KindBadge() const { return std::string(models::SagaProducts::ToBadge(firm_->product)); }

std::string FirmRowViewModel::KindDescription() const {
    return std::string(models::SagaProducts::ToDisplayName(firm_->product));
}

std::string FirmRowViewModel::BlockedDescription() {
    return "Firmă blocată în Saga — nu mai este în evidența cabinetului. Nu e bifată automat; bifați-o dacă vreți "
           "totuși rapoarte pentru ea.";
}

void FirmRowViewModel::SetIsSelected(bool selected) {
    // Setting the same value emits nothing, so listeners hear only real changes.
    if (selected == selected_) return;
    selected_ = selected;
    emit IsSelectedChanged();
}

app::Command* FirmRowViewModel::ToggleCommand() {
    // The lambda reads selected_ when it runs, so one command serves both directions.
    if (toggle_command_ == nullptr)
        toggle_command_ = new app::Command([this] { SetIsSelected(!selected_); }, {}, false, this);
    return toggle_command_;
}

}  // namespace tallyvane::ui
