#include "ui/main/report_search.h"

#include <algorithm>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "ui/main/report_aliases.h"

namespace tallyvane::ui {

std::string ReportSearch::Normalize(std::string_view text) {
    if (common::IsBlank(text)) return {};
    return common::RemoveDiacritics(common::ToLowerInvariant(common::Trim(text)));
}

bool ReportSearch::Matches(std::string_view key, std::string_view label, std::string_view query) {
    const std::string q = Normalize(query);
    if (q.empty()) return true;
    auto holds = [&q](std::string_view text) { return Normalize(text).find(q) != std::string::npos; };
    return holds(label) || holds(key) || std::ranges::any_of(ReportAliases::For(key), holds);
}

}  // namespace tallyvane::ui
