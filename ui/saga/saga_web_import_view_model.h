#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/sagaweb/downloads_scanner.h"
#include "core/sagaweb/import/saga_web_import_result.h"
#include "core/sagaweb/snapshot_record.h"

namespace tallyvane::app {
class Command;
class IMessageBoxes;
class IUiDispatcher;
class UiPostBox;
}  // namespace tallyvane::app
namespace tallyvane::sagaweb {
class SagaWebImporter;
class SnapshotStore;
}  // namespace tallyvane::sagaweb

namespace tallyvane::ui {

class SagaWebImportViewModel;

//! One downloaded Saga Web backup not imported yet, as the import window lists it.
class SagaWebCandidateRow final : public QObject {
    Q_OBJECT

public:
    explicit SagaWebCandidateRow(sagaweb::DownloadCandidate candidate, QObject* parent = nullptr);

    const sagaweb::DownloadCandidate& Candidate() const { return candidate_; }
    const std::string& FileName() const { return candidate_.file_name; }
    //! Ticked for import; at first exactly when the firm's imported copy is not as new.
    bool IsSelected() const { return selected_; }
    void SetIsSelected(bool selected);
    const std::optional<std::string>& Newer() const { return newer_; }
    bool IsNewer() const { return newer_.has_value(); }
    const std::optional<std::string>& NotNewer() const { return not_newer_; }
    bool IsNotNewer() const { return not_newer_.has_value(); }
    const std::string& Detail() const { return detail_; }

signals:
    void IsSelectedChanged();

private:
    sagaweb::DownloadCandidate candidate_;
    std::optional<std::string> newer_;
    std::optional<std::string> not_newer_;
    std::string detail_;
    bool selected_;
};

//! One imported firm: its name (which the user may type when the backup held none), what it is and
//! the removal of its copy.
class SagaWebFirmRow final : public QObject {
    Q_OBJECT

public:
    SagaWebFirmRow(SagaWebImportViewModel& owner, sagaweb::SnapshotRecord record, QObject* parent = nullptr);

    const sagaweb::SnapshotRecord& Record() const { return record_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    //! The name was not read from the backup itself, so the user may give one.
    bool CanRename() const { return can_rename_; }
    const std::string& Detail() const { return detail_; }
    //! No import batch runs.
    bool CanEdit() const;
    app::Command* SaveNameCommand() const { return save_name_command_; }
    app::Command* RemoveCommand() const { return remove_command_; }
    //! Both commands ask again whether they can run.
    void RefreshCommands();

signals:
    void NameChanged();

private:
    SagaWebImportViewModel& owner_;
    sagaweb::SnapshotRecord record_;
    std::string name_;
    bool can_rename_;
    std::string detail_;
    app::Command* save_name_command_;
    app::Command* remove_command_;
};

//! The Saga Web import window's state: the watched downloads folder and the backups found there, the
//! imports (two at a time, with live progress, cancellation and one result line per file), the
//! imported firms with their names and removal, and whether the store changed while the window was
//! open (its opener then lists the firms again). UI thread only; scans, imports and removals run on
//! worker threads and post their results back.
class SagaWebImportViewModel final : public QObject {
    Q_OBJECT

public:
    //! Imports one file, reporting its progress texts; SagaWebImporter::Import by default.
    using ImportFunction = std::function<sagaweb::SagaWebImportResult(
        const std::string& path, const std::function<void(std::string_view)>& progress, std::stop_token stop)>;

    //! What the view model asks of its window.
    struct Seams {
        app::IMessageBoxes* messages = nullptr;
        //! Closes the window.
        std::function<void()> close;
        //! The folder picker with its title; the chosen folder's path, none when cancelled.
        std::function<std::optional<std::string>(const std::string& title)> pick_folder;
        //! The file picker (several files) with its title, its filter's name and patterns; the chosen
        //! files' paths, empty when cancelled.
        std::function<std::vector<std::string>(const std::string& title, const std::string& filter_name,
                                               const std::vector<std::string>& patterns)>
            pick_files;
        //! None: the Qt event loop, delivering to this view model.
        app::IUiDispatcher* dispatcher = nullptr;
        //! None: the importer's own import. Tests hold an import where a restore cannot be held.
        ImportFunction import;
    };

    //! `downloads_resolver` none: DownloadsScanner::ResolveDownloadsFolder. The imported firms are
    //! listed at once; the downloads are scanned when the window has opened (ScanDownloads).
    SagaWebImportViewModel(std::shared_ptr<sagaweb::SagaWebImporter> importer,
                           std::function<std::optional<std::string>()> downloads_resolver, Seams seams,
                           QObject* parent = nullptr);
    //! Stops a running batch and waits for its workers; nothing they post arrives any more.
    ~SagaWebImportViewModel() override;

