#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/settings/saved_install.h"
#include "core/connection/saga_folder_test_result.h"
#include "core/connection/saga_options.h"
#include "core/models/accounting_company_info.h"
#include "core/models/firm_info.h"
#include "core/models/nir_file_layout.h"
#include "core/models/raport_gestiune_layout.h"
#include "core/output/files/firm_output_folder.h"
#include "core/reports/framework/report_options.h"
#include "core/repositories/ledger/balanta_layout.h"
#include "ui/email/email_settings_view_model.h"

namespace tallyvane::app {
class AnalyticsConsentStore;
class Command;
class IMessageBoxes;
class IUiDispatcher;
class UiPostBox;
class UserConfig;
struct SettingsUpdate;
}  // namespace tallyvane::app
namespace tallyvane::discovery {
struct SagaInstallCandidate;
}

namespace tallyvane::ui {

class FileNameTemplateEditorViewModel;
class FirmOutputListViewModel;
class SagaInstallListViewModel;
class SagaInstallRowViewModel;

//! Whose the output folder the settings window opens with is.
enum class OutputFolderOrigin {
    kDefault,   //!< none is set: the account's downloads folder, else its home
    kOwn,       //!< the account's own settings file
    kOffice,    //!< the office's: the administrator's file or the machine-wide one
    kVariable,  //!< the TALLYVANE_Output__DefaultFolder variable
};

//! Every user setting as the settings window opens with it.
struct SettingsWindowInputs {
    std::string saga_folder;
    connection::SagaInstallList installs;
    //! The same installations as the file states them: those saved without a product keep none.
    std::vector<app::SavedInstall> saved_installs;
    std::string output_folder;  //!< the main window's, which it may only have derived
    OutputFolderOrigin output_folder_origin = OutputFolderOrigin::kDefault;
    //! Output:DefaultFolder as the settings give it, none when they do not: what a save leaves in
    //! place while the folder shown is not changed.
    std::optional<std::string> configured_output_folder;
    std::optional<std::vector<std::string>> file_formats;
    bool sign_pdfs = false;
    bool visible_stamp = false;
    models::AccountingCompanyInfo office;
    std::optional<std::string> file_name_template;
    //! The reports' options: the trial-balance layout, the NIR files, the stock layout, the empty
    //! registers and payroll, the off-balance-sheet accounts, the first payment order, the session gap.
    reports::ReportOptions report_options;
    bool hide_blocked_firms = true;
    std::vector<output::FirmOutputFolder> firm_output_folders;
    std::vector<models::FirmInfoPtr> firms;  //!< the firms the main window lists
};

//! What a save wrote, for the main window to apply without a restart.
struct SavedSettings {
    bool installs_changed = false;
    std::string saga_folder;
    connection::SagaInstallList installs;
    std::string output_folder;              //!< trimmed
    std::string file_name_template;         //!< the default template when left blank
    std::vector<std::string> file_formats;  //!< "Pdf", "Xlsx", "Csv", "Json" as ticked
    bool sign_pdfs = false;
    bool visible_stamp = false;
    models::AccountingCompanyInfo office;
    reports::ReportOptions report_options;
    bool hide_blocked_firms = true;
    std::int32_t op_first_number = 1;
    std::int32_t activity_session_gap = 30;
    std::vector<output::FirmOutputFolder> firm_output_folders;
};

//! The settings window's state: an editable copy of every user setting, checked all at once when
//! the user saves, then written to the settings file, with the e-mail tab saved through its own
//! store. Cancel changes nothing (but the usage-statistics choice, which applies at once).
//!
//! Saving is all or nothing as the user sees it: once the settings file is written, what it holds is
//! handed back (Saved) even when the e-mail part then fails and the window stays open, so the main
//! window never keeps old settings while the disk holds new ones.
class SettingsWindowViewModel final : public QObject {
    Q_OBJECT

public:
    //! What the view model asks of its window and of the program.
    struct Seams {
        app::IMessageBoxes* messages = nullptr;
        std::function<void(bool)> close;
        //! The folder picker with its title at its start folder; the chosen folder, none when cancelled.
        std::function<std::optional<std::string>(const std::string& title, const std::optional<std::string>& start)>
            pick_folder;
        //! The installation scan over the window, given the current path; the chosen installation.
        std::function<std::optional<discovery::SagaInstallCandidate>(const std::string& current)> pick_installation;
        //! The image picker for the logo; none when cancelled.
        std::function<std::optional<std::filesystem::path>()> pick_logo;
        //! Opens a web address in the browser.
        std::function<void(const std::string& url)> open_url;
        //! The Saga connection test; none: the program's services are not there, nothing is tested.
        std::function<connection::SagaFolderTestResult(const std::string& path, std::stop_token stop)> test_connection;
        //! The signing certificate's line; none: no signer.
        std::function<std::string()> describe_signing;
        //! none: the machine-wide and per-user analytics.json.
        std::shared_ptr<app::AnalyticsConsentStore> consent;
        //! The e-mail tab's store and services; none: the program's defaults.
        std::optional<EmailSettingsContext> email;
        //! none: the computer's date (the file-name example's month).
        std::function<std::chrono::year_month_day()> today;
        //! none: the Qt event loop.
        app::IUiDispatcher* dispatcher = nullptr;
    };

