#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "core/common/log.h"

namespace tallyvane::app {

class MachineFirstStore;

//! The user's telemetry consent ("analytics.json"), shared by every account of the computer:
//! machine-wide first, the user's own copy as the fallback. Only a file that plainly says
//! "enabled": false turns telemetry off; nothing here throws.
class AnalyticsConsentStore {
public:
    struct Consent {
        bool enabled = true;
        bool notice_shown = false;
        bool operator==(const Consent&) const = default;
    };

    //! `machine_path` none keeps the consent per user only.
    AnalyticsConsentStore(std::optional<std::filesystem::path> machine_path, std::filesystem::path user_path,
                          common::Logger logger = nullptr);
    ~AnalyticsConsentStore();

    //! "analytics.json" in the user's Tallyvane folder.
    static std::filesystem::path UserDefaultPath();

    //! No file, an unreadable one, broken JSON or a top level other than an object: on, not shown.
    Consent Read() const;
    //! Failures are ignored.
    void Write(bool enabled, bool notice_shown) const;

private:
    std::unique_ptr<MachineFirstStore> store_;
};

}  // namespace tallyvane::app
