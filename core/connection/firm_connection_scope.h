#pragma once

#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/common/load_once_map.h"
#include "core/connection/fb_connection.h"

namespace tallyvane::models {
struct FirmInfo;
}

namespace tallyvane::connection {

class IConnectionProvider;

//! What the reads of one firm's run have already told the user, so that a
//! failure that repeats (a Saga function the database lacks, asked about day
//! after day) is warned about once per run; and the facts of the firm's
//! books that every period reads alike (which optional tables it has, its
//! chart of accounts, a report's signature lines), read once per run rather
//! than once per period and report. Shared by the scopes of the firm's
//! periods; safe for concurrent use.
class FirmRunNotes {
public:
    //! True the first time `note` is given, false ever after.
    bool FirstTime(std::string_view note);

    //! The fact named `key`, read by `load` for the first caller of the key;
    //! the others get the same value. A failed or cancelled read is not kept
    //! (common::LoadOnceMap's rules). One key always names one type.
    template <class T>
    T Remembered(const std::string& key, const std::function<T()>& load, std::stop_token stop) {
        const std::shared_ptr<const std::any> fact = facts_.GetOrLoad(
            key, [&] { return std::any(load()); }, stop);
        return std::any_cast<const T&>(*fact);
    }

private:
    std::mutex mutex_;
    std::set<std::string, std::less<>> told_;
    common::LoadOnceMap<std::string, std::any> facts_;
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

    //! The fact named `key` as the firm's run remembers it: read by `load`
    //! once per run through `scope`'s notes, or at every call without a scope.
    template <class T>
    static T Remembered(FirmConnectionScope* scope, const std::string& key, const std::function<T()>& load,
                        std::stop_token stop) {
        return scope != nullptr ? scope->Notes().Remembered<T>(key, load, stop) : load();
    }

private:
    IConnectionProvider& provider_;
    std::shared_ptr<const models::FirmInfo> firm_;
    std::shared_ptr<FirmRunNotes> notes_;
    std::optional<FbConnection> connection_;
};

}  // namespace tallyvane::connection
