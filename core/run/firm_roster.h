#pragma once

#include <string>
#include <vector>

#include "core/models/firm_info.h"

namespace tallyvane::run {

//! Which listed firms the window shows and ticks, and the status line after
//! loading them. A firm blocked in Saga is no longer the office's client: it
//! is hidden (Firms:HideBlocked, on by default) or shown unticked, so a run
//! covers it only when the user ticks it. A run from the command line covers
//! the firms the window ticks, unless it names its firms.
class FirmRoster {
public:
    //! The firms themselves, or, with `hide_blocked`, those not blocked in Saga, in the given order.
    static std::vector<models::FirmInfoPtr> Build(const std::vector<models::FirmInfoPtr>& firms, bool hide_blocked);
    //! Whether the firm's row is ticked when the list is loaded: it is not blocked in Saga.
    static bool StartsTicked(const models::FirmInfo& firm);
    //! The firms a run covers when the user ticks nothing more: the rows of
    //! Build that start ticked, in the given order.
    static std::vector<models::FirmInfoPtr> Ticked(const std::vector<models::FirmInfoPtr>& firms, bool hide_blocked);
    //! Counts taken before Build: every firm loaded and the blocked ones among them.
    static std::string LoadStatusText(int all_firms, int blocked_firms, bool hide_blocked);
};

}  // namespace tallyvane::run
