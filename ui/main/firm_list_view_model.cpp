/*
 * Loads the firms on a worker thread and keeps them as rows that can be filtered and ticked.
 * Reload clears the rows and starts the worker, which posts its result through the post box;
 * ApplyListing then builds the rows or hands the error to OnFirmLoadFailed. Two lists matter:
 * all_firm_rows_ holds a row for each firm in the roster, and firms_ the part that passes the
 * filters. Ticks live on the rows, so filtering a firm out does not untick it.
 */
#include "ui/main/firm_list_view_model.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "app/settings/user_config.h"
#include "app/viewmodel/command.h"
#include "app/viewmodel/message_boxes.h"
#include "app/viewmodel/ui_post_box.h"
#include "core/common/exception_message.h"
#include "core/common/printed_order.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/connection/lost_server_message.h"
#include "core/repositories/firms/firm_listing.h"
#include "core/run/firm_roster.h"
#include "core/sagaweb/snapshot_freshness.h"
#include "ui/main/firm_row_view_model.h"
#include "ui/main/main_window_services.h"
#include "ui/main/tick_state.h"

namespace tallyvane::ui {

using namespace std::chrono;

// Builds the state but starts no load; the list stays empty until Reload is called. The failure
// text gets a general wording, so it is filled in before any load has failed.
FirmListViewModel::FirmListViewModel(std::shared_ptr<MainWindowServices> services, QObject* parent)
    : MainWindowPart(std::move(services), parent),
      firm_kind_filter_(KindFilter::Options().front()),
      firm_load_failure_text_(FirmLoadFailure::PanelText(FirmLoadFailure::Kind::kOther, "")) {
    // Without a settings store the blocked firms stay hidden, as by default.
    if (services_->user_config) hide_blocked_firms_ = services_->user_config->ReadHideBlockedFirms();
    toggle_all_firms_command_ = new app::Command([this] { ToggleAllFirms(); }, {}, false, this);
}

FirmListViewModel::~FirmListViewModel() {
    // Nothing posted may reach this object once it goes, and the listing may not outlive it.
    post_box_->Close();
    // The stop request only asks. The join then waits until the source returns, so closing takes
    // as long as the source needs to notice the request.
    firm_loader_.request_stop();
    if (firm_loader_.joinable()) firm_loader_.join();
}

// Ends loading before the object itself goes. The source is dropped after the join, and the
// destructor's later join is skipped because the thread is no longer joinable.
void FirmListViewModel::Close() {
    firm_loader_.request_stop();
    if (firm_loader_.joinable()) firm_loader_.join();
    post_box_->Close();
    services_->list_firms = nullptr;
}

void FirmListViewModel::Reload() {
    if (logger_) logger_->info("Firm load starting.");
    const auto started = steady_clock::now();
    for (FirmRowViewModel* row : all_firm_rows_) {
        // The row lives on until the event loop deletes it, so it is disconnected first and cannot
        // report a tick for a list it has left.
        row->disconnect(this);
        row->deleteLater();
    }
    // Both lists are emptied before the notification, so a listener reading them finds no row that
    // awaits deletion.
    all_firm_rows_.clear();
    firms_.clear();
    Notify("Firms");
    emit StatusReported("Se încarcă firmele...");

    // A reload that overtakes an earlier one makes the earlier one's answer moot.
    const int generation = ++firm_load_generation_;
    firm_loader_.request_stop();
    // Waits for the earlier listing to return, so two never run at once. The calling thread is
    // held up meanwhile.
    if (firm_loader_.joinable()) firm_loader_.join();
    // The worker gets its own copies of the source and the post box and reads no member of this
    // object. The captured pointer is used only inside the posted function.
    firm_loader_ =
        std::jthread([this, generation, started, list = services_->list_firms, box = post_box_](std::stop_token stop) {
            repositories::FirmListing listing;
            std::exception_ptr thrown;
            try {
                // A missing source takes the same path as a failed load, so the user is told
                // instead of seeing an empty list.
                if (!list) throw std::logic_error("No firm source.");
                listing = list(stop);
            } catch (...) {
                // An exception leaving the thread's function would end the program, so it is
                // carried over as a value and handled after the post.
                thrown = std::current_exception();
            }
            box->Post([this, generation, listing = std::move(listing), thrown, started]() mutable {
                ApplyListing(generation, std::move(listing), thrown, started);
            });
        });
}

void FirmListViewModel::ApplyListing(int generation, repositories::FirmListing listing, std::exception_ptr thrown,
                                     steady_clock::time_point started) {
    // Joining the old worker is not enough, since its answer may already be queued. If Reload runs
    // twice, an answer numbered 1 arrives when the counter is 2 and is dropped.
    if (generation != firm_load_generation_) return;
    // A listing that threw has no firms to show, so the list stays as empty as Reload left it.
    if (thrown) return OnFirmLoadFailed(thrown, started, 0);
    std::vector<models::FirmInfoPtr> firms = listing.firms;
    // Sorted before the roster is built, so the rows follow this order. Firms whose names compare
    // equal keep the order in which the source gave them.
    std::ranges::stable_sort(
        firms, [](const auto& a, const auto& b) { return common::PrintedOrder::NamesIgnoringCase(a->name, b->name); });
    const auto shown = run::FirmRoster::Build(firms, hide_blocked_firms_);
    for (const auto& firm : shown) {
        auto* row = new FirmRowViewModel(firm, FirmRowName(*firm), this);
        connect(row, &FirmRowViewModel::IsSelectedChanged, this, [this] { OnFirmRowChanged(); });
        all_firm_rows_.push_back(row);
    }
    Notify("IsKindFilterVisible");
    ApplyFirmFilter();
    emit SelectionChanged();

    // An office that works from Saga Web copies alone has no master database to read: that is said
    // once, and the copies are the list.
    const bool no_local_saga = FirmLoadFailure::IsNoLocalSaga(listing);
    // Part of the listing can succeed: the rows are already built at this point, and the failure
    // is reported along with the number of firms found.
    if (listing.install_failure && !no_local_saga) {
        return OnFirmLoadFailed(listing.install_failure, started, static_cast<int>(firms.size()));
    }
    Set(firm_load_failed_, false, "FirmLoadFailed");
    // Counted over the firms found, not those shown, so the status can mention blocked firms even
    // while they are hidden.
    const int blocked = static_cast<int>(std::ranges::count_if(firms, [](const auto& f) { return f->is_blocked; }));
    if (logger_) {
        if (no_local_saga) {
            logger_->info("No local Saga installation: '{}' holds no master database; only Saga Web copies are listed.",
                          listing.failed_installs.front().install_root);
        }
        logger_->info("Firm load completed: {} firms ({} hidden as blocked) in {} ms.", shown.size(),
                      firms.size() - shown.size(), duration_cast<milliseconds>(steady_clock::now() - started).count());
    }
    // Told on the first such load of this object; later reloads give the usual status with the
    // counts.
    if (no_local_saga && !no_local_saga_told_) {
        no_local_saga_told_ = true;
        emit StatusReported(FirmLoadFailure::NoLocalSagaText(listing.failed_installs.front().install_root,
                                                             static_cast<int>(firms.size())));
    } else {
        emit StatusReported(
            run::FirmRoster::LoadStatusText(static_cast<int>(firms.size()), blocked, hide_blocked_firms_));
    }
    Notify("AllFirmsSelected");
    UpdateCountsText();
    // Sent last, when rows, status and counts are in place. A load that failed wholly or in part
    // ends with ListingFailed instead.
    emit Listed(static_cast<int>(firms.size()));
}

// Serves both kinds of failure: listed is 0 when nothing could be read, and otherwise the number
// of firms listed despite the error. The classified kind is kept for ExplainLoadFailure.
void FirmListViewModel::OnFirmLoadFailed(std::exception_ptr error, steady_clock::time_point started, int listed) {
    firm_load_failure_ = FirmLoadFailure::Classify(error);
    // The text is set before the flag, so a panel that opens on the flag already has the right
    // words.
    Set(firm_load_failure_text_, FirmLoadFailure::PanelText(firm_load_failure_, SettingsFile(), error),
        "FirmLoadFailureText");
    Set(firm_load_failed_, true, "FirmLoadFailed");
    if (listed > 0) {
        emit StatusReported(
            fmt::format("Firmele din Saga nu au putut fi încărcate; sunt listate doar copiile Saga Web ({}).", listed));
        Notify("AllFirmsSelected");
        UpdateCountsText();
    } else {
        emit StatusReported(FirmLoadFailure::StatusText(firm_load_failure_));
    }
    const std::string message = common::ExceptionMessage(error);
    if (logger_) {
        logger_->error("Firm load failed after {} ms for Saga folder '{}'. {}",
                       duration_cast<milliseconds>(steady_clock::now() - started).count(),
                       services_->saga_folder.empty() ? "(unset)" : services_->saga_folder, message);
    }
    // A server that is not there is told in Romanian first, the client's words after it.
    emit ListingFailed(connection::LostServerMessage::Of(error).value_or(message));
}

// Shows the details, then asks about a diagnostic package. It returns the user's answer and
// creates nothing itself, so that is left to the caller. Without message boxes the answer is no.
// The details use the kind of the latest failure, so the call belongs after one.
bool FirmListViewModel::ExplainLoadFailure(const std::string& error) const {
    app::IMessageBoxes* boxes = services_->message_boxes;
    if (boxes == nullptr) return false;
    boxes->ShowDetails("Tallyvane", "Firmele nu au putut fi încărcate.",
                       FirmLoadFailure::DetailsText(firm_load_failure_, services_->saga_folder, error, SettingsFile()));
    return boxes->ShowConfirm("Diagnostic",
                              "Doriți să generați acum un pachet de diagnostic (.zip) pentru "
                              "suport?\n\nVa fi salvat pe Desktop. Nu conține rapoarte sau parole.");
}

// A place supplied by the services comes first; otherwise the user's settings file is named, by
// its default path when there is no settings store.
std::string FirmListViewModel::SettingsFile() const {
    if (services_->login_settings_place) return services_->login_settings_place();
    const auto& config = services_->user_config;
    return "în fișierul de setări " +
           (config ? config->UserPath() : app::UserConfig::DefaultPaths().user_file).string();
}

// The suffix becomes part of the display name, so the text filter searches it too.
std::string FirmListViewModel::FirmRowName(const models::FirmInfo& firm) {
    std::string name = common::Trim(firm.name);
    if (const auto suffix = sagaweb::SnapshotFreshness::DisplaySuffix(firm)) name += " " + *suffix;
    return name;
}

// Needs a full reload, because hidden firms were left out of the roster and have no rows to bring
// back. The rows are made anew, so the user's ticks are lost.
void FirmListViewModel::SetHideBlockedFirms(bool hide) {
    if (hide == hide_blocked_firms_) return;
    hide_blocked_firms_ = hide;
    Reload();
}

// ---- Filters, toggles and counts -------------------------------------------------------------

void FirmListViewModel::SetFirmFilterText(const std::string& text) {
    // Setting the same text again does nothing, so a bound field that writes back its value causes
    // no further round of notices.
    if (text == firm_filter_text_) return;
    firm_filter_text_ = text;
    ApplyFirmFilter();
    Notify("FirmFilterText");
}

void FirmListViewModel::SetFirmKindFilter(const KindFilterOption& option) {
    if (option == firm_kind_filter_) return;
    firm_kind_filter_ = option;
    ApplyFirmFilter();
    Notify("FirmKindFilter");
}

// Rebuilds firms_ from the full list. A row must match the kind and, unless the search is blank,
// contain it in its name or tax code, ignoring case: "alfa" finds "ALFA PFA", and "123" finds
// "RO123".
void FirmListViewModel::ApplyFirmFilter() {
    firms_.clear();
    const std::string search = common::Trim(firm_filter_text_);
    const std::string folded = common::ToUpperInvariant(search);
    auto holds = [&folded](const std::string& text) {
        return common::ToUpperInvariant(text).find(folded) != std::string::npos;
    };
    for (FirmRowViewModel* row : all_firm_rows_) {
        if (!KindFilter::MatchesFirm(&firm_kind_filter_, row->Firm()->product)) continue;
        if (!search.empty() && !holds(row->DisplayName()) && !holds(row->Cif())) continue;
        firms_.push_back(row);
    }
    Notify("Firms");
    Notify("AllFirmsSelected");
}

// Counts ticked rows against the whole list, whatever the filters show. With 12 firms of which 3
// are blocked and unticked, the text is "Firme: 9/12", or "Firme: 9/9" when the blocked ones are
// hidden.
void FirmListViewModel::UpdateCountsText() {
    if (counts_held_) return;
    Set(counts_text_, fmt::format("Firme: {}/{}", SelectedFirmRows().size(), all_firm_rows_.size()), "CountsText");
}

void FirmListViewModel::ToggleAllFirms() {
    if (firms_.empty()) return;
    // One unticked row is enough to tick them all; they are cleared only when all are ticked. With
    // 3 of 5 ticked, the first call ticks 5 and the second clears them. Rows outside the filter
    // are left alone.
    const bool target = std::ranges::any_of(firms_, [](auto* row) { return !row->IsSelected(); });
    // Runs over a copy, because each change sends signals, and a handler that refilters would
    // alter firms_ during the loop.
    for (FirmRowViewModel* row : std::vector(firms_)) row->SetIsSelected(target);
}

void FirmListViewModel::OnFirmRowChanged() {
    Notify("AllFirmsSelected");
    UpdateCountsText();
    emit SelectionChanged();
}

// Goes through the full list, so a ticked firm hidden by a filter is still selected, and the
// result keeps the list's order.
std::vector<FirmRowViewModel*> FirmListViewModel::SelectedFirmRows() const {
    std::vector<FirmRowViewModel*> rows;
    std::ranges::copy_if(all_firm_rows_, std::back_inserter(rows), [](auto* row) { return row->IsSelected(); });
    return rows;
}

// Judges the filtered rows, the same ones ToggleAllFirms changes, and not the whole selection.
std::optional<bool> FirmListViewModel::AllFirmsSelected() const { return TickState::Of(firms_); }

// Offered when the list holds more than one product. It looks at the full list, since the filtered
// one may hold a single kind and the filter would then hide itself.
bool FirmListViewModel::IsKindFilterVisible() const {
    std::set<models::SagaProduct> products;
    for (FirmRowViewModel* row : all_firm_rows_) products.insert(row->Firm()->product);
    return products.size() > 1;
}

}  // namespace tallyvane::ui
