#pragma once

#include <string>
#include <vector>

namespace tallyvane::platform {

//! SIGINT and SIGTERM turned into bytes on a pipe, so that the program ends in order on its own
//! thread (its work cancelled, its windows closed, its log closed) rather than being cut off in
//! the middle of what it was doing. The handlers are installed once for the process and should be
//! installed before any library installs its own: the Firebird client installs handlers for both
//! at its first attach, which pass the signal on to the one they found, and which otherwise keep
//! the process from ending at all.
class TerminationSignals {
public:
    //! Installs the handlers (once; later calls change nothing) and gives the descriptor to watch:
    //! it becomes readable when a signal has arrived. Throws std::system_error when the pipe or a
    //! handler cannot be made.
    static int Install();
    //! The signals that arrived since the last call, in order; empty when none did. Never blocks.
    static std::vector<int> Take();
    //! "SIGINT", "SIGTERM", or "signal N".
    static std::string Name(int signal);
};

}  // namespace tallyvane::platform
