#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "core/email/mail_attachment.h"

namespace tallyvane::ui {

//! One file of a firm's mail plan in the send window, with its "include" tick.
class EmailAttachmentRowViewModel final : public QObject {
    Q_OBJECT

public:
    explicit EmailAttachmentRowViewModel(email::MailAttachment attachment, QObject* parent = nullptr);

    const email::MailAttachment& Attachment() const { return attachment_; }
    bool IsIncluded() const { return included_; }
    void SetIsIncluded(bool included);
    const std::string& FileName() const { return attachment_.file_name; }
    std::string SizeText() const;
    const std::optional<std::string>& PersonalDataNote() const { return attachment_.personal_data_note; }
    bool HasPersonalData() const { return attachment_.personal_data_note.has_value(); }

signals:
    void PropertyChanged(const QString& name);

private:
    email::MailAttachment attachment_;
    bool included_ = true;
};

}  // namespace tallyvane::ui
