#pragma once

namespace tallyvane::repositories {

//! Shared cache of Saga operator names that the activity reports read, keyed
//! by normalised install root. One is made empty per bulk run and shared by
//! every firm and thread of the run; it is shared by pointer and never copied.
class ActivityOperatorCache {
public:
    ActivityOperatorCache() = default;
    ActivityOperatorCache(const ActivityOperatorCache&) = delete;
    ActivityOperatorCache& operator=(const ActivityOperatorCache&) = delete;
};

}  // namespace tallyvane::repositories
