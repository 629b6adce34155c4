/*
 * Tells whether a company record holds branding or identifying details, counting blank text as
 * missing.
 */
#include "core/models/accounting_company_info.h"

#include "core/common/text.h"

namespace tallyvane::models {

using common::IsBlank;

bool AccountingCompanyInfo::HasBranding() const {
    return !IsBlank(logo_data_uri) || !IsBlank(accent_color) || !IsBlank(ink_color) || !IsBlank(highlight_color);
}

// Branding is not looked at, so a record with only a logo is empty.
bool AccountingCompanyInfo::IsEmpty() const {
    return IsBlank(name) && IsBlank(cif) && IsBlank(registry_number) && IsBlank(address) && IsBlank(phone) &&
           IsBlank(email);
}

}  // namespace tallyvane::models
