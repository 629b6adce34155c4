#include "ui/email/email_attachment_row_view_model.h"

#include "ui/email/email_send_firm_row_view_model.h"

namespace tallyvane::ui {

EmailAttachmentRowViewModel::EmailAttachmentRowViewModel(email::MailAttachment attachment, QObject* parent)
    : QObject(parent), attachment_(std::move(attachment)) {}

void EmailAttachmentRowViewModel::SetIsIncluded(bool included) {
    if (included_ == included) return;
    included_ = included;
    emit PropertyChanged("IsIncluded");
}

std::string EmailAttachmentRowViewModel::SizeText() const {
    return EmailSendFirmRowViewModel::FormatMegabytes(attachment_.bytes);
}

}  // namespace tallyvane::ui
