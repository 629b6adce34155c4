#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/common/text_case.h"
#include "core/email/email_send_log_entry.h"
#include "core/email/email_send_outcome.h"
#include "core/email/email_settings.h"
#include "core/email/mail_template_values.h"
#include "core/email/recipient_resolution.h"
#include "ui/email/email_send_context.h"

namespace tallyvane::email {
struct OutgoingMessage;
struct SmtpCredential;
}  // namespace tallyvane::email

namespace tallyvane::app {
class Command;
class IUiDispatcher;
class UiPostBox;
}  // namespace tallyvane::app

namespace tallyvane::ui {

class EmailReportChoiceViewModel;
class EmailSendFirmRowViewModel;

//! The send window's state after a run: the e-mail settings as the store holds them, the reports that
//! go by e-mail, one row per client firm with its files and recipients, the confirmation of addresses,
//! the trust question for a configuration another account made, the addresses Saga suggests, and the
//! send itself with its progress, stop, per-firm results, send log and one-line result.
//!
//! Lives on the UI thread. The Saga reads, the SMTP exchange and the writing of the send log run on
//! worker threads of its own, which post back to the UI thread; destroying the view model stops them
//! and waits for them, so nothing reaches a view model that is gone.
class EmailSendViewModel final : public QObject {
    Q_OBJECT

public:
    //! `dispatcher` none: the Qt event loop, delivering to this view model.
    explicit EmailSendViewModel(EmailSendContext context, app::IUiDispatcher* dispatcher = nullptr,
                                QObject* parent = nullptr);
    ~EmailSendViewModel() override;

    const std::vector<EmailSendFirmRowViewModel*>& Firms() const { return firms_; }
    const std::vector<EmailReportChoiceViewModel*>& InlineReports() const { return inline_reports_; }
    const std::string& SummaryText() const { return summary_text_; }
    const std::string& ProgressText() const { return progress_text_; }
    bool IsSending() const { return sending_; }
    bool HasSent() const { return has_sent_; }
    //! The send log of the last send is being written: the send has not ended yet.
    bool IsWritingLog() const { return writing_log_; }
    //! A send is sending or writing its log: the window stays open until it has ended.
    bool IsBusy() const { return sending_ || writing_log_; }
    //! The result line of every send of this window, counted together (sends in test mode apart
    //! from real ones), for the main window once the window has closed; none before a send.
    const std::optional<std::string>& LastResultSummary() const { return last_result_summary_; }
    //! The settings as last loaded or saved.
    const email::EmailSettings& Settings() const { return settings_; }

    bool IsConfigured() const;
    bool NeedsReportChoice() const { return settings_.included_reports.empty(); }
    bool ShowFirms() const { return IsConfigured() && !NeedsReportChoice(); }
    bool TestMode() const { return settings_.test_mode; }
    std::string ServerText() const;
    std::string SendButtonText() const { return TestMode() ? "Trimite testul" : "Trimite"; }
    std::string PeriodText() const;
    std::string TestBanner() const;
    //! Not sending, configured, and at least one firm ticked.
    bool CanSendNow() const;

    app::Command* OpenSettingsCommand();
    app::Command* SaveReportChoiceCommand();
    app::Command* SendCommand();
    app::Command* CancelSendCommand();

    //! Asks whether to use a configuration another account made, when one waits for that.
    void EnsureTrust();
    //! Reads the firms' addresses in Saga one firm at a time on a worker thread, then refreshes the
    //! recipients; a later load or a rebuild of the rows cancels it, and a cancelled load applies
    //! nothing. SuggestionsLoaded follows its end, applied or not.
    void LoadSuggestions(std::stop_token cancel = {});
    bool IsLoadingSuggestions() const { return suggestion_source_.has_value(); }
    //! Re-reads everything after Settings › E-mail was edited, then the Saga addresses.
    void Reload();
    void OpenSettings();
    //! Saves the ticked reports as the ones sent to clients, then rebuilds the rows.
    void SaveReportChoice();
    //! Asks for the confirmation, then sends every ticked firm on a worker thread.
    void Send();
    //! Stops a send: messages not yet handed to the server fail as stopped.
    void CancelSend();

