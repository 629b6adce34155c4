#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/email/email_config_store.h"
#include "core/email/email_settings.h"
#include "core/email/mail_template_values.h"
#include "core/email/smtp_failure.h"
#include "core/models/firm_info.h"

namespace tallyvane::app {
class Command;
class IAnalyticsService;
class IUiDispatcher;
class UiPostBox;
}  // namespace tallyvane::app
namespace tallyvane::email {
class ISmtpTransport;
}
namespace tallyvane::reports {
class IReportGenerator;
}

namespace tallyvane::ui {

class EmailRecipientRowViewModel;
class EmailReportChoiceViewModel;

//! What Settings › E-mail works with.
struct EmailSettingsContext {
    std::shared_ptr<email::EmailConfigStore> store;
    std::shared_ptr<email::ISmtpTransport> transport;
    std::vector<std::shared_ptr<reports::IReportGenerator>> reports;  //!< the report catalogue
    std::shared_ptr<app::IAnalyticsService> analytics;                //!< none sends no usage event
    //! Asks the user a yes/no question ("Setări › E-mail"); none answers nothing.
    std::function<bool(const std::string& question)> confirm;
};

//! Settings › E-mail: an editable copy of the office's SMTP settings, the templates with a preview, the
//! reports sent to clients and the confirmed recipients of each firm; the connection test and the test
//! message, run with the values as typed and never saved; the trust question for a configuration
//! another account made; and the tab's checks and save for the settings window.
//!
//! Lives on the UI thread; only the SMTP exchange of a test runs on a worker of its own, which
//! destroying the view model stops and waits for.
class EmailSettingsViewModel final : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view kExampleHost = "smtp.gmail.com";
    static constexpr std::string_view kExampleClient = "contabilitate@client.ro";
    static constexpr std::chrono::seconds kTestLimit{60};

    //! `firms` the firms of the list, none: none. `today` none: the computer's date. `dispatcher`
    //! none: the Qt event loop, delivering to this view model.
    EmailSettingsViewModel(EmailSettingsContext context, std::vector<models::FirmInfoPtr> firms,
                           std::string office_name, std::function<std::chrono::year_month_day()> today = nullptr,
                           app::IUiDispatcher* dispatcher = nullptr, QObject* parent = nullptr);
    ~EmailSettingsViewModel() override;

    // The fields of the tab.
    const std::string& Host() const { return host_; }
    void SetHost(std::string value);
    const std::string& PortText() const { return port_text_; }
    void SetPortText(std::string value);
    static const std::vector<std::string>& SecurityOptions();
    int SecurityIndex() const { return security_index_; }
    //! Moves a port left at the other choice's usual value (465, 587) along with it.
    void SetSecurityIndex(int index);
    const std::string& UserName() const { return user_name_; }
    void SetUserName(std::string value) { Set(user_name_, std::move(value), "UserName"); }
    const std::string& Password() const { return password_; }
    void SetPassword(std::string value) { Set(password_, std::move(value), "Password"); }
    //! What becomes of the saved password: kept, unreadable, for another server, or not sent to the
    //! server or port typed now (the sealed password goes only to the one it was saved for).
    const std::string& PasswordStatus() const { return password_status_; }
    const std::string& FromAddress() const { return from_address_; }
    void SetFromAddress(std::string value);
    const std::string& FromName() const { return from_name_; }
    void SetFromName(std::string value);
    bool BccOffice() const { return bcc_office_; }
    void SetBccOffice(bool value) { Set(bcc_office_, value, "BccOffice"); }
    bool TestMode() const { return test_mode_; }
    void SetTestMode(bool value);
    bool AttachXlsx() const { return attach_xlsx_; }
    void SetAttachXlsx(bool value) { Set(attach_xlsx_, value, "AttachXlsx"); }
    const std::string& Subject() const { return subject_; }
    void SetSubject(std::string value);
    const std::string& Body() const { return body_; }
    void SetBody(std::string value);
    int SubjectCaret() const { return subject_caret_; }
    void SetSubjectCaret(int value) { Set(subject_caret_, value, "SubjectCaret"); }
    int BodyCaret() const { return body_caret_; }
    void SetBodyCaret(int value) { Set(body_caret_, value, "BodyCaret"); }
    const std::string& Cabinet() const { return cabinet_; }
    void SetCabinet(std::string value);
    const std::vector<EmailReportChoiceViewModel*>& Reports() const { return reports_; }
    const std::vector<EmailRecipientRowViewModel*>& Recipients() const { return recipients_; }
    EmailRecipientRowViewModel* SelectedRecipient() const { return selected_recipient_; }
    void SetSelectedRecipient(EmailRecipientRowViewModel* row);
    const models::FirmInfoPtr& FirmToAdd() const { return firm_to_add_; }
    void SetFirmToAdd(models::FirmInfoPtr firm);
    const std::optional<email::TrustRequest>& PendingTrust() const { return pending_trust_; }
    const std::string& LoadWarning() const { return load_warning_; }
    const std::string& TestResultText() const { return test_result_text_; }
    bool TestResultIsError() const { return test_result_is_error_; }
    bool IsTesting() const { return testing_; }

