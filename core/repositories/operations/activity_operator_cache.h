#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/repositories/operations/activity_repository.h"

namespace tallyvane::repositories {

//! Saga operator names the activity reports read, keyed by normalised install
//! root, so that an installation's master database is read at most once per
//! bulk run however many of its firms are reported, and a read that failed is
//! reported once and then remembered. One is made empty per run and shared by
//! every firm and thread of the run; it is shared by pointer and never copied.
class ActivityOperatorCache {
public:
    //! The outcome of one installation's read. Shared by every caller.
    struct Entry {
        std::optional<ActivityOperatorMap> operators;  //!< the operators; none when the read failed
        std::optional<std::string> error;              //!< the failure's message; none when it succeeded
        //! 0 until a caller claims the failure's one warning, then 1.
        std::atomic<int> warned{0};

        //! True for the one caller that is to report the failure (the first to
        //! ask); false for every later one.
        bool ClaimWarning() noexcept { return warned.exchange(1) == 0; }
    };

    //! Reads an installation's operators; ActivityRepository::GetOperators.
    using ReadOperators = std::function<ActivityOperatorMap(const std::string& install_root, std::stop_token stop)>;

    ActivityOperatorCache() = default;
    ActivityOperatorCache(const ActivityOperatorCache&) = delete;
    ActivityOperatorCache& operator=(const ActivityOperatorCache&) = delete;

    //! The installation's entry. The first caller for an install root (letter
    //! case and trailing separators ignored) runs `read` with the root as it
    //! gave it and its own stop token; callers arriving meanwhile wait for
    //! that read. A read that fails keeps its message in the entry for the
    //! rest of the run. A read that is cancelled leaves nothing behind: its
    //! caller gets common::OperationCanceled, and a waiter whose own token was
    //! not stopped reads again itself. A waiter's own stop request ends its
    //! wait with common::OperationCanceled.
    std::shared_ptr<Entry> Get(const std::string& install_root, const ReadOperators& read, std::stop_token stop);

private:
    struct Slot;

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::unordered_map<std::string, std::shared_ptr<Slot>> slots_;
};

}  // namespace tallyvane::repositories
