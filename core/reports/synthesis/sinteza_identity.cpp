/*
 * Decides which tax id may be shown: PrintableFirm puts the descriptor's id to PrintableCif and
 * clears it when none comes back.
 */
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

models::FirmDescriptor SintezaIdentity::PrintableFirm(const models::FirmInfo& firm) {
    models::FirmDescriptor descriptor = models::FirmDescriptor::From(firm);
    // PrintableCif gives none for a blank id too, so blanks are ruled out first and stay
    // untouched.
    if (!common::IsBlank(descriptor.cif) && !PrintableCif(std::string_view(descriptor.cif))) descriptor.cif.clear();
    return descriptor;
}

}  // namespace tallyvane::reports
