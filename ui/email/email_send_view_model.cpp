#include "ui/email/email_send_view_model.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "app/viewmodel/command.h"
#include "app/viewmodel/ui_dispatcher.h"
#include "app/viewmodel/ui_post_box.h"
#include "core/common/exception_type_name.h"
#include "core/common/operation_canceled.h"
#include "core/common/text.h"
#include "core/email/client_mail_plan.h"
#include "core/email/email_config_store.h"
#include "core/email/email_send_log.h"
#include "core/email/i_societ_email_reader.h"
#include "core/email/mail_template.h"
#include "core/email/recipient_resolver.h"
#include "core/email/smtp_endpoint.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/results_view.h"
#include "core/reports/synthesis/sinteza_builder.h"
#include "core/run/kept_results.h"
#include "ui/email/email_report_choice_view_model.h"
#include "ui/email/email_send_firm_row_view_model.h"
#include "ui/email/email_send_view_model_parts.h"

namespace tallyvane::ui {

using email::EmailSettings;
using email::FirmMailPlan;
using email::RecipientResolution;
using email::RecipientResolver;

EmailSendViewModel::EmailSendViewModel(EmailSendContext context, app::IUiDispatcher* dispatcher, QObject* parent)
    : QObject(parent),
      context_(std::move(context)),
      logger_(context_.logger ? context_.logger : common::NullLogger()),
      own_dispatcher_(dispatcher == nullptr ? std::make_unique<app::QtUiDispatcher>(this) : nullptr),
      post_box_(app::UiPostBox::Create(dispatcher != nullptr ? *dispatcher : *own_dispatcher_)) {
    for (const auto& report : context_.reports) {
        if (report) report_labels_.emplace(report->Key(), report->Label());
    }
    settings_ = LoadSettings();
    inline_reports_ = EmailReportChoiceViewModel::Build(context_.reports, settings_.included_reports, this);
    BuildRows();
}

EmailSendViewModel::~EmailSendViewModel() {
    // Every worker is stopped and waited for: none of them may post into a view model that is gone.
    if (stop_source_) stop_source_->request_stop();
    CancelSuggestions();
    post_box_->Close();
    if (send_worker_.joinable()) send_worker_.join();
    if (log_worker_.joinable()) log_worker_.join();
    for (const auto& load : saga_loads_) {
        if (load->thread.joinable()) load->thread.join();
    }
}

// ---- Settings and the header texts -----------------------------------------------------------

EmailSettings EmailSendViewModel::LoadSettings() {
    EmailSettings loaded = context_.store->Load();
    load_problem_ = context_.store->LoadProblem();
    return loaded;
}

bool EmailSendViewModel::IsConfigured() const { return settings_.IsConfigured() && !load_problem_; }

std::string EmailSendViewModel::ServerText() const {
    if (load_problem_) return *load_problem_;
    if (const auto problem = settings_.SecurityProblem(); problem && !common::IsBlank(settings_.host)) return *problem;
    if (!IsConfigured()) return "Trimiterea pe e-mail nu este configurată.";
    std::string text =
        "Server: " + email::SmtpEndpoint::From(settings_).Describe() + "   ·   Expeditor: " + settings_.from_address;
    if (settings_.bcc_office && !settings_.test_mode) text += "   ·   Bcc către expeditor";
    return text;
}

std::string EmailSendViewModel::PeriodText() const {
    std::vector<std::string> labels;
    for (const EmailSendFirmRowViewModel* row : firms_) {
        const FirmMailPlan& plan = *row->Plan();
        if (plan.from == FirmMailPlan::kNoDate) continue;
        std::string label = reports::SintezaBuilder::PeriodLabel(plan.from, plan.to);
        if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(std::move(label));
    }
    if (labels.empty()) return {};
    std::string text = "Perioada: ";
    for (std::size_t i = 0; i < labels.size(); ++i) text += (i == 0 ? "" : ", ") + labels[i];
    return text;
}

std::string EmailSendViewModel::TestBanner() const {
    const std::string from = common::Trim(settings_.from_address);
    // No sender yet (e-mail not set up): the office's own address, wherever it is filled in.
    const std::string to = from.empty() ? "adresa de expediere a cabinetului (de completat în Setări › E-mail)" : from;
    return "MOD TEST — toate mesajele pleacă doar către " + to +
           ", cu adresa clientului în subiect, fără Bcc. Nimic nu ajunge la clienți. Debifați „Mod test” în Setări › "
           "E-mail când sunteți gata.";
}

email::MailTemplateValues EmailSendViewModel::ValuesFor(const FirmMailPlan& plan) const {
    return {plan.firm->name, reports::SintezaBuilder::PeriodLabel(plan.from, plan.to), context_.accounting.name};
}

std::int64_t EmailSendViewModel::TextBytesFor(const FirmMailPlan& plan) const {
    const auto values = ValuesFor(plan);
    return email::ClientMailPlan::EncodedTextSize(email::MailTemplate::RenderSubject(settings_.subject, values) +
                                                  email::MailTemplate::RenderBody(settings_.body, values));
}

// ---- Commands --------------------------------------------------------------------------------

app::Command* EmailSendViewModel::OpenSettingsCommand() {
    if (open_settings_command_ == nullptr)
        open_settings_command_ = new app::Command([this] { OpenSettings(); }, {}, false, this);
    return open_settings_command_;
}

app::Command* EmailSendViewModel::SaveReportChoiceCommand() {
    if (save_report_choice_command_ == nullptr)
        save_report_choice_command_ = app::Command::Guarded([this] { SaveReportChoice(); }, this);
    return save_report_choice_command_;
}

app::Command* EmailSendViewModel::SendCommand() {
    if (send_command_ == nullptr) {
        // Guarded for the question it asks; the log's writing belongs to the send as well.
        send_command_ =
            new app::Command([this] { Send(); }, [this] { return CanSendNow() && !writing_log_; }, true, this);
    }
    return send_command_;
}

app::Command* EmailSendViewModel::CancelSendCommand() {
    if (cancel_send_command_ == nullptr)
        cancel_send_command_ = new app::Command([this] { CancelSend(); }, [this] { return sending_; }, false, this);
    return cancel_send_command_;
}

void EmailSendViewModel::OpenSettings() { emit OpenSettingsRequested(); }

bool EmailSendViewModel::CanSendNow() const {
    return !sending_ && IsConfigured() &&
           std::any_of(firms_.begin(), firms_.end(), [](const auto* row) { return row->IsSelected(); });
}

// ---- The rows --------------------------------------------------------------------------------

void EmailSendViewModel::BuildRows() {
    CancelSuggestions();
    for (EmailSendFirmRowViewModel* row : firms_) {
        disconnect(row, nullptr, this, nullptr);
        row->SetConfirmHandler(nullptr);
        row->deleteLater();
    }
    firms_.clear();

    const auto log = email::EmailSendLog::Load(context_.output_root);
    const auto label = [this](std::string_view key) {
        const auto it = report_labels_.find(std::string(key));
        return it == report_labels_.end() ? std::string(key) : it->second;
    };
    const auto plans = email::ClientMailPlan::Build(
        context_.results ? reports::ResultsView(*context_.results) : reports::ResultsView(), settings_.included_reports,
        settings_.attachment_formats, label, nullptr, context_.expected ? &*context_.expected : nullptr,
        context_.run_ended_utc);
    for (const email::FirmMailPlanPtr& plan : plans) {
        const std::string key = plan->firm->IdentityKey();
        auto* row = new EmailSendFirmRowViewModel(plan, settings_.MaxMessageBytes(),
                                                  email::EmailSendLog::LastRealSend(log, key, PeriodToken(*plan)),
                                                  TextBytesFor(*plan), this);
        const auto saga = saga_addresses_.find(key);
        row->SetResolution(ResolveFor(*plan, saga == saga_addresses_.end() ? std::nullopt : saga->second));
        row->SetIsSelected(row->CanSend() && plan->missing.empty() && !row->LastRealSendAt());
        connect(row, &EmailSendFirmRowViewModel::AttachmentsChanged, this, [this] { UpdateSummary(); });
        row->SetConfirmHandler([this](EmailSendFirmRowViewModel& r, const std::string& text) { Confirm(r, text); });
        connect(row, &EmailSendFirmRowViewModel::PropertyChanged, this, [this](const QString& name) {
            if (name == "IsSelected") UpdateSummary();
        });
        firms_.push_back(row);
    }
    Notify("Firms");
    for (const char* name : {"IsConfigured", "NeedsReportChoice", "ShowFirms", "TestMode", "ServerText", "TestBanner",
                             "SendButtonText", "PeriodText"}) {
        Notify(name);
    }
    UpdateSummary();
}

RecipientResolution EmailSendViewModel::ResolveFor(const FirmMailPlan& plan,
                                                   const std::optional<std::string>& saga_address) const {
    const std::string key = plan.firm->IdentityKey();
    const std::optional<std::string> office =
        common::IsBlank(context_.accounting.email) ? std::nullopt : std::optional(context_.accounting.email);
    RecipientResolution resolution = RecipientResolver::Resolve(key, plan.firm->cif, saga_address, settings_, office);
    if (resolution.CanSend()) return resolution;
    const auto temporary = temporary_addresses_.find(key);
    if (temporary == temporary_addresses_.end()) return resolution;
    RecipientResolution confirmed{email::RecipientState::Confirmed, temporary->second, resolution.suggestion,
                                  std::nullopt};
    for (const std::string& address : temporary->second) {
        confirmed.office_warning = RecipientResolver::OfficeWarningFor(address, key, settings_, office);
        if (confirmed.office_warning) break;
    }
    return confirmed;
}

void EmailSendViewModel::Confirm(EmailSendFirmRowViewModel& row, const std::string& text) {
    if (common::IsBlank(text)) return row.SetConfirmError("Scrieți adresa clientului.");
    const auto parsed = RecipientResolver::TryParseAddresses(text);
    if (!parsed.Ok()) return row.SetConfirmError(parsed.error.value_or(""));
    const FirmMailPlan& plan = *row.Plan();
    const std::string key = plan.firm->IdentityKey();
    if (!RecipientResolver::NormalizeCif(plan.firm->cif).empty()) {
        std::string joined;
        for (const std::string& address : parsed.addresses) joined += (joined.empty() ? "" : "; ") + address;
        const email::FirmRecipient recipient{key, plan.firm->name, plan.firm->cif, joined,
                                             email::OffsetDateTime::Now()};
        auto updated = context_.store->Update(
            settings_, [&recipient](const EmailSettings& stored) { return stored.WithRecipient(recipient); });
        if (updated.error) return row.SetConfirmError(*updated.error);
        settings_ = std::move(updated.settings);
    } else {
        // Without a tax id the address cannot be tied to this client: it holds for this window only.
        temporary_addresses_[key] = parsed.addresses;
    }
    row.SetConfirmError({});
    row.SetTypedAddress({});
    row.SetResolution(ResolveFor(plan, row.Suggestion()));
    row.SetIsSelected(row.CanSend() && plan.missing.empty() && !row.LastRealSendAt());
    UpdateSummary();
}

void EmailSendViewModel::UpdateSummary() {
    int ticked = 0;
    int messages = 0;
    std::int64_t bytes = 0;
    for (const EmailSendFirmRowViewModel* row : firms_) {
        if (!row->IsSelected()) continue;
        ++ticked;
        messages += row->PartCount();
        bytes += email::MailAttachment::TotalBytes(row->IncludedAttachments());
    }
    if (NeedsReportChoice() || !IsConfigured()) {
        SetSummaryText({});
    } else if (ticked > 0) {
        SetSummaryText(std::to_string(messages) + " " + (messages == 1 ? "mesaj" : "mesaje") + " pentru " +
                       std::to_string(ticked) + " " + (ticked == 1 ? "firmă" : "firme") + " · " +
                       EmailSendFirmRowViewModel::FormatMegabytes(bytes));
    } else {
        SetSummaryText("Nicio firmă bifată pentru trimitere.");
    }
    SendCommand()->RaiseCanExecuteChanged();
}

void EmailSendViewModel::SetSummaryText(std::string text) {
    if (summary_text_ == text) return;
    summary_text_ = std::move(text);
    Notify("SummaryText");
}

void EmailSendViewModel::SetProgressText(std::string text) {
    if (progress_text_ == text) return;
    progress_text_ = std::move(text);
    Notify("ProgressText");
}

// ---- The report choice, the trust question and reloading ------------------------------------

void EmailSendViewModel::RefillInlineReports() {
    for (EmailReportChoiceViewModel* row : inline_reports_) row->deleteLater();
    inline_reports_ = EmailReportChoiceViewModel::Build(context_.reports, settings_.included_reports, this);
    Notify("InlineReports");
}

void EmailSendViewModel::SaveReportChoice() {
    std::vector<std::string> chosen;
    for (const EmailReportChoiceViewModel* row : inline_reports_) {
        if (row->IsChecked()) chosen.push_back(row->Key());
    }
    if (chosen.empty()) return SetSummaryText("Bifați cel puțin un raport.");
    auto updated = context_.store->Update(settings_, [&chosen](const EmailSettings& stored) {
        EmailSettings changed = stored;
        changed.included_reports = chosen;
        return changed;
    });
    if (updated.error) return SetSummaryText(*updated.error);
    settings_ = std::move(updated.settings);
    BuildRows();
    LoadSuggestions();
}

void EmailSendViewModel::EnsureTrust() {
    const auto request = context_.store->LoadTrust();
    // A pin made for another owner or folder is not asked about again: the load problem says what to do.
    if (!request || request->pin_mismatch) return;
    if (!context_.confirm || !context_.confirm(request->Question())) return;
    if (const auto error = context_.store->Folder().Pin(*request)) return SetSummaryText(*error);
    settings_ = LoadSettings();
    RefillInlineReports();
    BuildRows();
}

void EmailSendViewModel::Reload() {
    settings_ = LoadSettings();
    RefillInlineReports();
    BuildRows();
    LoadSuggestions();
}

// ---- The Saga addresses ----------------------------------------------------------------------

void EmailSendViewModel::CancelSuggestions() {
    suggestion_link_.reset();
    if (suggestion_source_) suggestion_source_->request_stop();
    suggestion_source_.reset();
    suggestion_rows_.clear();
}

void EmailSendViewModel::JoinFinishedWorkers() {
    std::erase_if(saga_loads_, [](const std::shared_ptr<SagaLoad>& load) {
        if (!load->done.load()) return false;
        if (load->thread.joinable()) load->thread.join();
        return true;
    });
}

void EmailSendViewModel::LoadSuggestions(std::stop_token cancel) {
    CancelSuggestions();
    JoinFinishedWorkers();
    suggestion_source_.emplace();
    if (cancel.stop_possible()) {
        suggestion_link_ = std::make_unique<std::stop_callback<std::function<void()>>>(
            cancel, [source = *suggestion_source_]() mutable { source.request_stop(); });
    }
    const int generation = ++suggestion_generation_;
    suggestion_rows_ = firms_;
    std::vector<models::FirmInfoPtr> firms;
    for (const EmailSendFirmRowViewModel* row : suggestion_rows_) firms.push_back(row->Plan()->firm);

    auto load = std::make_shared<SagaLoad>();
    saga_loads_.push_back(load);
    load->thread =
        std::jthread([reader = context_.saga_emails, firms = std::move(firms), stop = suggestion_source_->get_token(),
                      post_box = post_box_, logger = logger_, load = load.get(), generation, this] {
            std::optional<std::vector<std::optional<std::string>>> found;
            try {
                found.emplace();
                // One firm after another: never more than one Saga connection at a time.
                for (const auto& firm : firms) {
                    common::ThrowIfStopRequested(stop);
                    found->push_back(reader ? reader->Get(*firm, stop) : std::nullopt);
                }
            } catch (const common::OperationCanceled&) {
                found.reset();
            } catch (const std::exception& error) {
                logger->warn("E-mail: could not read the Saga suggestions ({}).", common::ExceptionTypeName(error));
                found.reset();
            }
            if (stop.stop_requested()) found.reset();
            post_box->Post([this, generation, found = std::move(found)]() mutable {
                if (found)
                    ApplySuggestions(generation, std::move(*found));
                else if (generation == suggestion_generation_) {
                    suggestion_source_.reset();
                    suggestion_link_.reset();
                }
                emit SuggestionsLoaded();
            });
            load->done.store(true);
        });
}

void EmailSendViewModel::ApplySuggestions(int generation, std::vector<std::optional<std::string>> found) {
    if (generation != suggestion_generation_ || !suggestion_source_ || suggestion_source_->stop_requested()) return;
    const std::vector<EmailSendFirmRowViewModel*> rows = std::move(suggestion_rows_);
    CancelSuggestions();
    for (std::size_t i = 0; i < rows.size() && i < found.size(); ++i) {
        saga_addresses_[rows[i]->Plan()->firm->IdentityKey()] = found[i];
    }
    // The addresses seen are remembered, so that one address Saga shows for several firms is told.
    std::optional<EmailSettings> marked;
    const auto mark_seen = [&rows, &found](const EmailSettings& settings) {
        EmailSettings result = settings;
        for (std::size_t i = 0; i < rows.size() && i < found.size(); ++i) {
            if (!found[i]) continue;
            if (auto changed = result.WithSagaEmailSeen(rows[i]->Plan()->firm->IdentityKey(), *found[i]))
                result = std::move(*changed);
        }
        return result;
    };
    if (EmailSettings seen = mark_seen(settings_); seen != settings_) {
        auto updated = context_.store->Update(settings_, mark_seen);
        if (updated.error) {
            logger_->info("E-mail: could not remember the Saga addresses seen ({}).", *updated.error);
            settings_ = std::move(seen);
        } else {
            settings_ = std::move(updated.settings);
        }
    }
    for (std::size_t i = 0; i < rows.size() && i < found.size(); ++i) {
        rows[i]->SetResolution(ResolveFor(*rows[i]->Plan(), found[i]));
    }
    UpdateSummary();
}

}  // namespace tallyvane::ui
