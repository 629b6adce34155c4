#include "core/connection/sweep_guard.h"

#include <ibase.h>

#include <algorithm>
#include <optional>

#include "core/common/text_case.h"
#include "core/connection/fb_exception.h"
#include "core/connection/fb_service_manager.h"
#include "core/connection/sweep_counters.h"
#include "core/connection/sweep_due_exception.h"

namespace tallyvane::connection {

namespace {

//! Whether two names of one server's database files are the same file: the
//! server spells a file as it expanded it, so separators and letter case
//! (Windows servers) are not told apart.
bool SameDatabaseFile(std::string a, std::string b) {
    std::replace(a.begin(), a.end(), '\\', '/');
    std::replace(b.begin(), b.end(), '\\', '/');
    return common::EqualsOrdinalIgnoreCase(a, b);
}

}  // namespace

void SweepGuard::CheckBeforeAttach(const FbConnectionOptions& options, const std::stop_token& stop) {
    std::optional<FbServiceManager> attached;
    try {
        attached.emplace(FbServiceManager::Attach(options, stop));
    } catch (const FbException& failure) {
        // The attach would meet the same network, the same silence and the same login; only a server that
        // takes no such request (an old one) leaves the attachment's own check.
        if (!failure.HasErrorCode(isc_bad_spb_form) && !failure.HasErrorCode(isc_svcnotdef)) throw;
        return;
    }
    FbServiceManager& service = *attached;
    try {
        const auto in_use = service.DatabasesInUse();
        if (std::any_of(in_use.begin(), in_use.end(),
                        [&](const std::string& open) { return SameDatabaseFile(open, options.database); })) {
            return;
        }
    } catch (const FbException&) {
        // An account that may not list them: the header decides as for a database nobody has open.
    }
    std::optional<SweepCounters> counters;
    try {
        counters = SweepCounters::FromHeaderStatistics(service.HeaderStatistics(options.database));
    } catch (const FbException&) {
        return;  // the attach itself says what is wrong with the file
    }
    if (counters && counters->WouldStartSweep()) throw SweepDueException(options.database, *counters);
}

void SweepGuard::CheckAttachment(Firebird::IAttachment* attachment, const std::string& database) {
    const SweepCounters counters = SweepCounters::Of(attachment);
    if (counters.WouldStartSweep()) throw SweepDueException(database, counters);
}

}  // namespace tallyvane::connection