    static constexpr const char* kTitle = "Setări";
    static constexpr std::string_view kPrivacyUrl = "https://tallyvane.ro/confidentialitate.html";
    static constexpr const char* kNoFormat = "Alegeți cel puțin un format de export (PDF, Excel, CSV sau JSON).";

    SettingsWindowViewModel(const app::UserConfig& settings, SettingsWindowInputs inputs, Seams seams,
                            QObject* parent = nullptr);
    ~SettingsWindowViewModel() override;

    SagaInstallListViewModel& Installs() const { return *installs_; }
    FileNameTemplateEditorViewModel& FileName() const { return *file_name_; }
    FirmOutputListViewModel& FirmOutputs() const { return *firm_outputs_; }
    EmailSettingsViewModel& Email() const { return *email_; }

    // General tab.
    const std::string& OutputFolder() const { return output_folder_; }
    void SetOutputFolder(std::string value);
    //! The line under the output folder: whether it is this account's own, the office's or the default.
    std::string OutputFolderOriginText() const;
    bool PdfChecked() const { return pdf_; }
    bool XlsxChecked() const { return xlsx_; }
    bool CsvChecked() const { return csv_; }
    bool JsonChecked() const { return json_; }
    void SetPdfChecked(bool value) { SetFormat(pdf_, value, "PdfChecked"); }
    void SetXlsxChecked(bool value) { SetFormat(xlsx_, value, "XlsxChecked"); }
    void SetCsvChecked(bool value) { SetFormat(csv_, value, "CsvChecked"); }
    void SetJsonChecked(bool value) { SetFormat(json_, value, "JsonChecked"); }
    repositories::BalantaLayout BalantaColumnLayout() const { return balanta_; }
    void SetBalantaColumnLayout(repositories::BalantaLayout value);
    models::NirFileLayout NirFiles() const { return nir_; }
    void SetNirFiles(models::NirFileLayout value);
    models::RaportGestiuneLayout GestiuneLayout() const { return gestiune_; }
    void SetGestiuneLayout(models::RaportGestiuneLayout value);
    bool SkipEmptyRegisters() const { return skip_empty_registers_; }
    void SetSkipEmptyRegisters(bool value) { Set(skip_empty_registers_, value, "SkipEmptyRegisters"); }
    bool IncludeOffBalanceSheet() const { return include_off_balance_; }
    void SetIncludeOffBalanceSheet(bool value) { Set(include_off_balance_, value, "IncludeOffBalanceSheet"); }
    bool HideBlockedFirms() const { return hide_blocked_; }
    void SetHideBlockedFirms(bool value) { Set(hide_blocked_, value, "HideBlockedFirms"); }
    bool SkipEmptyPayroll() const { return skip_empty_payroll_; }
    void SetSkipEmptyPayroll(bool value) { Set(skip_empty_payroll_, value, "SkipEmptyPayroll"); }
    const std::string& OpFirstNumberText() const { return op_first_number_text_; }
    void SetOpFirstNumberText(std::string value) { Set(op_first_number_text_, std::move(value), "OpFirstNumberText"); }
    int ActivitySessionGapMinutes() const { return activity_gap_; }
    void SetActivitySessionGapMinutes(int minutes);

    // Signing and usage statistics.
    bool SignPdfsChecked() const { return sign_pdfs_; }
    void SetSignPdfsChecked(bool value);
    bool VisibleStampChecked() const { return visible_stamp_; }
    void SetVisibleStampChecked(bool value) { Set(visible_stamp_, value, "VisibleStampChecked"); }
    const std::string& SigningCertText() const { return signing_text_; }
    bool AnalyticsEnabled() const { return analytics_enabled_; }
    //! Writes the consent file at once: neither Save nor Cancel changes it afterwards.
    void SetAnalyticsEnabled(bool value);

