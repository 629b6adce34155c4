/*
 * Drives the Saga Web import window: it scans a watched folder for backups, imports chosen files
 * in batches and lists the firms already imported, with renaming and removal. Scans, imports and
 * removals run on worker threads, which hand their results to the UI thread through post_box_; the
 * window's fields are changed there only, so they need no lock. A batch goes from ImportFiles to
 * RunBatch, then ImportOne for each planned file, and ends in FinishBatch, which shows the
 * results, reloads the firms and scans again. busy_ covers just the batch, from ImportFiles until
 * it finishes or its planning fails. The destructor must stop the batch, close the post box and
 * join the workers, in that order.
 */
#include "ui/saga/saga_web_import_view_model.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>

#include "app/viewmodel/command.h"
#include "app/viewmodel/message_boxes.h"
#include "app/viewmodel/ui_post_box.h"
#include "core/common/log.h"
#include "core/common/operation_canceled.h"
#include "core/common/printed_order.h"
#include "core/common/text.h"
#include "core/connection/connection_pool.h"
#include "core/sagaweb/import/saga_web_importer.h"
#include "core/sagaweb/saga_web_archive.h"
#include "core/sagaweb/saga_web_import_exception.h"
#include "core/sagaweb/snapshot_store.h"
#include "core/sagaweb/store_errors.h"
#include "ui/saga/saga_web_import_texts.h"

namespace tallyvane::ui {

namespace {

using sagaweb::StoreErrors;

//! At most this many imports of a batch run at once: each restore keeps the Firebird server and
//! the disk busy, and more would only slow every one of them.
constexpr std::size_t kConcurrentImports = 2;

// Keeps the last part of the path: "backups/firm.zip" gives "firm.zip".
std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// No lines give an empty text, which is how the status is cleared.
std::string JoinLines(const std::vector<std::string>& lines) { return fmt::format("{}", fmt::join(lines, "\n")); }

}  // namespace

// ---- Rows ------------------------------------------------------------------------------------------

SagaWebCandidateRow::SagaWebCandidateRow(sagaweb::DownloadCandidate candidate, QObject* parent)
    : QObject(parent),
      candidate_(std::move(candidate)),
      newer_(SagaWebImportTexts::CandidateNewer(candidate_)),
      not_newer_(SagaWebImportTexts::CandidateNotNewer(candidate_)),
      detail_(SagaWebImportTexts::CandidateDetail(candidate_)),
      selected_(!not_newer_.has_value()) {}

// Emits only on a real change, so a view that writes the value back on the signal does not start a
// loop.
void SagaWebCandidateRow::SetIsSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    emit IsSelectedChanged();
}

SagaWebFirmRow::SagaWebFirmRow(SagaWebImportViewModel& owner, sagaweb::SnapshotRecord record, QObject* parent)
    : QObject(parent),
      owner_(owner),
      record_(std::move(record)),
      name_(record_.name),
      can_rename_(SagaWebImportTexts::CanRename(record_)),
      detail_(SagaWebImportTexts::FirmDetail(record_)),
      save_name_command_(new app::Command([this] { owner_.Rename(*this); }, [this] { return CanEdit(); }, false, this)),
      remove_command_(new app::Command([this] { owner_.Remove(*this); }, [this] { return CanEdit(); }, true, this)) {}

// Changes the row alone. The store gets the name when the save command runs Rename, and a refresh
// of the list before that drops what was typed.
void SagaWebFirmRow::SetName(std::string name) {
    if (name_ == name) return;
    name_ = std::move(name);
    emit NameChanged();
}

// Asks the owner each time instead of keeping a copy, so the answer is current. SetBusy must call
// RefreshCommands on the rows for the buttons to follow it.
bool SagaWebFirmRow::CanEdit() const { return !owner_.IsBusy(); }

void SagaWebFirmRow::RefreshCommands() {
    save_name_command_->RaiseCanExecuteChanged();
    remove_command_->RaiseCanExecuteChanged();
}

// ---- The view model --------------------------------------------------------------------------------

//! One batch of imports, shared by its workers.
struct SagaWebImportViewModel::Batch {
    // A copy of the token taken from batch_stop_. Workers read this one, while batch_stop_ itself
    // is touched on the UI thread only.
    std::stop_token stop;
    std::vector<std::string> paths;    //!< the files to import, in order
    std::atomic<std::size_t> next{0};  //!< the next file a free worker takes: slots go in index order
};

