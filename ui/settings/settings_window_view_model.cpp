/*
 * Holds the state of the settings window from the moment it opens until it is saved or cancelled.
 * The constructor copies the inputs into fields and child view models and remembers how the
 * installations and formats looked at the start; setters then change the fields and notify the
 * bindings. Edits made through these setters stay in memory until Save, except the analytics
 * choice, which is written at once. Save runs the checks in order, builds a SavedSettings, writes
 * an update derived from it, saves the e-mail part and then closes the window. Dialogs, pickers
 * and the connection test come in through seams_, and one worker thread runs the test and posts
 * its outcome back through post_box_.
 */
#include "ui/settings/settings_window_view_model.h"

#include <QByteArray>
#include <algorithm>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>

#include "app/branding/logo_import.h"
#include "app/settings/machine_store.h"
#include "app/settings/user_config.h"
#include "app/telemetry/analytics_consent_store.h"
#include "app/viewmodel/command.h"
#include "app/viewmodel/message_boxes.h"
#include "app/viewmodel/ui_dispatcher.h"
#include "app/viewmodel/ui_post_box.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/connection/saga_installs.h"
#include "core/discovery/saga_install_candidate.h"
#include "core/email/curl_smtp_transport.h"
#include "core/models/activity_session_gap.h"
#include "core/output/files/output_destination.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/ledger/ledger_options.h"
#include "core/reports/payroll/op_first_number_setting.h"
#include "core/reports/payroll/payroll_options.h"
#include "core/reports/stock/stock_options.h"
#include "ui/saga/saga_connection_test_message.h"
#include "ui/saga/saga_install_list_view_model.h"
#include "ui/saga/saga_install_row_view_model.h"
#include "ui/settings/file_name_template_editor_view_model.h"
#include "ui/settings/firm_output_list_view_model.h"
#include "ui/settings/firm_output_row_view_model.h"
#include "ui/setup/setup_window_view_model.h"

namespace tallyvane::ui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

constexpr const char* kExampleEndpoint = "192.168.1.10:C:\\SAGA C.3.0";
constexpr const char* kNeutral = "NeutralSubtleFgBrush";
// Key of the session gap in the report options; reading and saving share this constant so that
// both reach the same entry.
constexpr std::string_view kActivitySessionGapName = "ActivitySessionGapMinutes";

std::string SagaLocationHint() {
    return std::string(
               "Aplicația va căuta config.fdb (Saga 3.x) în acest folder. Pentru Saga Client-Server, folosiți "
               "formatul \u201Ehost:cale\" (ex: ") +
           kExampleEndpoint + ").";
}

// Takes the date from the local time zone rather than UTC, so around midnight it matches the
// user's calendar. tm_year counts from 1900 and tm_mon from 0, hence the two additions: a tm of
// 124, 1, 10 becomes 10 February 2024.
year_month_day LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
           day{static_cast<unsigned>(local.tm_mday)};
}

//! The office's texts as they are saved: without spaces around them.
models::AccountingCompanyInfo Trimmed(const models::AccountingCompanyInfo& office) {
    // Fields are named one by one, and a field left out would silently get its default value.
    // Anything added to the office's data must therefore be added here too, or saving would lose
    // it. The accountant-name flag is copied as it is, since it has no text to trim.
    return models::AccountingCompanyInfo{
        .name = common::Trim(office.name),
        .cif = common::Trim(office.cif),
        .registry_number = common::Trim(office.registry_number),
        .address = common::Trim(office.address),
        .phone = common::Trim(office.phone),
        .email = common::Trim(office.email),
        .accountant_name = common::Trim(office.accountant_name),
        .accountant_name_overrides_saga = office.accountant_name_overrides_saga,
        .logo_data_uri = common::Trim(office.logo_data_uri),
        .accent_color = common::Trim(office.accent_color),
        .ink_color = common::Trim(office.ink_color),
        .highlight_color = common::Trim(office.highlight_color),
    };
}

// Used only when no consent store was handed in. The outcome of creating the machine folder is not
// looked at, so the store is built either way.
std::shared_ptr<app::AnalyticsConsentStore> DefaultConsentStore() {
    app::MachineStore::TryEnsureFolder(nullptr);
    return std::make_shared<app::AnalyticsConsentStore>(app::MachineStore::Folder() / "analytics.json",
                                                        app::AnalyticsConsentStore::UserDefaultPath());
}

}  // namespace

