/*
 * Converts the first order number between the settings text and an integer, with blank text and 1
 * standing for each other.
 */
#include "core/reports/payroll/op_first_number_setting.h"

#include "core/common/text.h"

namespace tallyvane::reports {

std::optional<std::int32_t> OpFirstNumberSetting::TryParse(std::string_view text) {
    const std::string trimmed = common::Trim(text);
    if (trimmed.empty()) return 1;
    std::int64_t value = 0;
    for (const char c : trimmed) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked at each digit, so the value stays far below the 64-bit limit however long the
        // text is.
        if (value > kMax) return std::nullopt;
    }
    if (value < 1) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string OpFirstNumberSetting::ToText(std::optional<std::int32_t> number) {
    if (!number || *number == 1) return {};
    return std::to_string(*number);
}

}  // namespace tallyvane::reports
