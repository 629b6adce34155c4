#include "core/connection/database_triggers_refused_exception.h"

#include <fmt/format.h>

namespace tallyvane::connection {

DatabaseTriggersRefusedException::DatabaseTriggersRefusedException(const std::string& user, const std::string& database)
    : std::runtime_error(BuildMessage(user, database)), user_(user) {}

std::string DatabaseTriggersRefusedException::BuildMessage(const std::string& user, const std::string& database) {
    return fmt::format(
        "Utilizatorul Firebird „{}” nu poate deschide baza de date „{}” cu declanșatoarele de conectare (triggerele "
        "ON CONNECT) oprite: serverul le permite asta doar lui SYSDBA și proprietarului bazei de date. Tallyvane nu o "
        "deschide cu ele pornite, pentru că un astfel de declanșator poate scrie în baza de date la fiecare "
        "conectare. Folosiți în setări (Saga:User) utilizatorul SYSDBA al serverului Saga.",
        user, database);
}

}  // namespace tallyvane::connection
