#include "core/reports/synthesis/sinteza_identity.h"

#include <algorithm>

#include "core/common/text.h"

namespace tallyvane::reports {

std::optional<std::string> SintezaIdentity::PrintableCif(const std::optional<std::string_view>& code) {
    if (!code || common::IsBlank(*code)) return std::nullopt;
    const auto digits = std::count_if(code->begin(), code->end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits == 13) return std::nullopt;
    return common::Trim(*code);
}

}  // namespace tallyvane::reports
