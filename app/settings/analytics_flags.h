#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/common/log.h"

namespace tallyvane::app {

class MachineFirstStore;

//! The set of once-only flags shared by every account of the computer ("analytics-flags.json",
//! machine-wide first, the user's own copy as the fallback): hints the user dismissed for good and
//! one-time notices that must not repeat. A file that cannot be read or written counts as no flags;
//! nothing here throws.
class AnalyticsFlags {
public:
    //! `machine_path` none keeps the flags per user only.
    AnalyticsFlags(std::optional<std::filesystem::path> machine_path, std::filesystem::path user_path,
                   common::Logger logger = nullptr);
    ~AnalyticsFlags();

    //! The flags stored now; none when the file holds no JSON array of names.
    std::set<std::string> Load() const;
    //! Replaces the stored set; failures are ignored.
    void Save(const std::set<std::string>& flags) const;
    //! Adds `flag` and saves; false, and nothing written, when it was set already.
    bool TrySetOnce(const std::string& flag) const;
    bool IsSet(const std::string& flag) const { return Load().contains(flag); }

private:
    std::unique_ptr<MachineFirstStore> store_;
};

}  // namespace tallyvane::app
