#pragma once

#include <string>
#include <vector>

#include "core/models/firm_info.h"

namespace tallyvane::ui {

//! Which loaded firms become rows of the firm list, and the status line after loading.
class FirmRoster {
public:
    //! The firms themselves, or, with `hide_blocked`, those not blocked in Saga, in the given order.
    static std::vector<models::FirmInfoPtr> Build(const std::vector<models::FirmInfoPtr>& firms, bool hide_blocked);
    //! Counts taken before Build: every firm loaded and the blocked ones among them.
    static std::string LoadStatusText(int all_firms, int blocked_firms, bool hide_blocked);
};

}  // namespace tallyvane::ui