// The initialisers depend on the order in which the members are declared: store_ refers into
// importer_, own_dispatcher_ looks at seams_, and post_box_ needs whichever dispatcher was settled
// on. Reordering those members in the class would make one of them read another before it is set.
SagaWebImportViewModel::SagaWebImportViewModel(std::shared_ptr<sagaweb::SagaWebImporter> importer,
                                               std::function<std::optional<std::string>()> downloads_resolver,
                                               Seams seams, QObject* parent)
    : QObject(parent),
      importer_(std::move(importer)),
      store_(importer_->Store()),
      downloads_resolver_(std::move(downloads_resolver)),
      seams_(std::move(seams)),
      own_dispatcher_(seams_.dispatcher == nullptr ? std::make_unique<app::QtUiDispatcher>(this) : nullptr),
      post_box_(app::UiPostBox::Create(seams_.dispatcher != nullptr ? *seams_.dispatcher : *own_dispatcher_)) {
    // The default import holds its own share of the importer, so it does not depend on this
    // object's members.
    if (!seams_.import) {
        seams_.import = [importer = importer_](const std::string& path,
                                               const std::function<void(std::string_view)>& progress,
                                               std::stop_token stop) { return importer->Import(path, progress, stop); };
    }
    // Evaluated whenever a command asks, so it sees the present busy_. Scans and removals do not
    // set busy_ and leave these commands enabled.
    const auto can_start = [this] { return !busy_; };
    refresh_command_ = new app::Command([this] { ScanDownloads(); }, can_start, false, this);
    choose_folder_command_ = new app::Command([this] { ChooseFolder(); }, can_start, true, this);
    use_downloads_command_ = new app::Command([this] { UseDownloads(); }, can_start, false, this);
    import_selected_command_ = new app::Command([this] { ImportSelected(); }, can_start, false, this);
    pick_files_command_ = new app::Command([this] { PickFiles(); }, can_start, true, this);
    // Cancel and Close get no condition, so SetBusy does not need to refresh them. Cancel without
    // a running batch does nothing.
    cancel_command_ = new app::Command([this] { Cancel(); }, {}, false, this);
    close_command_ = new app::Command([this] { Close(); }, {}, false, this);
    // Reads the store on the calling thread, so the firms are there when the constructor returns.
    RefreshImported();
}

// The workers use this object's members, so they must be joined before any member is destroyed.
// The post box is closed before the join because results posted meanwhile would otherwise call
// into an object that is going away. Scans and removals do not look at the stop token; the
// destructor waits until they end.
SagaWebImportViewModel::~SagaWebImportViewModel() {
    if (batch_stop_) batch_stop_->request_stop();
    post_box_->Close();
    workers_.clear();  // joins: an import stops at its next check of the token
}

void SagaWebImportViewModel::Notify(const char* name) { emit PropertyChanged(QString::fromLatin1(name)); }

// Equal text sends no notification, so repeated progress lines cost the view nothing.
void SagaWebImportViewModel::SetStatusText(std::string text) {
    if (status_text_ == text) return;
    status_text_ = std::move(text);
    Notify("StatusText");
}

// The flag is set before the notifications, since the commands and rows read it when asked again.
void SagaWebImportViewModel::SetBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    Notify("IsBusy");
    for (app::Command* command : {refresh_command_, choose_folder_command_, use_downloads_command_,
                                  import_selected_command_, pick_files_command_}) {
        command->RaiseCanExecuteChanged();
    }
    for (SagaWebFirmRow* row : imported_) row->RefreshCommands();
}

// Call it on the UI thread only, as workers_ has no lock. An exception that leaves `work` would
// end the process through std::terminate, so the work passed in has to catch its failures and post
// them.
void SagaWebImportViewModel::StartWorker(std::function<void()> work) {
    // A thread that has ended still holds its stack until it is joined.
    std::erase_if(workers_, [](const Worker& worker) { return worker.done->load(); });
    // Shared between the list entry and the thread, because entries move when the vector grows or
    // is pruned. It is set as the thread's last step, so joining an entry marked done hardly
    // blocks the UI thread.
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({done, std::jthread([work = std::move(work), done] {
                            work();
                            done->store(true);
                        })});
}

// ---- The watched folder ----------------------------------------------------------------------------