// The order of the steps matters: fields are filled before the helpers that read them, and child
// objects exist before they are used. The arguments are moved into inputs_ and seams_, so
// everything after that must read the members. Child view models get this object as their parent,
// and Qt deletes them with it.
SettingsWindowViewModel::SettingsWindowViewModel(const app::UserConfig& settings, SettingsWindowInputs inputs,
                                                 Seams seams, QObject* parent)
    : QObject(parent),
      settings_(settings),
      inputs_(std::move(inputs)),
      seams_(std::move(seams)),
      own_dispatcher_(seams_.dispatcher == nullptr ? std::make_unique<app::QtUiDispatcher>(this) : nullptr),
      post_box_(app::UiPostBox::Create(seams_.dispatcher != nullptr ? *seams_.dispatcher : *own_dispatcher_)) {
    // The default store is built only if none was given, so a caller that passes its own also
    // avoids the attempt to create the machine folder.
    consent_ = seams_.consent ? seams_.consent : DefaultConsentStore();

    installs_ = new SagaInstallListViewModel(inputs_.installs, inputs_.saga_folder, this);
    // Snapshot in the list's own output form, taken before the user can edit. ToSave compares
    // against it to set installs_changed.
    installs_at_start_ = installs_->ToInstalls();

    // The template editor gets the whole current month as its period. For 10 February 2024 that is
    // 1 to 29 February; the last day comes from the calendar type, so leap years need no special
    // case.
    const year_month_day today = seams_.today ? seams_.today() : LocalToday();
    const year_month_day first{today.year(), today.month(), day{1}};
    const year_month_day last{year_month_day_last{today.year(), month_day_last{today.month()}}};
    file_name_ = new FileNameTemplateEditorViewModel(inputs_.file_name_template, first, last, this);

    output_folder_ = inputs_.output_folder;
    firm_outputs_ = new FirmOutputListViewModel(inputs_.firm_output_folders, inputs_.firms, this);

    // Needs inputs_ only, but RefreshExtension below also needs file_name_, which is why the
    // template editor is created earlier.
    ReadFormats();
    // Kept after reading, so it holds the effective ticks and not the raw input. With no formats
    // configured it is {"Pdf"}, which lets UpdateOf tell an untouched choice from a new one.
    formats_at_start_ = TickedFormats();
    RefreshExtension();
    ReadReportOptions();
    hide_blocked_ = inputs_.hide_blocked_firms;

    sign_pdfs_ = inputs_.sign_pdfs;
    visible_stamp_ = inputs_.visible_stamp;
    RefreshSigningText();
    // Assigned directly and not through the setter, so opening the window writes nothing to the
    // consent store.
    analytics_enabled_ = consent_->Read().enabled;
    ready_ = true;

    office_ = inputs_.office;
    test_result_text_ = CanTestConnection() ? std::string() : std::string("(salvați mai întâi pentru a putea testa)");

    // Created last because it takes the office name, which must already be in office_. Until then
    // email_ is what SetAcctName tests for null.
    email_ = new EmailSettingsViewModel(EmailContext(), inputs_.firms, office_.name, nullptr, seams_.dispatcher, this);
}

// A missing or empty list means PDF alone. A list that is present is taken literally: if it names
// none of the four formats, nothing is ticked, and Save refuses until the user ticks one.
void SettingsWindowViewModel::ReadFormats() {
    if (!inputs_.file_formats || inputs_.file_formats->empty()) {
        pdf_ = true;
        return;
    }
    const auto has = [&](std::string_view name) {
        return std::any_of(inputs_.file_formats->begin(), inputs_.file_formats->end(), [&](const std::string& f) {
            // Spaces and letter case are ignored, but the whole name must match: " pdf " counts as
            // "Pdf", while "pdfx" does not.
            return common::Trim(f).size() == name.size() && common::EqualsOrdinalIgnoreCase(common::Trim(f), name);
        });
    };
    pdf_ = has("Pdf");
    xlsx_ = has("Xlsx");
    csv_ = has("Csv");
    json_ = has("Json");
}

// The order is fixed and does not follow the order of ticking. This makes the comparison with
// formats_at_start_ meaningful: unticking a format and ticking it again gives an equal list.
std::vector<std::string> SettingsWindowViewModel::TickedFormats() const {
    std::vector<std::string> formats;
    if (pdf_) formats.push_back("Pdf");
    if (xlsx_) formats.push_back("Xlsx");
    if (csv_) formats.push_back("Csv");
    if (json_) formats.push_back("Json");
    return formats;
}

// Loads the options this window edits out of the shared bag. ReportOptionsToSave is its
// counterpart, so an option added here must be written there as well, or the edit is lost on
// saving.
void SettingsWindowViewModel::ReadReportOptions() {
    const auto ledger = reports::LedgerOptions::From(inputs_.report_options);
    const auto stock = reports::StockOptions::From(inputs_.report_options);
    const auto payroll = reports::PayrollOptions::From(inputs_.report_options);
    balanta_ = ledger.balanta_layout;
    nir_ = stock.nir_files;
    skip_empty_registers_ = ledger.skip_empty_registers;
    include_off_balance_ = ledger.include_off_balance_sheet;
    gestiune_ = stock.gestiune_layout;
    skip_empty_payroll_ = payroll.skip_empty_payroll;
    op_first_number_text_ = reports::OpFirstNumberSetting::ToText(payroll.op_first_number);
    const auto gap = inputs_.report_options.Number(kActivitySessionGapName);
    // The range is tested before the cast, so a stored number too large for 32 bits never reaches
    // it. A value must also be one of the offered choices; a missing, negative or unlisted one
    // falls back to the default.
    activity_gap_ =
        gap && *gap >= 0 && *gap <= 1440 && models::ActivitySessionGap::IsChoice(static_cast<std::int32_t>(*gap))
            ? static_cast<int>(*gap)
            : models::ActivitySessionGap::kDefaultMinutes;
}

