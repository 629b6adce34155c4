/*
 * Keeps the edited state of the e-mail settings and carries it between the store and the fields.
 * Loading fills the fields through setters that also announce the values derived from them;
 * BuildUnchecked turns the fields back into settings for the change check, the save and the
 * connection test. A typed password is held apart from the settings and saved by a separate call.
 * The connection test runs on a worker thread with its own copies, and its outcome returns through
 * the post box to FinishProbe, which alone touches the fields.
 */
#include "ui/email/email_settings_view_model.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>

#include "app/telemetry/usage_events.h"
#include "app/viewmodel/command.h"
#include "app/viewmodel/ui_dispatcher.h"
#include "app/viewmodel/ui_post_box.h"
#include "core/common/printed_order.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/email/client_mail_sender.h"
#include "core/email/mail_template.h"
#include "core/email/offset_date_time.h"
#include "core/email/recipient_resolver.h"
#include "core/email/smtp_credential.h"
#include "core/email/smtp_endpoint.h"
#include "core/reports/synthesis/sinteza_builder.h"
#include "ui/email/email_recipient_row_view_model.h"
#include "ui/email/email_report_choice_view_model.h"

namespace tallyvane::ui {

using email::EmailSettings;
using email::SmtpSecurity;
using namespace std::chrono;

namespace {

//! The port as typed: decimal digits only, nothing else; none otherwise.
std::optional<std::int64_t> ReadPort(std::string_view typed) {
    // At most 9 digits are taken, so the value cannot overflow. " 0465 " gives 465, while "+465"
    // and "4 65" give none. The range of a port is not checked here: "70000" is returned as 70000
    // and ValidateServer refuses it.
    const std::string text = common::Trim(typed);
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

app::EmailTelemetry::Security TelemetrySecurity(SmtpSecurity security) {
    switch (security) {
        case SmtpSecurity::SslOnConnect: return app::EmailTelemetry::Security::SslOnConnect;
        case SmtpSecurity::StartTls: return app::EmailTelemetry::Security::StartTls;
        default: return app::EmailTelemetry::Security::None;
    }
}

}  // namespace

// Without a dispatcher from the caller, the object makes and owns a Qt one for the post box to
// use. The constructor ends by loading, so a new object already shows the stored settings.
EmailSettingsViewModel::EmailSettingsViewModel(EmailSettingsContext context, std::vector<models::FirmInfoPtr> firms,
                                               std::string office_name, std::function<year_month_day()> today,
                                               app::IUiDispatcher* dispatcher, QObject* parent)
    : QObject(parent),
      context_(std::move(context)),
      firms_(std::move(firms)),
      today_(std::move(today)),
      own_dispatcher_(dispatcher == nullptr ? std::make_unique<app::QtUiDispatcher>(this) : nullptr),
      post_box_(app::UiPostBox::Create(dispatcher != nullptr ? *dispatcher : *own_dispatcher_)),
      subject_(EmailSettings::kFreshSubject),
      body_(EmailSettings::kFreshBody),
      cabinet_(std::move(office_name)) {
    // Null firms go first, since the sort and the later loops dereference every entry. The sorted
    // order also decides which firm the preview takes as its example.
    std::erase(firms_, nullptr);
    std::stable_sort(firms_.begin(), firms_.end(),
                     [](const auto& a, const auto& b) { return common::PrintedOrder::Names(a->name, b->name); });
    if (!today_) {
        today_ = [] {
            const auto now = email::OffsetDateTime::Now();
            return year_month_day(floor<days>(now.clock));
        };
    }
    LoadFromStore();
}

EmailSettingsViewModel::~EmailSettingsViewModel() {
    // A test still talking to the server is stopped and waited for: its answer has nowhere to go.
    if (probe_stop_) probe_stop_->request_stop();
    // The box is closed before the join because the posted callback uses this object, which is
    // about to go. The join then waits for the worker, which leaves early once its stop request is
    // noticed.
    post_box_->Close();
    if (probe_worker_.joinable()) probe_worker_.join();
}

// ---- Loading ---------------------------------------------------------------------------------

void EmailSettingsViewModel::LoadFromStore() {
    // Assigned before any setter runs: SetHost and SetPortText refresh the password line, which
    // compares the fields with loaded_.
    loaded_ = context_.store->Load();
    SetPendingTrust(context_.store->LoadTrust());
    SetHost(loaded_.host);
    SetPortText(std::to_string(loaded_.port));
    // Set directly, not through SetSecurityIndex, which may rewrite the port. Settings stored as
    // STARTTLS on port 465 would otherwise show 587 just from being loaded.
    Set(security_index_, SecurityToIndex(loaded_.security), "SecurityIndex");
    SetUserName(loaded_.user_name);
    SetFromAddress(loaded_.from_address);
    SetFromName(loaded_.from_name);
    SetBccOffice(loaded_.bcc_office);
    SetTestMode(loaded_.test_mode);
    SetSubject(loaded_.subject);
    SetBody(loaded_.body);
    SetAttachXlsx(std::any_of(loaded_.attachment_formats.begin(), loaded_.attachment_formats.end(),
                              [](const std::string& f) { return common::EqualsOrdinalIgnoreCase(f, "xlsx"); }));

    // Rows are released with deleteLater, so a row that is still handling a signal, or is still
    // shown by a view, is not destroyed under it.
    for (EmailReportChoiceViewModel* row : reports_) row->deleteLater();
    reports_ = EmailReportChoiceViewModel::Build(context_.reports, loaded_.included_reports, this);
    for (EmailReportChoiceViewModel* row : reports_) {
        connect(row, &EmailReportChoiceViewModel::PropertyChanged, this, [this] { Notify("IncludedSummary"); });
    }
    Notify("Reports");
    Notify("IncludedSummary");

    // Keys are compared without regard to case, and emplace keeps the first firm when two share a
    // key. A recipient whose firm is not in the list gets no cif from here, but its row is still
    // made.
    std::map<std::string, std::string, common::OrdinalIgnoreCaseLess> cif_of;
    for (const auto& firm : firms_) cif_of.emplace(firm->IdentityKey(), firm->cif);
    ClearRecipients();
    for (const email::FirmRecipient& recipient : loaded_.recipients) {
        const auto cif = cif_of.find(recipient.identity_key);
        recipients_.push_back(new EmailRecipientRowViewModel(
            recipient, cif == cif_of.end() ? std::nullopt : std::optional(cif->second), this));
    }
    Notify("Recipients");
    Notify("HasNoRecipients");
    Notify("AvailableFirms");

    // The setters above refreshed the password line with the previous state, so it is refreshed
    // again once the present one is known.
    secret_state_ = context_.store->ReadSecret().state;
    RefreshPasswordStatus();
    // Only one warning is shown, the store's own problem before an unreadable file, and that
    // before a problem with the connection type. When there is none, the empty text clears a
    // warning left by an earlier load.
    std::string warning;
    if (context_.store->LoadProblem()) {
        warning = *context_.store->LoadProblem();
    } else if (context_.store->LoadedUnreadable()) {
        warning = "Fișierul cu setările de e-mail nu a putut fi citit; s-au încărcat valorile implicite.";
    } else if (const auto problem = loaded_.SecurityProblem()) {
        warning = *problem;
    }
    Set(load_warning_, std::move(warning), "LoadWarning");
    // Taken from the fields, not from loaded_, and only after all of them are filled. What
    // BuildUnchecked itself changes, such as trimmed spaces or sorted recipients, is then on both
    // sides of the comparison and does not count as an edit.
    saved_snapshot_ = BuildUnchecked().ToJson();
}

void EmailSettingsViewModel::ClearRecipients() {
    // The selection is dropped first, so that it never points to a row about to be deleted.
    SetSelectedRecipient(nullptr);
    for (EmailRecipientRowViewModel* row : recipients_) row->deleteLater();
    recipients_.clear();
}

// ---- Fields with further notifications --------------------------------------------------------

const std::vector<std::string>& EmailSettingsViewModel::SecurityOptions() {
    static const std::vector<std::string> options = {"SSL/TLS (de obicei portul 465)",
                                                     "STARTTLS (de obicei portul 587)"};
    return options;
}

void EmailSettingsViewModel::SetHost(std::string value) {
    if (Set(host_, std::move(value), "Host")) RefreshPasswordStatus();
}

void EmailSettingsViewModel::SetPortText(std::string value) {
    if (Set(port_text_, std::move(value), "PortText")) RefreshPasswordStatus();
}

void EmailSettingsViewModel::RefreshPasswordStatus() {
    // A port that cannot be read gives an empty optional, which equals no number, so a half-typed
    // port counts as another server. Letter case and outer spaces in the host make no difference.
    const bool same_server = common::EqualsOrdinalIgnoreCase(common::Trim(host_), common::Trim(loaded_.host)) &&
                             ReadPort(port_text_) == loaded_.port;
    if (secret_state_ == email::SmtpSecretState::Available && !same_server) {
        Set(password_status_,
            std::string("Ați schimbat serverul sau portul: parola salvată nu se trimite acolo (se trimite doar "
                        "serverului pentru care a fost salvată). Introduceți parola."),
            "PasswordStatus");
        return;
    }
    Set(password_status_, DescribeSecret(secret_state_), "PasswordStatus");
}

void EmailSettingsViewModel::SetSecurityIndex(int index) {
    // Only the usual port of the other mode is swapped: with 587 in the field, choosing SSL/TLS
    // gives 465. A port such as 2525 was chosen on purpose and is kept.
    if (!Set(security_index_, index, "SecurityIndex")) return;
    const std::string port = common::Trim(port_text_);
    if (index == 0 && port == "587") SetPortText("465");
    if (index == 1 && port == "465") SetPortText("587");
}

void EmailSettingsViewModel::SetFromAddress(std::string value) {
    if (!Set(from_address_, std::move(value), "FromAddress")) return;
    for (const char* name : {"PreviewSubject", "PreviewBody", "PreviewFrom"}) Notify(name);
}

void EmailSettingsViewModel::SetFromName(std::string value) {
    if (Set(from_name_, std::move(value), "FromName")) Notify("PreviewFrom");
}

void EmailSettingsViewModel::SetTestMode(bool value) {
    if (Set(test_mode_, value, "TestMode")) Notify("PreviewSubject");
}

void EmailSettingsViewModel::SetSubject(std::string value) {
    if (!Set(subject_, std::move(value), "Subject")) return;
    for (const char* name : {"PreviewSubject", "TemplateError", "HasTemplateError"}) Notify(name);
}

void EmailSettingsViewModel::SetBody(std::string value) {
    if (!Set(body_, std::move(value), "Body")) return;
    for (const char* name : {"PreviewBody", "TemplateError", "HasTemplateError"}) Notify(name);
}

void EmailSettingsViewModel::SetCabinet(std::string value) {
    if (!Set(cabinet_, std::move(value), "Cabinet")) return;
    for (const char* name : {"PreviewFrom", "PreviewSubject", "PreviewBody"}) Notify(name);
}

void EmailSettingsViewModel::SetSelectedRecipient(EmailRecipientRowViewModel* row) {
    if (!Set(selected_recipient_, row, "SelectedRecipient")) return;
    // The derived flag and the command both depend on the selection but do not watch it, so each
    // has to be told.
    Notify("HasSelectedRecipient");
    RemoveRecipientCommand()->RaiseCanExecuteChanged();
}

void EmailSettingsViewModel::SetFirmToAdd(models::FirmInfoPtr firm) {
    if (Set(firm_to_add_, std::move(firm), "FirmToAdd")) AddRecipientCommand()->RaiseCanExecuteChanged();
}

void EmailSettingsViewModel::SetPendingTrust(std::optional<email::TrustRequest> request) {
    if (!Set(pending_trust_, std::move(request), "PendingTrust")) return;
    Notify("CanTrust");
    Notify("TrustButtonText");
    TrustCommand()->RaiseCanExecuteChanged();
}

void EmailSettingsViewModel::SetTesting(bool testing) {
    if (!Set(testing_, testing, "IsTesting")) return;
    // Both commands are refused while a test runs, so both need to be asked again, whichever of
    // them started it.
    TestConnectionCommand()->RaiseCanExecuteChanged();
    SendProbeCommand()->RaiseCanExecuteChanged();
}

// ---- Derived values --------------------------------------------------------------------------

std::optional<std::string> EmailSettingsViewModel::TemplateError() const {
    return email::MailTemplate::Validate(subject_, body_);
}

email::MailTemplateValues EmailSettingsViewModel::PreviewValues() const {
    const year_month_day today = today_();
    // The example period is the whole month before today: 15.03.2025 gives 01.02.2025 to
    // 28.02.2025, and a day in January gives December of the year before. Going to day 1 before
    // subtracting matters, since 31 March less one month would be 31 February, which is not a
    // valid date.
    const year_month_day first = year_month_day(today.year() / today.month() / 1) - months(1);
    const year_month_day last = year_month_day_last(first.year(), month_day_last(first.month()));
    std::string firma = firms_.empty() || common::IsBlank(firms_.front()->name) ? "EXEMPLU SRL" : firms_.front()->name;
    std::string cabinet = common::IsBlank(cabinet_) ? "(denumirea din Firmă contabilă)" : cabinet_;
    return {std::move(firma), reports::SintezaBuilder::PeriodLabel(first, last), std::move(cabinet)};
}

std::string EmailSettingsViewModel::PreviewFrom() const {
    const std::string name = common::Trim(from_name_);
    const std::string address = common::Trim(from_address_);
    return (name.empty() ? PreviewValues().cabinet : name) + " <" +
           (address.empty() ? "(adresa de expediere)" : address) + ">";
}

std::string EmailSettingsViewModel::PreviewSubject() const {
    // The template is checked before it is rendered, so a faulty one shows a dash here and an
    // empty body in PreviewBody.
    if (TemplateError()) return "—";
    std::string subject = email::MailTemplate::RenderSubject(subject_, PreviewValues());
    if (test_mode_) subject = "[TEST → " + std::string(kExampleClient) + "] " + subject;
    return subject;
}

std::string EmailSettingsViewModel::PreviewBody() const {
    if (TemplateError()) return {};
    return email::MailTemplate::RenderBody(body_, PreviewValues());
}

std::string EmailSettingsViewModel::IncludedSummary() const {
    const auto ticked = std::count_if(reports_.begin(), reports_.end(), [](const auto* r) { return r->IsChecked(); });
    if (ticked == 0)
        return "Niciun raport bifat: nu se trimite nimic până nu bifați rapoartele care pleacă la clienți.";
    if (ticked == 1) return "1 raport bifat.";
    return std::to_string(ticked) + " rapoarte bifate.";
}

std::vector<models::FirmInfoPtr> EmailSettingsViewModel::AvailableFirms() const {
    // Worked out afresh on each call from the recipient rows, so code that adds or removes a row
    // must also notify AvailableFirms.
    std::vector<models::FirmInfoPtr> available;
    for (const auto& firm : firms_) {
        const std::string key = firm->IdentityKey();
        if (std::none_of(recipients_.begin(), recipients_.end(),
                         [&key](const auto* row) { return common::EqualsOrdinalIgnoreCase(row->IdentityKey(), key); }))
            available.push_back(firm);
    }
    return available;
}

std::string EmailSettingsViewModel::TrustButtonText() const {
    return pending_trust_ ? "Folosiți setările configurate de " + pending_trust_->owner_name + "…" : std::string();
}

// ---- Building, checking and saving -----------------------------------------------------------

EmailSettings EmailSettingsViewModel::BuildUnchecked() const {
    // Starts from the loaded settings, so values that have no field here pass through unchanged
    // instead of falling back to defaults.
    EmailSettings settings = loaded_;
    settings.host = common::Trim(host_);
    const auto port = ReadPort(port_text_);
    // A port that cannot be read becomes 0. That is never taken for a real port, because
    // ValidateServer reads the typed text again and refuses it.
    settings.port = port && *port <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(*port) : 0;
    settings.security = IndexToSecurity(security_index_);
    settings.user_name = common::Trim(user_name_);
    settings.from_address = common::Trim(from_address_);
    settings.from_name = common::Trim(from_name_);
    settings.bcc_office = bcc_office_;
    settings.test_mode = test_mode_;
    settings.subject = subject_;
    settings.body = body_;
    // The pdf format is always included; only xlsx is a choice.
    settings.attachment_formats = {"pdf"};
    if (attach_xlsx_) settings.attachment_formats.emplace_back("xlsx");
    settings.included_reports.clear();
    for (const EmailReportChoiceViewModel* row : reports_) {
        if (row->IsChecked()) settings.included_reports.push_back(row->Key());
    }
    settings.recipients.clear();
    for (const EmailRecipientRowViewModel* row : recipients_) settings.recipients.push_back(row->ToRecipient());
    // Sorted by firm name, so the order in which recipients were added does not reach the
    // settings.
    std::stable_sort(settings.recipients.begin(), settings.recipients.end(), [](const auto& a, const auto& b) {
        return common::PrintedOrder::Names(a.firm_name, b.firm_name);
    });
    return settings;
}

bool EmailSettingsViewModel::IsDirty() const {
    // The password is not part of the settings' JSON, so a typed one is tested on its own. The
    // rest is compared with the snapshot LoadFromStore took.
    return !password_.empty() || BuildUnchecked().ToJson() != saved_snapshot_;
}

// Returns the first problem found, in the order host, port, sender address, connection type. A
// connection type that is neither of the two offered has index -1, maps to None and is refused
// here.
std::optional<std::string> EmailSettingsViewModel::ValidateServer() const {
    if (common::IsBlank(host_)) return "Completați serverul de e-mail (de exemplu " + std::string(kExampleHost) + ").";
    const auto port = ReadPort(port_text_);
    if (!port || *port < 1 || *port > 65535)
        return "Portul trebuie să fie un număr între 1 și 65535 (de obicei 465 sau 587).";
    const std::string from = common::Trim(from_address_);
    if (!email::RecipientResolver::IsValidAddress(from))
        return "Completați adresa de expediere (adresa cabinetului de la care pleacă mesajele).";
    if (auto problem = email::RecipientResolver::DomainProblem(from, true)) return problem;
    if (IndexToSecurity(security_index_) == SmtpSecurity::None)
        return "Alegeți tipul de conexiune: SSL/TLS (de obicei portul 465) sau STARTTLS (de obicei portul 587). "
               "Trimiterea fără criptare nu mai este posibilă.";
    return std::nullopt;
}

std::optional<std::string> EmailSettingsViewModel::Validate() const {
    // A tab left as loaded never blocks the save, whatever it holds.
    if (!IsDirty()) return std::nullopt;
    if (const auto error = TemplateError()) return "E-mail: " + *error;
    // The server is checked only once one of its fields holds something. Someone who has no server
    // yet can therefore still save a template or a list of reports.
    if (!common::IsBlank(host_) || !common::IsBlank(from_address_) || !common::IsBlank(user_name_) ||
        !password_.empty()) {
        if (const auto error = ValidateServer()) return "E-mail: " + *error;
    }
    for (const EmailRecipientRowViewModel* row : recipients_) {
        if (const auto error = row->Error()) return "E-mail — destinatarii firmei „" + row->FirmName() + "”: " + *error;
    }
    return std::nullopt;
}

std::optional<std::string> EmailSettingsViewModel::Save() {
    if (!IsDirty()) return std::nullopt;
    // Built without any checks, so the caller is expected to have asked Validate first. A refusal
    // by the store returns here, before loaded_ or the password has been touched.
    EmailSettings saved = BuildUnchecked();
    if (auto refused = context_.store->Save(saved)) return refused;
    // What is saved is what the password line now compares with.
    loaded_ = std::move(saved);
    if (!password_.empty()) {
        // The settings are already stored at this point. If the password is refused, it stays in
        // its field, so it can be tried again without being typed anew.
        if (auto refused = context_.store->SaveSecret(password_)) return refused;
        SetPassword({});
    }
    // Read again because the host or port just saved may differ from those the stored password
    // belongs to, which changes its state.
    secret_state_ = context_.store->ReadSecret().state;
    RefreshPasswordStatus();
    return std::nullopt;
}

// ---- Templates and recipients ----------------------------------------------------------------

std::pair<std::string, int> EmailSettingsViewModel::Insert(const std::string& text, int caret,
                                                           const std::string& token) {
    // The caret counts bytes and is brought into the text first, since substr throws when it
    // starts past the end. With text "ab", caret 9 and token "{x}", the position becomes 2, the
    // result "ab{x}" and the new caret 5, just after the token.
    const int at = std::clamp(caret, 0, static_cast<int>(text.size()));
    return {text.substr(0, static_cast<std::size_t>(at)) + token + text.substr(static_cast<std::size_t>(at)),
            at + static_cast<int>(token.size())};
}

void EmailSettingsViewModel::InsertSubjectToken(const std::string& token) {
    auto [text, caret] = Insert(subject_, subject_caret_, token);
    // The text is set before the caret, so the new position always falls inside a text that
    // already holds the token.
    SetSubject(std::move(text));
    SetSubjectCaret(caret);
}

void EmailSettingsViewModel::InsertBodyToken(const std::string& token) {
    auto [text, caret] = Insert(body_, body_caret_, token);
    SetBody(std::move(text));
    SetBodyCaret(caret);
}

void EmailSettingsViewModel::ResetTemplate() {
    SetSubject(std::string(EmailSettings::kFreshSubject));
    SetBody(std::string(EmailSettings::kFreshBody));
}

void EmailSettingsViewModel::AddRecipient() {
    if (!firm_to_add_) return;
    // The address starts empty, to be typed in the new row, which is selected for that purpose.
    const email::FirmRecipient recipient{firm_to_add_->IdentityKey(), firm_to_add_->name, firm_to_add_->cif, "",
                                         email::OffsetDateTime::Now()};
    auto* row = new EmailRecipientRowViewModel(recipient, firm_to_add_->cif, this);
    recipients_.push_back(row);
    Notify("Recipients");
    Notify("HasNoRecipients");
    SetSelectedRecipient(row);
    // Cleared only after the row has been made from it, and before AvailableFirms is announced, so
    // the choice no longer holds a firm that has left the list.
    SetFirmToAdd(nullptr);
    Notify("AvailableFirms");
}

void EmailSettingsViewModel::RemoveRecipient() {
    if (selected_recipient_ == nullptr) return;
    // Kept in a local because clearing the selection resets the member, while the row is still
    // needed for its release. It leaves the list and the selection before it is deleted.
    EmailRecipientRowViewModel* row = selected_recipient_;
    std::erase(recipients_, row);
    SetSelectedRecipient(nullptr);
    row->deleteLater();
    Notify("Recipients");
    Notify("HasNoRecipients");
    Notify("AvailableFirms");
}

// ---- The connection test and the test message --------------------------------------------------

void EmailSettingsViewModel::RunProbe(bool with_message) {
    if (testing_) return;
    if (const auto error = ValidateServer()) {
        Set(test_result_is_error_, true, "TestResultIsError");
        Set(test_result_text_, *error, "TestResultText");
        return;
    }
    EmailSettings edited = BuildUnchecked();
    // Host, port and user must all match the loaded settings before the stored password may be
    // used. The host is compared without regard to case, the user exactly, and a blank loaded host
    // matches nothing.
    const bool saved_server = !common::IsBlank(loaded_.host) &&
                              common::EqualsOrdinalIgnoreCase(common::Trim(loaded_.host), edited.host) &&
                              loaded_.port == edited.port && common::Trim(loaded_.user_name) == edited.user_name;
    const auto fail = [this](std::string text) {
        Set(test_result_is_error_, true, "TestResultIsError");
        Set(test_result_text_, std::move(text), "TestResultText");
    };
    // The sealed password only ever goes to the server it was saved for.
    if (password_.empty() && !saved_server && !edited.user_name.empty())
        return fail(
            "Ați schimbat serverul, portul sau utilizatorul față de setările salvate: introduceți parola. "
            "Parola salvată se trimite doar serverului pentru care a fost salvată.");
    // A typed password wins over the stored one. With neither, the test goes on only when there is
    // no user name either, and the credential then carries an empty password.
    std::optional<std::string> password;
    if (!password_.empty())
        password = password_;
    else if (saved_server)
        password = context_.store->ReadSecret().password;
    if (!password && !edited.user_name.empty()) return fail("Introduceți parola contului de e-mail.");

    SetTesting(true);
    Set(test_result_is_error_, false, "TestResultIsError");
    Set(test_result_text_, std::string(with_message ? "Se trimite mesajul de probă…" : "Se verifică conexiunea…"),
        "TestResultText");
    // The earlier worker has already posted its outcome, as testing_ was cleared by FinishProbe,
    // so this join waits at most for that thread's last steps.
    if (probe_worker_.joinable()) probe_worker_.join();
    // A stop source cannot be used again once stopped, so each test gets a new one.
    probe_stop_.emplace();
    // Copied out, and the credential built, before the settings are moved into the worker's
    // capture; afterwards edited is no longer fit to read.
    const SmtpSecurity security = edited.security;
    email::SmtpCredential credential =
        email::SmtpCredential::For(email::SmtpEndpoint::From(edited), password.value_or(""));
    password.reset();
    // The worker owns all it works with: the settings and credential are moved in and the office
    // name is computed here on the UI thread. It passes this on only to the posted callback and
    // reads no member itself.
    probe_worker_ =
        std::jthread([transport = context_.transport, settings = std::move(edited), credential = std::move(credential),
                      office = PreviewValues().cabinet, outer = probe_stop_->get_token(), post_box = post_box_,
                      with_message, security, this] {
            // This source joins two reasons to stop: the destructor's request, passed on by the
            // callback below, and the time limit. The mail calls need to watch just one token. If
            // the outer stop was already requested, the callback runs as soon as it is made.
            std::stop_source limit;
            const std::stop_callback link(outer, [&limit] { limit.request_stop(); });
            // A server that takes the connection and never answers is given up on after the limit.
            std::jthread watchdog([&limit](std::stop_token ended) {
                std::mutex mutex;
                std::condition_variable_any wake;
                std::unique_lock lock(mutex);
                // Nothing ever notifies this wait, and its predicate stays false, so it ends only
                // at the limit or when the watchdog's own stop is requested. The check after it
                // tells the two apart, so a test that ended in time is not cancelled.
                wake.wait_for(lock, ended, kTestLimit, [] { return false; });
                if (!ended.stop_requested()) limit.request_stop();
            });
            const email::ClientMailSender sender(transport);
            std::optional<email::SmtpFailure> failure =
                with_message ? sender.SendProbe(settings, credential, office, limit.get_token())
                             : sender.TestConnection(settings, credential, limit.get_token());
            // The stop comes before the join, or a quick answer would still wait for the rest of
            // the limit.
            watchdog.request_stop();
            watchdog.join();
            post_box->Post([this, with_message, security, failure = std::move(failure)] {
                FinishProbe(with_message, security, failure);
            });
        });
}

// Runs from the posted callback. The connection type is the one that was tested, handed along by
// the worker, since the field may have been changed in the meantime.
void EmailSettingsViewModel::FinishProbe(bool with_message, SmtpSecurity security,
                                         std::optional<email::SmtpFailure> failure) {
    app::EmailTelemetry::ConnectionTested(context_.analytics.get(), with_message ? "probe" : "test",
                                          app::EmailTelemetry::SecurityToken(TelemetrySecurity(security)),
                                          failure ? std::optional(failure->token) : std::nullopt);
    Set(test_result_is_error_, failure.has_value(), "TestResultIsError");
    if (failure) {
        Set(test_result_text_, failure->message, "TestResultText");
    } else if (with_message) {
        Set(test_result_text_,
            "Mesajul de probă a fost trimis către " + common::Trim(from_address_) + ". Verificați căsuța de e-mail.",
            "TestResultText");
    } else {
        Set(test_result_text_, std::string("Conexiune reușită: serverul a acceptat utilizatorul și parola."),
            "TestResultText");
    }
    // The stop source goes before the commands are enabled again, and TestEnded comes last, so its
    // listeners find the result text set and testing already over.
    probe_stop_.reset();
    SetTesting(false);
    emit TestEnded();
}

// ---- Trust -----------------------------------------------------------------------------------

void EmailSettingsViewModel::Trust() {
    // Without a way to ask the user, nothing is pinned.
    if (!pending_trust_ || !context_.confirm) return;
    if (!context_.confirm(pending_trust_->Question())) return;
    // On failure only the warning changes: the request stays pending and the edits stay in the
    // fields, so the user can try again.
    if (const auto error = context_.store->Folder().Pin(*pending_trust_)) {
        Set(load_warning_, *error, "LoadWarning");
        return;
    }
    // A successful pin reloads everything from the store. Edits not yet saved, the typed password
    // among them, are dropped, and the pending request is read anew.
    SetPassword({});
    LoadFromStore();
}

// ---- Commands and the static helpers ---------------------------------------------------------

app::Command* EmailSettingsViewModel::TrustCommand() {
    // Commands are made on first use and owned by this object through their parent. The setters
    // can therefore ask for them at any time, even during the load inside the constructor.
    if (trust_command_ == nullptr)
        trust_command_ = new app::Command([this] { Trust(); }, [this] { return CanTrust(); }, true, this);
    return trust_command_;
}

app::Command* EmailSettingsViewModel::ResetTemplateCommand() {
    if (reset_template_command_ == nullptr)
        reset_template_command_ = new app::Command([this] { ResetTemplate(); }, {}, false, this);
    return reset_template_command_;
}

app::Command* EmailSettingsViewModel::AddRecipientCommand() {
    if (add_recipient_command_ == nullptr)
        add_recipient_command_ =
            new app::Command([this] { AddRecipient(); }, [this] { return firm_to_add_ != nullptr; }, false, this);
    return add_recipient_command_;
}

app::Command* EmailSettingsViewModel::RemoveRecipientCommand() {
    if (remove_recipient_command_ == nullptr)
        remove_recipient_command_ = new app::Command([this] { RemoveRecipient(); },
                                                     [this] { return selected_recipient_ != nullptr; }, false, this);
    return remove_recipient_command_;
}

app::Command* EmailSettingsViewModel::TestConnectionCommand() {
    if (test_connection_command_ == nullptr)
        test_connection_command_ =
            new app::Command([this] { RunProbe(false); }, [this] { return !testing_; }, false, this);
    return test_connection_command_;
}

app::Command* EmailSettingsViewModel::SendProbeCommand() {
    if (send_probe_command_ == nullptr)
        send_probe_command_ = new app::Command([this] { RunProbe(true); }, [this] { return !testing_; }, false, this);
    return send_probe_command_;
}

int EmailSettingsViewModel::SecurityToIndex(SmtpSecurity security) {
    // Any other type gives -1, no choice in the list, and IndexToSecurity maps it back to None. An
    // old setting is thus shown as not chosen rather than silently turned into one of the two.
    return security == SmtpSecurity::SslOnConnect ? 0 : security == SmtpSecurity::StartTls ? 1 : -1;
}

SmtpSecurity EmailSettingsViewModel::IndexToSecurity(int index) {
    return index == 0 ? SmtpSecurity::SslOnConnect : index == 1 ? SmtpSecurity::StartTls : SmtpSecurity::None;
}

std::string EmailSettingsViewModel::DescribeSecret(email::SmtpSecretState state) {
    switch (state) {
        case email::SmtpSecretState::Available:
            return "Parolă salvată criptat pe acest calculator. Lăsați câmpul gol ca să o păstrați.";
        case email::SmtpSecretState::Unreadable:
            return "Parola salvată nu mai poate fi citită pe acest calculator. Introduceți-o din nou.";
        case email::SmtpSecretState::OtherServer:
            return "Parola salvată nu a fost introdusă pentru serverul și portul de acum. Introduceți-o din nou.";
        default: return "Nicio parolă salvată.";
    }
}

}  // namespace tallyvane::ui
