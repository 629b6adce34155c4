#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/host/app_host.h"

namespace tallyvane::app {

//! `tallyvane --import-sagaweb <backup.zip|backup.fbk>`: imports one Saga Web backup without the
//! windows and says in a few plain lines whether the imported firm would be listed. It only ever
//! works on a scratch store named by TALLYVANE_SagaWebRoot, never on the user's real one.
//!
//! Lines: "store    <root>", each progress text after two blanks, then the summary
//! "<Added|Replaced|AlreadyImported>: <C|PS>\<code>, backup <yyyy-MM-dd HH:mm:ss>, <n> REGISTRU rows,
//! listed=<True|False>, <seconds> s" and, for a copy without entries, "warning  <text>". Exit codes:
//! 0 imported and listed; 1 no file named or no scratch store; 2 refused ("refused  <reason>:
//! <text> (<seconds> s)": the import's reason, or "settings_unreadable" for a settings file this
//! account may not read and "settings_invalid" for one that does not parse) or imported but not
//! listed; 3 any other failure ("crashed  <type>: <text> (<seconds> s)"). Numbers are written
//! without the Romanian culture.
class SagaWebImportCommand {
public:
    //! One argument is exactly "--import-sagaweb".
    static bool IsRequested(const std::vector<std::string>& arguments);
    //! Runs the command; `build` makes the service container (AppHost::Build by default).
    static int Run(const std::vector<std::string>& arguments, std::ostream& output,
                   const std::function<AppHostBuild()>& build = {});
};

}  // namespace tallyvane::app