// A context given through the seams replaces the whole default one. Otherwise this builds a real
// store and an SMTP transport with a limit of 120000 ms, which is two minutes.
EmailSettingsContext SettingsWindowViewModel::EmailContext() const {
    if (seams_.email) return *seams_.email;
    EmailSettingsContext context;
    context.store = std::make_shared<email::EmailConfigStore>();
    context.transport = std::make_shared<email::CurlSmtpTransport>(std::chrono::milliseconds(120000));
    // Captures the message box pointer by value and not this object. Without message boxes the
    // answer is no, so a question nobody can see is never taken as agreed.
    context.confirm = [messages = seams_.messages](const std::string& question) {
        return messages != nullptr && messages->ShowConfirm("Setări › E-mail", question);
    };
    return context;
}

// Shuts down in order: the post box is closed first, because results posted by the worker use this
// object and its rows. The worker is then asked to stop and joined, so no test thread outlives the
// view model. The join waits for as long as the running test takes to return.
SettingsWindowViewModel::~SettingsWindowViewModel() {
    post_box_->Close();
    if (test_worker_.joinable()) {
        test_worker_.request_stop();
        test_worker_.join();
    }
}

// ---- General tab ----------------------------------------------------------------------------------

void SettingsWindowViewModel::SetOutputFolder(std::string value) {
    // The origin text depends on whether the folder still equals the one the window opened with,
    // so it is announced again on each real change.
    if (Set(output_folder_, std::move(value), "OutputFolder")) Notify("OutputFolderOriginText");
}

// An edited folder is described first, wherever the original came from. The comparison ignores
// surrounding spaces, and typing the original folder back brings its origin text back.
std::string SettingsWindowViewModel::OutputFolderOriginText() const {
    if (common::Trim(output_folder_) != common::Trim(inputs_.output_folder)) {
        return "Folderul ales va fi doar al acestui cont: celelalte conturi ale calculatorului își păstrează "
               "folderul lor.";
    }
    switch (inputs_.output_folder_origin) {
        case OutputFolderOrigin::kOwn:
            return "Folderul acestui cont: celelalte conturi ale calculatorului își au folderul lor.";
        case OutputFolderOrigin::kOffice:
            return "Folderul cabinetului, pus de administrator pentru toate conturile. Un folder ales aici va fi "
                   "doar al acestui cont.";
        case OutputFolderOrigin::kVariable:
            return "Folderul vine din variabila de mediu TALLYVANE_Output__DefaultFolder, care are întâietate: un "
                   "folder ales aici se folosește doar fără ea.";
        // Leaves the switch to reach the text below, which is for an account with no folder chosen
        // anywhere.
        case OutputFolderOrigin::kDefault: break;
    }
    return "Niciun folder ales: rapoartele acestui cont merg în folderul lui de descărcări, altfel în folderul "
           "personal. Un folder ales aici va fi doar al acestui cont.";
}

// Shared by the format ticks; field is a reference to the tick being changed. The extension is
// refreshed before the notification, so a listener already sees the example file name in its new
// form.
void SettingsWindowViewModel::SetFormat(bool& field, bool value, const char* name) {
    if (field == value) return;
    field = value;
    RefreshExtension();
    Notify(name);
}

void SettingsWindowViewModel::RefreshExtension() {
    // The first ticked format wins, in the order pdf, xlsx, csv, json. With only CSV and JSON
    // ticked the result is "csv"; with nothing ticked it is "pdf", so the editor has an extension
    // to show even while Save would refuse.
    file_name_->SetExtension(pdf_ ? "pdf" : xlsx_ ? "xlsx" : csv_ ? "csv" : json_ ? "json" : "pdf");
}

// The layout is also exposed as one property per choice. All four are announced on a change,
// because the previous choice turns off as the new one turns on; a name left out would leave its
// control stale.
void SettingsWindowViewModel::SetBalantaColumnLayout(repositories::BalantaLayout value) {
    if (Set(balanta_, value, "BalantaColumnLayout")) {
        for (const char* name : {"BalantaSumePrecedente", "BalantaSolduriInitialeAn", "BalantaSolduriInitiale",
                                 "BalantaSolduriInitialeSumeTotale"}) {
            Notify(name);
        }
    }
}

