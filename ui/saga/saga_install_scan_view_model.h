#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/discovery/saga_install_candidate.h"

namespace tallyvane::discovery {
class ISagaInstallScanner;
}

namespace tallyvane::app {
class Command;
class IUiDispatcher;
class UiPostBox;
}  // namespace tallyvane::app

namespace tallyvane::ui {

//! The installation scan window's state: it runs the scanner on a worker thread as soon as the
//! window opens, lists what it found best first, preselects the best one (the user's own location
//! when it is among the best) and hands the choice back.
class SagaInstallScanViewModel final : public QObject {
    Q_OBJECT

public:
    //! `close` closes the window with its result. `current_path` is the opener's location (trimmed).
    //! `dispatcher` none: the Qt event loop, delivering to this view model (so nothing posted
    //! reaches it after it is gone).
    SagaInstallScanViewModel(std::shared_ptr<discovery::ISagaInstallScanner> scanner, std::string current_path,
                             std::function<void(bool)> close, app::IUiDispatcher* dispatcher = nullptr,
                             QObject* parent = nullptr);
    ~SagaInstallScanViewModel() override;

    //! Cancels a scan still running, then scans once more on a worker thread.
    void StartScan();
    void Select();
    void Cancel();

    const std::vector<discovery::SagaInstallCandidate>& Candidates() const { return candidates_; }
    //! The selected row of Candidates, none when nothing is selected.
    std::optional<std::size_t> SelectedIndex() const { return selected_; }
    void SetSelectedIndex(std::optional<std::size_t> index);
    std::optional<discovery::SagaInstallCandidate> SelectedCandidate() const;
    bool IsScanning() const { return scanning_; }
    bool HasResults() const { return has_results_; }
    bool HasNoResults() const { return has_no_results_; }
    app::Command* SelectCommand() const { return select_command_; }
    app::Command* CancelCommand() const { return cancel_command_; }
    //! After Select: the chosen candidate and its path; none after Cancel.
    const std::optional<std::string>& ChosenPath() const { return chosen_path_; }
    const std::optional<discovery::SagaInstallCandidate>& ChosenCandidate() const { return chosen_candidate_; }

    //! 0 a server that answered, 1 a local folder, 2 a server that did not answer (or none).
    static int RankTier(const std::optional<discovery::SagaInstallCandidate>& candidate);
    //! By tier, then firm count descending (none below 0), then the order found.
    static std::vector<discovery::SagaInstallCandidate> Rank(std::vector<discovery::SagaInstallCandidate> found);
    //! In the best tier: the candidate at `current_path` (letter case ignored, written the same),
    //! else the first; none for no candidates.
    static std::optional<std::size_t> PreferredCandidate(const std::vector<discovery::SagaInstallCandidate>& ranked,
                                                         const std::string& current_path);

signals:
    void IsScanningChanged();
    void ResultsChanged();  //!< Candidates, HasResults and HasNoResults
    void SelectedIndexChanged();

private:
    void Finish(int generation, std::optional<std::vector<discovery::SagaInstallCandidate>> found);
    void SetScanning(bool scanning);

    std::shared_ptr<discovery::ISagaInstallScanner> scanner_;
    std::string current_path_;
    std::unique_ptr<app::IUiDispatcher> own_dispatcher_;
    std::shared_ptr<app::UiPostBox> post_box_;
    std::function<void(bool)> close_;
    std::optional<std::stop_source> scan_stop_;
    int generation_ = 0;

    std::vector<discovery::SagaInstallCandidate> candidates_;
    std::optional<std::size_t> selected_;
    bool scanning_ = false;
    bool has_results_ = false;
    bool has_no_results_ = false;
    std::optional<std::string> chosen_path_;
    std::optional<discovery::SagaInstallCandidate> chosen_candidate_;
    app::Command* select_command_;
    app::Command* cancel_command_;
};

}  // namespace tallyvane::ui
