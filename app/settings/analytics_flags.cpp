/*
 * Keeps a set of names as a JSON array in a MachineFirstStore, reading the store afresh on each
 * call and turning failures into an empty set or a skipped write.
 */
#include "app/settings/analytics_flags.h"

#include <nlohmann/json.hpp>

#include "app/settings/machine_first_store.h"

namespace tallyvane::app {

AnalyticsFlags::AnalyticsFlags(std::optional<std::filesystem::path> machine_path, std::filesystem::path user_path,
                               common::Logger logger)
    : store_(std::make_unique<MachineFirstStore>(std::move(machine_path), std::move(user_path), std::move(logger),
                                                 false)) {}

AnalyticsFlags::~AnalyticsFlags() = default;

std::set<std::string> AnalyticsFlags::Load() const {
    std::set<std::string> flags;
    try {
        const std::optional<std::string> text = store_->ReadText();
        if (!text) return flags;
        const nlohmann::json parsed = nlohmann::json::parse(*text);
        if (!parsed.is_array()) return flags;
        for (const auto& item : parsed) {
            if (item.is_string() && !item.get<std::string>().empty()) flags.insert(item.get<std::string>());
        }
    } catch (...) {
        // Drops names collected before a failure, so the result is complete or empty.
        flags.clear();
    }
    return flags;
}

void AnalyticsFlags::Save(const std::set<std::string>& flags) const {
    try {
        // A std::set is written sorted and without duplicates.
        store_->Write(nlohmann::json(flags).dump(2));
    } catch (...) {
        // A flag that cannot be kept only means a hint may show again.
    }
}

bool AnalyticsFlags::TrySetOnce(const std::string& flag) const {
    std::set<std::string> flags = Load();
    // The insert reports false for a known flag, which returns before any write. A true result
    // does not prove the flag was stored, as Save hides failures.
    if (!flags.insert(flag).second) return false;
    Save(flags);
    return true;
}

}  // namespace tallyvane::app
