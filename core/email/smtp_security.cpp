/*
 * Converts SmtpSecurity to and from its settings text, with one table of names serving both
 * directions.
 */
#include "core/email/smtp_security.h"

#include <charconv>

#include "core/common/text_case.h"

namespace tallyvane::email {

namespace {

// The position is the enum value, so the order must follow SmtpSecurity: Name(StartTls) reads
// index 1, and Parse turns a match at index 1 back into StartTls.
constexpr std::string_view kNames[] = {"SslOnConnect", "StartTls", "None"};

}  // namespace

bool SmtpSecurities::IsEncrypted(SmtpSecurity security) noexcept {
    return security == SmtpSecurity::SslOnConnect || security == SmtpSecurity::StartTls;
}

std::optional<std::string_view> SmtpSecurities::Name(SmtpSecurity security) noexcept {
    const auto value = static_cast<std::int32_t>(security);
    if (value < 0 || value >= static_cast<std::int32_t>(std::size(kNames))) return std::nullopt;
    return kNames[value];
}

std::optional<SmtpSecurity> SmtpSecurities::Parse(std::string_view text) noexcept {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        if (common::EqualsOrdinalIgnoreCase(text, kNames[i])) return static_cast<SmtpSecurity>(i);
    }
    std::int32_t number = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, number);
    // The whole text must be one number that fits 32 bits: "2x" stops before the end and is
    // refused, while "7" passes though it has no name.
    if (first == last || error != std::errc() || end != last) return std::nullopt;
    return static_cast<SmtpSecurity>(number);
}

}  // namespace tallyvane::email
