/*
 * Builds two Romanian sentences for the user by placing the caller's words into fixed templates.
 * Both add the full stop after the consequence, so the caller passes a clause without one.
 */
#include "core/common/free_tab_messages.h"

#include <fmt/format.h>

namespace tallyvane::common {

std::string FreeTabMessages::TableMissingFromLocalFolder(std::string_view server, std::string_view table,
                                                         std::string_view local_folder, std::string_view consequence) {
    // The arguments are all string views and fill the places in order, so two swapped ones would
    // still compile.
    return fmt::format(
        "Calculatorul acesta lucrează cu serverul Saga {}, iar tabela {} lipsește din folderul Saga local {}, "
        "deci {}.",
        server, table, local_folder, consequence);
}

std::string FreeTabMessages::NoLocalSagaFolder(std::string_view server, std::string_view table,
                                               std::string_view consequence) {
    return fmt::format(
        "Calculatorul acesta lucrează cu serverul Saga {}, dar nu are Saga instalat pentru acest server, deci "
        "tabela {} nu poate fi citită și {}.",
        server, table, consequence);
}

}  // namespace tallyvane::common