    const std::string& StatusText() const { return status_text_; }
    const std::string& DownloadsText() const { return downloads_text_; }
    const std::optional<std::string>& OlderHiddenText() const { return older_hidden_text_; }
    bool HasOlderHidden() const { return older_hidden_text_.has_value(); }
    const std::string& FolderText() const { return folder_text_; }
    //! The watched folder is one the user chose, not the default Downloads folder.
    bool IsFolderChosen() const { return folder_chosen_; }
    const std::vector<SagaWebCandidateRow*>& Candidates() const { return candidates_; }
    bool HasCandidates() const { return !candidates_.empty(); }
    const std::vector<SagaWebFirmRow*>& Imported() const { return imported_; }
    bool HasImported() const { return !imported_.empty(); }
    //! What stands in place of an empty list: none imported yet, or why the copies cannot be listed.
    const std::string& EmptyImportedText() const { return empty_imported_text_; }
    //! An import batch runs.
    bool IsBusy() const { return busy_; }
    //! A copy was added or replaced, a name saved or a copy removed since the window opened.
    bool HasChanges() const { return has_changes_; }

    app::Command* RefreshCommand() const { return refresh_command_; }
    app::Command* ChooseFolderCommand() const { return choose_folder_command_; }
    app::Command* UseDownloadsCommand() const { return use_downloads_command_; }
    app::Command* ImportSelectedCommand() const { return import_selected_command_; }
    app::Command* PickFilesCommand() const { return pick_files_command_; }
    app::Command* CancelCommand() const { return cancel_command_; }
    app::Command* CloseCommand() const { return close_command_; }

    //! Scans the watched folder on a worker thread (also the body of RefreshCommand).
    void ScanDownloads();
    void ChooseFolder();
    void UseDownloads();
    void ImportSelected();
    void PickFiles();
    //! Imports the .zip and .fbk files among `paths` (the others are left out); nothing while a
    //! batch runs.
    void ImportFiles(const std::vector<std::string>& paths);
    //! Asks the running batch to stop.
    void Cancel();
    void Close();
    //! Saves the row's typed name; nothing for a blank name or while a batch runs.
    void Rename(SagaWebFirmRow& row);
    //! Removes the row's copy after the user confirmed.
    void Remove(SagaWebFirmRow& row);

    //! The result text of one import, after the file's prefix.
    static std::string Describe(const sagaweb::SagaWebImportResult& result);
    //! The note about backups too old to be listed; none below 1.
    static std::optional<std::string> OlderHiddenLine(int count);

    static constexpr const char* kChooseFolderTitle = "Alegeți folderul în care descărcați copiile Saga Web";
    static constexpr const char* kPickFilesTitle = "Alegeți copiile de siguranță Saga Web";
    static constexpr const char* kPickFilesFilter = "Copii Saga Web (.zip, .fbk)";

signals:
    //! A property changed; `name` is its name as listed in this class ("StatusText", "Candidates", ...).
    void PropertyChanged(const QString& name);

private:
    struct Batch;

    void Notify(const char* name);
    void SetStatusText(std::string text);
    void SetBusy(bool busy);
    void RefreshImported();
    bool SaveFolder(const std::optional<std::string>& folder);
    void ApplyScan(const sagaweb::DownloadFolder& folder, std::vector<sagaweb::DownloadCandidate> candidates,
                   int older);
    void RunBatch(const std::shared_ptr<Batch>& batch, std::vector<std::string> paths);
    void ImportOne(const std::shared_ptr<Batch>& batch, std::size_t index);
    void ShowRunning();
    void FinishBatch();
    //! Runs `work` on a thread the destructor waits for.
    void StartWorker(std::function<void()> work);

    std::shared_ptr<sagaweb::SagaWebImporter> importer_;
    sagaweb::SnapshotStore& store_;
    std::function<std::optional<std::string>()> downloads_resolver_;
    Seams seams_;
    std::unique_ptr<app::IUiDispatcher> own_dispatcher_;
    std::shared_ptr<app::UiPostBox> post_box_;

    std::string status_text_;
    std::string downloads_text_;
    std::optional<std::string> older_hidden_text_;
    std::string folder_text_;
    bool folder_chosen_ = false;
    std::vector<SagaWebCandidateRow*> candidates_;
    std::vector<SagaWebFirmRow*> imported_;
    std::string empty_imported_text_;
    bool busy_ = false;
    bool has_changes_ = false;

    // The batch that runs, present from its start to its end.
    std::optional<std::stop_source> batch_stop_;
    std::vector<std::string> skipped_lines_;
    std::vector<std::vector<std::string>> file_lines_;
    std::map<std::size_t, std::string> running_lines_;  //!< by file index
    struct Worker {
        std::shared_ptr<std::atomic<bool>> done;
        std::jthread thread;
    };
    std::vector<Worker> workers_;  //!< joined once done, when the next starts, and all at the end

    app::Command* refresh_command_;
    app::Command* choose_folder_command_;
    app::Command* use_downloads_command_;
    app::Command* import_selected_command_;
    app::Command* pick_files_command_;
    app::Command* cancel_command_;
    app::Command* close_command_;
};

}  // namespace tallyvane::ui
