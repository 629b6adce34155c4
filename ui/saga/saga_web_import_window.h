#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/app_dialog.h"
#include "ui/saga/saga_web_import_view_model.h"

class QBoxLayout;

namespace tallyvane::app {
class QtMessageBoxes;
}
namespace tallyvane::sagaweb {
class SagaWebImporter;
}

namespace tallyvane::ui {

//! "Firme Saga Web — copii de siguranță": the downloaded backups of the watched folder, their
//! import (also of files picked or dropped on the window), the imported firms with their names and
//! removal. It scans the folder once it has opened and refuses to close while an import batch runs.
class SagaWebImportWindow final : public app::AppDialog {
public:
    //! `downloads_resolver` none: the user's Downloads folder. What `seams` leaves empty is the
    //! window's own: its pickers, its closing, the program's message boxes and event loop.
    SagaWebImportWindow(std::shared_ptr<sagaweb::SagaWebImporter> importer,
                        std::function<std::optional<std::string>()> downloads_resolver = {},
                        SagaWebImportViewModel::Seams seams = {}, QWidget* parent = nullptr);
    ~SagaWebImportWindow() override;

    SagaWebImportViewModel& ViewModel() const { return *view_model_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    //! Runs `apply` now and whenever the view model says one of `names` changed.
    void Bind(std::initializer_list<const char*> names, std::function<void()> apply);
    //! What `seams` leaves empty: the window's own message boxes, closing and pickers.
    void FillSeams(SagaWebImportViewModel::Seams& seams);
    //! The watched folder, its backups not imported yet and the ways to import them.
    QWidget* BuildDownloads();
    QBoxLayout* BuildFolderLine();
    QBoxLayout* BuildFolderButtons();
    QWidget* BuildDownloadsHeadline();
    QWidget* BuildOlderHiddenNote();
    QWidget* BuildCandidates();
    QBoxLayout* BuildImportActions();
    QWidget* BuildImported();
    void RebuildCandidates();
    void RebuildImported();
    QWidget* BuildStatus();
    QWidget* BuildProgress();
    QBoxLayout* BuildButtons();

    std::unique_ptr<app::QtMessageBoxes> own_messages_;
    SagaWebImportViewModel* view_model_;
    std::map<QString, std::vector<std::function<void()>>> bindings_;
    QBoxLayout* candidate_rows_ = nullptr;
    QBoxLayout* firm_rows_ = nullptr;
    bool scanned_ = false;
};

}  // namespace tallyvane::ui
