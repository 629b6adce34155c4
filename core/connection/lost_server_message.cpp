/*
 * Turns a failure into the user's sentence about a server that is gone, or into nothing. The
 * exception chain is searched for a Firebird error with a server host, its codes choose between a
 * dropped link and no answer, and the client's text is added at the end.
 */
#include "core/connection/lost_server_message.h"

#include <ibase.h>

#include <fmt/format.h>

#include "core/common/text.h"
#include "core/connection/exception_chain.h"
#include "core/connection/fb_exception.h"
#include "core/connection/saga_server_unreachable_exception.h"

namespace tallyvane::connection {

namespace {

//! The host as a user writes it: an IPv6 address without the brackets the client takes it in.
std::string Shown(std::string host) {
    // "[::1]" becomes "::1"; a bare "[]" stays as it is.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
    return host;
}

}  // namespace

std::optional<std::string> LostServerMessage::Of(const std::exception& failure) {
    // Tested before the engine error, since a chain holding both would otherwise be told twice.
    if (FindInChain<SagaServerUnreachableException>(failure) != nullptr) return std::nullopt;
    const auto* engine = FindInChain<FbException>(failure);
    if (engine == nullptr || engine->ServerHost().empty()) return std::nullopt;
    // A link cut under a statement, or shut by a server on its way down ("connection shutdown").
    const bool dropped = engine->HasErrorCode(isc_net_read_err) || engine->HasErrorCode(isc_net_write_err) ||
                         engine->HasErrorCode(isc_lost_db_connection) || engine->HasErrorCode(isc_att_shutdown);
    // The general network code can accompany a read or write error, so it decides only whether
    // there is a message; the wording follows the more specific codes.
    if (!dropped && !engine->HasErrorCode(isc_network_error)) return std::nullopt;
    const std::string server =
        fmt::format("serverul Firebird {} (portul {})", Shown(engine->ServerHost()), engine->ServerPort());
    // The text starts with "serverul", so dropping its first letter and writing "S" gives
    // "Serverul" at the head of the sentence.
    const std::string what =
        dropped ? fmt::format("Legătura cu {} s-a întrerupt: serverul s-a oprit sau rețeaua a căzut.", server)
                : fmt::format("S{} nu răspunde.", server.substr(1));
    return fmt::format(
        "{} Verificați că serverul Firebird rulează și că portul Saga din Setări ({}) este cel pe care ascultă. "
        "Răspunsul serverului: {}",
        what, engine->ServerPort(), common::OneLine(engine->what()));
}

std::optional<std::string> LostServerMessage::Of(const std::exception_ptr& failure) {
    if (!failure) return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return Of(error);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace tallyvane::connection
