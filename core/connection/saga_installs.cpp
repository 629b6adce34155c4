#include "core/connection/saga_installs.h"

#include <algorithm>

#include "core/common/text.h"
#include "core/common/windows_path.h"
#include "core/config/configuration_section.h"
#include "core/models/firm_info.h"
#include "core/models/saga_products.h"
#include "platform/folder_names.h"

namespace tallyvane::connection {

SagaInstallList SagaInstalls::ReadFrom(const config::ConfigurationSection& saga_section) {
    SagaInstallList list;
    for (const auto& child : saga_section.GetSection("Installs").GetChildren()) {
        std::string path = common::Trim(child["Path"].value_or(""));
        if (path.empty()) continue;
        const bool known = std::any_of(list.begin(), list.end(),
                                       [&path](const SagaInstall& entry) { return SameRoot(entry.path, path); });
        if (known) continue;
        const auto product = child["Product"];
        list.push_back(SagaInstall{std::move(path), product ? models::SagaProducts::Parse(*product)
                                                            : models::SagaProduct::ContabilitateFinanciara});
    }
    const std::string folder = common::Trim(saga_section["SagaFolder"].value_or(""));
    return folder.empty() ? list : Rebase(list, folder);
}

SagaInstallList SagaInstalls::Rebase(const SagaInstallList& list, std::string_view folder) {
    const std::string trimmed = common::Trim(folder);
    if (trimmed.empty()) return list;
    auto product = list.empty() ? models::SagaProduct::ContabilitateFinanciara : list.front().product;
    SagaInstallList result{SagaInstall{trimmed, product}};
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (SameRoot(list[i].path, trimmed)) {
            result.front().product = list[i].product;
        } else {
            result.push_back(list[i]);
        }
    }
    return result;
}

bool SagaInstalls::SameList(const SagaInstallList& a, const SagaInstallList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameRoot(a[i].path, b[i].path) || a[i].product != b[i].product) return false;
    }
    return true;
}

bool SagaInstalls::SameRoot(std::string_view a, std::string_view b) {
    if (models::FirmInfo::NormalizeRoot(a) == models::FirmInfo::NormalizeRoot(b)) return true;
    // Two folders of this computer are one installation when they are one folder on disk (a link to it
    // among them); a Windows folder, which is elsewhere, is known by its name alone.
    const std::string first = common::Trim(a);
    const std::string second = common::Trim(b);
    if (common::WindowsPath::IsWindowsOnly(first) || common::WindowsPath::IsWindowsOnly(second)) return false;
    return platform::FolderNames::SameFolder(first, second);
}

}  // namespace tallyvane::connection
