/*
 * Walks a path element by element and replaces each one not found as spelled by a folder entry
 * that differs only in letter case.
 */
#include "core/data/case_insensitive_path.h"

#include "core/common/text_case.h"

namespace tallyvane::data {

namespace fs = std::filesystem;

std::optional<fs::path> CaseInsensitivePath::Find(const fs::path& path) {
    std::error_code error;
    if (fs::exists(path, error)) return path;
    fs::path current = path.root_path();
    for (const fs::path& element : path.relative_path()) {
        if (element.empty()) continue;  // the empty last element of a path ending in a separator
        if (fs::exists(current / element, error)) {
            current /= element;
            continue;
        }
        // A folder listing leaves out these two, so searching for them could not match.
        if (element == "." || element == "..") return std::nullopt;
        std::optional<fs::path> match;
        const std::string wanted = element.string();
        // An empty current means a relative path whose first element is still being sought, so the
        // working folder is listed.
        fs::directory_iterator entry(current.empty() ? fs::path(".") : current, error);
        for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
            fs::path name = entry->path().filename();
            if (common::EqualsOrdinalIgnoreCase(name.string(), wanted) && (!match || name < *match)) {
                match = std::move(name);
            }
        }
        if (error || !match) return std::nullopt;
        current /= *match;
    }
    return current;
}

}  // namespace tallyvane::data
