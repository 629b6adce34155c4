#pragma once

#include <QObject>
#include <string>

#include "core/models/firm_info.h"

namespace tallyvane::app {
class Command;
}

namespace tallyvane::ui {

//! One row of the firm list. A firm blocked in Saga starts unticked and faded; the user may still tick it.
class FirmRowViewModel final : public QObject {
    Q_OBJECT

public:
    FirmRowViewModel(models::FirmInfoPtr firm, std::string display_name, QObject* parent = nullptr);

    const models::FirmInfoPtr& Firm() const { return firm_; }
    const std::string& DisplayName() const { return display_name_; }
    const std::string& Cif() const { return firm_->cif; }
    std::string KindBadge() const;
    std::string KindDescription() const;
    bool IsBlocked() const { return firm_->is_blocked; }
    static std::string BlockedDescription();
    bool IsSelected() const { return selected_; }
    void SetIsSelected(bool selected);
    double RowOpacity() const { return IsBlocked() ? 0.55 : 1.0; }
    //! Inverts IsSelected; made on first use.
    app::Command* ToggleCommand();

signals:
    void IsSelectedChanged();

private:
    models::FirmInfoPtr firm_;
    std::string display_name_;
    bool selected_;
    app::Command* toggle_command_ = nullptr;
};

}  // namespace tallyvane::ui
