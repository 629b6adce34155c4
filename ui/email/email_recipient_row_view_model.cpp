#include "ui/email/email_recipient_row_view_model.h"

#include "app/viewmodel/command.h"
#include "core/common/text.h"
#include "core/email/recipient_resolver.h"

namespace tallyvane::ui {

using email::RecipientResolver;

EmailRecipientRowViewModel::EmailRecipientRowViewModel(const email::FirmRecipient& recipient,
                                                       std::optional<std::string> current_cif, QObject* parent)
    : QObject(parent),
      identity_key_(recipient.identity_key),
      firm_name_(recipient.firm_name),
      confirmed_cif_(recipient.cif),
      current_cif_(std::move(current_cif)),
      confirmed_at_(recipient.confirmed_at),
      addresses_(recipient.addresses),
      loaded_addresses_(recipient.addresses) {}

void EmailRecipientRowViewModel::SetConfirmedCif(std::string cif) {
    if (confirmed_cif_ == cif) return;
    confirmed_cif_ = std::move(cif);
    Notify("ConfirmedCif");
    Notify("CifMismatch");
    Notify("StatusText");
}

void EmailRecipientRowViewModel::SetAddresses(std::string addresses) {
    if (addresses_ == addresses) return;
    addresses_ = std::move(addresses);
    Notify("Addresses");
    Notify("StatusText");
    Notify("Error");
}

bool EmailRecipientRowViewModel::CifMismatch() const {
    return current_cif_ && !RecipientResolver::SameCif(confirmed_cif_, *current_cif_);
}

std::optional<std::string> EmailRecipientRowViewModel::Error() const {
    if (common::IsBlank(addresses_)) return "Completați cel puțin o adresă.";
    auto parsed = RecipientResolver::TryParseAddresses(addresses_);
    if (!parsed.Ok()) return parsed.error;
    return std::nullopt;
}

std::string EmailRecipientRowViewModel::StatusText() const {
    if (auto error = Error()) return *error;
    if (current_cif_ && RecipientResolver::NormalizeCif(*current_cif_).empty())
        return "Firma nu are CIF în Saga: adresa se confirmă din nou în fereastra de trimitere, la fiecare trimitere";
    if (!CifMismatch()) return "Confirmat pentru CIF " + confirmed_cif_;
    return "CIF schimbat (confirmat pentru " + confirmed_cif_ + ", acum " + *current_cif_ +
           ") — nu se trimite până nu reconfirmați";
}

void EmailRecipientRowViewModel::Reconfirm() {
    if (!current_cif_) return;
    confirmed_at_ = email::OffsetDateTime::Now();
    SetConfirmedCif(*current_cif_);
}

app::Command* EmailRecipientRowViewModel::ReconfirmCommand() {
    if (reconfirm_command_ == nullptr) reconfirm_command_ = new app::Command([this] { Reconfirm(); }, {}, false, this);
    return reconfirm_command_;
}

email::FirmRecipient EmailRecipientRowViewModel::ToRecipient() const {
    std::string joined;
    for (const std::string& address : RecipientResolver::TryParseAddresses(addresses_).addresses)
        joined += (joined.empty() ? "" : "; ") + address;
    const bool unchanged = common::Trim(addresses_) == common::Trim(loaded_addresses_);
    return {identity_key_, firm_name_, confirmed_cif_, joined,
            unchanged ? confirmed_at_ : email::OffsetDateTime::Now()};
}

}  // namespace tallyvane::ui
