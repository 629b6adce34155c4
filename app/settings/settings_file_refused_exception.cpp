/*
 * Puts the refused file's path into the Romanian message and keeps it for Path().
 */
#include "app/settings/settings_file_refused_exception.h"

namespace tallyvane::app {

// The parameter feeds the text, since the base is initialised before path_.
SettingsFileRefusedException::SettingsFileRefusedException(const std::filesystem::path& path)
    : std::runtime_error("Fișierul de setări „" + path.string() +
                         "” nu poate fi citit (are comentarii, virgule în plus sau conținut deteriorat), deci nu a "
                         "fost rescris, ca să nu se piardă setările din el. Corectați-l sau ștergeți-l, apoi salvați "
                         "din nou."),
      path_(path) {}

}  // namespace tallyvane::app
