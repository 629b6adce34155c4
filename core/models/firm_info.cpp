#include "core/models/firm_info.h"

#include "core/common/number_format.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/common/windows_path.h"
#include "platform/folder_names.h"

namespace tallyvane::models {

bool FirmInfo::IsFirebirdFirm() const noexcept { return firebird_flag == "1"; }

std::string FirmInfo::IdentityKey() const { return NormalizeRoot(install_root) + "|" + code; }

std::string FirmInfo::NormalizeRoot(std::string_view root) {
    std::string trimmed = common::WindowsPath::TrimTrailingSeparators(root);
    // A Windows folder (on a Saga server, or as Saga's data writes it) ignores letter case; a folder of
    // this computer is told apart as its file system tells it (on Linux, /srv/SAGA_C and /srv/saga_c are two).
    if (common::WindowsPath::IsWindowsOnly(root) || platform::FolderNames::IgnoreLetterCase()) {
        return common::ToUpperInvariant(trimmed);
    }
    return trimmed;
}

std::string FirmInfo::NormalizeIdentityKey(std::string_view key) {
    const std::size_t bar = key.rfind('|');
    if (bar == std::string_view::npos) return std::string(key);
    return NormalizeRoot(key.substr(0, bar)) + std::string(key.substr(bar));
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
