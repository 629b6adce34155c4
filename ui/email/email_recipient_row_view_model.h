#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "core/email/firm_recipient.h"

namespace tallyvane::app {
class Command;
}

namespace tallyvane::ui {

//! One firm's confirmed recipients in Settings › E-mail: the addresses as one editable text, the tax id
//! they were confirmed for and whether the firm's tax id has changed since.
class EmailRecipientRowViewModel final : public QObject {
    Q_OBJECT

public:
    //! `current_cif` the firm's tax id as the firm list knows it now; none when the firm is not listed.
    EmailRecipientRowViewModel(const email::FirmRecipient& recipient, std::optional<std::string> current_cif,
                               QObject* parent = nullptr);

    const std::string& IdentityKey() const { return identity_key_; }
    const std::string& FirmName() const { return firm_name_; }
    const std::string& ConfirmedCif() const { return confirmed_cif_; }
    void SetConfirmedCif(std::string cif);
    const std::optional<std::string>& CurrentCif() const { return current_cif_; }
    const email::OffsetDateTime& ConfirmedAt() const { return confirmed_at_; }
    const std::string& Addresses() const { return addresses_; }
    void SetAddresses(std::string addresses);

    bool CifMismatch() const;
    //! "Completați cel puțin o adresă." for none, the parser's refusal, or none.
    std::optional<std::string> Error() const;
    std::string StatusText() const;
    //! Confirms the addresses for the firm's current tax id, now.
    void Reconfirm();
    app::Command* ReconfirmCommand();
    //! The recipient to store: the addresses as parsed, dated now when they were edited.
    email::FirmRecipient ToRecipient() const;

signals:
    void PropertyChanged(const QString& name);

private:
    void Notify(const char* name) { emit PropertyChanged(QString::fromLatin1(name)); }

    std::string identity_key_;
    std::string firm_name_;
    std::string confirmed_cif_;
    std::optional<std::string> current_cif_;
    email::OffsetDateTime confirmed_at_;
    std::string addresses_;
    std::string loaded_addresses_;
    app::Command* reconfirm_command_ = nullptr;
};

}  // namespace tallyvane::ui
