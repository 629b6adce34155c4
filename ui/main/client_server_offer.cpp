/*
 * Reads the endpoint a local Saga folder points to, decides whether it may be offered, and words
 * the questions put to the user. ReadEndpoint takes the first line of the folder's configuration
 * file, parses it and passes it through IsAcceptableEndpoint, which checks host and path
 * separately and then the whole text. The question functions insert server and endpoint as given,
 * so they rely on that check having been made first. Nothing here keeps state.
 */
#include "ui/main/client_server_offer.h"

#include "app/telemetry/autoswitch_dismissal.h"

#include "core/common/text.h"
#include "core/common/utf8.h"
#include "core/connection/client_server_endpoint.h"
#include "platform/ip_address.h"

namespace tallyvane::ui {

namespace {

//! Well-formed UTF-8 without control characters (C0, DEL, C1) or the marks that reorder how a
//! line reads (bidirectional embeddings, overrides and isolates), so what is shown is what is stored.
bool IsPrintableUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const common::Utf8Char c = common::DecodeUtf8At(text, at);
        // Encoding the decoded character again must give the same bytes. A stray 0xFF fails,
        // because no character's UTF-8 contains that byte.
        std::string again;
        common::AppendUtf8(again, c.code_point);
        if (again != text.substr(at, c.length)) return false;
        const char32_t p = c.code_point;
        // Being well formed is not enough: the bytes C2 85 are valid UTF-8 for U+0085, a control
        // character, and are refused here.
        if (p < 0x20 || (p >= 0x7F && p <= 0x9F)) return false;
        if ((p >= 0x202A && p <= 0x202E) || (p >= 0x2066 && p <= 0x2069) || p == 0x200E || p == 0x200F) return false;
        // Surrogates and values past the last code point are refused by number, so the result does
        // not depend on the decoder and encoder rejecting them.
        if ((p >= 0xD800 && p <= 0xDFFF) || p > 0x10FFFF) return false;
        at += c.length;
    }
    return true;
}

//! Letters, digits and hyphens in dot-separated labels of 1 to 63 characters, none starting or
//! ending with a hyphen.
bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > ClientServerOffer::kMaxHostLength) return false;
    // Counts the characters of the current label and returns to 0 at each dot.
    std::size_t label = 0;
    char previous = '.';
    for (const char c : host) {
        if (c == '.') {
            // Refuses an empty label, as in "a..b" or a leading dot, and a label ending in a
            // hyphen, as in "a-.b".
            if (label == 0 || previous == '-') return false;
            label = 0;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   (c == '-' && label > 0)) {
            // The 63rd character of a label passes and the 64th fails. A hyphen gets here only
            // when the label has already begun; a leading one falls through to the refusal below.
            if (++label > 63) return false;
        } else {
            return false;
        }
        previous = c;
    }
    // The last label has no dot after it to check it, so that happens here; "server." fails
    // because its dot reset the count.
    return label > 0 && previous != '-';
}

}  // namespace

bool ClientServerOffer::IsAcceptableEndpoint(std::string_view endpoint) {
    if (!connection::ClientServerEndpoint::IsServerPath(endpoint)) return false;
    const auto parts = connection::ClientServerEndpoint::SplitForMatch(endpoint);
    if (!parts) return false;
    // The address is tried first because an IPv6 literal contains colons, which IsHostName
    // refuses.
    const bool host_ok = platform::IpAddress::Parse(parts->host).has_value() || IsHostName(parts->host);
    // The whole endpoint may have 253 + 260 + 1 = 514 bytes, the 1 being the colon between host
    // and path. It is checked as well as its parts because it is the text returned and shown.
    return host_ok && !parts->path.empty() && parts->path.size() <= kMaxPathLength && IsPrintableUtf8(parts->path) &&
           endpoint.size() <= kMaxHostLength + kMaxPathLength + 1 && IsPrintableUtf8(endpoint);
}

std::optional<std::string> ClientServerOffer::ReadEndpoint(std::string_view saga_folder) {
    if (common::IsBlank(saga_folder) || connection::ClientServerEndpoint::IsServerPath(common::Trim(saga_folder))) {
        return std::nullopt;
    }
    const auto line = connection::ClientServerEndpoint::ReadFirstLine(common::Trim(saga_folder));
    if (!line) return std::nullopt;
    const auto endpoint = connection::ClientServerEndpoint::Parse(*line);
    if (!endpoint || !IsAcceptableEndpoint(*endpoint)) return std::nullopt;
    return endpoint;
}

std::string ClientServerOffer::ServerOf(std::string_view endpoint) {
    const auto parts = connection::ClientServerEndpoint::SplitForMatch(endpoint);
    return parts && !parts->host.empty() ? parts->host : std::string(endpoint);
}

std::string ClientServerOffer::DismissalKey(std::string_view endpoint) {
    // The usage events name the same flag when they report the switch's result.
    return app::AutoswitchDismissal::Key(endpoint);
}

std::string ClientServerOffer::MismatchQuestion(std::string_view server, std::string_view endpoint) {
    return "Saga de pe acest calculator este configurat client-server, cu baza de date pe serverul " +
           std::string(server) +
           ".\n\nAplicația citește acum baza locală de pe acest calculator, care poate conține date vechi "
           "(societăți care nu mai sunt în portofoliu, solduri neactualizate).\n\nDoriți să comutați la server?\n\n" +
           std::string(endpoint);
}

std::string ClientServerOffer::FailedLoadQuestion(std::string_view server, std::string_view endpoint) {
    return "Se pare că Saga este instalat în mod client-server, cu baza de date pe serverul " + std::string(server) +
           ".\n\nDoriți să comutați automat aplicația la acest server?\n\n" + std::string(endpoint);
}

}  // namespace tallyvane::ui