void SettingsWindowViewModel::SetNirFiles(models::NirFileLayout value) {
    if (Set(nir_, value, "NirFiles")) {
        for (const char* name : {"NirFilesBoth", "NirFilesCombined", "NirFilesPerGestiune"}) Notify(name);
    }
}

void SettingsWindowViewModel::SetGestiuneLayout(models::RaportGestiuneLayout value) {
    if (Set(gestiune_, value, "GestiuneLayout")) {
        Notify("GestiuneSinteza");
        Notify("GestiuneZilnic");
    }
}

// Takes the value as given, without the check that ReadReportOptions applies to stored numbers, so
// callers must pass one of the offered choices.
void SettingsWindowViewModel::SetActivitySessionGapMinutes(int minutes) {
    if (Set(activity_gap_, minutes, "ActivitySessionGapMinutes")) {
        for (const char* name : {"ActivityGap15", "ActivityGap30", "ActivityGap60"}) Notify(name);
    }
}

// ---- Signing, usage statistics, office --------------------------------------------------------------

void SettingsWindowViewModel::SetSignPdfsChecked(bool value) {
    if (sign_pdfs_ == value) return;
    sign_pdfs_ = value;
    RefreshSigningText();
    Notify("SignPdfsChecked");
}

// Asks the seam again on each call, so the text describes signing as it is at that moment. Without
// the seam it tells the user to save first.
void SettingsWindowViewModel::RefreshSigningText() {
    std::string text = seams_.describe_signing
                           ? seams_.describe_signing()
                           : std::string("(salvați setările pentru a detecta certificatul de semnare)");
    Set(signing_text_, std::move(text), "SigningCertText");
}

// Takes effect immediately, so Cancel does not undo it. The write happens only on a real change
// once the constructor has loaded the stored state, and it passes the stored notice_shown back so
// that the choice leaves that flag as it was.
void SettingsWindowViewModel::SetAnalyticsEnabled(bool value) {
    if (!Set(analytics_enabled_, value, "AnalyticsEnabled") || !ready_) return;
    consent_->Write(value, consent_->Read().notice_shown);
}

void SettingsWindowViewModel::SetAcctName(std::string value) {
    // The e-mail part keeps its own idea of the office name, so a change is passed on at once.
    if (Set(office_.name, std::move(value), "AcctName") && email_ != nullptr) email_->SetCabinet(office_.name);
}

void SettingsWindowViewModel::SetAcctAccountantName(std::string value) {
    if (Set(office_.accountant_name, std::move(value), "AcctAccountantName")) Notify("IsAccountantNameMissing");
}

bool SettingsWindowViewModel::IsAccountantNameMissing() const { return common::IsBlank(office_.accountant_name); }

// The presence flag and the preview both derive from this text and must be announced with it.
void SettingsWindowViewModel::SetAcctLogoDataUri(std::string value) {
    if (Set(office_.logo_data_uri, std::move(value), "AcctLogoDataUri")) {
        Notify("HasLogo");
        Notify("LogoPreview");
    }
}

bool SettingsWindowViewModel::HasLogo() const { return !common::IsBlank(office_.logo_data_uri); }