void SagaWebImportViewModel::ScanDownloads() {
    // Reads store_ and downloads_resolver_ through `this` on the worker, which holds only because
    // the destructor joins it.
    StartWorker([this, post_box = post_box_, importer = importer_] {
        try {
            sagaweb::DownloadFolder folder = sagaweb::DownloadsScanner::ResolveFolder(store_, downloads_resolver_);
            int older = 0;
            std::vector<sagaweb::DownloadCandidate> candidates;
            // Scan reports the number of backups too old to list through `older`. With a missing
            // folder it is not called, so the list stays empty and the count stays 0.
            if (!folder.is_missing) candidates = sagaweb::DownloadsScanner::Scan(folder.path, store_.Load(), older);
            post_box->Post([this, folder = std::move(folder), candidates = std::move(candidates), older]() mutable {
                ApplyScan(folder, std::move(candidates), older);
            });
        } catch (...) {
            // Unexpected: it goes to the UI thread's handler.
            post_box->Post([failure = std::current_exception()] { std::rethrow_exception(failure); });
        }
    });
}

void SagaWebImportViewModel::ApplyScan(const sagaweb::DownloadFolder& folder,
                                       std::vector<sagaweb::DownloadCandidate> candidates, int older) {
    // Each property is compared before it is replaced, so a scan that finds the same folder again
    // raises no notification for it.
    if (folder_chosen_ != folder.is_chosen) {
        folder_chosen_ = folder.is_chosen;
        Notify("IsFolderChosen");
    }
    std::string folder_text = SagaWebImportTexts::FolderText(folder);
    if (folder_text != folder_text_) {
        folder_text_ = std::move(folder_text);
        Notify("FolderText");
    }
    // Must be built before the loop below, which moves the candidates into their rows.
    const std::string headline = SagaWebImportTexts::DownloadsHeadline(folder, candidates);
    // The old rows are kept aside until the new list has been announced, so views can let go of
    // them while they still exist.
    std::vector<SagaWebCandidateRow*> previous = std::move(candidates_);
    candidates_.clear();
    // Rows are built anew on every scan, so ticks the user set or cleared are lost. A row starts
    // ticked unless the imported copy is already as new.
    for (auto& candidate : candidates) candidates_.push_back(new SagaWebCandidateRow(std::move(candidate), this));
    Notify("Candidates");
    Notify("HasCandidates");
    for (SagaWebCandidateRow* row : previous) row->deleteLater();
    if (headline != downloads_text_) {
        downloads_text_ = headline;
        Notify("DownloadsText");
    }
    // The count has a meaning only for a folder that was really scanned; otherwise the note is
    // removed.
    auto hidden = folder.is_missing || !folder.path ? std::nullopt : OlderHiddenLine(older);
    if (hidden != older_hidden_text_) {
        older_hidden_text_ = std::move(hidden);
        Notify("OlderHiddenText");
        Notify("HasOlderHidden");
    }
}

// No folder means a return to the default one. Returns false, with the reason in the status, when
// the store cannot be written or access is denied; any other error goes on to the caller.
bool SagaWebImportViewModel::SaveFolder(const std::optional<std::string>& folder) {
    try {
        store_.WriteDownloadFolder(folder ? std::optional<std::string_view>(*folder) : std::nullopt);
        return true;
    } catch (const std::exception& error) {
        if (!StoreErrors::IsIo(error) && !StoreErrors::IsAccessDenied(error)) throw;
        SetStatusText("Folderul nu a putut fi salvat: " + StoreErrors::Message(error));
        return false;
    }
}

void SagaWebImportViewModel::ChooseFolder() {
    if (!seams_.pick_folder) return;
    const auto folder = seams_.pick_folder(kChooseFolderTitle);
    // No value means the picker was cancelled. A blank path is ignored too and leaves the saved
    // folder as it was.
    if (!folder || common::IsBlank(*folder)) return;
    // Scans only after a successful save, because the scan takes the folder from the store.
    if (SaveFolder(*folder)) ScanDownloads();
}

void SagaWebImportViewModel::UseDownloads() {
    if (SaveFolder(std::nullopt)) ScanDownloads();
}

// ---- Imports ---------------------------------------------------------------------------------------

void SagaWebImportViewModel::ImportSelected() {
    std::vector<std::string> paths;
    for (const SagaWebCandidateRow* row : candidates_) {
        if (row->IsSelected()) paths.push_back(row->Candidate().path);
    }
    ImportFiles(paths);
}

void SagaWebImportViewModel::PickFiles() {
    if (!seams_.pick_files) return;
    std::vector<std::string> paths = seams_.pick_files(kPickFilesTitle, kPickFilesFilter, {"*.zip", "*.fbk"});
    std::erase_if(paths, [](const std::string& path) { return path.empty(); });
    // A cancelled picker leaves the status alone, whereas files that all have the wrong extension
    // reach ImportFiles and bring up the hint.
    if (!paths.empty()) ImportFiles(paths);
}

