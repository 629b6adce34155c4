#pragma once

namespace tallyvane::connection {

//! The Firebird client catches SIGINT and SIGTERM itself from its first attach on: it passes each on
//! to the handler it found, and meanwhile a thread of its own shuts down every attachment of the
//! process, under the feet of the code still using them (a program that ends in order on these
//! signals then crashes or hangs while it closes its connections). A program that handles both
//! signals itself calls this once, before its first attach: the client then leaves its connections
//! to the program, which closes them as it ends. Throws FbException when the client refuses.
void LeaveTerminationSignalsToTheProgram();

}  // namespace tallyvane::connection
