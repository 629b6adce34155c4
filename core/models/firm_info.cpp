#include "core/models/firm_info.h"

#include "core/common/number_format.h"
#include "core/common/text.h"
#include "core/common/text_case.h"

namespace tallyvane::models {

bool FirmInfo::IsFirebirdFirm() const noexcept { return firebird_flag == "1"; }

std::string FirmInfo::IdentityKey() const { return NormalizeRoot(install_root) + "|" + code; }

std::string FirmInfo::NormalizeRoot(std::string_view root) {
    while (!root.empty() && (root.back() == '\\' || root.back() == '/')) root.remove_suffix(1);
    return common::ToUpperInvariant(root);
}

std::string FirmInfo::CapitalLei(const common::Decimal& amount) { return common::FormatNumber(amount, 0); }

std::string FirmInfo::CapitalSocialText() const {
    if (!capital_social) return {};
    return "Capital social " + CapitalLei(*capital_social) + " lei";
}

std::string FirmInfo::LetterheadContactLine() const {
    std::string line;
    const auto add = [&line](std::string_view prefix, const std::optional<std::string>& part) {
        if (!part || common::IsBlank(*part)) return;
        if (!line.empty()) line += "   ";
        line += prefix;
        line += common::Trim(*part);
    };
    add("", address);
    add("jud. ", county);
    add("tel. ", phone);
    return line;
}

}  // namespace tallyvane::models