void SagaWebImportViewModel::ImportFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> kept;
    for (const auto& path : paths) {
        if (sagaweb::SagaWebArchive::HasCandidateExtension(path)) kept.push_back(path);
    }
    // Checked here as well as in the commands, since this method is public and can be called
    // without going through them.
    if (busy_) return;
    if (kept.empty()) {
        SetStatusText(SagaWebImportTexts::kDropHint);
        return;
    }
    // A stop source stays stopped once it has been asked to, so each batch needs a new one.
    // Reusing the last would make a batch after a cancelled one skip all its files.
    batch_stop_.emplace();
    skipped_lines_.clear();
    file_lines_.clear();
    running_lines_.clear();
    // Set before the worker starts, so no second batch can begin in between.
    SetBusy(true);
    auto batch = std::make_shared<Batch>();
    batch->stop = batch_stop_->get_token();
    StartWorker([this, batch, kept = std::move(kept)]() mutable { RunBatch(batch, std::move(kept)); });
}

// Runs on a worker thread: it plans the batch, imports with a few threads of its own and posts the
// end. It touches the window's fields only inside posted calls.
void SagaWebImportViewModel::RunBatch(const std::shared_ptr<Batch>& batch, std::vector<std::string> paths) {
    sagaweb::DownloadsScanner::BatchPlan plan;
    try {
        // The plan splits the paths into those to import and those skipped in favour of another
        // file of the same selection, taken to be the same firm's copy and at least as new.
        plan = sagaweb::DownloadsScanner::PlanBatch(
            paths, [](const std::string& path) { return sagaweb::DownloadsScanner::Identify(path); });
    } catch (...) {
        post_box_->Post([this, failure = std::current_exception()] {
            // FinishBatch is not posted on this path, so the busy state has to be cleared here,
            // before the rethrow. Otherwise the window would refuse every later batch.
            SetBusy(false);
            batch_stop_.reset();
            std::rethrow_exception(failure);
        });
        return;
    }
    std::vector<std::string> skipped;
    for (const auto& [path, kept] : plan.skipped) {
        skipped.push_back(FileNameOf(path) +
                          ": nu a fost importată: în aceeași selecție este o copie cel puțin la fel de nouă care pare "
                          "a fi a aceleiași firme (" +
                          FileNameOf(kept) + "). Dacă este altă firmă, importați fișierul singur.");
    }
    // Written before the importer threads start and only read afterwards, so they share it without
    // a lock. Only `next` changes while they run.
    batch->paths = std::move(plan.imports);
    // Posted before any importer starts, so that every file has its slot by the time its result
    // lines arrive.
    post_box_->Post([this, skipped = std::move(skipped), count = batch->paths.size()]() mutable {
        skipped_lines_ = std::move(skipped);
        file_lines_.assign(count, {});
    });
    {
        // The inner block matters: leaving it destroys the jthreads and so joins them. FinishBatch
        // is therefore posted after the result of the last file.
        std::vector<std::jthread> importers;
        for (std::size_t slot = 0; slot < kConcurrentImports; ++slot) {
            importers.emplace_back([this, batch] {
                // The atomic increment hands each index to one thread. With three files, the
                // threads take 0 and 1, whichever is free first takes 2, and then they draw 3 and
                // 4, which are past the end, and leave.
                for (std::size_t index = batch->next++; index < batch->paths.size(); index = batch->next++) {
                    ImportOne(batch, index);
                }
            });
        }
    }
    post_box_->Post([this] { FinishBatch(); });
}

