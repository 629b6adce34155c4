/*
 * Returns the stored identifier when its trimmed text is valid, and otherwise makes a new one and
 * tries to store it. A failed read or write does not keep an identifier from being returned.
 */
#include "app/telemetry/analytics_installation_id.h"

#include "app/settings/machine_first_store.h"
#include "core/common/random_id.h"
#include "core/common/text.h"

namespace tallyvane::app {

bool AnalyticsInstallationId::IsValid(std::string_view text) {
    if (text.size() != 32) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string AnalyticsInstallationId::LoadOrCreate(std::optional<std::filesystem::path> machine_path,
                                                  std::filesystem::path user_path, common::Logger logger) {
    MachineFirstStore store(std::move(machine_path), std::move(user_path), std::move(logger), false);
    try {
        if (const auto text = store.ReadText()) {
            // Trimmed first, because a line break at the end would fail the length check.
            const std::string id = common::Trim(*text);
            if (IsValid(id)) return id;
        }
    } catch (...) {
    }
    // IsValid has to accept the joined parts, 32 digits in all, or the next start would reject
    // them and make another.
    const std::string id = common::NewShortId() + common::NewShortId() + common::NewShortId() + common::NewShortId();
    try {
        store.Write(id);
    } catch (...) {
    }
    return id;
}

}  // namespace tallyvane::app
