#include "core/connection/firm_connection_planner.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/common/windows_path.h"
#include "core/connection/invalid_operation_exception.h"
#include "core/connection/loopback.h"
#include "core/connection/saga_path.h"
#include "core/models/firm_info.h"

namespace tallyvane::connection {

namespace {

constexpr std::string_view kMasterFile = "config.fdb";
constexpr std::string_view kFirmFile = "cont_baza.fdb";

bool HasPathOverride(const models::FirmInfo& firm) {
    return firm.path_override && !common::IsBlank(*firm.path_override);
}

bool IsPlainFolderName(std::string_view code) {
    if (common::IsBlank(code) || code == "." || code == ".." || code.ends_with('.')) return false;
    return std::none_of(code.begin(), code.end(), [](char c) {
        return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
    });
}

}  // namespace

FirmConnectionPlanner::FirmConnectionPlanner(std::string default_server, common::Logger logger)
    : default_server_(std::move(default_server)), logger_(std::move(logger)) {}

std::optional<std::string> FirmConnectionPlanner::FolderCodeRefusal(const models::FirmInfo& firm) {
    if (IsPlainFolderName(firm.code)) return std::nullopt;
    const std::string who = "Firma „" + common::TrimEnd(firm.name) + "” (CIF " + firm.cif + ")";
    if (common::IsBlank(firm.code)) {
        return who +
               " nu are folder în lista de firme a Saga (câmpul FIRME.cale este gol), deci baza ei de date nu poate "
               "fi găsită. Tallyvane nu o citește, ca să nu ia drept a ei baza de date principală a instalării. "
               "Verificați firma în Saga.";
    }
    return who + " are în lista de firme a Saga folderul „" + firm.code +
           "” (câmpul FIRME.cale), care nu este un folder al instalării. Tallyvane nu deschide baze de date din afara "
           "instalării; verificați firma în Saga.";
}

std::string FirmConnectionPlanner::ResolveFirmFolder(const models::FirmInfo& firm) {
    if (auto refusal = FolderCodeRefusal(firm)) throw InvalidOperationException(*refusal);
    if (HasPathOverride(firm)) return common::Trim(*firm.path_override);
    if (firm.IsFirebirdFirm()) return CombineSagaPath(firm.install_root, firm.code);
    throw InvalidOperationException("Firma „" + firm.name + "” (CIF " + firm.cif + ") are isfb='" +
                                    firm.firebird_flag.value_or("<null>") + "' și nicio cale alternativă. " +
                                    "Aceasta este o firmă Saga 2.5 / DBF, care nu este acceptată în această versiune.");
}

std::vector<std::string> FirmConnectionPlanner::BuildCandidates(std::string_view folder, bool local,
                                                                const FileExistsFunction& file_exists) {
    if (!local) return {CombineSagaPath(folder, kFirmFile), CombineSagaPath(folder, kMasterFile)};
    std::vector<std::string> candidates;
    for (const std::string_view name : {kMasterFile, kFirmFile}) {
        std::string file = CombineSagaPath(folder, name);
        if (file_exists(file)) candidates.push_back(std::move(file));
    }
    return candidates;
}

bool FirmConnectionPlanner::IsCloudFirm(const models::FirmInfo& firm, const FileExistsFunction& file_exists) {
    if (!HasPathOverride(firm)) return false;
    const std::string extension = common::WindowsPath::GetExtension(common::TrimEnd(*firm.path_override));
    return common::EqualsOrdinalIgnoreCase(extension, ".rsa") &&
           file_exists(CombineSagaPath(firm.install_root, "cloud_ip.dat"));
}

bool FirmConnectionPlanner::PathsEqual(std::string_view a, std::string_view b) {
    return common::WindowsPath::PathsEqual(a, b);
}

bool FirmConnectionPlanner::ServersEqual(std::string_view a, std::string_view b) {
    return common::EqualsOrdinalIgnoreCase(common::Trim(a), common::Trim(b));
}

FirmConnectionPlan FirmConnectionPlanner::PlanFirmConnection(const models::FirmInfo& firm,
                                                             const FileExistsFunction& file_exists) {
    const auto firm_folder = common::WindowsPath::SplitHostPath(ResolveFirmFolder(firm));
    const auto root = common::WindowsPath::SplitHostPath(firm.install_root);
    const std::string server = firm_folder.host ? *firm_folder.host : root.host ? *root.host : default_server_;
    const bool local = !firm_folder.host && !root.host;

    FirmConnectionPlan plan;
    plan.folder = firm_folder.path;
    plan.candidates = BuildCandidates(firm_folder.path, local, file_exists);
    plan.server = server;
    plan.conventional_server = server;
    plan.tried = {firm_folder.path};
    plan.is_local = local;

    if (local) {
        if (plan.candidates.empty() && HasPathOverride(firm)) {
            const std::string conventional = CombineSagaPath(firm.install_root, firm.code);
            if (!PathsEqual(conventional, firm_folder.path)) {
                std::vector<std::string> conventional_candidates = BuildCandidates(conventional, true, file_exists);
                plan.tried.push_back(conventional);
                if (!conventional_candidates.empty()) {
                    plan.folder = conventional;
                    if (IsCloudFirm(firm, file_exists)) {
                        plan.is_cloud = true;
                    } else {
                        LogStaleOverrideResolution(firm, firm_folder.path, conventional);
                        plan.candidates = std::move(conventional_candidates);
                    }
                }
            }
        }
        return plan;
    }

    // A remote firm: the conventional folder may be another place, and the
    // firm's files may also sit at the same path on this computer.
    const auto conventional = common::WindowsPath::SplitHostPath(CombineSagaPath(firm.install_root, firm.code));
    const std::string conventional_server = conventional.host ? *conventional.host
                                            : root.host       ? *root.host
                                                              : default_server_;
    const bool same_folder =
        ServersEqual(conventional_server, server) && PathsEqual(conventional.path, firm_folder.path);
    if (!same_folder) {
        std::vector<std::string> conventional_candidates =
            BuildCandidates(conventional.path, !conventional.host && !root.host, file_exists);
        if (!conventional_candidates.empty()) {
            plan.conventional_folder = conventional.path;
            plan.conventional_candidates = std::move(conventional_candidates);
            plan.conventional_server = conventional_server;
            if (!PathsEqual(conventional.path, firm_folder.path)) plan.tried.push_back(conventional.path);
        }
    }
    if (!IsLoopback(server)) plan.local_fallback_candidates = BuildCandidates(firm_folder.path, true, file_exists);
    return plan;
}

void FirmConnectionPlanner::LogStaleOverrideResolution(const models::FirmInfo& firm, std::string_view override_folder,
                                                       std::string_view conventional_folder) {
    std::string key = firm.IdentityKey();
    key.push_back('\0');
    key.append(override_folder);
    const auto level = stale_override_warnings_.Add(std::move(key)) ? spdlog::level::warn : spdlog::level::debug;
    logger_->log(level,
                 "Firm '{Firm}' ({Code}): the stored path override (master FIRME.cs = '{Override}') did not yield a "
                 "firm database, but one is present in the conventional folder '{Conventional}' — using that instead. "
                 "Saga resolves this firm from FIRME.cale, so it opens the firm normally; the cs value looks stale or "
                 "was never a data path.",
                 fmt::arg("Firm", common::TrimEnd(firm.name)), fmt::arg("Code", firm.code),
                 fmt::arg("Override", override_folder), fmt::arg("Conventional", conventional_folder));
}

std::string FirmConnectionPlanner::BuildNoDatabaseMessage(const models::FirmInfo& firm,
                                                          const FirmConnectionPlan& plan) {
    std::string tried;
    for (const std::string& folder : plan.tried) {
        if (!tried.empty()) tried += "; ";
        tried += "'" + folder + "' — " + DescribePath(folder);
    }
    return "Neither config.fdb nor cont_baza.fdb found for firm '" + common::TrimEnd(firm.name) + "' (" + firm.code +
           "). Tried: " + tried + ". Ensure the firm has been switched to Saga Client-Server mode.";
}

std::string FirmConnectionPlanner::DescribePath(std::string_view path) {
    namespace fs = std::filesystem;
    try {
        std::error_code error;
        const fs::file_status status = fs::status(fs::path(path), error);
        if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory) {
            return "could not be inspected (filesystem_error)";
        }
        if (fs::is_directory(status)) return "a directory, but with no firm database in it";
        if (!fs::exists(status)) return "does not exist on this machine";
        const std::uintmax_t size = fs::file_size(fs::path(path));
        return "a file (" + std::to_string(size) + " bytes), not a directory";
    } catch (const fs::filesystem_error&) {
        return "could not be inspected (filesystem_error)";
    } catch (const std::exception&) {
        return "could not be inspected (exception)";
    }
}

bool FirmConnectionPlanner::FileExistsOnDisk(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(std::filesystem::path(path), ignored);
}

}  // namespace tallyvane::connection
