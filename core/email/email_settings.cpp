/*
 * Turns the e-mail settings into a JSON document and back, and answers questions about them, such
 * as whether they suffice for sending. ToJson writes the members in a fixed order; FromJson starts
 * from a fresh record and lays the document's members over it one after another, so that a member
 * the document lacks keeps its fresh value. The reading helpers throw WrongKind at a member they
 * cannot accept, and FromJson turns that into no record at all, never a half-read one. The With...
 * methods leave their receiver as it is and return a changed copy.
 */
#include "core/email/email_settings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/common/json_writer.h"
#include "core/common/printed_order.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/email/json_members.h"
#include "core/email/offset_date_time.h"

namespace tallyvane::email {

namespace {

using Json = nlohmann::ordered_json;

using Members = JsonMembers;

// The security may be a text or a whole number. A missing member leaves the target alone, but a
// null falls through to the integer reader and is refused.
void ReadSecurity(const Json& object, SmtpSecurity& target) {
    const Json* value = Members::Find(object, "security");
    if (value == nullptr) return;
    if (value->is_string()) {
        const auto security = SmtpSecurities::Parse(value->get_ref<const std::string&>());
        if (!security) throw Members::WrongKind{};
        target = *security;
        return;
    }
    // Find has shown that the member exists, so the result can be dereferenced. The number is not
    // checked against the named values: 7 stays 7, counts as unencrypted, and ToJson writes it as
    // 7 again.
    target = static_cast<SmtpSecurity>(*Members::Integer<std::int32_t>(object, "security"));
}

FirmRecipient ReadRecipient(const Json& object) {
    if (!object.is_object()) throw Members::WrongKind{};
    // The earliest moment stands when the element has no confirmedAt, just as missing texts stay
    // empty.
    FirmRecipient recipient{.confirmed_at = OffsetDateTime::Earliest()};
    Members::Take(Members::Text(object, "identityKey"), recipient.identity_key);
    Members::Take(Members::Text(object, "firmName"), recipient.firm_name);
    Members::Take(Members::Text(object, "cif"), recipient.cif);
    Members::Take(Members::Text(object, "addresses"), recipient.addresses);
    Members::Take(Members::Moment(object, "confirmedAt"), recipient.confirmed_at);
    return recipient;
}

// Null elements are dropped, so a list of one object and a null gives one recipient. The
// document's order is kept: nothing is sorted or merged until WithRecipient is called.
void ReadRecipients(const Json& object, std::vector<FirmRecipient>& target) {
    const Json* value = Members::Find(object, "recipients");
    if (value == nullptr || value->is_null()) return;
    if (!value->is_array()) throw Members::WrongKind{};
    std::vector<FirmRecipient> recipients;
    for (const Json& element : *value) {
        if (!element.is_null()) recipients.push_back(ReadRecipient(element));
    }
    target = std::move(recipients);
}

void ReadSagaEmailSeen(const Json& object, SagaEmailSeen& target) {
    const Json* value = Members::Find(object, "sagaEmailSeen");
    if (value == nullptr || value->is_null()) return;
    if (!value->is_object()) throw Members::WrongKind{};
    SagaEmailSeen seen;
    // The ordered JSON type yields the addresses in the order of the document. A null in place of
    // a firm list records the address with no firms.
    for (const auto& [address, firms] : value->items())
        seen.Set(address, Members::Texts(firms).value_or(std::vector<std::string>{}));
    target = std::move(seen);
}

void WriteTexts(common::JsonWriter& w, const std::vector<std::string>& texts) {
    w.BeginArray();
    for (const std::string& text : texts) w.String(text);
    w.EndArray();
}

//! A moment as a string like any other, so that its "+" is escaped as every "+" of the document is.
void WriteMoment(common::JsonWriter& w, const OffsetDateTime& moment) { w.String(moment.ToString()); }

}  // namespace

bool EmailSettings::IsConfigured() const {
    // A host or sender of whitespace alone counts as missing. The port is a signed 32-bit number,
    // so both bounds must be checked: 0 and 65536 are refused, 65535 passes.
    return !common::IsBlank(host) && !common::IsBlank(from_address) && port >= 1 && port <= 65535 &&
           SmtpSecurities::IsEncrypted(security);
}

std::optional<std::string> EmailSettings::SecurityProblem() const {
    if (SmtpSecurities::IsEncrypted(security)) return std::nullopt;
    return std::string(kSecurityProblem);
}

std::int64_t EmailSettings::MaxMessageBytes() const noexcept {
    // The factor is widened to 64 bits before multiplying; in 32 bits 2048 megabytes would already
    // overflow. A limit of 20 gives 20971520, and 0 or -5 counts as 1 and gives 1048576.
    return std::int64_t{std::max(1, max_message_megabytes)} * 1048576;
}

const FirmRecipient* EmailSettings::RecipientFor(std::string_view identity_key) const {
    const auto it = std::find_if(recipients.begin(), recipients.end(), [&](const FirmRecipient& r) {
        return common::EqualsOrdinalIgnoreCase(r.identity_key, identity_key);
    });
    return it == recipients.end() ? nullptr : &*it;
}

// Every entry with the firm's key is left out, so duplicates from a hand-edited document collapse
// into the one new entry.
EmailSettings EmailSettings::WithRecipient(FirmRecipient recipient) const {
    std::vector<FirmRecipient> list;
    list.reserve(recipients.size() + 1);
    for (const FirmRecipient& r : recipients) {
        if (!common::EqualsOrdinalIgnoreCase(r.identity_key, recipient.identity_key)) list.push_back(r);
    }
    list.push_back(std::move(recipient));
    // The new recipient was appended last and the sort is stable, so among equal firm names it
    // comes after the others.
    std::stable_sort(list.begin(), list.end(), [](const FirmRecipient& a, const FirmRecipient& b) {
        return common::PrintedOrder::Names(a.firm_name, b.firm_name);
    });
    EmailSettings copy = *this;
    copy.recipients = std::move(list);
    return copy;
}

std::optional<EmailSettings> EmailSettings::WithSagaEmailSeen(std::string_view identity_key,
                                                              std::string_view address) const {
    std::string key = common::ToLowerInvariant(common::Trim(address));
    if (key.empty()) return std::nullopt;
    const std::vector<std::string>* seen = saga_email_seen.Find(key);
    std::vector<std::string> firms = seen != nullptr ? *seen : std::vector<std::string>{};
    if (std::any_of(firms.begin(), firms.end(),
                    [&](const std::string& k) { return common::EqualsOrdinalIgnoreCase(k, identity_key); })) {
        return std::nullopt;
    }
    // The firm's key is stored in the letter case given, although the check above ignores case.
    firms.emplace_back(identity_key);
    EmailSettings copy = *this;
    copy.saga_email_seen.Set(std::move(key), std::move(firms));
    return copy;
}

// The order of these calls is the order of the members in the file. Moving one changes the text of
// every record, and with it any comparison of texts.
std::string EmailSettings::ToJson() const {
    std::string text;
    common::JsonWriter w(text, common::JsonWriter::Layout::kIndented);
    w.BeginObject();
    w.Name("host");
    w.String(host);
    w.Name("port");
    w.Int(port);
    w.Name("security");
    // A value without a name goes out as its number, which ReadSecurity accepts, so even an
    // unknown security survives a round trip.
    if (const auto name = SmtpSecurities::Name(security)) {
        w.String(*name);
    } else {
        w.Int(static_cast<std::int32_t>(security));
    }
    w.Name("userName");
    w.String(user_name);
    w.Name("fromAddress");
    w.String(from_address);
    w.Name("fromName");
    w.String(from_name);
    w.Name("bccOffice");
    w.Bool(bcc_office);
    w.Name("testMode");
    w.Bool(test_mode);
    w.Name("subject");
    w.String(subject);
    w.Name("body");
    w.String(body);
    w.Name("includedReports");
    WriteTexts(w, included_reports);
    w.Name("attachmentFormats");
    WriteTexts(w, attachment_formats);
    w.Name("maxMessageMegabytes");
    w.Int(max_message_megabytes);
    w.Name("recipients");
    w.BeginArray();
    for (const FirmRecipient& r : recipients) {
        w.BeginObject();
        w.Name("identityKey");
        w.String(r.identity_key);
        w.Name("firmName");
        w.String(r.firm_name);
        w.Name("cif");
        w.String(r.cif);
        w.Name("addresses");
        w.String(r.addresses);
        w.Name("confirmedAt");
        WriteMoment(w, r.confirmed_at);
        w.EndObject();
    }
    w.EndArray();
    w.Name("sagaEmailSeen");
    w.BeginObject();
    for (const auto& [address, firms] : saga_email_seen.Entries()) {
        w.Name(address);
        WriteTexts(w, firms);
    }
    w.EndObject();
    w.Name("firstRealSendAt");
    // An unset moment is written as null and not left out, so the document has the same top-level
    // members for every record.
    if (first_real_send_at) {
        WriteMoment(w, *first_real_send_at);
    } else {
        w.Null();
    }
    w.EndObject();
    return text;
}

std::optional<EmailSettings> EmailSettings::FromJson(std::string_view text) {
    // The last argument turns parser exceptions off: text that is not JSON comes back as a
    // discarded value, tested on the next line.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    try {
        EmailSettings settings;
        Members::Take(Members::Text(document, "host"), settings.host);
        Members::Take(Members::Integer<std::int32_t>(document, "port"), settings.port);
        ReadSecurity(document, settings.security);
        Members::Take(Members::Text(document, "userName"), settings.user_name);
        Members::Take(Members::Text(document, "fromAddress"), settings.from_address);
        Members::Take(Members::Text(document, "fromName"), settings.from_name);
        Members::Take(Members::Flag(document, "bccOffice"), settings.bcc_office);
        Members::Take(Members::Flag(document, "testMode"), settings.test_mode);
        Members::Take(Members::Text(document, "subject"), settings.subject);
        Members::Take(Members::Text(document, "body"), settings.body);
        Members::Take(Members::Texts(document, "includedReports"), settings.included_reports);
        Members::Take(Members::Texts(document, "attachmentFormats"), settings.attachment_formats);
        Members::Take(Members::Integer<std::int32_t>(document, "maxMessageMegabytes"), settings.max_message_megabytes);
        ReadRecipients(document, settings.recipients);
        ReadSagaEmailSeen(document, settings.saga_email_seen);
        // Assigned directly, without Take, because a fresh record has no moment either: missing
        // and null both give none.
        settings.first_real_send_at = Members::Moment(document, "firstRealSendAt");
        return settings;
    } catch (const Members::WrongKind&) {
        return std::nullopt;
    }
}

}  // namespace tallyvane::email
