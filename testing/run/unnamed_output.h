#pragma once

// Test support only (no production code includes it): what a run's output
// holds that its manifest does not account for.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/run/run_manifest.h"

namespace tallyvane::run {

//! Every file and folder under the run root that no manifest line names (a
//! folder is named by a file named in it), relative to the run root, in the
//! order the folder walk meets them; the run's own files at its root
//! ("_manifest.jsonl", "_Stare-generare.xlsx"...) aside.
inline std::vector<std::string> UnnamedOutput(const std::filesystem::path& run_root) {
    namespace fs = std::filesystem;
    std::set<fs::path> named;
    for (const RunManifestEntry& entry : RunManifest(run_root, false).LoadAll()) {
        for (const auto& file : entry.files.value_or(std::vector<std::optional<std::string>>{})) {
            if (!file) continue;
            for (fs::path at = fs::path(*file).lexically_normal(); at.has_relative_path(); at = at.parent_path()) {
                if (!named.insert(at).second) break;
            }
        }
    }
    std::vector<std::string> unnamed;
    if (!fs::exists(run_root)) return unnamed;
    const fs::path root = run_root.lexically_normal();
    for (const auto& entry : fs::recursive_directory_iterator(run_root)) {
        const fs::path path = entry.path().lexically_normal();
        if (path.parent_path() == root && path.filename().string().starts_with("_")) continue;
        if (!named.contains(path)) unnamed.push_back(fs::relative(path, root).string());
    }
    return unnamed;
}

}  // namespace tallyvane::run
