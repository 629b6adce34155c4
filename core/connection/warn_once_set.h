#pragma once

#include <mutex>
#include <string>
#include <unordered_set>

namespace tallyvane::connection {

//! The keys of warnings already given, so that a warning that would repeat for
//! every report of a run is a warning once and a debug line afterwards. Safe
//! from any thread; it only grows.
class WarnOnceSet {
public:
    //! True the first time a key is added, false ever after.
    bool Add(std::string key);

private:
    std::mutex mutex_;
    std::unordered_set<std::string> keys_;
};

}  // namespace tallyvane::connection
