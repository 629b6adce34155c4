/*
 * Filters a firm list by its blocked flag and words the Romanian status line that goes with it.
 * Ticked works on the output of Build, so a hidden firm is never ticked, while the status text
 * sees only counts and matches the rows only if given the same hide_blocked value.
 */
#include "core/run/firm_roster.h"

#include <string_view>

#include "core/common/romanian_numerals.h"

namespace tallyvane::run {

namespace {

using common::RomanianNumerals;

//! "S-au încărcat 29 de firme", "S-a încărcat 1 firmă": the verb goes with the count.
std::string Loaded(int firms) {
    return (firms == 1 ? "S-a încărcat " : "S-au încărcat ") + RomanianNumerals::WithNoun(firms, "firmă", "firme");
}

//! "1 blocată în Saga, ascunsă", "3 blocate în Saga, nebifate".
std::string Blocked(int firms, std::string_view one_state, std::string_view many_state) {
    return RomanianNumerals::WithNoun(firms, "blocată", "blocate") + " în Saga, " +
           std::string(firms == 1 ? one_state : many_state);
}

}  // namespace

std::vector<models::FirmInfoPtr> FirmRoster::Build(const std::vector<models::FirmInfoPtr>& firms, bool hide_blocked) {
    if (!hide_blocked) return firms;
    std::vector<models::FirmInfoPtr> shown;
    for (const auto& firm : firms) {
        if (!firm->is_blocked) shown.push_back(firm);
    }
    return shown;
}

bool FirmRoster::StartsTicked(const models::FirmInfo& firm) { return !firm.is_blocked; }

std::vector<models::FirmInfoPtr> FirmRoster::Ticked(const std::vector<models::FirmInfoPtr>& firms, bool hide_blocked) {
    std::vector<models::FirmInfoPtr> ticked;
    for (const auto& firm : Build(firms, hide_blocked)) {
        // Drops rows only when blocked firms are shown; with hiding on, Build has already removed
        // them.
        if (StartsTicked(*firm)) ticked.push_back(firm);
    }
    return ticked;
}

std::string FirmRoster::LoadStatusText(int all_firms, int blocked_firms, bool hide_blocked) {
    // Must come first: with 0 firms and 0 blocked, the blocked_firms >= all_firms test below would
    // also hold and report all firms as blocked.
    if (blocked_firms <= 0) return Loaded(all_firms) + ".";
    if (!hide_blocked) return Loaded(all_firms) + " (" + Blocked(blocked_firms, "nebifată", "nebifate") + ").";
    if (blocked_firms >= all_firms) {
        return "Nicio firmă vizibilă — toate firmele sunt blocate în Saga. Debifați „Ascunde firmele blocate în Saga” "
               "din Setări ca să le vedeți.";
    }
    // At least 1 remains here; 10 loaded with 3 blocked reads as 7 loaded, 3 hidden.
    return Loaded(all_firms - blocked_firms) + " (" + Blocked(blocked_firms, "ascunsă", "ascunse") + ").";
}

}  // namespace tallyvane::run
