#include "core/connection/saga_path.h"

namespace tallyvane::connection {

std::string CombineSagaPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string path(folder);
    const char last = folder.back();
    if (last != '\\' && last != '/' && last != ':') {
        const bool windows_style =
            folder.find('\\') != std::string_view::npos && folder.find('/') == std::string_view::npos;
        path.push_back(windows_style ? '\\' : '/');
    }
    return path.append(name);
}

}  // namespace tallyvane::connection
