#include "core/discovery/saga_install_scanner.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <set>
#include <system_error>

#include "core/common/operation_canceled.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/common/windows_path.h"
#include "core/connection/client_server_endpoint.h"
#include "core/connection/loopback.h"
#include "core/connection/saga_path.h"
#include "core/discovery/firebird_firm_counter.h"
#include "core/discovery/real_install_filesystem.h"
#include "core/discovery/user_registry_candidate_source.h"
#include "core/models/saga_products.h"

namespace tallyvane::discovery {

namespace fs = std::filesystem;

namespace {

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

std::string CountText(const std::optional<std::int32_t>& count) {
    return count ? std::to_string(*count) : std::string("(none)");
}

std::string ProductText(models::SagaProduct product) {
    return std::string(models::SagaProducts::ToDisplayName(product));
}

//! The key of a server endpoint (host ":" folder without trailing separators); none for a text
//! that names no host and folder.
std::optional<std::string> ServerKey(std::string_view raw) {
    const auto [host, path] = common::WindowsPath::SplitHostPath(raw);
    if (!host || host->empty() || path.empty()) return std::nullopt;
    return *host + ":" + WithoutTrailingSeparators(path);
}

}  // namespace

//! One scan: its seen keys and its result.
class SagaInstallScanner::Run {
public:
    Run(Sources& sources, const common::Logger& logger, const std::vector<std::string>& configured,
        std::stop_token stop)
        : sources_(sources), logger_(logger), stop_(std::move(stop)) {
        for (const std::string& root : configured) {
            if (connection::ClientServerEndpoint::IsServerPath(root)) {
                if (auto key = ServerKey(root)) trusted_servers_.insert(std::move(*key));
            }
        }
    }

    std::vector<SagaInstallCandidate> Execute() {
        common::ThrowIfStopRequested(stop_);
        for (const std::string& text : sources_.registry->Enumerate(stop_)) {
            common::ThrowIfStopRequested(stop_);
            TryAdd(text, "registry", true);
        }
        ForEachFolder(sources_.filesystem->GetFixedDriveRoots(), "SAGA*");
        ForEachFolder(sources_.filesystem->GetProgramFilesRoots(), "Saga*");
        return std::move(found_);
    }

private:
    void ForEachFolder(const std::vector<std::string>& roots, std::string_view pattern) {
        for (const std::string& root : roots) {
            common::ThrowIfStopRequested(stop_);
            for (const std::string& folder : SafeEnumerate(root, pattern)) {
                common::ThrowIfStopRequested(stop_);
                TryAdd(folder, "filesystem", false);
            }
        }
    }

    std::vector<std::string> SafeEnumerate(const std::string& root, std::string_view pattern) {
        if (!sources_.filesystem->HasDirectory(root)) return {};
        if (sources_.filesystem->TrustOf(root) == PlaceTrust::OpenToAll) {
            logger_->debug("Not scanning {Root}: anyone may write there", fmt::arg("Root", root));
            return {};
        }
        try {
            return sources_.filesystem->EnumerateDirectories(root, pattern);
        } catch (const fs::filesystem_error& error) {
            if (error.code() != std::errc::permission_denied) {
                logger_->debug("IO error enumerating {Root} for {Glob}\n{Error}", fmt::arg("Root", root),
                               fmt::arg("Glob", pattern), fmt::arg("Error", error.what()));
            }
            return {};
        }
    }

    //! `trusted`: the source is the user's own, so a server it names may be sent the password.
    void TryAdd(const std::string& raw, std::string_view source, bool trusted) {
        if (common::IsBlank(raw)) return;
        if (IsLocalPath(raw)) {
            TryAddLocal(raw, source);
        } else if (connection::ClientServerEndpoint::IsServerPath(raw)) {
            TryAddServer(raw, source, trusted);
        } else {
            logger_->debug("Skipping unrecognized candidate from {Source}: {Raw}", fmt::arg("Source", source),
                           fmt::arg("Raw", raw));
        }
    }

