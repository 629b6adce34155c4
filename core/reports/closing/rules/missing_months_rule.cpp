/*
 * Looks for gaps between the first and the last posted month, within the year in which the span
 * ends. Posted months become consecutive numbers in a sorted set, so the walk from one end to the
 * other needs no special step at a year boundary, and each number not in the set is turned back
 * into text.
 */
#include "core/reports/closing/rules/missing_months_rule.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "core/reports/closing/rules/closing_texts.h"
#include "core/repositories/operations/closing_check.h"

namespace tallyvane::reports {

using repositories::ClosingCheck;
using repositories::Finding;
using repositories::Severity;

namespace {

//! year × 12 + month − 1
std::int64_t MonthIndex(std::int64_t year, std::int64_t month) { return year * 12 + month - 1; }

//! "04.2024"
std::string MonthText(std::int64_t index) {
    // Reverses MonthIndex: April 2024 is 2024 × 12 + 3 = 24291, whose remainder 3 gives month 4
    // and whose quotient gives 2024.
    const std::int64_t month = index % 12 + 1;
    return (month < 10 ? "0" : "") + std::to_string(month) + "." + std::to_string(index / 12);
}

}  // namespace

std::vector<Finding> MissingMonthsRule::Evaluate(const ClosingCheckContext& context) {
    std::set<std::int64_t> posted;
    for (const auto& month : context.posted_months) posted.insert(MonthIndex(month.year, month.month));
    // Also protects the dereferences of begin and rbegin below.
    if (posted.empty()) return {};
    const std::int64_t year = static_cast<int>(context.to.year());
    // A firm that first posted in March isn't asked about January and February.
    const std::int64_t first = std::max(*posted.begin(), MonthIndex(year, 1));
    // Months after the latest posting aren't gaps. If that posting precedes the year, last is
    // below first and the loop doesn't run.
    const std::int64_t last = std::min(*posted.rbegin(), MonthIndex(year, static_cast<unsigned>(context.to.month())));
    std::vector<std::string> missing;
    for (std::int64_t index = first; index <= last; ++index) {
        if (!posted.contains(index)) missing.push_back(MonthText(index));
    }
    if (missing.empty()) return {};
    const auto count = static_cast<std::int32_t>(missing.size());
    // In a range of six months, three missing leave 3 <= 3, information; two missing leave 4 <= 2,
    // false, a warning.
    const bool mostly_empty = (last - first + 1) - count <= count;
    const std::string months = ClosingCheck::Months(count);
    const std::string list = ClosingTexts::JoinFirst(missing, 8);
    return {Finding{
        .severity = mostly_empty ? Severity::Info : Severity::Warning,
        .rule_id = "A5",
        .account = "(registru)",
        .message = mostly_empty
                       ? "Există " + months + " fără înregistrări în anul " + std::to_string(year) + " (" + list +
                             "). Dacă firma este fără activitate în aceste perioade, este normal — altfel verificați "
                             "dacă lipsesc note contabile."
                       : "Există " + months + " fără nicio înregistrare în anul " + std::to_string(year) +
                             ", deși există activitate în celelalte luni (" + list +
                             "). Verificați dacă lipsesc note contabile sau dacă luna nu a fost importată/închisă.",
        .headline = months + " fără înregistrări",
        .fix_location = "Saga — verificați înregistrările pentru lunile semnalate.",
    }};
}

}  // namespace tallyvane::reports
