#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/models/firm_info.h"
#include "ui/main/firm_load_failure.h"
#include "ui/main/kind_filter.h"
#include "ui/main/main_window_part.h"

namespace tallyvane::app {
class Command;
}
namespace tallyvane::repositories {
struct FirmListing;
}

namespace tallyvane::ui {

class FirmRowViewModel;

//! The firm list: every firm of the configured Saga installations and of the Saga Web store, listed
//! on a worker thread, with the search and the kind filter that choose the rows shown, the ticks and
//! their count. A row hidden by a filter keeps its tick.
class FirmListViewModel final : public MainWindowPart {
    Q_OBJECT

public:
    explicit FirmListViewModel(std::shared_ptr<MainWindowServices> services, QObject* parent = nullptr);
    ~FirmListViewModel() override;

    //! Lists the firms again on a worker; the answer of a listing still under way is given up.
    void Reload();
    //! The window has closed: stops the listing and lets go of the firm source.
    void Close();

    const std::vector<FirmRowViewModel*>& AllFirmRows() const { return all_firm_rows_; }
    //! The rows the search and the kind filter keep, in list order.
    const std::vector<FirmRowViewModel*>& Firms() const { return firms_; }
    std::vector<FirmRowViewModel*> SelectedFirmRows() const;
    //! Over the rows shown: false when none is ticked (or none is shown), true when all are, none between.
    std::optional<bool> AllFirmsSelected() const;
    //! The firms listed come from more than one Saga product.
    bool IsKindFilterVisible() const;
    bool FirmLoadFailed() const { return firm_load_failed_; }
    //! The note over the firm list while FirmLoadFailed: what went wrong and what to change.
    const std::string& FirmLoadFailureText() const { return firm_load_failure_text_; }
    //! "Firme: ticked/listed". It stays as it is while the run's counters show in its place.
    const std::string& CountsText() const { return counts_text_; }
    void SetCountsHeld(bool held) { counts_held_ = held; }

    const std::string& FirmFilterText() const { return firm_filter_text_; }
    void SetFirmFilterText(const std::string& text);
    const KindFilterOption& FirmKindFilter() const { return firm_kind_filter_; }
    void SetFirmKindFilter(const KindFilterOption& option);
    static const std::vector<KindFilterOption>& KindFilterOptions() { return KindFilter::Options(); }
    //! Firms blocked in Saga are left out of the list (else listed unticked); a change lists the firms again.
    bool HideBlockedFirms() const { return hide_blocked_firms_; }
    void SetHideBlockedFirms(bool hide);

    //! Ticks every row shown, or unticks them when all are ticked; hidden rows keep their ticks.
    app::Command* ToggleAllFirmsCommand() const { return toggle_all_firms_command_; }

    //! Tells the user why the firms could not be listed, `error` the listing's own words, and offers a
    //! diagnostic bundle for support: true when the user asks for one.
    bool ExplainLoadFailure(const std::string& error) const;
    //! The firm's name as listed: trimmed, with the Saga Web backup's date when it is one.
    static std::string FirmRowName(const models::FirmInfo& firm);

signals:
    //! A line for the window's status line: the listing has started, or how it ended.
    void StatusReported(const std::string& text);
    //! A row was ticked or unticked, or the rows were listed anew.
    void SelectionChanged();
    //! The firms are listed; `listed` counts what the listing returned, blocked firms too.
    void Listed(int listed);
    //! The installations' firms could not be listed (the Saga Web copies may have been); `error` says why.
    void ListingFailed(const std::string& error);

private:
    void ApplyListing(int generation, repositories::FirmListing listing, std::exception_ptr thrown,
                      std::chrono::steady_clock::time_point started);
    void OnFirmLoadFailed(std::exception_ptr error, std::chrono::steady_clock::time_point started, int listed);
    //! Where the login keys are changed (they have no window): "în …".
    std::string SettingsFile() const;
    void ApplyFirmFilter();
    void UpdateCountsText();
    void ToggleAllFirms();
    void OnFirmRowChanged();

    bool hide_blocked_firms_ = true;
    std::vector<FirmRowViewModel*> all_firm_rows_;
    std::vector<FirmRowViewModel*> firms_;
    std::string firm_filter_text_;
    KindFilterOption firm_kind_filter_;
    bool firm_load_failed_ = false;
    FirmLoadFailure::Kind firm_load_failure_ = FirmLoadFailure::Kind::kOther;
    std::string firm_load_failure_text_;
    //! The status line said once that there is no local Saga installation.
    bool no_local_saga_told_ = false;
    std::string counts_text_;
    bool counts_held_ = false;
    int firm_load_generation_ = 0;
    std::jthread firm_loader_;
    app::Command* toggle_all_firms_command_;
};

}  // namespace tallyvane::ui
