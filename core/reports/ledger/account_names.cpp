/*
 * Collects chart names in a map keyed by trimmed code and looks them up with the same trimming, so
 * blanks around a code do not matter on either side.
 */
#include "core/reports/ledger/account_names.h"

#include "core/common/text.h"
#include "core/repositories/ledger/chart_account.h"

namespace tallyvane::reports {

AccountNames AccountNames::FromChart(std::span<const repositories::ChartAccount> chart, bool synthetic_only) {
    AccountNames names;
    for (const repositories::ChartAccount& account : chart) {
        const std::string code = common::Trim(account.code);
        if (code.empty() || !account.name || common::IsBlank(*account.name)) continue;
        // With this flag "401.A" is skipped and "401" is kept.
        if (synthetic_only && code.find('.') != std::string::npos) continue;
        names.names_.insert_or_assign(code, *account.name);
    }
    return names;
}

void AccountNames::Set(std::string_view code, std::string name) {
    names_.insert_or_assign(common::Trim(code), std::move(name));
}

std::optional<std::string_view> AccountNames::Find(std::string_view code) const {
    const auto found = names_.find(common::Trim(code));
    if (found == names_.end()) return std::nullopt;
    // The view points into the map's string, so replacing that code's name or destroying the
    // object invalidates it.
    return std::string_view(found->second);
}

}  // namespace tallyvane::reports
