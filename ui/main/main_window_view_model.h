#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/main/main_window_part.h"

namespace tallyvane::app {
class Command;
}
namespace tallyvane::diagnostics {
struct DiagnosticBundleOptions;
}

namespace tallyvane::ui {

class BannersViewModel;
class FirmListViewModel;
class ReportListViewModel;
class RunPeriodViewModel;
class RunViewModel;
struct RunChoices;

//! The state behind the main window, made of its parts: the firm list, the report list with the
//! report options, the run's period, the run with its progress and outcome, and the banners with the
//! Saga status. It wires their few interactions (the run reads the ticks and the period; the probe
//! pauses while a run goes; the firm load is followed by the banners' checks), follows the window's
//! lifecycle, and opens the other windows: settings, About, sending by e-mail, Saga Web, the output
//! folder, the download page and the diagnostic bundle.
class MainWindowViewModel final : public MainWindowPart {
    Q_OBJECT

public:
    explicit MainWindowViewModel(MainWindowServices services, QObject* parent = nullptr);
    ~MainWindowViewModel() override;

    FirmListViewModel& FirmList() const { return *firm_list_; }
    ReportListViewModel& ReportList() const { return *report_list_; }
    RunPeriodViewModel& Period() const { return *period_; }
    RunViewModel& Run() const { return *run_; }
    BannersViewModel& Banners() const { return *banners_; }

    //! The window has opened: builds the report list and starts loading the firms.
    void OnLoaded();
    //! The window has closed: stops a running run, waits for it (bounded), then lets the services go.
    //! True when nothing runs any more, so the services may be released; false when the run
    //! did not stop within RunViewModel::kCloseWait (the services must then be kept until it has).
    bool OnClosed();
    void OnWindowActivated();
    void OnWindowDeactivated();

    //! What the user chose for the next run: the ticks, the period, the account filter and options.
    RunChoices Choices() const;

    //! No run goes and no bundle is being made.
    bool CanCreateDiagnostic() const;

    // Commands.
    //! "Reîncearcă": lists the firms again, then probes the Saga status.
    app::Command* RetryLoadFirmsCommand() const { return retry_load_firms_command_; }
    app::Command* OpenAboutCommand() const { return open_about_command_; }
    //! Opens the send window for the last run's files (shown while the run allows sending).
    app::Command* SendByEmailCommand() const { return send_by_email_command_; }
    app::Command* OpenOutputFolderCommand() const { return open_output_folder_command_; }
    app::Command* OpenDownloadPageCommand() const { return open_download_page_command_; }
    app::Command* CreateDiagnosticCommand() const { return create_diagnostic_command_; }
    //! Opens the Saga Web import window (not while a run goes); the firms are listed again when the
    //! imported copies changed.
    app::Command* OpenSagaWebCommand() const { return open_saga_web_command_; }
    //! "Setări": the settings window; what it saved applies at once.
    app::Command* OpenSettingsCommand() const { return open_settings_command_; }
    //! Opens the settings window, on its e-mail tab when asked, and applies what it saved.
    void OpenSettings(bool email_tab = false);

    //! The diagnostic bundle's options for `destination`: the last run and the output folder,
    //! the logs, the environment and the current settings; the slow parts (the install probe, the
    //! connection counters, the Saga Web listing) are added by CreateDiagnostic on its worker.
    diagnostics::DiagnosticBundleOptions BuildDiagnosticOptions(const std::filesystem::path& destination);
    //! The settings lines of environment.txt: the run options a run would use now, then the
    //! program's other settings, each name padded to 28 characters, ": " and the value; one line
    //! saying why when they cannot be described.
    std::vector<std::string> DescribeCurrentSettings();
    //! The zip the last diagnostic was saved to; none before the first.
    const std::optional<std::filesystem::path>& LastDiagnosticPath() const { return last_diagnostic_path_; }
    //! A bundle is being made on its worker.
    bool IsMakingDiagnostic() const { return making_diagnostic_; }

private:
    //! Shows the accountant-signature nudge when the last run named no accountant and the office names none.
    void UpdateAccountantNudge();
    void OnFirmsListed(int listed);
    void OnFirmLoadFailed(const std::string& error);
    //! Probes the Saga status when the load that just ended was asked to be followed by a probe.
    void ProbeAfterLoad();
    void OnRunChanged(const QString& name);
    void CreateDiagnostic();
    void OnDiagnosticMade(std::optional<std::filesystem::path> written, std::string failure);
    void NotifyDiagnosticState();
    void ReportExportedTelemetry();
    void OpenAbout();
    void SendByEmail();
    void OpenOutputFolder();
    void OpenDownloadPage();
    void OpenSagaWeb();

    FirmListViewModel* firm_list_;
    ReportListViewModel* report_list_;
    RunPeriodViewModel* period_;
    RunViewModel* run_;
    BannersViewModel* banners_;

    bool probe_after_load_ = false;  //!< the start-up and "Reîncearcă" probe once the firms are listed
    bool closed_ = false;
    bool making_diagnostic_ = false;
    std::optional<std::filesystem::path> last_diagnostic_path_;
    std::jthread diagnostic_worker_;

    app::Command* retry_load_firms_command_;
    app::Command* open_about_command_;
    app::Command* send_by_email_command_;
    app::Command* open_output_folder_command_;
    app::Command* open_download_page_command_;
    app::Command* create_diagnostic_command_;
    app::Command* open_saga_web_command_;
    app::Command* open_settings_command_;
};

}  // namespace tallyvane::ui
