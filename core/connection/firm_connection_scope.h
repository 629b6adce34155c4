#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/connection/fb_connection.h"

namespace tallyvane::models {
struct FirmInfo;
}

namespace tallyvane::connection {

class IConnectionProvider;

//! What the reads of one firm's run have already told the user, so that a
//! failure that repeats (a Saga function the database lacks, asked about day
//! after day) is warned about once per run. Shared by the scopes of the
//! firm's periods; safe for concurrent use.
class FirmRunNotes {
public:
    //! True the first time `note` is given, false ever after.
    bool FirstTime(std::string_view note);

private:
    std::mutex mutex_;
    std::set<std::string, std::less<>> told_;
};

//! One firm connection shared by the reports of one firm and period, opened
//! on the first request. Used by one flow at a time; takes no lock.
class FirmConnectionScope {
public:
    //! Opens nothing yet. The provider must outlive the scope. `notes` are the
    //! firm run's (none: the scope keeps its own).
    FirmConnectionScope(IConnectionProvider& provider, std::shared_ptr<const models::FirmInfo> firm,
                        std::shared_ptr<FirmRunNotes> notes = nullptr);
    ~FirmConnectionScope();
    FirmConnectionScope(const FirmConnectionScope&) = delete;
    FirmConnectionScope& operator=(const FirmConnectionScope&) = delete;

    //! The held connection, reopened when it was found closed; a failed open
    //! leaves nothing held, so the next request tries again. The connection
    //! stays the scope's: callers must not close it.
    FbConnection& GetConnection(std::stop_token stop);
    //! Closes the held connection, if any.
    void Dispose() noexcept;

    const models::FirmInfo& Firm() const noexcept { return *firm_; }
    //! What the firm's run has already told.
    FirmRunNotes& Notes() noexcept { return *notes_; }

private:
    IConnectionProvider& provider_;
    std::shared_ptr<const models::FirmInfo> firm_;
    std::shared_ptr<FirmRunNotes> notes_;
    std::optional<FbConnection> connection_;
};

}  // namespace tallyvane::connection
