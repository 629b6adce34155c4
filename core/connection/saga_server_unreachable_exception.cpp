/*
 * Turns a failed connection into an exception whose text depends on the socket error. The
 * classifier maps the error number to a reason; the two reasons for exhausted local resources
 * select a text about this computer, and the others select one about the server.
 */
#include "core/connection/saga_server_unreachable_exception.h"

#include <fmt/format.h>

#include "core/connection/connection_failure_classifier.h"

namespace tallyvane::connection {

// The base class is initialised first, so the message is built from server before server_ takes
// the string over by move.
SagaServerUnreachableException::SagaServerUnreachableException(std::string server, std::string_view database,
                                                               int seconds, std::int32_t port,
                                                               std::optional<std::int32_t> socket_error)
    : std::runtime_error(BuildMessage(server, database, seconds, socket_error)),
      server_(std::move(server)),
      port_(port),
      socket_error_(socket_error) {}

std::string SagaServerUnreachableException::BuildMessage(std::string_view server, std::string_view database,
                                                         int seconds, std::optional<std::int32_t> socket_error) {
    // Without a reason from the classifier this falls back to Other, which leads to the text about
    // the unreachable server.
    const auto reason =
        ConnectionFailureClassifier::MapSocketError(socket_error).value_or(models::FailureReason::Other);
    if (reason == models::FailureReason::LocalPortsExhausted ||
        reason == models::FailureReason::LocalBuffersExhausted) {
        return fmt::format(
            "Prea multe conexiuni deschise pe acest calculator: resursele de rețea (porturi/buffere TCP) s-au "
            "epuizat, iar deschiderea unei noi conexiuni a eșuat. Serverul Saga nu este de vină. Închideți și "
            "redeschideți aplicația, apoi reîncercați. (Bază de date: „{}”.)",
            database);
    }
    return fmt::format(
        "Serverul Saga „{}” este inaccesibil (nu a răspuns în {} s). Verificați adresa serverului și portul și "
        "dacă serverul Firebird rulează. Dacă baza de date se află de fapt pe acest calculator, treceți firma pe "
        "modul local. (Bază de date: „{}”.)",
        server, seconds, database);
}

}  // namespace tallyvane::connection