// Each file gets its result lines whether it is imported, refused, stopped or failed, so none is
// missing from the final list.
void SagaWebImportViewModel::ImportOne(const std::shared_ptr<Batch>& batch, std::size_t index) {
    const std::size_t count = batch->paths.size();
    const std::string& path = batch->paths[index];
    // The counter is 1-based and counts only the planned imports: three chosen files with one
    // skipped show "[1/2] " and "[2/2] ". A single file has no counter.
    const std::string prefix = (count > 1 ? "[" + std::to_string(index + 1) + "/" + std::to_string(count) + "] " : "") +
                               FileNameOf(path) + ": ";
    // Posts the file's end: its lines go to its own slot, its progress line goes away and the
    // status is redrawn. `changed` can only turn has_changes_ on; a later file that changes
    // nothing does not turn it off.
    const auto done = [&](std::vector<std::string> lines, bool changed) {
        post_box_->Post([this, index, lines = std::move(lines), changed]() mutable {
            if (index < file_lines_.size()) file_lines_[index] = std::move(lines);
            if (changed && !has_changes_) {
                has_changes_ = true;
                Notify("HasChanges");
            }
            running_lines_.erase(index);
            ShowRunning();
        });
    };
    // After a cancel the threads still walk through the remaining files, and each of those ends
    // here with a line saying it was not started.
    if (batch->stop.stop_requested()) {
        done({prefix + "nu a mai fost importată (oprit înainte de a începe)."}, false);
        return;
    }
    try {
        const sagaweb::SagaWebImportResult result = seams_.import(
            path,
            [this, index, prefix](std::string_view text) {
                // Progress comes on the importing thread as a view, so the text is copied into a
                // string before it is posted.
                post_box_->Post([this, index, line = prefix + std::string(text)]() mutable {
                    running_lines_[index] = std::move(line);
                    ShowRunning();
                });
            },
            batch->stop);
        std::vector<std::string> lines{prefix + Describe(result)};
        if (const auto warning = result.Warning()) lines.push_back(prefix + *warning);
        // Any outcome other than AlreadyImported counts as a change of the store. The handlers
        // below run from the specific to the general, as the first one that matches is taken.
        done(std::move(lines), result.outcome != sagaweb::SagaWebImportOutcome::AlreadyImported);
    } catch (const common::OperationCanceled&) {
        done({prefix + "oprit. Copia nu a fost importată; serverul Firebird poate continua restaurarea în fundal încă "
                       "puțin timp (fișierul temporar se șterge la următorul import)."},
             false);
    } catch (const sagaweb::SagaWebImportException& refusal) {
        done({prefix + refusal.what()}, false);
    } catch (const std::exception& error) {
        // The user reads what to do; the error's own words go to the log.
        common::GetLogger("Tallyvane.SagaWeb.ImportWindow")
            ->error("Saga Web import of {File} failed: {Error}", fmt::arg("File", path),
                    fmt::arg("Error", common::DescribeException(error)));
        done({prefix + SagaWebImportTexts::ImportFailed(error)}, false);
    }
}

void SagaWebImportViewModel::ShowRunning() {
    std::vector<std::string> lines;
    // The map is ordered by file index, so the lines keep their places however the progress
    // reports interleave. When no file is running the status becomes empty.
    for (const auto& [index, line] : running_lines_) lines.push_back(line);
    SetStatusText(JoinLines(lines));
}

// Runs on the UI thread as the last call posted by a batch, when all result lines are in their
// slots.
void SagaWebImportViewModel::FinishBatch() {
    SetBusy(false);
    batch_stop_.reset();
    // Skipped files come first, then the results in file order, not in the order of finishing: if
    // the second file ends before the first, it is still listed second.
    std::vector<std::string> lines = std::move(skipped_lines_);
    for (auto& file : file_lines_) {
        for (auto& line : file) lines.push_back(std::move(line));
    }
    skipped_lines_.clear();
    file_lines_.clear();
    running_lines_.clear();
    SetStatusText(JoinLines(lines));
    RefreshImported();
    // The imports changed what counts as not yet imported, so the folder is compared with the
    // store again. Neither this scan nor the refresh above writes the status on success, so the
    // results stay readable.
    ScanDownloads();
}

void SagaWebImportViewModel::Cancel() {
    // Only asks: the batch stays busy until its imports have noticed the token and FinishBatch has
    // run.
    if (batch_stop_) batch_stop_->request_stop();
}

void SagaWebImportViewModel::Close() {
    if (seams_.close) seams_.close();
}

// ---- Imported firms --------------------------------------------------------------------------------

