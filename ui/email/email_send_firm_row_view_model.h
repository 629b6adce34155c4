#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/email/firm_mail_plan.h"
#include "core/email/offset_date_time.h"
#include "core/email/recipient_resolution.h"

namespace tallyvane::app {
class Command;
}

namespace tallyvane::ui {

class EmailAttachmentRowViewModel;

//! One client firm of a run in the send window: its mail plan, where its recipients stand, which of
//! its files go, whether it is ticked, the inputs that confirm an address, the outcome of the last
//! send and a status line. The send view model sets the resolution and the results; the row keeps its
//! own rule that a firm that cannot be sent is never ticked.
class EmailSendFirmRowViewModel final : public QObject {
    Q_OBJECT

public:
    //! What the two confirm commands call: the row and the address text to confirm.
    using ConfirmHandler = std::function<void(EmailSendFirmRowViewModel&, const std::string&)>;

    EmailSendFirmRowViewModel(email::FirmMailPlanPtr plan, std::int64_t max_message_bytes,
                              std::optional<email::OffsetDateTime> last_real_send_at, std::int64_t text_bytes,
                              QObject* parent = nullptr);

    const email::FirmMailPlanPtr& Plan() const { return plan_; }
    const std::vector<EmailAttachmentRowViewModel*>& Attachments() const { return attachments_; }
    const email::RecipientResolution& Resolution() const { return resolution_; }
    void SetResolution(email::RecipientResolution resolution);
    bool IsSelected() const { return selected_; }
    //! Ticks only a row that can send.
    void SetIsSelected(bool selected);
    const std::string& TypedAddress() const { return typed_address_; }
    void SetTypedAddress(std::string text);
    const std::string& ConfirmError() const { return confirm_error_; }
    void SetConfirmError(std::string text);
    const std::string& ResultText() const { return result_text_; }
    void SetResultText(std::string text);
    bool ResultIsError() const { return result_is_error_; }
    void SetResultIsError(bool value);
    std::int64_t MaxMessageBytes() const { return max_message_bytes_; }
    std::int64_t TextBytes() const { return text_bytes_; }
    const std::optional<email::OffsetDateTime>& LastRealSendAt() const { return last_real_send_at_; }
    void SetConfirmHandler(ConfirmHandler handler) { confirm_handler_ = std::move(handler); }

    const std::string& FirmName() const;
    std::string CifText() const;
    std::vector<email::MailAttachment> IncludedAttachments() const;
    bool CanSend() const;
    int PartCount() const;
    bool HasAttachments() const { return plan_->HasAttachments(); }
    bool NeedsConfirmation() const;
    const std::optional<std::string>& Suggestion() const { return resolution_.suggestion; }
    bool HasSuggestion() const { return resolution_.suggestion.has_value() && NeedsConfirmation(); }
    const std::optional<std::string>& OfficeWarning() const { return resolution_.office_warning; }
    bool HasOfficeWarning() const { return resolution_.office_warning.has_value(); }
    bool HasResult() const { return !result_text_.empty(); }
    std::string RecipientText() const;
    std::string StatusLine() const;

    //! Confirms the Saga address; does nothing without one. Made on first use.
    app::Command* ConfirmSuggestionCommand();
    //! Confirms the typed text, blank or not: the handler checks it. Made on first use.
    app::Command* ConfirmTypedCommand();

    //! "0,25 MB", "1,5 MB": mebibytes with two decimals below one, one decimal from one up.
    static std::string FormatMegabytes(std::int64_t bytes);

signals:
    void PropertyChanged(const QString& name);
    //! A file was ticked or unticked.
    void AttachmentsChanged();

private:
    void OnAttachmentsChanged();
    void Notify(const char* name) { emit PropertyChanged(QString::fromLatin1(name)); }

    email::FirmMailPlanPtr plan_;
    std::vector<EmailAttachmentRowViewModel*> attachments_;
    email::RecipientResolution resolution_;
    bool selected_ = false;
    std::string typed_address_;
    std::string confirm_error_;
    std::string result_text_;
    bool result_is_error_ = false;
    std::int64_t max_message_bytes_;
    std::int64_t text_bytes_;
    std::optional<email::OffsetDateTime> last_real_send_at_;
    ConfirmHandler confirm_handler_;
    app::Command* confirm_suggestion_command_ = nullptr;
    app::Command* confirm_typed_command_ = nullptr;
};

}  // namespace tallyvane::ui
