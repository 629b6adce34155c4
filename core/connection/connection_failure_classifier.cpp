#include "core/connection/connection_failure_classifier.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "core/connection/fb_exception.h"
#include "core/connection/loopback.h"
#include "core/connection/saga_cloud_firm_exception.h"
#include "core/connection/saga_server_unreachable_exception.h"
#include "core/sagaweb/saga_web_import_exception.h"
#include "core/sagaweb/snapshot_too_old_exception.h"
#include "platform/socket_exception.h"
#include "platform/timeout_exception.h"

namespace tallyvane::connection {

namespace {

// Deep enough for any real wrapping; stops a pathological chain.
constexpr int kMaxChainDepth = 32;

//! The exception and the exceptions nested in it, outermost first. The
//! pointers keep the nested exception objects alive while the chain is read.
class ExceptionChain {
public:
    explicit ExceptionChain(const std::exception& outermost) {
        links_.push_back(&outermost);
        const std::exception* current = &outermost;
        while (static_cast<int>(links_.size()) < kMaxChainDepth) {
            const auto* nested = dynamic_cast<const std::nested_exception*>(current);
            if (nested == nullptr || nested->nested_ptr() == nullptr) break;
            keep_alive_.push_back(nested->nested_ptr());
            current = nullptr;
            try {
                std::rethrow_exception(keep_alive_.back());
            } catch (const std::exception& inner) {
                current = &inner;
            } catch (...) {
            }
            if (current == nullptr) break;
            links_.push_back(current);
        }
    }

    const std::vector<const std::exception*>& Links() const { return links_; }

private:
    std::vector<const std::exception*> links_;
    std::vector<std::exception_ptr> keep_alive_;
};

char FoldAscii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::size_t FindIgnoreCase(std::string_view text, std::string_view needle) {
    const auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                                [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
    return it == text.end() && !needle.empty() ? std::string_view::npos
                                               : static_cast<std::size_t>(it - text.begin());
}

bool ContainsIgnoreCase(std::string_view text, std::string_view needle) {
    return FindIgnoreCase(text, needle) != std::string_view::npos;
}

template <typename... Needles>
bool ContainsAny(std::string_view text, Needles... needles) {
    return (ContainsIgnoreCase(text, needles) || ...);
}

//! The code point starting at text[i] (UTF-8) and its length in bytes; an
//! invalid byte reads as itself, one byte long.
std::pair<char32_t, std::size_t> DecodeAt(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + length > text.size()) length = 1;
    if (length == 1) return {lead, 1};
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return {cp, length};
}

bool IsUnicodeWhiteSpace(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

bool IsHostTrimChar(char32_t cp) {
    constexpr std::array<char32_t, 9> kTrim = {U'"', U'\'', U'.', U',', U';', U'(', U')', U'\u201E', U'\u201D'};
    return std::find(kTrim.begin(), kTrim.end(), cp) != kTrim.end();
}

//! The last code point of text and its length in bytes (text not empty).
std::pair<char32_t, std::size_t> DecodeLast(std::string_view text) {
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && text.size() - start < 4) --start;
    auto decoded = DecodeAt(text, start);
    if (start + decoded.second != text.size()) return {static_cast<unsigned char>(text.back()), 1};
    return decoded;
}

std::optional<FailureReason> ClassifyByType(const std::exception& exception) {
    if (const auto* unreachable = dynamic_cast<const SagaServerUnreachableException*>(&exception)) {
        return ConnectionFailureClassifier::MapSocketError(unreachable->SocketError())
            .value_or(FailureReason::HostUnreachable);
    }
    if (dynamic_cast<const SagaCloudFirmException*>(&exception) != nullptr) return FailureReason::CloudFirmUnsupported;
    if (dynamic_cast<const sagaweb::SnapshotTooOldException*>(&exception) != nullptr) {
        return FailureReason::SnapshotTooOld;
    }
    if (const auto* import = dynamic_cast<const sagaweb::SagaWebImportException*>(&exception)) {
        return import->Reason();
    }
    if (const auto* socket = dynamic_cast<const platform::SocketException*>(&exception)) {
        return ConnectionFailureClassifier::MapSocketError(socket->SocketErrorCode());
    }
    return std::nullopt;
}

}  // namespace

FailureReason ConnectionFailureClassifier::Classify(const std::exception& exception) noexcept {
    try {
        const ExceptionChain chain(exception);
        for (const auto* link : chain.Links()) {
            if (auto reason = ClassifyByType(*link)) return *reason;
        }
        for (const auto* link : chain.Links()) {
            const auto reason = ClassifyByMessage(*link);
            if (reason != FailureReason::None) return reason;
        }
    } catch (...) {
    }
    return FailureReason::Other;
}

FailureReason ConnectionFailureClassifier::Classify(const std::exception_ptr& exception) noexcept {
    if (!exception) return FailureReason::Other;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return Classify(e);
    } catch (...) {
    }
    return FailureReason::Other;
}

