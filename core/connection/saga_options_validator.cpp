#include "core/connection/saga_options_validator.h"

#include <fmt/format.h>

#include <filesystem>

#include "core/common/text.h"
#include "core/common/windows_path.h"

namespace tallyvane::connection {

namespace {

bool IsPortInRange(int port) { return port >= 1 && port <= 65535; }

}  // namespace

ValidateOptionsResult SagaOptionsValidator::Validate(std::string_view /*name*/, const SagaOptions& options) {
    ValidateOptionsResult result;
    if (common::IsBlank(options.saga_folder)) {
        result.failures.emplace_back(kSagaFolderRequired);
    } else {
        const auto [host, path] = common::WindowsPath::SplitHostPath(options.saga_folder);
        if (host) {
            // A path on another computer cannot be checked from here.
            if (common::IsBlank(path)) {
                result.failures.push_back(
                    fmt::format("Saga:SagaFolder '{}' is missing a path after the host prefix.", options.saga_folder));
            }
        } else {
            std::error_code error;
            if (!std::filesystem::is_directory(std::filesystem::path(path), error)) {
                result.failures.push_back(
                    fmt::format("Saga:SagaFolder '{}' does not exist or is not a directory.", options.saga_folder));
            }
        }
    }
    if (!IsPortInRange(options.port)) {
        result.failures.push_back(fmt::format("Saga:Port {} is outside the valid range 1-65535.", options.port));
    }
    if (!IsPortInRange(options.fallback_port)) {
        result.failures.push_back(
            fmt::format("Saga:FallbackPort {} is outside the valid range 1-65535.", options.fallback_port));
    }
    if (common::IsBlank(options.user)) result.failures.emplace_back("Saga:User is required.");
    if (common::IsBlank(options.password)) result.failures.emplace_back("Saga:Password is required.");
    return result;
}

}  // namespace tallyvane::connection
