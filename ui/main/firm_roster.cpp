/*
 * Filters blocked firms out of the list and words the matching status line from counts the caller
 * took beforehand.
 */
#include "ui/main/firm_roster.h"

#include <fmt/format.h>

namespace tallyvane::ui {

std::vector<models::FirmInfoPtr> FirmRoster::Build(const std::vector<models::FirmInfoPtr>& firms, bool hide_blocked) {
    if (!hide_blocked) return firms;
    std::vector<models::FirmInfoPtr> shown;
    // Entries are dereferenced unchecked, so none may be null.
    for (const auto& firm : firms) {
        if (!firm->is_blocked) shown.push_back(firm);
    }
    return shown;
}

// The test for no blocked firms comes first: with 0 firms and 0 blocked, the later comparison
// would claim that all are blocked.
std::string FirmRoster::LoadStatusText(int all_firms, int blocked_firms, bool hide_blocked) {
    if (blocked_firms <= 0) return fmt::format("S-au încărcat {} firme.", all_firms);
    if (!hide_blocked)
        return fmt::format("S-au încărcat {} firme ({} blocate în Saga, nebifate).", all_firms, blocked_firms);
    if (blocked_firms >= all_firms) {
        return "Nicio firmă vizibilă — toate firmele sunt blocate în Saga. Debifați „Ascunde firmele blocate în Saga” "
               "din Setări ca să le vedeți.";
    }
    // With 5 firms and 2 blocked, this reports 3 loaded and 2 hidden.
    return fmt::format("S-au încărcat {} firme ({} blocate în Saga, ascunse).", all_firms - blocked_firms,
                       blocked_firms);
}

}  // namespace tallyvane::ui