std::string_view ConnectionFailureClassifier::ToTelemetryToken(FailureReason reason) noexcept {
    return connection::ToTelemetryToken(reason);
}

std::optional<FailureReason> ConnectionFailureClassifier::MapSocketError(std::optional<std::int32_t> code) noexcept {
    if (!code) return std::nullopt;
    switch (*code) {
        case 10048: return FailureReason::LocalPortsExhausted;    // WSAEADDRINUSE
        case 10055: return FailureReason::LocalBuffersExhausted;  // WSAENOBUFS
        case 10061: return FailureReason::ConnectionRefused;      // WSAECONNREFUSED
        case 10050:                                               // WSAENETDOWN
        case 10051:                                               // WSAENETUNREACH
        case 10060:                                               // WSAETIMEDOUT
        case 10065:                                               // WSAEHOSTUNREACH
        case 11001:                                               // WSAHOST_NOT_FOUND
        case 11002: return FailureReason::HostUnreachable;        // WSATRY_AGAIN
        default: return std::nullopt;
    }
}

FailureReason ConnectionFailureClassifier::ClassifyByMessage(const std::exception& exception) noexcept {
    const std::string_view m = exception.what();
    const auto* database_error = dynamic_cast<const FbException*>(&exception);
    if (database_error != nullptr && database_error->SqlState() == "28000") return FailureReason::AuthFailed;
    if (ContainsAny(m, "password", "Firebird login")) return FailureReason::AuthFailed;
    if (ContainsIgnoreCase(m, "Table unknown")) return FailureReason::MissingTable;
    if (ContainsIgnoreCase(m, "Column unknown")) return FailureReason::MissingColumn;
    if (ContainsIgnoreCase(m, "actively refused")) return FailureReason::ConnectionRefused;
    if (ContainsAny(m, "network request to host", "Unable to complete network request")) {
        return HostInMessageIsLoopback(m) ? FailureReason::Other : FailureReason::HostUnreachable;
    }
    if (ContainsAny(m, "No such host", "host is unreachable", "network is unreachable", "connection attempt failed")) {
        return FailureReason::HostUnreachable;
    }
    if (dynamic_cast<const platform::TimeoutException*>(&exception) != nullptr) return FailureReason::HostUnreachable;
    if (ContainsIgnoreCase(m, "Timeout while connecting")) return FailureReason::HostUnreachable;
    if (database_error != nullptr) return FailureReason::QueryError;
    return FailureReason::None;
}

bool ConnectionFailureClassifier::HostInMessageIsLoopback(std::string_view message) noexcept {
    const auto at = FindIgnoreCase(message, "host ");
    if (at == std::string_view::npos) return false;
    std::string_view token = message.substr(at + 5);
    for (std::size_t i = 0; i < token.size();) {
        const auto [cp, length] = DecodeAt(token, i);
        if (IsUnicodeWhiteSpace(cp)) {
            token = token.substr(0, i);
            break;
        }
        i += length;
    }
    while (!token.empty()) {
        const auto [cp, length] = DecodeAt(token, 0);
        if (!IsHostTrimChar(cp)) break;
        token.remove_prefix(length);
    }
    while (!token.empty()) {
        const auto [cp, length] = DecodeLast(token);
        if (!IsHostTrimChar(cp)) break;
        token.remove_suffix(length);
    }
    return IsLoopback(token);
}

}  // namespace tallyvane::connection
