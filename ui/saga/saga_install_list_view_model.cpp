#include "ui/saga/saga_install_list_view_model.h"

#include <algorithm>

#include "app/viewmodel/command.h"
#include "core/common/text.h"
#include "core/connection/saga_installs.h"
#include "core/models/firm_info.h"
#include "ui/saga/saga_install_row_view_model.h"

namespace tallyvane::ui {

SagaInstallListViewModel::SagaInstallListViewModel(const connection::SagaInstallList& installs,
                                                   std::string_view saga_folder, QObject* parent)
    : QObject(parent) {
    for (const auto& install : connection::SagaInstalls::Rebase(installs, saga_folder)) {
        Add(new SagaInstallRowViewModel(install, this));
    }
    if (rows_.empty()) Add(new SagaInstallRowViewModel(this));
    SetSelectedRow(rows_.front());
    RefreshRoles();
}

void SagaInstallListViewModel::SetSelectedRow(SagaInstallRowViewModel* row) {
    if (row == selected_) return;
    const bool had = HasSelection();
    selected_ = row;
    emit PropertyChanged("SelectedRow");
    if (had != HasSelection()) emit PropertyChanged("HasSelection");
    if (remove_command_ != nullptr) remove_command_->RaiseCanExecuteChanged();
}

std::string SagaInstallListViewModel::PrimaryPath() const {
    for (const auto* row : rows_) {
        if (!row->IsBlank()) return common::Trim(row->Path());
    }
    return {};
}

app::Command* SagaInstallListViewModel::AddRowCommand() {
    if (add_row_command_ == nullptr) add_row_command_ = new app::Command([this] { AddRow(); }, {}, false, this);
    return add_row_command_;
}

app::Command* SagaInstallListViewModel::RemoveCommand() {
    if (remove_command_ == nullptr) {
        remove_command_ = new app::Command([this] { Remove(); }, [this] { return CanRemove(); }, false, this);
    }
    return remove_command_;
}

void SagaInstallListViewModel::AddRow() {
    SetSelectedRow(Add(new SagaInstallRowViewModel(this)));
    RefreshRoles();
}

void SagaInstallListViewModel::Remove() {
    if (!CanRemove()) return;
    const auto index = static_cast<std::size_t>(std::find(rows_.begin(), rows_.end(), selected_) - rows_.begin());
    RemoveAt(index);
    SetSelectedRow(rows_[std::min(index, rows_.size() - 1)]);
    RefreshRoles();
}

SagaInstallRowViewModel* SagaInstallListViewModel::Adopt(std::string_view path) {
    const std::string trimmed = common::Trim(path);
    if (trimmed.empty()) return nullptr;
    SagaInstallRowViewModel* target = selected_ != nullptr ? selected_ : Add(new SagaInstallRowViewModel(this));
    target->SetPath(trimmed);
    const std::string root = models::FirmInfo::NormalizeRoot(target->Path());
    for (std::size_t i = rows_.size(); i-- > 0;) {
        if (rows_[i] != target && models::FirmInfo::NormalizeRoot(rows_[i]->Path()) == root) RemoveAt(i);
    }
    SetSelectedRow(target);
    RefreshRoles();
    return target;
}

connection::SagaInstallList SagaInstallListViewModel::ToInstalls() const {
    connection::SagaInstallList installs;
    for (const auto* row : rows_) {
        if (row->IsBlank()) continue;
        auto install = row->ToInstall();
        const bool taken = std::any_of(installs.begin(), installs.end(), [&](const connection::SagaInstall& other) {
            return connection::SagaInstalls::SameRoot(other.path, install.path);
        });
        if (!taken) installs.push_back(std::move(install));
    }
    return installs;
}

SagaInstallRowViewModel* SagaInstallListViewModel::FirstUnusableRow(
    const std::function<bool(const std::string&)>& accept) const {
    for (auto* row : rows_) {
        if (!row->IsBlank() && !accept(common::Trim(row->Path()))) return row;
    }
    return nullptr;
}

SagaInstallRowViewModel* SagaInstallListViewModel::Add(SagaInstallRowViewModel* row) {
    // Typing into any row may move the primary mark.
    connect(row, &SagaInstallRowViewModel::PropertyChanged, this, [this](const QString& name) {
        if (name == "Path") RefreshRoles();
    });
    rows_.push_back(row);
    emit PropertyChanged("Rows");
    if (remove_command_ != nullptr) remove_command_->RaiseCanExecuteChanged();
    return row;
}

void SagaInstallListViewModel::RemoveAt(std::size_t index) {
    SagaInstallRowViewModel* row = rows_[index];
    row->disconnect(this);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    if (row == selected_) SetSelectedRow(nullptr);
    row->deleteLater();
    emit PropertyChanged("Rows");
    if (remove_command_ != nullptr) remove_command_->RaiseCanExecuteChanged();
}

void SagaInstallListViewModel::RefreshRoles() {
    const auto primary = std::find_if(rows_.begin(), rows_.end(), [](const auto* row) { return !row->IsBlank(); });
    for (auto it = rows_.begin(); it != rows_.end(); ++it) (*it)->SetIsPrimary(it == primary);
    emit PropertyChanged("PrimaryPath");
}

}  // namespace tallyvane::ui
