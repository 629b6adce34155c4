/*
 * Reads the per-firm folder settings into an ordered list and turns such a list into the map used
 * for look-ups. Both steps identify a firm by its normalised key with letter case ignored, and the
 * last entry wins. The list keeps keys as written, whereas the map holds normalised ones.
 */
#include "core/output/files/firm_output_folders.h"

#include <algorithm>

#include "core/common/text.h"
#include "core/config/configuration_section.h"
#include "core/models/firm_info.h"

namespace tallyvane::output {

std::vector<FirmOutputFolder> FirmOutputFolders::ReadFrom(const config::ConfigurationSection& output_section) {
    std::vector<FirmOutputFolder> list;
    for (const auto& item : output_section.GetSection("FirmFolders").GetChildren()) {
        std::string firm = common::Trim(item["Firm"].value_or(""));
        std::string folder = common::Trim(item["Folder"].value_or(""));
        if (firm.empty() || folder.empty()) continue;
        const std::string key = models::FirmInfo::NormalizeIdentityKey(firm);
        // Stored keys are normalised again for the comparison. Removing before appending moves the
        // firm to the end: A, B, A leaves B, A.
        std::erase_if(list, [&key](const FirmOutputFolder& entry) {
            return common::EqualsOrdinalIgnoreCase(models::FirmInfo::NormalizeIdentityKey(entry.firm_key), key);
        });
        list.push_back(FirmOutputFolder{std::move(firm), common::Trim(item["Name"].value_or("")), std::move(folder)});
    }
    return list;
}

FirmOutputFolderMap FirmOutputFolders::ToMap(const std::vector<FirmOutputFolder>& list) {
    FirmOutputFolderMap map;
    for (const auto& entry : list) {
        // Checked here as well, since a list need not come from ReadFrom.
        if (common::IsBlank(entry.firm_key) || common::IsBlank(entry.folder)) continue;
        // A key written by hand may end its installation with a separator: it names the firm all the same.
        map.insert_or_assign(models::FirmInfo::NormalizeIdentityKey(common::Trim(entry.firm_key)),
                             common::Trim(entry.folder));
    }
    return map;
}

}  // namespace tallyvane::output