    // Accounting office.
    const std::string& AcctName() const { return office_.name; }
    //! The e-mail tab's office name follows.
    void SetAcctName(std::string value);
    const std::string& AcctCif() const { return office_.cif; }
    void SetAcctCif(std::string value) { Set(office_.cif, std::move(value), "AcctCif"); }
    const std::string& AcctRegistryNumber() const { return office_.registry_number; }
    void SetAcctRegistryNumber(std::string value) {
        Set(office_.registry_number, std::move(value), "AcctRegistryNumber");
    }
    const std::string& AcctAddress() const { return office_.address; }
    void SetAcctAddress(std::string value) { Set(office_.address, std::move(value), "AcctAddress"); }
    const std::string& AcctPhone() const { return office_.phone; }
    void SetAcctPhone(std::string value) { Set(office_.phone, std::move(value), "AcctPhone"); }
    const std::string& AcctEmail() const { return office_.email; }
    void SetAcctEmail(std::string value) { Set(office_.email, std::move(value), "AcctEmail"); }
    const std::string& AcctAccountantName() const { return office_.accountant_name; }
    void SetAcctAccountantName(std::string value);
    bool IsAccountantNameMissing() const;
    bool AcctAccountantOverrides() const { return office_.accountant_name_overrides_saga; }
    void SetAcctAccountantOverrides(bool value) {
        Set(office_.accountant_name_overrides_saga, value, "AcctAccountantOverrides");
    }
    const std::string& AcctLogoDataUri() const { return office_.logo_data_uri; }
    void SetAcctLogoDataUri(std::string value);
    bool HasLogo() const;
    //! The logo's PNG bytes; none when the text is not a PNG data URI or does not decode.
    std::optional<std::string> LogoPng() const;
    const std::string& LogoError() const { return logo_error_; }
    const std::string& AcctAccentColor() const { return office_.accent_color; }
    const std::string& AcctInkColor() const { return office_.ink_color; }
    const std::string& AcctHighlightColor() const { return office_.highlight_color; }
    void SetAcctAccentColor(std::string value) { SetColour(office_.accent_color, std::move(value), "Accent"); }
    void SetAcctInkColor(std::string value) { SetColour(office_.ink_color, std::move(value), "Ink"); }
    void SetAcctHighlightColor(std::string value) { SetColour(office_.highlight_color, std::move(value), "Highlight"); }
    //! "#rrggbb": the colour typed, or the default when it is not one.
    std::string AccentSwatch() const { return Swatch(office_.accent_color, "#1d4773"); }
    std::string InkSwatch() const { return Swatch(office_.ink_color, "#16263f"); }
    std::string HighlightSwatch() const { return Swatch(office_.highlight_color, "#c69749"); }
    bool IsAccentInvalid() const { return IsInvalidColour(office_.accent_color); }
    bool IsInkInvalid() const { return IsInvalidColour(office_.ink_color); }
    bool IsHighlightInvalid() const { return IsInvalidColour(office_.highlight_color); }
    static bool IsHexColour(std::string_view text);
    static bool IsInvalidColour(std::string_view text);
    static std::string Swatch(std::string_view text, std::string_view fallback);

    // Saga installations.
    std::string SelectedInstallPath() const;
    bool CanTestConnection() const { return static_cast<bool>(seams_.test_connection); }
    const std::string& TestResultText() const { return test_result_text_; }
    //! The theme key of the result line's colour: "NeutralSubtleFgBrush", "SuccessFgBrush",
    //! "WarningFgBrush" or "DangerFgBrush".
    const std::string& TestResultBrush() const { return test_result_brush_; }
    bool IsTesting() const { return testing_; }

    // Commands.
    app::Command* SaveCommand();
    app::Command* CancelCommand();
    app::Command* BrowseSagaCommand();
    app::Command* AutodetectSagaCommand();
    app::Command* TestConnectionCommand();
    app::Command* BrowseOutputCommand();
    app::Command* BrowseFirmOutputCommand();
    app::Command* ImportLogoCommand();
    app::Command* RemoveLogoCommand();
    app::Command* ResetBrandColoursCommand();
    app::Command* OpenPrivacyPolicyCommand();

