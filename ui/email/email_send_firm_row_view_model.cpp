#include "ui/email/email_send_firm_row_view_model.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>

#include "app/viewmodel/command.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/email/client_mail_plan.h"
#include "core/email/recipient_resolver.h"
#include "ui/email/email_attachment_row_view_model.h"

namespace tallyvane::ui {

namespace {

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    return fmt::format("{}", fmt::join(parts, separator));
}

}  // namespace

EmailSendFirmRowViewModel::EmailSendFirmRowViewModel(email::FirmMailPlanPtr plan, std::int64_t max_message_bytes,
                                                     std::optional<email::OffsetDateTime> last_real_send_at,
                                                     std::int64_t text_bytes, QObject* parent)
    : QObject(parent),
      plan_(std::move(plan)),
      max_message_bytes_(max_message_bytes),
      text_bytes_(text_bytes),
      last_real_send_at_(std::move(last_real_send_at)) {
    for (const email::MailAttachment& attachment : plan_->attachments) {
        auto* row = new EmailAttachmentRowViewModel(attachment, this);
        connect(row, &EmailAttachmentRowViewModel::PropertyChanged, this, [this] { OnAttachmentsChanged(); });
        attachments_.push_back(row);
    }
}

void EmailSendFirmRowViewModel::SetResolution(email::RecipientResolution resolution) {
    if (resolution_ == resolution) return;
    resolution_ = std::move(resolution);
    Notify("Resolution");
    if (!CanSend() && selected_) {
        selected_ = false;
        Notify("IsSelected");
    }
    for (const char* name : {"CanSend", "RecipientText", "HasSuggestion", "Suggestion", "OfficeWarning",
                             "HasOfficeWarning", "NeedsConfirmation", "StatusLine"}) {
        Notify(name);
    }
}

void EmailSendFirmRowViewModel::SetIsSelected(bool selected) {
    selected = selected && CanSend();
    if (selected_ == selected) return;
    selected_ = selected;
    Notify("IsSelected");
}

void EmailSendFirmRowViewModel::SetTypedAddress(std::string text) {
    if (typed_address_ == text) return;
    typed_address_ = std::move(text);
    Notify("TypedAddress");
}

void EmailSendFirmRowViewModel::SetConfirmError(std::string text) {
    if (confirm_error_ == text) return;
    confirm_error_ = std::move(text);
    Notify("ConfirmError");
}

void EmailSendFirmRowViewModel::SetResultText(std::string text) {
    if (result_text_ == text) return;
    result_text_ = std::move(text);
    Notify("ResultText");
    Notify("HasResult");
}

void EmailSendFirmRowViewModel::SetResultIsError(bool value) {
    if (result_is_error_ == value) return;
    result_is_error_ = value;
    Notify("ResultIsError");
}

void EmailSendFirmRowViewModel::OnAttachmentsChanged() {
    if (!CanSend() && selected_) {
        selected_ = false;
        Notify("IsSelected");
    }
    Notify("CanSend");
    Notify("StatusLine");
    Notify("IncludedAttachments");
    emit AttachmentsChanged();
}

const std::string& EmailSendFirmRowViewModel::FirmName() const { return plan_->firm->name; }

std::string EmailSendFirmRowViewModel::CifText() const {
    return common::IsBlank(plan_->firm->cif) ? std::string() : "CIF " + plan_->firm->cif;
}

std::vector<email::MailAttachment> EmailSendFirmRowViewModel::IncludedAttachments() const {
    std::vector<email::MailAttachment> included;
    for (const EmailAttachmentRowViewModel* row : attachments_) {
        if (row->IsIncluded()) included.push_back(row->Attachment());
    }
    return included;
}

bool EmailSendFirmRowViewModel::CanSend() const {
    if (!resolution_.CanSend()) return false;
    for (const EmailAttachmentRowViewModel* row : attachments_) {
        if (row->IsIncluded()) return true;
    }
    return false;
}

int EmailSendFirmRowViewModel::PartCount() const {
    const auto included = IncludedAttachments();
    if (included.empty()) return 0;
    return static_cast<int>(email::ClientMailPlan::Split(included, max_message_bytes_, text_bytes_).size());
}

bool EmailSendFirmRowViewModel::NeedsConfirmation() const {
    return resolution_.state != email::RecipientState::Confirmed && plan_->HasAttachments();
}

