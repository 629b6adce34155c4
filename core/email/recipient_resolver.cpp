/*
 * Decides who receives a firm's reports from a stored confirmation, the firm's tax id and an
 * optional Saga address. Resolve compares tax ids first, then parses the stored list, and turns to
 * the Saga address when that list gives nothing usable. Address syntax is read by small scanners
 * that return the position after what they accepted, so IsValidAddress can chain local part, "@"
 * and domain over one text. No state is kept between calls: everything comes in as arguments and
 * results are returned by value.
 */
#include "core/email/recipient_resolver.h"

#include <algorithm>

#include "core/common/domain_name.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/common/utf8.h"
#include "core/email/email_settings.h"

namespace tallyvane::email {

namespace {

constexpr std::string_view kSeparators = ";, \t\r\n";

//! A character of the address read at `at`: none for bytes that are not UTF-8.
std::optional<common::Utf8Char> CharAt(std::string_view text, std::size_t at) {
    // Well-formed UTF-8 needs at least two bytes from 0x80 up, so a single byte with such a code
    // point is one that did not decode.
    const common::Utf8Char c = common::DecodeUtf8At(text, at);
    if (c.length == 1 && c.code_point >= 0x80) return std::nullopt;
    return c;
}

//! Letters beyond ASCII, as international addresses carry them; never
//! control characters or white space.
bool IsInternational(char32_t c) { return c >= 0xA0 && !common::IsWhiteSpace(c); }

bool IsLocalAtomChar(char32_t c) {
    if (c < 0x80) {
        // The cast loses nothing because c is below 0x80 here. The dot is left out of the set on
        // purpose: SkipDotAtom handles it before asking.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("!#$%&'*+-/=?^_`{|}~").find(static_cast<char>(c)) != std::string_view::npos;
    }
    return IsInternational(c);
}

bool IsDomainAtomChar(char32_t c) {
    if (c < 0x80) {
        // An underscore passes at this stage. With letters beyond ASCII in the same domain,
        // DomainProblem has the final word, as for "firmă_x.ro".
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    }
    return IsInternational(c);
}

//! Atoms of the allowed characters joined by single dots, from `at` up to
//! the first other character; the position after it, or none when the run is
//! empty, starts or ends with a dot or has two dots in a row.
template <typename IsAtomChar>
std::optional<std::size_t> SkipDotAtom(std::string_view text, std::size_t at, IsAtomChar is_atom_char) {
    // True while the last character read belongs to an atom. In "ion..popescu" the first dot
    // clears it and the second finds it false, so the run is refused; in "ion.@" the loop stops at
    // "@" with it still false, with the same result.
    bool atom_open = false;
    while (at < text.size()) {
        if (text[at] == '.') {
            if (!atom_open) return std::nullopt;
            atom_open = false;
            ++at;
            continue;
        }
        const auto c = CharAt(text, at);
        if (!c) return std::nullopt;
        // Not an error yet: the caller judges whether the character that ended the run may stand
        // there.
        if (!is_atom_char(c->code_point)) break;
        atom_open = true;
        at += c->length;
    }
    if (!atom_open) return std::nullopt;
    return at;
}

//! A quoted local part from the opening quote at `at`; the position after the closing quote.
std::optional<std::size_t> SkipQuoted(std::string_view text, std::size_t at) {
    for (++at; at < text.size();) {
        const auto c = CharAt(text, at);
        if (!c) return std::nullopt;
        if (c->code_point == '"') return at + 1;
        if (c->code_point == '\\') {
            // A backslash must be followed by one printable ASCII character or a space. Bytes of
            // multi-byte characters fail one of the two comparisons whether char is signed or not.
            if (at + 1 >= text.size() || text[at + 1] < ' ' || text[at + 1] > '~') return std::nullopt;
            at += 2;
            continue;
        }
        if (c->code_point < ' ' || c->code_point == 0x7F || (c->code_point >= 0x80 && !IsInternational(c->code_point)))
            return std::nullopt;
        at += c->length;
    }
    return std::nullopt;
}

//! A bracketed domain literal from "[" at `at`; the position after "]".
std::optional<std::size_t> SkipDomainLiteral(std::string_view text, std::size_t at) {
    for (++at; at < text.size(); ++at) {
        const char c = text[at];
        if (c == ']') return at + 1;
        // Only the characters are checked; the content is not read as an IP address.
        if (c < '!' || c > '~' || c == '[' || c == '\\') return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

RecipientResolution RecipientResolver::Resolve(std::string_view identity_key, std::string_view current_cif,
                                               const std::optional<std::string>& saga_address,
                                               const EmailSettings& settings,
                                               const std::optional<std::string>& office_address) {
    std::optional<std::string> suggestion;
    if (saga_address && !common::IsBlank(*saga_address)) suggestion = common::Trim(*saga_address);
    const auto warning_for_suggestion = [&] {
        return suggestion ? OfficeWarningFor(*suggestion, identity_key, settings, office_address) : std::nullopt;
    };

    if (const FirmRecipient* stored = settings.RecipientFor(identity_key)) {
        // This comes before parsing, so a list confirmed under another tax id gives no addresses,
        // whatever it holds.
        if (!SameCif(stored->cif, current_cif)) {
            return {RecipientState::CifChanged, {}, suggestion, warning_for_suggestion()};
        }
        ParsedAddresses parsed = TryParseAddresses(stored->addresses);
        // A list that is refused or empty falls through to the Saga address below, and its parse
        // error is not passed on.
        if (parsed.Ok() && !parsed.addresses.empty()) {
            std::optional<std::string> warning;
            for (const std::string& address : parsed.addresses) {
                // The first address that earns a warning ends the loop. For a confirmed list the
                // warning concerns these addresses, not the suggestion.
                if ((warning = OfficeWarningFor(address, identity_key, settings, office_address))) break;
            }
            return {RecipientState::Confirmed, std::move(parsed.addresses), suggestion, warning};
        }
    }
    if (suggestion) return {RecipientState::Suggested, {}, suggestion, warning_for_suggestion()};
    return {};
}

RecipientResolver::ParsedAddresses RecipientResolver::TryParseAddresses(std::string_view text) {
    ParsedAddresses parsed;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(kSeparators, at);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find_first_of(kSeparators, start);
        if (end == std::string_view::npos) end = text.size();
        at = end;
        const std::string piece = common::Trim(text.substr(start, end - start));
        if (piece.empty()) continue;
        if (!IsValidAddress(piece)) {
            // Addresses accepted before the bad one are dropped as well, so a caller never gets
            // part of a list.
            parsed.addresses.clear();
            parsed.error = "„" + piece + "” nu este o adresă de e-mail validă.";
            return parsed;
        }
        if (auto problem = DomainProblem(piece, false)) {
            parsed.addresses.clear();
            parsed.error = std::move(problem);
            return parsed;
        }
        const bool repeated = std::any_of(parsed.addresses.begin(), parsed.addresses.end(), [&](const std::string& a) {
            return common::EqualsOrdinalIgnoreCase(a, piece);
        });
        if (!repeated) parsed.addresses.push_back(piece);
    }
    return parsed;
}

bool RecipientResolver::IsValidAddress(std::string_view text) {
    if (common::IsBlank(text)) return false;
    std::optional<std::size_t> at = text.front() == '"' ? SkipQuoted(text, 0) : SkipDotAtom(text, 0, IsLocalAtomChar);
    if (!at || *at >= text.size() || text[*at] != '@') return false;
    const std::size_t domain_start = *at + 1;
    if (domain_start >= text.size()) return false;
    at = text[domain_start] == '[' ? SkipDomainLiteral(text, domain_start)
                                   : SkipDotAtom(text, domain_start, IsDomainAtomChar);
    if (!at || *at != text.size()) return false;
    const std::string_view domain = text.substr(domain_start);
    return domain.find('.') != std::string_view::npos && domain.front() != '.' && domain.back() != '.';
}

std::optional<std::string> RecipientResolver::DomainProblem(std::string_view address, bool sender) {
    // A quoted local part may itself hold "@", so the last one is taken: "a@b"@alfa.ro has the
    // domain alfa.ro.
    const std::size_t at = address.rfind('@');
    if (at == std::string_view::npos || at + 1 >= address.size() || address[at + 1] == '[') return std::nullopt;
    const std::string_view domain = address.substr(at + 1);
    // Only the existence of an ASCII form matters here; the converted domain is discarded and the
    // address stays as typed.
    if (common::DomainToAscii(domain)) return std::nullopt;
    return std::string(sender ? "Adresa de expediere „" : "Adresa „") + std::string(address) + "” nu poate fi " +
           "folosită: domeniul ei („" + std::string(domain) +
           "”) nu poate fi scris în forma pe care o cer serverele de e-mail pentru domeniile cu diacritice (IDNA), "
           "fiindcă are caractere care nu pot sta într-un nume de domeniu sau o parte prea lungă. Nu i se poate "
           "trimite nimic: " +
           (sender ? "folosiți adresa de expediere corectă." : "cereți clientului adresa corectă.");
}

std::string RecipientResolver::NormalizeCif(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const common::Utf8Char c = common::DecodeUtf8At(text, at);
        if (!common::IsWhiteSpace(c.code_point)) compact.append(text.substr(at, c.length));
        at += c.length;
    }
    std::string upper = common::ToUpperInvariant(compact);
    // The prefix is looked for after blanks are gone and letters raised, so "ro 123" becomes
    // "RO123" and then "123". A bare "RO" becomes empty, which SameCif treats as no tax id.
    if (upper.size() >= 2 && upper.starts_with("RO")) upper.erase(0, 2);
    return upper;
}

bool RecipientResolver::SameCif(std::string_view stored, std::string_view current) {
    const std::string normalized = NormalizeCif(stored);
    return !normalized.empty() && normalized == NormalizeCif(current);
}

std::optional<std::string> RecipientResolver::OfficeWarningFor(std::string_view address, std::string_view identity_key,
                                                               const EmailSettings& settings,
                                                               const std::optional<std::string>& office_address) {
    if (common::IsBlank(address)) return std::nullopt;
    const std::string trimmed = common::Trim(address);
    const auto same_as = [&](std::string_view own) {
        return !common::IsBlank(own) && common::EqualsOrdinalIgnoreCase(trimmed, common::Trim(own));
    };
    // Tested before the Saga lookup, so this warning wins when both would apply.
    if (same_as(settings.from_address) || same_as(settings.user_name) || (office_address && same_as(*office_address)))
        return std::string(kOfficeAddressWarning);
    if (const auto* firms = settings.saga_email_seen.Find(common::ToLowerInvariant(trimmed))) {
        // One other firm is enough, even if the firm asked about is not in the list. Its own key
        // does not count, in whatever letter case.
        const bool elsewhere = std::any_of(firms->begin(), firms->end(), [&](const std::string& key) {
            return !common::EqualsOrdinalIgnoreCase(key, identity_key);
        });
        if (elsewhere) return std::string(kSharedAddressWarning);
    }
    return std::nullopt;
}

}  // namespace tallyvane::email