    email::EmailSettings LoadSettings();
    void BuildRows();
    email::RecipientResolution ResolveFor(const email::FirmMailPlan& plan,
                                          const std::optional<std::string>& saga_address) const;
    //! The rows' confirm handler: checks the text, stores the addresses (or keeps them for this window
    //! when the firm has no tax id) and resolves the row again.
    void Confirm(EmailSendFirmRowViewModel& row, const std::string& text);
    void UpdateSummary();
    email::MailTemplateValues ValuesFor(const email::FirmMailPlan& plan) const;
    std::int64_t TextBytesFor(const email::FirmMailPlan& plan) const;
    static std::string PeriodToken(const email::FirmMailPlan& plan) {
        return email::EmailSendLogEntry::PeriodToken(plan);
    }
    //! "E-mail: 1 mesaj trimis.", "E-mail (mod test): 0 mesaje trimise, 2 netrimise sau incerte — ...".
    static std::string DescribeResult(int sent, int failed, bool test_mode);
    //! The text of the question asked before a send.
    std::string ConfirmationText(int messages, int firms, int personal_files) const;

signals:
    //! A property changed: its name as listed here ("SummaryText", "Firms", "InlineReports", ...).
    void PropertyChanged(const QString& name);
    //! The window should open Settings › E-mail (and call Reload once it has closed).
    void OpenSettingsRequested();
    //! A Saga address load has ended, applied or not.
    void SuggestionsLoaded();
    //! A send has ended, its log written (or its failure thrown).
    void SendEnded();

private:
    struct SendJob;
    struct SagaLoad;

    void Notify(const char* name) { emit PropertyChanged(QString::fromLatin1(name)); }
    void SetSummaryText(std::string text);
    void SetProgressText(std::string text);
    void SetSending(bool sending);
    void SetWritingLog(bool writing);
    void RefillInlineReports();
    void CancelSuggestions();
    void ApplySuggestions(int generation, std::vector<std::optional<std::string>> found);
    //! The send's messages, each firm's files split to the size limit, their rows noted; counts the
    //! attachments with personal data.
    std::vector<email::OutgoingMessage> PlanMessages(SendJob& send, int& personal_files) const;
    //! The credential to send with; none, the reason shown, when its password cannot be had.
    std::optional<email::SmtpCredential> OpenCredential();
    //! The send becomes the running one: the rows' results cleared, its messages sent on the worker.
    void StartSend(std::unique_ptr<SendJob> send, email::SmtpCredential credential,
                   std::vector<email::OutgoingMessage> messages);
    void OnOutcome(const email::EmailSendOutcome& outcome);
    void OnSendStreamEnded(std::exception_ptr failure);
    void FinishSend();
    void JoinFinishedWorkers();

    EmailSendContext context_;
    common::Logger logger_;
    std::unique_ptr<app::IUiDispatcher> own_dispatcher_;
    std::shared_ptr<app::UiPostBox> post_box_;
    std::map<std::string, std::string, common::OrdinalIgnoreCaseLess> report_labels_;
    email::EmailSettings settings_;
    std::optional<std::string> load_problem_;
    //! Addresses read from Saga, by firm identity key (none: Saga had none).
    std::map<std::string, std::optional<std::string>, common::OrdinalIgnoreCaseLess> saga_addresses_;
    //! Addresses confirmed for firms without a tax id: this window only, never saved.
    std::map<std::string, std::vector<std::string>, common::OrdinalIgnoreCaseLess> temporary_addresses_;

    std::vector<EmailSendFirmRowViewModel*> firms_;
    std::vector<EmailReportChoiceViewModel*> inline_reports_;
    std::string summary_text_;
    std::string progress_text_;
    bool sending_ = false;
    bool writing_log_ = false;
    bool has_sent_ = false;
    //! Messages sent and not sent by the window's sends, real ones [0] and in test mode [1].
    std::array<std::pair<int, int>, 2> sent_and_failed_{};
    std::optional<std::string> last_result_summary_;

    std::optional<std::stop_source> suggestion_source_;
    std::unique_ptr<std::stop_callback<std::function<void()>>> suggestion_link_;
    int suggestion_generation_ = 0;
    std::vector<EmailSendFirmRowViewModel*> suggestion_rows_;  //!< the rows the current load reads for
    std::vector<std::shared_ptr<SagaLoad>> saga_loads_;        //!< loads whose threads were not joined yet

    std::optional<std::stop_source> stop_source_;  //!< the running send's
    std::unique_ptr<SendJob> send_;                //!< the running send, from its start to its end
    std::jthread send_worker_;
    std::jthread log_worker_;

    app::Command* open_settings_command_ = nullptr;
    app::Command* save_report_choice_command_ = nullptr;
    app::Command* send_command_ = nullptr;
    app::Command* cancel_send_command_ = nullptr;
};

}  // namespace tallyvane::ui
