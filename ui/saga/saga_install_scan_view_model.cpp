#include "ui/saga/saga_install_scan_view_model.h"

#include <algorithm>
#include <thread>

#include "app/viewmodel/command.h"
#include "app/viewmodel/ui_post_box.h"
#include "core/common/operation_canceled.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/discovery/saga_install_scanner.h"

namespace tallyvane::ui {

using discovery::SagaCandidateKind;
using discovery::SagaInstallCandidate;

SagaInstallScanViewModel::SagaInstallScanViewModel(std::shared_ptr<discovery::ISagaInstallScanner> scanner,
                                                   std::string current_path, std::function<void(bool)> close,
                                                   app::IUiDispatcher* dispatcher, QObject* parent)
    : QObject(parent),
      scanner_(std::move(scanner)),
      current_path_(common::Trim(current_path)),
      own_dispatcher_(dispatcher == nullptr ? std::make_unique<app::QtUiDispatcher>(this) : nullptr),
      post_box_(app::UiPostBox::Create(dispatcher != nullptr ? *dispatcher : *own_dispatcher_)),
      close_(std::move(close)),
      select_command_(new app::Command([this] { Select(); }, {}, false, this)),
      cancel_command_(new app::Command([this] { Cancel(); }, {}, false, this)) {}

SagaInstallScanViewModel::~SagaInstallScanViewModel() {
    // A probe cannot be interrupted: the worker finishes on its own and its answer goes nowhere.
    if (scan_stop_) scan_stop_->request_stop();
    post_box_->Close();
}

void SagaInstallScanViewModel::StartScan() {
    if (scan_stop_) scan_stop_->request_stop();
    scan_stop_.emplace();
    const int generation = ++generation_;
    SetScanning(true);
    has_results_ = false;
    has_no_results_ = false;
    candidates_.clear();
    emit ResultsChanged();
    SetSelectedIndex(std::nullopt);

    std::thread([scanner = scanner_, post_box = post_box_, stop = scan_stop_->get_token(), generation, this] {
        try {
            auto found = scanner->Scan(stop);
            post_box->Post(
                [this, generation, found = std::move(found)]() mutable { Finish(generation, std::move(found)); });
        } catch (const common::OperationCanceled&) {
            post_box->Post([this, generation] { Finish(generation, std::nullopt); });
        } catch (...) {
            // The scanner reports nothing itself: what escapes it is unexpected, and goes to the UI
            // thread's handler once the spinner has stopped.
            post_box->Post([this, generation, failure = std::current_exception()] {
                Finish(generation, std::nullopt);
                std::rethrow_exception(failure);
            });
        }
    }).detach();
}

void SagaInstallScanViewModel::Finish(int generation, std::optional<std::vector<SagaInstallCandidate>> found) {
    if (generation != generation_) return;  // a scan replaced by a newer one
    if (found) {
        candidates_ = Rank(std::move(*found));
        has_results_ = !candidates_.empty();
        has_no_results_ = candidates_.empty();
        emit ResultsChanged();
        SetSelectedIndex(PreferredCandidate(candidates_, current_path_));
    }
    SetScanning(false);
}

void SagaInstallScanViewModel::SetScanning(bool scanning) {
    if (scanning_ == scanning) return;
    scanning_ = scanning;
    emit IsScanningChanged();
}

void SagaInstallScanViewModel::SetSelectedIndex(std::optional<std::size_t> index) {
    if (index && *index >= candidates_.size()) index.reset();
    if (selected_ == index) return;
    selected_ = index;
    emit SelectedIndexChanged();
}

std::optional<SagaInstallCandidate> SagaInstallScanViewModel::SelectedCandidate() const {
    if (!selected_) return std::nullopt;
    return candidates_[*selected_];
}

void SagaInstallScanViewModel::Select() {
    const auto candidate = SelectedCandidate();
    if (!candidate) return;
    chosen_candidate_ = candidate;
    chosen_path_ = candidate->path;
    close_(true);
}

void SagaInstallScanViewModel::Cancel() {
    if (scan_stop_) scan_stop_->request_stop();
    chosen_path_.reset();
    chosen_candidate_.reset();
    close_(false);
}

int SagaInstallScanViewModel::RankTier(const std::optional<SagaInstallCandidate>& candidate) {
    if (!candidate) return 2;
    if (candidate->kind == SagaCandidateKind::Local) return 1;
    return candidate->firm_count ? 0 : 2;
}

std::vector<SagaInstallCandidate> SagaInstallScanViewModel::Rank(std::vector<SagaInstallCandidate> found) {
    std::stable_sort(found.begin(), found.end(), [](const SagaInstallCandidate& a, const SagaInstallCandidate& b) {
        const int tier_a = RankTier(a);
        const int tier_b = RankTier(b);
        if (tier_a != tier_b) return tier_a < tier_b;
        return a.firm_count.value_or(-1) > b.firm_count.value_or(-1);
    });
    return found;
}

std::optional<std::size_t> SagaInstallScanViewModel::PreferredCandidate(const std::vector<SagaInstallCandidate>& ranked,
                                                                        const std::string& current_path) {
    if (ranked.empty()) return std::nullopt;
    const int top = RankTier(ranked.front());
    if (!current_path.empty()) {
        for (std::size_t i = 0; i < ranked.size() && RankTier(ranked[i]) == top; ++i) {
            if (common::EqualsOrdinalIgnoreCase(ranked[i].path, current_path)) return i;
        }
    }
    return 0;
}

}  // namespace tallyvane::ui
