/*
 * Reduces an exception and those nested in it to one reason in two passes. Classify first asks
 * ClassifyByType about the links of the chain and, only when no type decides, asks
 * ClassifyByMessage, so a known type deep inside outranks the wording of its wrapper. Socket error
 * numbers go through MapSocketError; texts about a network request go through
 * HostInMessageIsLoopback, which keeps a failure on this computer from counting as an unreachable
 * host. No state is kept between calls.
 */
#include "core/connection/connection_failure_classifier.h"

#include <algorithm>
#include <array>

#include "core/common/text.h"
#include "core/common/utf8.h"
#include "core/connection/contains_ignore_case.h"
#include "core/connection/exception_chain.h"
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

template <typename... Needles>
bool ContainsAny(std::string_view text, Needles... needles) {
    return (ContainsIgnoreCase(text, needles) || ...);
}

bool IsHostTrimChar(char32_t cp) {
    // Colons and square brackets are not in the set, so an address such as ::1 keeps its leading
    // colons.
    constexpr std::array<char32_t, 9> kTrim = {U'"', U'\'', U'.', U',', U';', U'(', U')', U'\u201E', U'\u201D'};
    return std::find(kTrim.begin(), kTrim.end(), cp) != kTrim.end();
}

//! The last character of a non-empty text, or its last byte alone when that
//! ends no character read from an earlier start.
common::Utf8Char DecodeLast(std::string_view text) {
    // Steps back over UTF-8 continuation bytes, at most three, since a character has at most four
    // bytes. For the closing quote U+201D, stored as E2 80 9D, start moves from 9D to E2.
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && text.size() - start < 4) --start;
    const auto decoded = common::DecodeUtf8At(text, start);
    // With a broken tail the length is 1, so a caller that removes it from the end still moves on
    // and never cuts more than the text holds.
    if (start + decoded.length != text.size()) return {static_cast<unsigned char>(text.back()), 1};
    return decoded;
}

std::optional<models::FailureReason> ClassifyByType(const std::exception& exception) {
    if (const auto* unreachable = dynamic_cast<const SagaServerUnreachableException*>(&exception)) {
        // This type already says that the server was not reached, so a missing or unmapped code
        // still gives HostUnreachable.
        return ConnectionFailureClassifier::MapSocketError(unreachable->SocketError())
            .value_or(models::FailureReason::HostUnreachable);
    }
    if (dynamic_cast<const SagaCloudFirmException*>(&exception) != nullptr)
        return models::FailureReason::CloudFirmUnsupported;
    if (dynamic_cast<const sagaweb::SnapshotTooOldException*>(&exception) != nullptr) {
        return models::FailureReason::SnapshotTooOld;
    }
    if (const auto* import = dynamic_cast<const sagaweb::SagaWebImportException*>(&exception)) {
        return import->Reason();
    }
    if (const auto* socket = dynamic_cast<const platform::SocketException*>(&exception)) {
        // Unlike above, an unmapped code gives no value here, which leaves the decision to other
        // links and then to the message rules.
        return ConnectionFailureClassifier::MapSocketError(socket->SocketErrorCode());
    }
    return std::nullopt;
}

}  // namespace

models::FailureReason ConnectionFailureClassifier::Classify(const std::exception& exception) noexcept {
    // The function is noexcept, so an exception escaping from the walk would end the process; it
    // becomes Other instead.
    try {
        std::optional<models::FailureReason> by_type;
        AnyInChain(exception, [&by_type](const std::exception& link) {
            // Overwritten for each link visited: the walk has to end at the first link that
            // returns true, or a later one would erase the result.
            by_type = ClassifyByType(link);
            return by_type.has_value();
        });
        if (by_type) return *by_type;
        models::FailureReason by_message = models::FailureReason::None;
        AnyInChain(exception, [&by_message](const std::exception& link) {
            by_message = ClassifyByMessage(link);
            return by_message != models::FailureReason::None;
        });
        if (by_message != models::FailureReason::None) return by_message;
    } catch (...) {
    }
    return models::FailureReason::Other;
}

