/*
 * Keeps the two consent flags as a small JSON object, reading and writing through one
 * MachineFirstStore. Read starts from the defaults and changes a flag only when its key is found,
 * while Write replaces both together. Exceptions end inside either method.
 */
#include "app/telemetry/analytics_consent_store.h"

#include <nlohmann/json.hpp>

#include "app/settings/machine_first_store.h"
#include "platform/known_folders.h"

namespace tallyvane::app {

AnalyticsConsentStore::AnalyticsConsentStore(std::optional<std::filesystem::path> machine_path,
                                             std::filesystem::path user_path, common::Logger logger)
    : store_(std::make_unique<MachineFirstStore>(std::move(machine_path), std::move(user_path), std::move(logger),
                                                 false)) {}

// Defined here because unique_ptr needs the complete MachineFirstStore to delete it, and the
// header only declares that class.
AnalyticsConsentStore::~AnalyticsConsentStore() = default;

std::filesystem::path AnalyticsConsentStore::UserDefaultPath() {
    return platform::KnownFolders::UserDataFolder() / "analytics.json";
}

AnalyticsConsentStore::Consent AnalyticsConsentStore::Read() const {
    Consent consent;
    try {
        const std::optional<std::string> text = store_->ReadText();
        if (!text) return consent;
        const nlohmann::json parsed = nlohmann::json::parse(*text);
        if (!parsed.is_object()) return consent;
        // Only a JSON false turns this off; 0 or the text "false" leaves it on. The flag below is
        // the reverse and needs a real true.
        if (const auto enabled = parsed.find("enabled"); enabled != parsed.end())
            consent.enabled = !(enabled->is_boolean() && !enabled->get<bool>());
        if (const auto shown = parsed.find("noticeShown"); shown != parsed.end())
            consent.notice_shown = shown->is_boolean() && shown->get<bool>();
    } catch (...) {
        // A fresh Consent, so no half-read values are returned.
        return Consent{};
    }
    return consent;
}

void AnalyticsConsentStore::Write(bool enabled, bool notice_shown) const {
    try {
        nlohmann::ordered_json document;
        document["enabled"] = enabled;
        document["noticeShown"] = notice_shown;
        store_->Write(document.dump(2));
    } catch (...) {
        // A consent that cannot be kept is asked again; telemetry never disturbs the program.
    }
}

}  // namespace tallyvane::app