// Yields decoded bytes only for a PNG data URI with exactly this prefix. HasLogo merely asks for
// non-blank text, so it can be true while this returns nothing, for example with a JPEG data URI.
std::optional<std::string> SettingsWindowViewModel::LogoPng() const {
    constexpr std::string_view kPrefix = "data:image/png;base64,";
    if (!office_.logo_data_uri.starts_with(kPrefix)) return std::nullopt;
    // Strict decoding makes a stray character fail the whole logo instead of being skipped and
    // giving corrupt bytes.
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(office_.logo_data_uri.substr(kPrefix.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) return std::nullopt;
    return decoded.decoded.toStdString();
}

// Builds three property names from one word: "Accent" gives AcctAccentColor, AccentSwatch and
// IsAccentInvalid. The property names must keep this pattern, because a mismatch is not caught
// when compiling and the binding would just stop updating. The text is stored as typed, even when
// it is not yet a valid colour.
void SettingsWindowViewModel::SetColour(std::string& field, std::string value, const char* which) {
    const std::string base(which);
    const std::string property = "Acct" + base + "Color";
    if (field == value) return;
    field = std::move(value);
    Notify(property.c_str());
    Notify((base + "Swatch").c_str());
    Notify(("Is" + base + "Invalid").c_str());
}

// Accepts exactly "#" and six hex digits in either case: "#1a2B3c" passes, while "#fff" fails on
// its length of 4. The length test comes first and keeps text[0] within bounds.
bool SettingsWindowViewModel::IsHexColour(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return false;
    return std::all_of(text.begin() + 1, text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// Blank is not invalid; it means no colour of the office's own, and Swatch then shows the
// fallback. Surrounding spaces are forgiven here as in Swatch.
bool SettingsWindowViewModel::IsInvalidColour(std::string_view text) {
    return !common::IsBlank(text) && !IsHexColour(common::Trim(text));
}

std::string SettingsWindowViewModel::Swatch(std::string_view text, std::string_view fallback) {
    const std::string trimmed = common::Trim(text);
    return IsHexColour(trimmed) ? trimmed : std::string(fallback);
}

// A cancelled picker changes nothing. An unreadable file or a failed import shows an error and
// keeps the current logo; a successful import clears the earlier error.
void SettingsWindowViewModel::ImportLogo() {
    if (!seams_.pick_logo) return;
    const auto file = seams_.pick_logo();
    if (!file) return;
    std::ifstream stream(*file, std::ios::binary);
    if (!stream) {
        Set(logo_error_, std::string("Fișierul nu poate fi citit."), "LogoError");
        return;
    }
    const auto result = app::LogoImport::FromStream(stream);
    Set(logo_error_, result.error.value_or(std::string()), "LogoError");
    if (result.data_uri) SetAcctLogoDataUri(*result.data_uri);
}

void SettingsWindowViewModel::RemoveLogo() {
    SetAcctLogoDataUri({});
    Set(logo_error_, std::string(), "LogoError");
}

void SettingsWindowViewModel::ResetBrandColours() {
    SetAcctAccentColor({});
    SetAcctInkColor({});
    SetAcctHighlightColor({});
}

void SettingsWindowViewModel::OpenPrivacyPolicy() {
    if (!seams_.open_url) return;
    try {
        seams_.open_url(std::string(kPrivacyUrl));
    } catch (const std::exception&) {
        // A browser that cannot be started is not worth a message here.
    }
}

// ---- Saga installations and folder pickers ----------------------------------------------------------

std::string SettingsWindowViewModel::SelectedInstallPath() const {
    const auto* row = installs_->SelectedRow();
    return row == nullptr ? std::string() : common::Trim(row->Path());
}

// The brush is set before the text, so whoever reacts to the new text already finds the matching
// colour.
void SettingsWindowViewModel::SetTestResult(std::string text, std::string brush) {
    Set(test_result_brush_, std::move(brush), "TestResultBrush");
    Set(test_result_text_, std::move(text), "TestResultText");
}

void SettingsWindowViewModel::TestConnection() {
    auto* row = installs_->SelectedRow();
    if (!seams_.test_connection || row == nullptr || testing_) return;
    StartTest(row, common::Trim(row->Path()));
}

// Runs one test off the UI thread and brings the result back through the post box. Callers must
// first check that testing_ is false and that the test seam is set. The path is passed as a copy,
// so the worker never reads the row.
void SettingsWindowViewModel::StartTest(SagaInstallRowViewModel* row, std::string path) {
    SetTestResult("Se testează...", kNeutral);
    Set(testing_, true, "IsTesting");
    // testing_ goes false only in the posted result, the worker's last step. A thread still
    // joinable here has therefore finished its test, and the join merely collects it.
    if (test_worker_.joinable()) test_worker_.join();
    test_worker_ =
        std::jthread([this, row, path, test = seams_.test_connection, post_box = post_box_](std::stop_token stop) {
            // Stays empty when the path is not acceptable, which the posted part reads as a hint
            // to choose another folder. A test that ran and failed carries a Failure result
            // instead.
            std::optional<connection::SagaFolderTestResult> result;
            if (SetupWindowViewModel::IsAcceptableSagaFolder(path)) {
                try {
                    result = test(path, stop);
                } catch (const std::exception& e) {
                    // A stop is requested only by the destructor, so an exception after it has
                    // nobody left to report to and nothing is posted.
                    if (stop.stop_requested()) return;
                    result = connection::SagaFolderTestResult::Failure(e.what());
                }
            }
            post_box->Post([this, row, result] {
                Set(testing_, false, "IsTesting");
                if (!result) {
                    SetTestResult(
                        "Alegeți un folder Saga existent (care conține config.fdb) sau, pentru Saga "
                        "Client-Server, folosiți formatul \u201Ehost:cale\" (ex: " +
                            std::string(kExampleEndpoint) + ").",
                        "DangerFgBrush");
                } else {
                    // The row tested, even if another is selected by now.
                    const auto& rows = installs_->Rows();
                    // The row may have been removed while the test ran. The pointer is only
                    // compared until it is found in the list, and is dereferenced after that; the
                    // message is shown either way.
                    if (std::find(rows.begin(), rows.end(), row) != rows.end()) row->Apply(*result);
                    const auto [text, severity] = SagaConnectionTestMessage::Format(*result);
                    SetTestResult(text, severity == TestResultSeverity::Success   ? "SuccessFgBrush"
                                        : severity == TestResultSeverity::Warning ? "WarningFgBrush"
                                                                                  : "DangerFgBrush");
                }
                // Sent last, when the testing flag, the row and the message already hold the
                // outcome.
                emit TestEnded();
            });
        });
}

// Adds the picked folder to the list and tests it right away. If another test is still running the
// folder is adopted all the same, but not tested.
void SettingsWindowViewModel::BrowseSaga() {
    if (!seams_.pick_folder) return;
    const std::string start = SelectedInstallPath();
    const auto picked = seams_.pick_folder(SetupWindowViewModel::kBrowseTitle,
                                           start.empty() ? std::nullopt : std::optional<std::string>(start));
    if (!picked) return;
    auto* row = installs_->Adopt(*picked);
    if (row != nullptr && seams_.test_connection && !testing_) StartTest(row, common::Trim(row->Path()));
}

void SettingsWindowViewModel::AutodetectSaga() {
    if (!seams_.pick_installation) return;
    const auto chosen = seams_.pick_installation(SelectedInstallPath());
    if (!chosen) return;
    // The scan already knows more than the path, so its findings are applied to the row. The old
    // test message is then cleared, since it may concern another installation.
    if (auto* row = installs_->Adopt(chosen->path)) row->Apply(*chosen);
    SetTestResult({}, kNeutral);
}

void SettingsWindowViewModel::BrowseOutput() {
    if (!seams_.pick_folder) return;
    const auto picked = seams_.pick_folder("Alegeți folderul de destinație pentru rapoarte",
                                           SetupWindowViewModel::TryStartLocation(output_folder_));
    if (picked && !picked->empty()) SetOutputFolder(*picked);
}

void SettingsWindowViewModel::BrowseFirmOutput() {
    auto* row = firm_outputs_->SelectedRow();
    if (row == nullptr || !seams_.pick_folder) return;
    const auto picked = seams_.pick_folder("Folder destinație pentru " + row->DisplayName(),
                                           SetupWindowViewModel::TryStartLocation(row->Folder()));
    if (picked && !picked->empty()) row->SetFolder(*picked);
}

// ---- Save ---------------------------------------------------------------------------------------------

std::optional<std::string> SettingsWindowViewModel::MissingParent(const std::string& path) {
    std::string must_exist = output::OutputDestination::RunRoot(path);
    if (must_exist == path) {
        const fs::path parent = fs::path(path).parent_path();
        // A file system root is its own parent, so there is nothing above it to check. A bare
        // relative name has an empty parent and passes the same way.
        must_exist = parent == fs::path(path) ? std::string() : parent.string();
    }
    std::error_code error;
    // The overload with an error code does not throw; a folder that cannot be examined counts as
    // missing.
    if (must_exist.empty() || fs::is_directory(must_exist, error)) return std::nullopt;
    return must_exist;
}

void SettingsWindowViewModel::Warn(const std::string& text, int kind) {
    if (seams_.messages != nullptr) seams_.messages->Show(kTitle, text, kind);
}

// Returns the text of the first refusal, or nothing when all checks pass, so the user sees one
// problem at a time. It only reads state and leaves the showing to Save.
std::optional<std::string> SettingsWindowViewModel::CheckBeforeSaving(std::optional<std::int32_t>& op_first_number) {
    const auto acceptable = [](const std::string& path) { return SetupWindowViewModel::IsAcceptableSagaFolder(path); };
    if (!acceptable(installs_->PrimaryPath())) return "Alegeți un folder Saga existent. " + SagaLocationHint();
    if (const auto* row = installs_->FirstUnusableRow(acceptable)) {
        return "Instalarea \u201E" + common::Trim(row->Path()) + "\" nu poate fi folosită. " + SagaLocationHint();
    }
    const std::string output = common::Trim(output_folder_);
    if (output.empty()) return std::string("Alegeți folderul de destinație pentru rapoarte.");
    if (auto refusal = output::OutputDestination::Validate(output)) return refusal;
    if (auto missing = MissingParent(output)) return "Folderul părinte nu există:\n\n" + *missing;
    // Firm folders are checked in two passes: first their form, then whether their parents exist.
    if (const auto invalid = firm_outputs_->FirstInvalidRow()) {
        return "Destinația firmei \u201E" + invalid->first->DisplayName() + "\": " + invalid->second;
    }
    for (const auto* row : firm_outputs_->Rows()) {
        // A firm with a blank folder has no destination of its own, so there is nothing to look
        // for on the disk.
        if (common::IsBlank(row->Folder())) continue;
        if (auto missing = MissingParent(common::Trim(row->Folder()))) {
            return "Destinația firmei \u201E" + row->DisplayName() + "\" nu poate fi creată — " +
                   "folderul părinte nu există:\n\n" + *missing;
        }
    }
    if (auto refusal = reports::ReportFileName::Validate(common::Trim(file_name_->Template()))) return refusal;
    if (!pdf_ && !xlsx_ && !csv_ && !json_) return std::string(kNoFormat);
    return std::nullopt;
}

// Nothing is written until all the steps here have passed: the general checks, the confirmation of
// destinations that would overwrite each other's files, the first payment order number and the
// e-mail settings. Each refusal leaves the window open with the edits intact.
void SettingsWindowViewModel::Save() {
    std::optional<std::int32_t> op_first_number;
    if (auto refusal = CheckBeforeSaving(op_first_number)) {
        Warn(*refusal, app::MessageKind::kWarning);
        return;
    }
    const std::string file_template = common::Trim(file_name_->Template());
    const auto overwriting = firm_outputs_->OverwritingDestinations(file_template);
    // Without message boxes the confirmation cannot be given, so saving stops rather than going on
    // unasked.
    if (!overwriting.empty() &&
        (seams_.messages == nullptr ||
         !seams_.messages->ShowConfirm(kTitle, FirmOutputListViewModel::DescribeAll(overwriting)))) {
        return;
    }
    op_first_number = reports::OpFirstNumberSetting::TryParse(op_first_number_text_);
    if (!op_first_number) {
        Warn(
            "Primul număr de OP trebuie să fie un număr întreg între 1 și 999999999, sau gol (atunci se începe de "
            "la 1).",
            app::MessageKind::kWarning);
        return;
    }
    if (auto refusal = email_->Validate()) {
        Warn(*refusal, app::MessageKind::kWarning);
        return;
    }
    Write(*op_first_number);
}

// The settings go first and the e-mail part second. If the settings cannot be written, the e-mail
// part is not attempted and saved_ stays as it was. If the e-mail part refuses, the window stays
// open although the settings are already on the disk.
void SettingsWindowViewModel::Write(std::int32_t op_first_number) {
    try {
        SavedSettings saved = ToSave(op_first_number);
        // The update must be built before the move below empties saved.
        settings_.WriteSettings(UpdateOf(saved));
        // From here the disk holds the new settings: they are handed back whatever the e-mail part does.
        saved_ = std::move(saved);
        if (auto refusal = email_->Save()) {
            Warn(*refusal, app::MessageKind::kError);
            return;
        }
    } catch (const std::exception& e) {
        Warn(std::string("Nu s-a putut salva fișierul de setări:\n\n") + e.what(), app::MessageKind::kError);
        return;
    }
    if (seams_.close) seams_.close(true);
}

// Collects the effective values, with defaults filled in, for the code that opened the window.
// UpdateOf derives from it what goes into the file, which can be less.
SavedSettings SettingsWindowViewModel::ToSave(std::int32_t op_first_number) const {
    SavedSettings saved;
    saved.office = Trimmed(office_);
    saved.saga_folder = installs_->PrimaryPath();
    saved.installs = installs_->ToInstalls();
    saved.installs_changed = !connection::SagaInstalls::SameList(saved.installs, installs_at_start_);
    saved.output_folder = common::Trim(output_folder_);
    const std::string file_template = common::Trim(file_name_->Template());
    // A blank template is handed back as the default one, so the caller gets a usable name
    // pattern; UpdateOf leaves the same blank out of the file.
    saved.file_name_template =
        file_template.empty() ? std::string(reports::ReportFileName::kDefaultTemplate) : file_template;
    saved.file_formats = TickedFormats();
    saved.sign_pdfs = sign_pdfs_;
    saved.visible_stamp = visible_stamp_;
    saved.hide_blocked_firms = hide_blocked_;
    saved.op_first_number = op_first_number;
    saved.activity_session_gap = activity_gap_;
    saved.firm_output_folders = firm_outputs_->ToEntries();
    saved.report_options = ReportOptionsToSave(op_first_number);
    return saved;
}

reports::ReportOptions SettingsWindowViewModel::ReportOptionsToSave(std::int32_t op_first_number) const {
    // The bag keeps every option this window does not edit as it was.
    reports::ReportOptions options = inputs_.report_options;
    // Each group is read from the bag, changed and written back before the next. Starting from
    // From and not from an empty object keeps the fields of the group that this window does not
    // show.
    auto ledger = reports::LedgerOptions::From(options);
    ledger.balanta_layout = balanta_;
    ledger.skip_empty_registers = skip_empty_registers_;
    ledger.include_off_balance_sheet = include_off_balance_;
    ledger.WriteTo(options);
    auto stock = reports::StockOptions::From(options);
    stock.gestiune_layout = gestiune_;
    stock.nir_files = nir_;
    stock.WriteTo(options);
    auto payroll = reports::PayrollOptions::From(options);
    payroll.skip_empty_payroll = skip_empty_payroll_;
    payroll.op_first_number = op_first_number;
    payroll.WriteTo(options);
    options.SetNumber(kActivitySessionGapName, activity_gap_, models::ActivitySessionGap::kDefaultMinutes);
    return options;
}

// Separates what the user changed from what was merely shown, so that inherited values are not
// frozen into the account's own settings.
app::SettingsUpdate SettingsWindowViewModel::UpdateOf(const SavedSettings& saved) const {
    app::SettingsUpdate update;
    update.saga_folder = saved.saga_folder;
    // What the window only derived, or shows as it opened with it, is no change of the user's: the
    // settings keep what they give (the account's folder, the office's, or none and the default).
    update.default_output_folder = saved.output_folder == common::Trim(inputs_.output_folder)
                                       ? inputs_.configured_output_folder
                                       : std::optional<std::string>(saved.output_folder);
    // The same rule for formats: with none configured the window shows PDF ticked, and if that is
    // left alone the setting stays absent instead of becoming {"Pdf"}.
    update.file_formats =
        saved.file_formats == formats_at_start_ ? inputs_.file_formats : std::optional(saved.file_formats);
    update.sign_pdfs = saved.sign_pdfs;
    update.visible_stamp = saved.visible_stamp;
    update.accounting_company = saved.office;
    // Left blank, the file keeps no template of its own.
    const std::string file_template = common::Trim(file_name_->Template());
    if (!file_template.empty()) update.file_name_template = file_template;
    // Makes the list present even if it turns out empty, which is different from leaving the field
    // unset.
    update.installs.emplace();
    for (const auto& install : saved.installs) update.installs->push_back(SavedInstallOf(install));
    update.firm_output_folders = saved.firm_output_folders;
    update.hide_blocked_firms = saved.hide_blocked_firms;
    update.report_options = saved.report_options;
    return update;
}

void SettingsWindowViewModel::Cancel() {
    if (seams_.close) seams_.close(false);
}

app::SavedInstall SettingsWindowViewModel::SavedInstallOf(const connection::SagaInstall& install) const {
    // An installation whose product nobody stated stays so (it is asked at the next start) unless a test
    // or the scan has told it since.
    for (const auto& old : inputs_.saved_installs) {
        // Applies only if the saved entry for the same root had no product and the row now says
        // ContabilitateFinanciara; the product is then written as unstated again. Any other
        // product, or an entry that already had one, is written as it stands.
        if (connection::SagaInstalls::SameRoot(old.path, install.path) && !old.product &&
            install.product == models::SagaProduct::ContabilitateFinanciara) {
            return {install.path, std::nullopt};
        }
    }
    return {install.path, install.product};
}

// ---- Commands -------------------------------------------------------------------------------------------

app::Command* SettingsWindowViewModel::Make(app::Command*& slot, std::function<void()> run, bool guarded) {
    if (slot == nullptr) slot = new app::Command(std::move(run), {}, guarded, this);
    return slot;
}

app::Command* SettingsWindowViewModel::SaveCommand() {
    return Make(save_command_, [this] { Save(); });
}
app::Command* SettingsWindowViewModel::CancelCommand() {
    return Make(
        cancel_command_, [this] { Cancel(); }, false);
}
app::Command* SettingsWindowViewModel::BrowseSagaCommand() {
    return Make(browse_saga_command_, [this] { BrowseSaga(); });
}
app::Command* SettingsWindowViewModel::AutodetectSagaCommand() {
    return Make(autodetect_saga_command_, [this] { AutodetectSaga(); });
}
app::Command* SettingsWindowViewModel::TestConnectionCommand() {
    // Does not go through Make, because it needs a condition for being enabled as well as an
    // action.
    if (test_connection_command_ == nullptr) {
        test_connection_command_ =
            new app::Command([this] { TestConnection(); }, [this] { return !testing_; }, true, this);
        // The condition reads testing_, which changes without the command knowing. Listening for
        // IsTesting makes the button turn off when a test starts and on again when it ends; the
        // connection is made once, together with the command.
        connect(this, &SettingsWindowViewModel::PropertyChanged, test_connection_command_, [this](const QString& name) {
            if (name == QLatin1String("IsTesting")) test_connection_command_->RaiseCanExecuteChanged();
        });
    }
    return test_connection_command_;
}
app::Command* SettingsWindowViewModel::BrowseOutputCommand() {
    return Make(browse_output_command_, [this] { BrowseOutput(); });
}
app::Command* SettingsWindowViewModel::BrowseFirmOutputCommand() {
    return Make(browse_firm_output_command_, [this] { BrowseFirmOutput(); });
}
app::Command* SettingsWindowViewModel::ImportLogoCommand() {
    return Make(import_logo_command_, [this] { ImportLogo(); });
}
app::Command* SettingsWindowViewModel::RemoveLogoCommand() {
    return Make(
        remove_logo_command_, [this] { RemoveLogo(); }, false);
}
app::Command* SettingsWindowViewModel::ResetBrandColoursCommand() {
    return Make(
        reset_brand_colours_command_, [this] { ResetBrandColours(); }, false);
}
app::Command* SettingsWindowViewModel::OpenPrivacyPolicyCommand() {
    return Make(
        open_privacy_policy_command_, [this] { OpenPrivacyPolicy(); }, false);
}

}  // namespace tallyvane::ui
