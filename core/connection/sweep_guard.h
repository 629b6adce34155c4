#pragma once

#include <stop_token>
#include <string>

#include "core/connection/fb_connection_options.h"

namespace Firebird {
class IAttachment;
}

namespace tallyvane::connection {

//! Keeps every attach of the program from starting a sweep of the books it
//! reads. A sweep rewrites data, index and page inventory pages; the engine
//! starts one at the start of a transaction once the database has passed its
//! sweep interval, and the attachment's "no garbage collection" does not keep
//! every such transaction from doing it: a server that has not had the
//! database open reads the database's own login mappings at the first attach,
//! in a transaction of its own, before the attach returns. So a server's
//! database is looked at from the outside first, through the service
//! manager, and every attachment once more before its first transaction.
//! Both throw SweepDueException where a transaction would start a sweep.
class SweepGuard {
public:
    //! Before attaching `options.database` through a server. A database the
    //! server has open now was attached before (its mappings are read), so
    //! only the attachment's own check applies. Otherwise the server's header
    //! page statistics decide, as for a transaction with none other running.
    //! When the server cannot give them (the file cannot be opened, say), the
    //! attach goes ahead and tells what is wrong. A failure to reach the
    //! service manager or to log in to it is thrown as the attach's would be.
    static void CheckBeforeAttach(const FbConnectionOptions& options, const std::stop_token& stop);
    //! Right after an attach, before any transaction of its own: the
    //! attachment's counters.
    static void CheckAttachment(Firebird::IAttachment* attachment, const std::string& database);
};

}  // namespace tallyvane::connection
