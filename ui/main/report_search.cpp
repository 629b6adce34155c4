/*
 * Decides whether a report matches the typed text by normalizing both sides and looking for a
 * substring.
 */
#include "ui/main/report_search.h"

#include <algorithm>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/reports/framework/report_descriptor.h"

namespace tallyvane::ui {

std::string ReportSearch::Normalize(std::string_view text) {
    if (common::IsBlank(text)) return {};
    return common::RemoveDiacritics(common::ToLowerInvariant(common::Trim(text)));
}

bool ReportSearch::Matches(const reports::ReportDescriptor& report, std::string_view query) {
    const std::string q = Normalize(query);
    // A blank query normalizes to empty and returns before any report text is normalized.
    if (q.empty()) return true;
    auto holds = [&q](std::string_view text) { return Normalize(text).find(q) != std::string::npos; };
    // For example, "BALANȚĂ" becomes "balanta" and is found inside a label normalized the same
    // way.
    return holds(report.label) || holds(report.key) || std::ranges::any_of(report.aliases, holds);
}

}  // namespace tallyvane::ui
