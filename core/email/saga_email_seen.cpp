/*
 * Finds keys by a linear scan of a vector of pairs, so Set can overwrite a list in place and
 * first-seen order survives.
 */
#include "core/email/saga_email_seen.h"

#include <algorithm>

namespace tallyvane::email {

const std::vector<std::string>* SagaEmailSeen::Find(std::string_view key) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    // The pointer leads into entries_, so a later Set that appends may leave it dangling.
    return it == entries_.end() ? nullptr : &it->second;
}

void SagaEmailSeen::Set(std::string key, std::vector<std::string> firms) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    if (it != entries_.end()) {
        it->second = std::move(firms);
    } else {
        entries_.emplace_back(std::move(key), std::move(firms));
    }
}

}  // namespace tallyvane::email
