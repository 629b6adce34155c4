#pragma once

#include <memory>
#include <optional>
#include <string>

namespace spdlog {
class logger;
}
namespace tallyvane::repositories {
class ActivityOperatorCache;
class IFirmRepository;
class RegistruFreshnessChecker;
}  // namespace tallyvane::repositories
namespace tallyvane::connection {
class IConnectionProvider;
}
namespace tallyvane::reports {
class ReportFileClaims;
class ReportRegistry;
}  // namespace tallyvane::reports

namespace tallyvane::run {

class FirmFolderNames;
class RunManifest;

struct RunOptions;

//! What every firm of one run shares: the runner's services and the run's
//! options, manifest, operator cache and file claims. Everything here is either read-only
//! or safe for concurrent use, so firms processed at once share one context.
struct FirmRunContext {
    repositories::IFirmRepository& firms;
    connection::IConnectionProvider& provider;
    const reports::ReportRegistry& registry;
    repositories::RegistruFreshnessChecker& freshness;
    spdlog::logger& logger;
    const RunOptions& options;
    RunManifest& manifest;
    std::shared_ptr<repositories::ActivityOperatorCache> operators;
    int slow_report_seconds = 15;
    //! The accountant who prepared the run's reports, resolved once at its start.
    std::optional<std::string> preparer;
    //! The folder names of firms whose name another firm shares; null: every firm's own name.
    const FirmFolderNames* folder_names = nullptr;
    //! Every file the run's reports have written, whichever firm and period:
    //! a path is written once per run.
    std::shared_ptr<reports::ReportFileClaims> file_claims;
};

}  // namespace tallyvane::run
