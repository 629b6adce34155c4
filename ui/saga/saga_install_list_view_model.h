#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/connection/saga_options.h"

namespace tallyvane::app {
class Command;
}

namespace tallyvane::ui {

class SagaInstallRowViewModel;

//! The editable list of Saga installations behind the settings window: filled from the saved list
//! and Saga folder, edited by typing, adding and removing rows, the folder picker and the scan, and
//! turned back into the list to save. The first row that is not blank is the primary installation;
//! blank rows may stay and are ignored by everything that reads the list.
class SagaInstallListViewModel final : public QObject {
    Q_OBJECT

public:
    //! One row per installation of the saved list rebased on the Saga folder; one blank row when
    //! that gives none. The first row is selected.
    SagaInstallListViewModel(const connection::SagaInstallList& installs, std::string_view saga_folder,
                             QObject* parent = nullptr);

    //! The rows in display order (owned by this view model).
    const std::vector<SagaInstallRowViewModel*>& Rows() const { return rows_; }
    SagaInstallRowViewModel* SelectedRow() const { return selected_; }
    void SetSelectedRow(SagaInstallRowViewModel* row);
    bool HasSelection() const { return selected_ != nullptr; }
    //! The trimmed path of the first row that is not blank; empty when all are.
    std::string PrimaryPath() const;

    //! Always enabled: AddRow.
    app::Command* AddRowCommand();
    //! Remove; enabled while a row is selected and the list has more than one.
    app::Command* RemoveCommand();

    //! A blank row at the end, selected.
    void AddRow();
    //! Removes the selected row and selects the one now at its place (the new last row when it was
    //! the last); never empties the list.
    void Remove();
    //! Puts a chosen path (trimmed) into the selected row (a new one when none is selected) and
    //! removes every other row of the same root; gives that row, or none for a blank path.
    SagaInstallRowViewModel* Adopt(std::string_view path);
    //! The installations to save: non-blank rows in order, a root already taken dropped with its product.
    connection::SagaInstallList ToInstalls() const;
    //! The first non-blank row whose trimmed path `accept` refuses; none when every one passes.
    SagaInstallRowViewModel* FirstUnusableRow(const std::function<bool(const std::string&)>& accept) const;

signals:
    //! "Rows", "SelectedRow", "HasSelection" or "PrimaryPath" changed.
    void PropertyChanged(const QString& name);

private:
    SagaInstallRowViewModel* Add(SagaInstallRowViewModel* row);
    void RemoveAt(std::size_t index);
    void RefreshRoles();
    bool CanRemove() const { return selected_ != nullptr && rows_.size() > 1; }

    std::vector<SagaInstallRowViewModel*> rows_;
    SagaInstallRowViewModel* selected_ = nullptr;
    app::Command* add_row_command_ = nullptr;
    app::Command* remove_command_ = nullptr;
};

}  // namespace tallyvane::ui