    // What the tab derives.
    std::optional<std::string> TemplateError() const;
    bool HasTemplateError() const { return TemplateError().has_value(); }
    email::MailTemplateValues PreviewValues() const;
    std::string PreviewFrom() const;
    std::string PreviewSubject() const;
    std::string PreviewBody() const;
    std::string IncludedSummary() const;
    std::vector<models::FirmInfoPtr> AvailableFirms() const;
    bool HasNoRecipients() const { return recipients_.empty(); }
    bool HasSelectedRecipient() const { return selected_recipient_ != nullptr; }
    bool CanTrust() const { return pending_trust_.has_value(); }
    std::string TrustButtonText() const;
    //! A password typed, or settings that differ from those loaded.
    bool IsDirty() const;

    // The settings window's part.
    //! (Re)reads the store and fills every field; the typed password is left alone.
    void LoadFromStore();
    //! None, or the text that keeps the settings window from saving.
    std::optional<std::string> Validate() const;
    //! Writes the settings and a typed password; none, or the store's refusal.
    std::optional<std::string> Save();
    //! The settings as the tab shows them, unchecked.
    email::EmailSettings BuildUnchecked() const;
    //! The first problem of the server fields; none when they can be used.
    std::optional<std::string> ValidateServer() const;

    void InsertSubjectToken(const std::string& token);
    void InsertBodyToken(const std::string& token);
    void ResetTemplate();
    void AddRecipient();
    void RemoveRecipient();
    //! Tests the connection (`with_message` false) or sends the test message, on a worker; the
    //! result line follows, and TestEnded.
    void RunProbe(bool with_message);
    void Trust();

    app::Command* TrustCommand();
    app::Command* ResetTemplateCommand();
    app::Command* AddRecipientCommand();
    app::Command* RemoveRecipientCommand();
    app::Command* TestConnectionCommand();
    app::Command* SendProbeCommand();

    static int SecurityToIndex(email::SmtpSecurity security);
    static email::SmtpSecurity IndexToSecurity(int index);
    static std::string DescribeSecret(email::SmtpSecretState state);
    //! The text with the token at the caret (clamped), and the caret just after it.
    static std::pair<std::string, int> Insert(const std::string& text, int caret, const std::string& token);

signals:
    void PropertyChanged(const QString& name);
    //! A connection test or test message has ended.
    void TestEnded();

private:
    void Notify(const char* name) { emit PropertyChanged(QString::fromLatin1(name)); }
    template <typename T>
    bool Set(T& field, T value, const char* name) {
        if (field == value) return false;
        field = std::move(value);
        Notify(name);
        return true;
    }
    void SetPendingTrust(std::optional<email::TrustRequest> request);
    //! The password line for the saved password's state and the server and port typed now.
    void RefreshPasswordStatus();
    void SetTesting(bool testing);
    void FinishProbe(bool with_message, email::SmtpSecurity security, std::optional<email::SmtpFailure> failure);
    void ClearRecipients();

    EmailSettingsContext context_;
    std::vector<models::FirmInfoPtr> firms_;
    std::function<std::chrono::year_month_day()> today_;
    std::unique_ptr<app::IUiDispatcher> own_dispatcher_;
    std::shared_ptr<app::UiPostBox> post_box_;
    email::EmailSettings loaded_;
    std::string saved_snapshot_;

    std::string host_;
    std::string port_text_ = "587";
    int security_index_ = 1;
    std::string user_name_;
    std::string password_;
    email::SmtpSecretState secret_state_ = email::SmtpSecretState::Missing;  //!< of the settings saved
    std::string password_status_;
    std::string from_address_;
    std::string from_name_;
    bool bcc_office_ = true;
    bool test_mode_ = true;
    bool attach_xlsx_ = false;
    std::string subject_;
    std::string body_;
    int subject_caret_ = 0;
    int body_caret_ = 0;
    std::string cabinet_;
    std::vector<EmailReportChoiceViewModel*> reports_;
    std::vector<EmailRecipientRowViewModel*> recipients_;
    EmailRecipientRowViewModel* selected_recipient_ = nullptr;
    models::FirmInfoPtr firm_to_add_;
    std::optional<email::TrustRequest> pending_trust_;
    std::string load_warning_;
    std::string test_result_text_;
    bool test_result_is_error_ = false;
    bool testing_ = false;
    std::optional<std::stop_source> probe_stop_;
    std::jthread probe_worker_;

    app::Command* trust_command_ = nullptr;
    app::Command* reset_template_command_ = nullptr;
    app::Command* add_recipient_command_ = nullptr;
    app::Command* remove_recipient_command_ = nullptr;
    app::Command* test_connection_command_ = nullptr;
    app::Command* send_probe_command_ = nullptr;
};

}  // namespace tallyvane::ui