    void TryAddLocal(const std::string& raw, std::string_view source) {
        std::error_code error;
        const fs::path absolute = fs::absolute(fs::path(raw), error);
        if (error) {
            logger_->debug("Skipping un-canonicalizable path from {Source}: {Raw}", fmt::arg("Source", source),
                           fmt::arg("Raw", raw));
            return;
        }
        const std::string folder = WithoutTrailingSeparators(absolute.lexically_normal().string());
        if (!seen_.insert(folder).second) return;
        if (sources_.filesystem->TrustOf(folder) == PlaceTrust::OpenToAll) {
            logger_->debug("Skipping {Path} from {Source}: anyone may write there", fmt::arg("Path", folder),
                           fmt::arg("Source", source));
            return;
        }
        const bool has_master = sources_.filesystem->HasFile(connection::CombineSagaPath(folder, "config.fdb"));
        if (has_master) {
            const MasterProbe probe = sources_.counter->ProbeMaster(folder, std::nullopt);
            logger_->debug("Found local Saga install via {Source}: {Path} (firms: {FirmCount}, product: {Product})",
                           fmt::arg("Source", source), fmt::arg("Path", folder),
                           fmt::arg("FirmCount", CountText(probe.firm_count)),
                           fmt::arg("Product", ProductText(probe.product)));
            found_.push_back({folder, probe.firm_count, SagaCandidateKind::Local, std::nullopt, probe.product});
        }
        const std::string config = connection::CombineSagaPath(folder, "configcs.txt");
        const auto line = sources_.filesystem->ReadFirstLine(config);
        const auto endpoint = line ? connection::ClientServerEndpoint::Parse(*line) : std::nullopt;
        if (endpoint) {
            logger_->debug(
                "{Path} is configured client-server (configcs.txt \u2192 {Endpoint}); adding server candidate",
                fmt::arg("Path", folder), fmt::arg("Endpoint", *endpoint));
            // Whoever may rewrite the file chooses where the password would go.
            const bool trusted = sources_.filesystem->TrustOf(folder) == PlaceTrust::Own &&
                                 sources_.filesystem->TrustOf(config) == PlaceTrust::Own;
            TryAddServer(*endpoint, std::string(source) + "+configcs", trusted);
        } else if (!has_master) {
            logger_->debug(
                "Skipping {Path} from {Source}: config.fdb not present (and no Client-Server configcs.txt endpoint)",
                fmt::arg("Path", folder), fmt::arg("Source", source));
        }
    }

    void TryAddServer(const std::string& raw, std::string_view source, bool trusted) {
        const auto [host, path] = common::WindowsPath::SplitHostPath(raw);
        if (!host || host->empty() || path.empty()) {
            logger_->debug("Skipping malformed server candidate from {Source}: {Raw}", fmt::arg("Source", source),
                           fmt::arg("Raw", raw));
            return;
        }
        const std::string folder = WithoutTrailingSeparators(path);
        const std::string key = *host + ":" + folder;
        if (!seen_.insert(key).second) return;
        if (!trusted && !connection::IsLoopback(*host) && !trusted_servers_.contains(key)) {
            logger_->debug(
                "Listing {Raw} from {Source} untested: it was found in a place the user does not own, "
                "so it is not sent the Saga password until the user picks it",
                fmt::arg("Raw", key), fmt::arg("Source", source));
            found_.push_back(
                {key, std::nullopt, SagaCandidateKind::Server, *host, models::SagaProduct::ContabilitateFinanciara});
            return;
        }
        const MasterProbe probe = sources_.counter->ProbeMaster(folder, *host);
        logger_->debug("Found server Saga install via {Source}: {Raw} (firms: {FirmCount}, product: {Product})",
                       fmt::arg("Source", source), fmt::arg("Raw", key),
                       fmt::arg("FirmCount", CountText(probe.firm_count)),
                       fmt::arg("Product", ProductText(probe.product)));
        found_.push_back({key, probe.firm_count, SagaCandidateKind::Server, *host, probe.product});
    }

    Sources& sources_;
    const common::Logger& logger_;
    std::stop_token stop_;
    std::set<std::string, common::OrdinalIgnoreCaseLess> seen_;
    std::set<std::string, common::OrdinalIgnoreCaseLess> trusted_servers_;  //!< keys of configured servers
    std::vector<SagaInstallCandidate> found_;
};

SagaInstallScanner::SagaInstallScanner(std::string password, common::Logger logger, std::vector<std::string> configured)
    : logger_(logger ? std::move(logger) : common::NullLogger()), configured_(std::move(configured)) {
    sources_.registry = std::make_unique<UserRegistryCandidateSource>(logger_);
    sources_.filesystem = std::make_unique<RealInstallFilesystem>();
    sources_.counter = std::make_unique<FirebirdFirmCounter>(std::move(password), logger_);
}

SagaInstallScanner::SagaInstallScanner(Sources sources, common::Logger logger, std::vector<std::string> configured)
    : sources_(std::move(sources)),
      logger_(logger ? std::move(logger) : common::NullLogger()),
      configured_(std::move(configured)) {}

SagaInstallScanner::~SagaInstallScanner() = default;

std::vector<SagaInstallCandidate> SagaInstallScanner::Scan(std::stop_token stop) {
    return Run(sources_, logger_, configured_, std::move(stop)).Execute();
}

bool SagaInstallScanner::IsLocalDrivePath(std::string_view text) {
    if (text.size() < 3) return false;
    const char letter = text[0];
    const bool is_letter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    return is_letter && text[1] == ':' && (text[2] == '\\' || text[2] == '/');
}

bool SagaInstallScanner::IsLocalPath(std::string_view text) {
    return !IsLocalDrivePath(text) && fs::path(text).is_absolute();
}

}  // namespace tallyvane::discovery
