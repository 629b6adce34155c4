/*
 * Adds keys under a lock, so of several threads adding the same new key exactly one gets true.
 */
#include "core/connection/warn_once_set.h"

namespace tallyvane::connection {

bool WarnOnceSet::Add(std::string key) {
    std::lock_guard lock(mutex_);
    return keys_.insert(std::move(key)).second;
}

}  // namespace tallyvane::connection