models::FailureReason ConnectionFailureClassifier::Classify(const std::exception_ptr& exception) noexcept {
    // Rethrowing a null exception_ptr is undefined, so it is answered before the try block.
    if (!exception) return models::FailureReason::Other;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return Classify(e);
    } catch (...) {
    }
    return models::FailureReason::Other;
}

std::string_view ConnectionFailureClassifier::ToTelemetryToken(models::FailureReason reason) noexcept {
    return models::ToTelemetryToken(reason);
}

std::optional<models::FailureReason> ConnectionFailureClassifier::MapSocketError(
    std::optional<std::int32_t> code) noexcept {
    if (!code) return std::nullopt;
    using platform::SocketError;
    switch (static_cast<SocketError>(*code)) {
        case SocketError::kAddressInUse: return models::FailureReason::LocalPortsExhausted;
        case SocketError::kNoBufferSpace: return models::FailureReason::LocalBuffersExhausted;
        case SocketError::kConnectionRefused: return models::FailureReason::ConnectionRefused;
        case SocketError::kNetworkDown:
        case SocketError::kNetworkUnreachable:
        case SocketError::kTimedOut:
        case SocketError::kHostUnreachable:
        case SocketError::kHostNotFound:
        case SocketError::kTryAgain: return models::FailureReason::HostUnreachable;
        // No value means "undecided", not Other: 10054, for example, leaves the reason to the
        // caller.
        default: return std::nullopt;
    }
}

// The order of the rules matters. SQLSTATE 28000 comes before the texts, so a "Table unknown" with
// that state is AuthFailed, and the general QueryError comes last, so that a more specific text in
// a database error wins.
models::FailureReason ConnectionFailureClassifier::ClassifyByMessage(const std::exception& exception) noexcept {
    const std::string_view m = exception.what();
    const auto* database_error = dynamic_cast<const FbException*>(&exception);
    if (database_error != nullptr && database_error->SqlState() == "28000") return models::FailureReason::AuthFailed;
    if (ContainsAny(m, "password", "Firebird login")) return models::FailureReason::AuthFailed;
    if (ContainsIgnoreCase(m, "Table unknown")) return models::FailureReason::MissingTable;
    if (ContainsIgnoreCase(m, "Column unknown")) return models::FailureReason::MissingColumn;
    if (ContainsIgnoreCase(m, "actively refused")) return models::FailureReason::ConnectionRefused;
    if (ContainsAny(m, "network request to host", "Unable to complete network request")) {
        // Other is a decision too: it ends the message pass, and links nested deeper are not
        // asked.
        return HostInMessageIsLoopback(m) ? models::FailureReason::Other : models::FailureReason::HostUnreachable;
    }
    if (ContainsAny(m, "No such host", "host is unreachable", "network is unreachable", "connection attempt failed")) {
        return models::FailureReason::HostUnreachable;
    }
    // Tested by type because the message may be empty. It stands here and not in ClassifyByType,
    // so a type known there wins anywhere in the chain.
    if (dynamic_cast<const platform::TimeoutException*>(&exception) != nullptr)
        return models::FailureReason::HostUnreachable;
    if (ContainsIgnoreCase(m, "Timeout while connecting")) return models::FailureReason::HostUnreachable;
    if (database_error != nullptr) return models::FailureReason::QueryError;
    return models::FailureReason::None;
}

bool ConnectionFailureClassifier::HostInMessageIsLoopback(std::string_view message) noexcept {
    const auto at = FindIgnoreCase(message, "host ");
    if (at == std::string_view::npos) return false;
    // Skips the five characters of "host ". The token then runs to the next white space, and is
    // empty when a second space follows at once.
    std::string_view token = message.substr(at + 5);
    for (std::size_t i = 0; i < token.size();) {
        const auto [cp, length] = common::DecodeUtf8At(token, i);
        if (common::IsWhiteSpace(cp)) {
            token = token.substr(0, i);
            break;
        }
        i += length;
    }
    while (!token.empty()) {
        const auto [cp, length] = common::DecodeUtf8At(token, 0);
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