    void Save();
    void Cancel();
    void BrowseSaga();
    void AutodetectSaga();
    //! Tests the selected installation on a worker; TestEnded follows.
    void TestConnection();
    void BrowseOutput();
    void BrowseFirmOutput();
    void ImportLogo();
    void RemoveLogo();
    void ResetBrandColours();
    void OpenPrivacyPolicy();

    //! What the last save wrote; none until the settings file has been written.
    const std::optional<SavedSettings>& Saved() const { return saved_; }

    //! The parent folder that must exist before the run can make `path`; none when nothing is missing.
    static std::optional<std::string> MissingParent(const std::string& path);

signals:
    void PropertyChanged(const QString& name);
    //! A connection test has ended and its line is shown.
    void TestEnded();

private:
    template <typename T>
    bool Set(T& field, T value, const char* name) {
        if (field == value) return false;
        field = std::move(value);
        emit PropertyChanged(QString::fromLatin1(name));
        return true;
    }
    void Notify(const char* name) { emit PropertyChanged(QString::fromLatin1(name)); }
    void SetFormat(bool& field, bool value, const char* name);
    void SetColour(std::string& field, std::string value, const char* which);
    //! The ticked formats, the report options and the e-mail part as the window opens with them.
    void ReadFormats();
    std::vector<std::string> TickedFormats() const;
    void ReadReportOptions();
    EmailSettingsContext EmailContext() const;
    void RefreshExtension();
    void RefreshSigningText();
    void SetTestResult(std::string text, std::string brush);
    void StartTest(SagaInstallRowViewModel* row, std::string path);
    void Warn(const std::string& text, int kind);
    std::optional<std::string> CheckBeforeSaving(std::optional<std::int32_t>& op_first_number);
    void Write(std::int32_t op_first_number);
    //! What a save writes, from the values on the window.
    SavedSettings ToSave(std::int32_t op_first_number) const;
    reports::ReportOptions ReportOptionsToSave(std::int32_t op_first_number) const;
    //! What the settings file gets of it.
    app::SettingsUpdate UpdateOf(const SavedSettings& saved) const;
    app::SavedInstall SavedInstallOf(const connection::SagaInstall& install) const;
    app::Command* Make(app::Command*& slot, std::function<void()> run, bool guarded = true);

    const app::UserConfig& settings_;
    SettingsWindowInputs inputs_;
    Seams seams_;
    std::unique_ptr<app::IUiDispatcher> own_dispatcher_;
    std::shared_ptr<app::UiPostBox> post_box_;
    std::shared_ptr<app::AnalyticsConsentStore> consent_;
    bool ready_ = false;

    SagaInstallListViewModel* installs_;
    connection::SagaInstallList installs_at_start_;
    FileNameTemplateEditorViewModel* file_name_;
    FirmOutputListViewModel* firm_outputs_;
    EmailSettingsViewModel* email_ = nullptr;

    std::string output_folder_;
    bool pdf_ = false, xlsx_ = false, csv_ = false, json_ = false;
    std::vector<std::string> formats_at_start_;
    repositories::BalantaLayout balanta_ = repositories::BalantaLayout::SumePrecedente;
    models::NirFileLayout nir_ = models::NirFileLayout::Both;
    models::RaportGestiuneLayout gestiune_ = models::RaportGestiuneLayout::Sinteza;
    bool skip_empty_registers_ = true;
    bool include_off_balance_ = true;
    bool hide_blocked_ = true;
    bool skip_empty_payroll_ = true;
    std::string op_first_number_text_;
    int activity_gap_ = 30;
    bool sign_pdfs_ = false;
    bool visible_stamp_ = false;
    std::string signing_text_;
    bool analytics_enabled_ = true;
    models::AccountingCompanyInfo office_;
    std::string logo_error_;
    std::string test_result_text_;
    std::string test_result_brush_ = "NeutralSubtleFgBrush";
    bool testing_ = false;
    std::jthread test_worker_;
    std::optional<SavedSettings> saved_;

    app::Command* save_command_ = nullptr;
    app::Command* cancel_command_ = nullptr;
    app::Command* browse_saga_command_ = nullptr;
    app::Command* autodetect_saga_command_ = nullptr;
    app::Command* test_connection_command_ = nullptr;
    app::Command* browse_output_command_ = nullptr;
    app::Command* browse_firm_output_command_ = nullptr;
    app::Command* import_logo_command_ = nullptr;
    app::Command* remove_logo_command_ = nullptr;
    app::Command* reset_brand_colours_command_ = nullptr;
    app::Command* open_privacy_policy_command_ = nullptr;
};

}  // namespace tallyvane::ui
