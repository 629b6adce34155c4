#include "core/output/files/firm_output_folders.h"

#include <algorithm>

#include "core/common/text.h"
#include "core/config/configuration_section.h"

namespace tallyvane::output {

std::vector<FirmOutputFolder> FirmOutputFolders::ReadFrom(const config::ConfigurationSection& output_section) {
    std::vector<FirmOutputFolder> list;
    for (const auto& item : output_section.GetSection("FirmFolders").GetChildren()) {
        std::string firm = common::Trim(item["Firm"].value_or(""));
        std::string folder = common::Trim(item["Folder"].value_or(""));
        if (firm.empty() || folder.empty()) continue;
        std::erase_if(list, [&firm](const FirmOutputFolder& entry) {
            return common::EqualsOrdinalIgnoreCase(entry.firm_key, firm);
        });
        list.push_back(FirmOutputFolder{std::move(firm), common::Trim(item["Name"].value_or("")), std::move(folder)});
    }
    return list;
}

FirmOutputFolderMap FirmOutputFolders::ToMap(const std::vector<FirmOutputFolder>& list) {
    FirmOutputFolderMap map;
    for (const auto& entry : list) {
        if (common::IsBlank(entry.firm_key) || common::IsBlank(entry.folder)) continue;
        map.insert_or_assign(common::Trim(entry.firm_key), common::Trim(entry.folder));
    }
    return map;
}

}  // namespace tallyvane::output