void SagaWebImportViewModel::RefreshImported() {
    // Stays empty when the store cannot be read, so the rows shown before are dropped and the text
    // below explains why.
    std::vector<sagaweb::SnapshotRecord> records;
    std::string empty_text = "Nicio firmă importată încă.";
    try {
        records = store_.LoadForWrite();
    } catch (const std::exception& error) {
        // Errors of the disk, of access and of the catalog's form are told to the user; anything
        // else is passed on.
        if (!StoreErrors::IsIo(error) && !StoreErrors::IsAccessDenied(error) && !StoreErrors::IsJson(error)) throw;
        // The list is empty for a reason the user must read: a refused store says why and what to do.
        if (dynamic_cast<const sagaweb::StoreFolderRefusedException*>(&error) != nullptr) {
            empty_text = error.what();
        } else if (StoreErrors::IsJson(error)) {
            empty_text = "Lista copiilor Saga Web (" + store_.CatalogPath().string() +
                         ") nu a putut fi citită: nu este în forma pe care o scrie aplicația.";
        } else {
            empty_text = "Lista copiilor Saga Web nu a putut fi citită: " + StoreErrors::Message(error) + ".";
        }
    }
    if (empty_text != empty_imported_text_) {
        empty_imported_text_ = std::move(empty_text);
        Notify("EmptyImportedText");
    }
    // By name, as the culture orders names, letter case counting.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        // Names that compare equal keep the order the store gave them.
        return common::PrintedOrder::Names.Compare(a.name, b.name) < 0;
    });
    std::vector<SagaWebFirmRow*> previous = std::move(imported_);
    imported_.clear();
    // Each new row takes its name from the record, so a name typed in another row but not yet
    // saved is lost here.
    for (auto& record : records) imported_.push_back(new SagaWebFirmRow(*this, std::move(record), this));
    Notify("Imported");
    Notify("HasImported");
    // A row may be the one whose command is running now.
    for (SagaWebFirmRow* row : previous) row->deleteLater();
}

void SagaWebImportViewModel::Rename(SagaWebFirmRow& row) {
    const std::string name = common::Trim(row.Name());
    // A name of spaces alone is trimmed to nothing and ignored without a message.
    if (name.empty() || busy_) return;
    const sagaweb::SnapshotRecord record = row.Record();
    try {
        store_.Rename(record.product, record.code, name);
    } catch (const std::exception& error) {
        if (!StoreErrors::IsIo(error) && !StoreErrors::IsAccessDenied(error) && !StoreErrors::IsJson(error)) throw;
        SetStatusText("Denumirea nu a putut fi salvată: " + StoreErrors::Message(error));
        return;
    }
    if (!has_changes_) {
        has_changes_ = true;
        Notify("HasChanges");
    }
    SetStatusText("Denumirea a fost salvată: „" + name + "”.");
    // Replaces all rows, including `row`. The reference lasts until control returns to the event
    // loop, thanks to deleteLater.
    RefreshImported();
}

void SagaWebImportViewModel::Remove(SagaWebFirmRow& row) {
    // A copy, because the row may be replaced by a refresh while the question is open or the
    // worker is running.
    const sagaweb::SnapshotRecord record = row.Record();
    // Without message boxes there is no one to ask, which counts as a no: nothing is removed
    // unconfirmed.
    const bool yes = seams_.messages != nullptr &&
                     seams_.messages->ShowConfirm("Saga Web", "Ștergeți copia importată a firmei „" + record.name +
                                                                  "”? Fișierul descărcat din Saga Web nu este atins.");
    // busy_ is read after the answer, so a batch begun while the question was open also prevents
    // the removal.
    if (!yes || busy_) return;
    StartWorker([this, record, post_box = post_box_, importer = importer_] {
        std::optional<std::string> refusal;
        try {
            // A pooled attachment would keep the database file in use.
            connection::ConnectionPool::ClearAll();
            store_.Remove(record);
        } catch (const std::exception& error) {
            if (!StoreErrors::IsIo(error) && !StoreErrors::IsAccessDenied(error) && !StoreErrors::IsJson(error)) {
                // An unexpected error is carried to the UI thread and thrown there, since it must
                // not leave the worker.
                post_box->Post([failure = std::current_exception()] { std::rethrow_exception(failure); });
                return;
            }
            refusal = "Copia nu a putut fi ștearsă: " + StoreErrors::Message(error);
        }
        // A refusal only sets the status and leaves the rows and HasChanges as they were; the list
        // is read again only after a real removal.
        post_box->Post([this, refusal] {
            if (refusal) {
                SetStatusText(*refusal);
                return;
            }
            if (!has_changes_) {
                has_changes_ = true;
                Notify("HasChanges");
            }
            RefreshImported();
        });
    });
}

std::string SagaWebImportViewModel::Describe(const sagaweb::SagaWebImportResult& result) {
    return SagaWebImportTexts::Describe(result);
}

std::optional<std::string> SagaWebImportViewModel::OlderHiddenLine(int count) {
    return SagaWebImportTexts::OlderHiddenLine(count);
}

}  // namespace tallyvane::ui
