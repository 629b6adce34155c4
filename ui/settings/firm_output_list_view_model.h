#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/firm_info.h"
#include "core/output/files/firm_output_folder.h"
#include "core/reports/framework/output_folder_collision.h"

namespace tallyvane::app {
class Command;
}

namespace tallyvane::ui {

class FirmOutputRowViewModel;

//! The firms whose reports go to a folder of their own, as the settings window edits them: the rows,
//! a picker of the firms without one, and the save-time questions: which folder cannot be used,
//! which shared folders make firms' files overwrite each other, and what is stored.
class FirmOutputListViewModel final : public QObject {
    Q_OBJECT

public:
    //! A folder that two or more rows resolve to.
    struct DuplicateDestination {
        std::string folder;  //!< resolved and normalised
        std::vector<FirmOutputRowViewModel*> rows;
        bool files_overwrite = false;
        reports::OutputFolderCollisionCause cause = reports::OutputFolderCollisionCause::None;
        std::vector<FirmOutputRowViewModel*> colliding_rows;

        //! The question for this destination alone.
        std::string Describe() const;
        //! Its line in a list of several.
        std::string DescribeLine() const;
        bool operator==(const DuplicateDestination&) const = default;
    };

    FirmOutputListViewModel(const std::vector<output::FirmOutputFolder>& entries,
                            std::vector<models::FirmInfoPtr> firms, QObject* parent = nullptr);

    const std::vector<FirmOutputRowViewModel*>& Rows() const { return rows_; }
    const std::vector<models::FirmInfoPtr>& AvailableFirms() const { return available_; }
    FirmOutputRowViewModel* SelectedRow() const { return selected_; }
    void SetSelectedRow(FirmOutputRowViewModel* row);
    bool HasSelection() const { return selected_ != nullptr; }
    const models::FirmInfoPtr& FirmToAdd() const { return firm_to_add_; }
    void SetFirmToAdd(models::FirmInfoPtr firm);
    app::Command* AddCommand();
    app::Command* RemoveCommand();
    void Add();
    void Remove();

    //! The first row whose folder template is refused, with the refusal.
    std::optional<std::pair<FirmOutputRowViewModel*, std::string>> FirstInvalidRow() const;
    //! Every destination shared by two or more rows.
    std::vector<DuplicateDestination> DuplicateDestinations(const std::optional<std::string>& file_template) const;
    //! Those whose firms' files overwrite each other.
    std::vector<DuplicateDestination> OverwritingDestinations(const std::optional<std::string>& file_template) const;
    //! The question for the overwriting ones; empty when there is none.
    static std::string DescribeAll(const std::vector<DuplicateDestination>& list);
    //! The rows with a folder, trimmed; rows left blank are not stored.
    std::vector<output::FirmOutputFolder> ToEntries() const;
    void RefreshAvailable();

    static std::string CodeOf(const FirmOutputRowViewModel& row);
    //! The installation root of a key; "/" when the key has none.
    static std::string RootOf(const std::string& firm_key);

signals:
    void PropertyChanged(const QString& name);
    //! Rows were added or removed.
    void RowsChanged();

private:
    models::FirmInfoPtr FirmOf(const FirmOutputRowViewModel& row) const;

    std::vector<models::FirmInfoPtr> firms_;
    std::vector<FirmOutputRowViewModel*> rows_;
    std::vector<models::FirmInfoPtr> available_;
    FirmOutputRowViewModel* selected_ = nullptr;
    models::FirmInfoPtr firm_to_add_;
    app::Command* add_command_ = nullptr;
    app::Command* remove_command_ = nullptr;
};

}  // namespace tallyvane::ui
