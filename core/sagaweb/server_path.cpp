#include "core/sagaweb/server_path.h"

#include <string>

#include "core/common/ascii.h"
#include "core/sagaweb/saga_web_import_exception.h"

namespace tallyvane::sagaweb {

void ServerPath::EnsureUsable(const std::filesystem::path& folder) {
    const std::string full = std::filesystem::absolute(folder).string();
    if (common::IsAscii(full)) return;
    throw SagaWebImportException(
        models::FailureReason::SnapshotRestoreFailed,
        "Copia nu poate fi restaurată în folderul copiilor Saga Web (" + full +
            "): calea conține litere cu diacritice, pe care serverul Firebird nu le acceptă într-o cale. Vă rugăm "
            "să ne scrieți la " +
            std::string(kSupportEmail) +
            "; până atunci, importul funcționează cu folderul obișnuit al copiilor, /var/lib/tallyvane/SagaWeb, sau "
            "cu un alt folder a cărui cale nu are diacritice.");
}

}  // namespace tallyvane::sagaweb