std::string EmailSendFirmRowViewModel::RecipientText() const {
    switch (resolution_.state) {
        case email::RecipientState::Confirmed: return "Către: " + Join(resolution_.addresses, "; ");
        case email::RecipientState::CifChanged:
            if (!email::RecipientResolver::NormalizeCif(plan_->firm->cif).empty())
                return "Adresa a fost confirmată pentru alt CIF — confirmați din nou.";
            return "Firma nu are CIF în Saga, deci adresa nu poate fi legată de un client anume: confirmați-o pentru "
                   "această trimitere.";
        case email::RecipientState::Suggested:
            return "Adresă neconfirmată. Saga are trecută adresa de mai jos — nu se trimite până nu o confirmați.";
        default: return "Fără adresă confirmată — scrieți adresa clientului și apăsați „Confirmă”.";
    }
}

std::string EmailSendFirmRowViewModel::StatusLine() const {
    std::vector<std::string> parts;
    if (!plan_->CollidingFiles().empty()) {
        parts.push_back("Nu se trimite " + Join(plan_->CollidingFiles(), ", ") +
                        ": același fișier a fost scris în această rulare și pentru altă firmă (folderele de ieșire "
                        "coincid), deci nu se știe al cui raport conține.");
    }
    if (!plan_->HasAttachments()) {
        parts.emplace_back(
            "Nu s-a generat niciun raport dintre cele care se trimit clienților — firma nu primește mesaj.");
    } else if (!resolution_.CanSend()) {
        parts.emplace_back("Nu se trimite până nu confirmați adresa.");
    }
    const auto included = IncludedAttachments();
    if (plan_->HasAttachments()) {
        std::string count = std::to_string(included.size()) + " din " + std::to_string(plan_->attachments.size()) +
                            " fișiere · " + FormatMegabytes(email::MailAttachment::TotalBytes(included));
        const int parts_needed = PartCount();
        if (parts_needed > 1) count += " · se trimite în " + std::to_string(parts_needed) + " mesaje";
        parts.push_back(std::move(count));
    }
    if (!plan_->missing.empty()) parts.push_back("Incomplet: nu s-au generat " + Join(plan_->missing, ", ") + ".");
    if (!email::ClientMailPlan::TooLarge(included, max_message_bytes_, text_bytes_).empty())
        parts.emplace_back("Un fișier depășește singur limita de mesaj; serverul îl poate refuza.");
    if (last_real_send_at_) {
        const auto local = email::OffsetDateTime::Local(last_real_send_at_->Instant());
        const auto seconds = std::chrono::floor<std::chrono::seconds>(local.clock);
        parts.push_back("Deja trimis pentru această perioadă la " +
                        common::RoCulture::Format(seconds, "dd.MM.yyyy HH:mm") + ".");
    }
    return Join(parts, " ");
}

app::Command* EmailSendFirmRowViewModel::ConfirmSuggestionCommand() {
    if (confirm_suggestion_command_ == nullptr) {
        confirm_suggestion_command_ = new app::Command(
            [this] {
                // A copy: the handler replaces the resolution the suggestion lives in.
                const std::optional<std::string> suggestion = resolution_.suggestion;
                if (suggestion && confirm_handler_) confirm_handler_(*this, *suggestion);
            },
            {}, false, this);
    }
    return confirm_suggestion_command_;
}

app::Command* EmailSendFirmRowViewModel::ConfirmTypedCommand() {
    if (confirm_typed_command_ == nullptr) {
        confirm_typed_command_ = new app::Command(
            [this] {
                const std::string typed = typed_address_;
                if (confirm_handler_) confirm_handler_(*this, typed);
            },
            {}, false, this);
    }
    return confirm_typed_command_;
}

std::string EmailSendFirmRowViewModel::FormatMegabytes(std::int64_t bytes) {
    const double megabytes = static_cast<double>(bytes) / 1024.0 / 1024.0;
    const int decimals = bytes < 1048576 ? 2 : 1;
    const double scale = decimals == 2 ? 100.0 : 10.0;
    // std::round goes half away from zero, as the culture's number format does.
    const auto scaled = static_cast<std::int64_t>(std::round(megabytes * scale));
    const std::int64_t whole = scaled / static_cast<std::int64_t>(scale);
    std::string fraction = std::to_string(scaled % static_cast<std::int64_t>(scale));
    while (static_cast<int>(fraction.size()) < decimals) fraction.insert(0, "0");
    return std::to_string(whole) + "," + fraction + " MB";
}

}  // namespace tallyvane::ui
