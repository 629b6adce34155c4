/*
 * Finds where a firm's or the master database lives and opens it, remembering for each firm the
 * endpoint that worked. A firm open tries the remembered endpoint first, then the candidates the
 * planner lists, then either the conventional folder or a local copy when the server cannot be
 * reached. The exception predicates at the end of the code steer this path: they decide whether to
 * forget an endpoint, try another file or give up. The remembered endpoints and the record of
 * local rescues are shared between calls under one mutex, which is not held during an attach.
 */
#include "core/connection/firebird_connection_provider.h"

#include <spdlog/spdlog.h>

#include <filesystem>

#include "core/common/operation_canceled.h"
#include "core/common/text.h"
#include "core/connection/connection_failure_classifier.h"
#include "core/connection/contains_ignore_case.h"
#include "core/connection/exception_chain.h"
#include "core/connection/fb_exception.h"
#include "core/connection/file_not_found_exception.h"
#include "core/connection/invalid_operation_exception.h"
#include "core/connection/master_endpoint.h"
#include "core/connection/saga_cloud_firm_exception.h"
#include "core/connection/saga_server_unreachable_exception.h"
#include "core/models/firm_info.h"
#include "core/sagaweb/i_snapshot_firm_source.h"

namespace tallyvane::connection {

namespace {

// A shortage of ports or buffers on this computer says nothing about the server or the path, so
// the predicates that evict an endpoint or choose another place rule it out first.
bool IsLocalExhaustion(const std::exception& error) {
    const models::FailureReason reason = ConnectionFailureClassifier::Classify(error);
    return reason == models::FailureReason::LocalPortsExhausted ||
           reason == models::FailureReason::LocalBuffersExhausted;
}

// Looks at the outermost exception only, not at nested ones.
bool IsCanceled(const std::exception& error) { return dynamic_cast<const common::OperationCanceled*>(&error); }

}  // namespace

// Later members are built from earlier ones, and C++ initialises them in the order the class
// declares them, whatever this list says. The options, metrics, logger, factory, read modes and
// trigger refusals must therefore be declared ahead of the members that take them. The `attach`
// parameter goes to the factory; `attach_` is a different object.
FirebirdConnectionProvider::FirebirdConnectionProvider(SagaOptions options, common::Logger logger,
                                                       std::shared_ptr<sagaweb::ISnapshotFirmSource> snapshots,
                                                       FbAttachFunction attach)
    : options_(std::move(options)),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Connection.FirebirdConnectionProvider")),
      snapshots_(std::move(snapshots)),
      factory_(std::move(attach)),
      read_modes_(options_, metrics_, factory_, logger_),
      attach_(options_, metrics_, read_modes_, factory_, trigger_refusals_, logger_),
      planner_(options_.server, logger_),
      open_detector_(options_, factory_) {}

FirebirdConnectionProvider::~FirebirdConnectionProvider() = default;

FbConnection FirebirdConnectionProvider::OpenMaster(std::stop_token stop) {
    return OpenMaster(options_.saga_folder, std::move(stop));
}

FbConnection FirebirdConnectionProvider::OpenMaster(std::string_view saga_folder, std::stop_token stop) {
    const MasterEndpoint master = ResolveMasterEndpoint(saga_folder, options_.server);
    // Only a local path can be checked on this disk; for a remote server the attach itself has to
    // tell whether the file is there.
    if (master.is_local && !FirmConnectionPlanner::FileExistsOnDisk(master.master_path)) {
        throw FileNotFoundException("Saga Firebird master database not found at '" + master.master_path + "'.",
                                    master.master_path);
    }
    return attach_.OpenAt(master.master_path, master.server, options_.port, options_.password, std::move(stop));
}

FbConnection FirebirdConnectionProvider::OpenFirm(const models::FirmInfo& firm, std::stop_token stop) {
    const std::string key = firm.IdentityKey();
    // A firm without an identity key skips the memory here, and Remember ignores it as well, so it
    // goes through discovery every time.
    if (!key.empty()) {
        if (const std::optional<Endpoint> endpoint = RememberedEndpoint(key)) {
            try {
                FbConnection connection = attach_.OpenWithRetry(firm, endpoint->database, endpoint->server, stop);
                // Counted after the attach succeeded; a remembered endpoint that fails is counted
                // as a miss further down.
                ++metrics_.cache_hits;
                return connection;
            } catch (const std::exception& failure) {
                // Three outcomes: a stale endpoint is forgotten and discovery runs, the caller's
                // own stop ends the open, and anything else keeps the endpoint and still runs
                // discovery.
                if (ShouldEvictEndpoint(failure)) {
                    Forget(key);
                    // The rescue mark goes together with the endpoint it described.
                    ForgetLocalRescue(key);
                    logger_->debug(
                        "Remembered endpoint '{Db}' for firm '{Firm}' looks stale (file I/O); re-discovering "
                        "candidates\n{Error}",
                        fmt::arg("Db", endpoint->database), fmt::arg("Firm", firm.name),
                        fmt::arg("Error", common::DescribeException(failure)));
                } else if (IsCanceled(failure) && stop.stop_requested()) {
                    // The factory reports a passed deadline as OperationCanceled too, so the stop
                    // token is asked as well: a time-out without a stop goes on to discovery.
                    throw;
                } else {
                    logger_->debug(
                        "Remembered endpoint '{Db}' for firm '{Firm}' failed transiently; keeping it cached and "
                        "retrying via discovery\n{Error}",
                        fmt::arg("Db", endpoint->database), fmt::arg("Firm", firm.name),
                        fmt::arg("Error", common::DescribeException(failure)));
                }
            }
        }
    }

    ++metrics_.cache_misses;
    const FirmConnectionPlan plan = planner_.PlanFirmConnection(firm, &FirmConnectionPlanner::FileExistsOnDisk);
    // Asked before the check for empty candidates, so that a cloud firm gets its own explanation
    // and not a message about a missing file. The call always ends in an exception.
    if (plan.is_cloud) ThrowCloudFirm(firm);
    if (plan.candidates.empty()) {
        throw FileNotFoundException(FirmConnectionPlanner::BuildNoDatabaseMessage(firm, plan));
    }
    try {
        auto [connection, database] = OpenCandidates(firm, plan.candidates, plan.server, stop);
        Remember(key, database, plan.server);
        // A structured binding is not moved implicitly on return, and the connection cannot be
        // copied, so the move has to be written out.
        return std::move(connection);
    } catch (const std::exception& failure) {
        // This branch either returns or throws: if the conventional folder fails too, that newer
        // failure leaves the function and the local fallback below is not tried.
        if (!stop.stop_requested() && !plan.conventional_candidates.empty() && ShouldTryConventionalFolder(failure)) {
            planner_.LogStaleOverrideResolution(firm, plan.folder, plan.conventional_folder);
            auto [connection, database] =
                OpenCandidates(firm, plan.conventional_candidates, plan.conventional_server, stop);
            Remember(key, database, plan.conventional_server);
            return std::move(connection);
        }
        // The local copy is opened only when the server could not be reached. After a refused
        // login, say, the bare throw passes the first failure on unchanged.
        if (plan.local_fallback_candidates.empty() || !IsUnreachableServer(failure)) throw;
        logger_->warn(
            "Firm '{Firm}': configured Saga server '{Server}' is unreachable, but its database is present locally at "
            "'{Folder}' — opening it locally. The stored client-server address is likely stale (the server's IP has "
            "changed).\n{Error}",
            fmt::arg("Firm", firm.name), fmt::arg("Server", plan.server), fmt::arg("Folder", plan.folder),
            fmt::arg("Error", common::DescribeException(failure)));
        // Uses the provider's own configured server, not the plan's, which has just failed.
        auto [connection, database] = OpenCandidates(firm, plan.local_fallback_candidates, options_.server, stop);
        Remember(key, database, options_.server);
        // Marked only after the open succeeded. The endpoint remembered above lets the next open
        // go straight to the local copy.
        NoteServedFromLocalRescue(key);
        return std::move(connection);
    }
}

// Tries the paths in order and returns the connection with the path that worked, so that the
// caller can remember it. Only a Firebird I/O error moves on to the next path; a failure of
// another kind would probably meet every path alike and ends the search at once.
std::pair<FbConnection, std::string> FirebirdConnectionProvider::OpenCandidates(
    const models::FirmInfo& firm, const std::vector<std::string>& candidates, const std::string& server,
    const std::stop_token& stop) {
    if (candidates.empty()) throw InvalidOperationException("Failed to open firm DB (no candidates).");
    std::exception_ptr last_failure;
    for (const std::string& candidate : candidates) {
        try {
            return {attach_.OpenWithRetry(firm, candidate, server, stop), candidate};
        } catch (const std::exception& failure) {
            if (dynamic_cast<const FbException*>(&failure) != nullptr && IsFileIoError(failure)) {
                logger_->debug("Open failed at '{Server}:{Path}' (I/O error); trying next candidate\n{Error}",
                               fmt::arg("Server", server), fmt::arg("Path", candidate),
                               fmt::arg("Error", common::DescribeException(failure)));
                // Keeps the exception alive beyond this handler, so that it can be thrown again
                // once the list is used up.
                last_failure = std::current_exception();
                continue;
            }
            // A failure after the caller asked to stop is expected and is not logged.
            if (!stop.stop_requested()) LogFirmAttachFailure(firm, server, candidate, failure);
            throw;
        }
    }
    try {
        // Cannot be null here: the list was not empty, and every candidate that neither returned
        // nor threw has stored its failure. What is thrown belongs to the last candidate, which is
        // why that path is logged.
        std::rethrow_exception(last_failure);
    } catch (const std::exception& failure) {
        LogFirmAttachFailure(firm, server, candidates.back(), failure);
        throw;
    }
}

void FirebirdConnectionProvider::ThrowCloudFirm(const models::FirmInfo& firm) const {
    std::optional<std::string> imported_copy;
    // Without a snapshot source the exception simply says nothing of an imported copy.
    if (snapshots_) {
        const models::FirmInfoPtr copy = snapshots_->FindByCui(firm.cif);
        imported_copy = SagaCloudFirmException::DescribeImportedCopy(copy.get());
    }
    throw SagaCloudFirmException(firm.code, firm.name, firm.path_override.value_or(""), imported_copy);
}

bool FirebirdConnectionProvider::WasServedFromLocalRescue(const models::FirmInfo& firm) const {
    // Trimmed just as the key was when it was noted, or the lookup would miss. An empty key is
    // never stored, so the answer for it is false.
    const std::string key = common::Trim(firm.IdentityKey());
    std::lock_guard lock(state_mutex_);
    return local_rescues_.contains(key);
}

ConnectionMetricsSnapshot FirebirdConnectionProvider::Snapshot() const { return metrics_.Snapshot(); }

std::optional<bool> FirebirdConnectionProvider::IsSagaCurrentlyOpen() const {
    return open_detector_.IsSagaCurrentlyOpen();
}

FirmConnectionPlan FirebirdConnectionProvider::PlanFirmConnection(const models::FirmInfo& firm,
                                                                  const FileExistsFunction& file_exists) {
    // The caller supplies the file check, so a plan can be made without looking at the disk;
    // OpenFirm passes the real one.
    return planner_.PlanFirmConnection(firm, file_exists);
}

ReadMode FirebirdConnectionProvider::ResolveReadMode() { return read_modes_.ResolveReadMode(); }

std::optional<FirebirdConnectionProvider::Endpoint> FirebirdConnectionProvider::RememberedEndpoint(
    const std::string& key) const {
    std::lock_guard lock(state_mutex_);
    const auto found = endpoints_.find(key);
    if (found == endpoints_.end()) return std::nullopt;
    // Returns a copy, so the caller can attach with it after the lock is gone, even if another
    // thread forgets the entry meanwhile.
    return found->second;
}

void FirebirdConnectionProvider::Remember(const std::string& key, const std::string& database,
                                          const std::string& server) {
    // With an empty key all firms that lack one would share a single endpoint.
    if (key.empty() || database.empty()) return;
    std::lock_guard lock(state_mutex_);
    endpoints_.insert_or_assign(key, Endpoint{database, server});
}

void FirebirdConnectionProvider::Forget(const std::string& key) {
    std::lock_guard lock(state_mutex_);
    endpoints_.erase(key);
}

void FirebirdConnectionProvider::NoteServedFromLocalRescue(std::string_view key) {
    std::string trimmed = common::Trim(key);
    if (trimmed.empty()) return;
    std::lock_guard lock(state_mutex_);
    local_rescues_.insert(std::move(trimmed));
}

void FirebirdConnectionProvider::ForgetLocalRescue(std::string_view key) {
    const std::string trimmed = common::Trim(key);
    if (trimmed.empty()) return;
    std::lock_guard lock(state_mutex_);
    local_rescues_.erase(trimmed);
}

void FirebirdConnectionProvider::LogFirmAttachFailure(const models::FirmInfo& firm, std::string_view server,
                                                      std::string_view database, const std::exception& failure) {
    std::string key = common::Trim(firm.code);
    // The null characters keep the parts apart: code "1" with server "23" and code "12" with
    // server "3" would otherwise build the same key.
    key.push_back('\0');
    key.append(server);
    key.push_back('\0');
    key.append(database);
    // The level hangs on the whole key, so the same firm failing at another server or path is
    // judged on its own.
    const auto level = attach_failure_warnings_.Add(std::move(key)) ? spdlog::level::warn : spdlog::level::debug;
    logger_->log(level, "Firm '{Firm}' ({Code}): attach failed at '{Server}:{Db}' — classified as {Reason}.\n{Error}",
                 fmt::arg("Firm", common::TrimEnd(firm.name)), fmt::arg("Code", firm.code), fmt::arg("Server", server),
                 fmt::arg("Db", database),
                 fmt::arg("Reason", ConnectionFailureClassifier::ToTelemetryToken(
                                        ConnectionFailureClassifier::Classify(failure))),
                 fmt::arg("Error", common::DescribeException(failure)));
}

bool FirebirdConnectionProvider::IsFileIoErrorMessage(std::string_view text) {
    // Recognises the failure by its words, whatever their case; "CreateFile" is the name of the
    // Windows call that opens files.
    return ContainsIgnoreCase(text, "I/O error") || ContainsIgnoreCase(text, "CreateFile");
}

bool FirebirdConnectionProvider::IsFileIoError(const std::exception& error) {
    return IsFileIoErrorMessage(error.what());
}

bool FirebirdConnectionProvider::ShouldTryConventionalFolder(const std::exception& error) {
    // Deliberately broad: apart from a local shortage, any failure is reason enough to look in the
    // conventional folder.
    return !IsLocalExhaustion(error);
}

bool FirebirdConnectionProvider::IsUnreachableServer(const std::exception& error) {
    // Comes first, so that a shortage on this computer is not mistaken for a dead server and
    // answered by opening a local copy.
    if (IsLocalExhaustion(error)) return false;
    if (dynamic_cast<const SagaServerUnreachableException*>(&error) != nullptr) return true;
    return dynamic_cast<const FbException*>(&error) != nullptr && ReadModeResolver::IsNetworkRequestError(error);
}

bool FirebirdConnectionProvider::ShouldEvictEndpoint(const std::exception& error) {
    if (IsLocalExhaustion(error)) return false;
    // Searches the nested exceptions too, so a missing file wrapped in a more general failure
    // still evicts the endpoint.
    return AnyInChain(error, [](const std::exception& link) {
        if (dynamic_cast<const FileNotFoundException*>(&link) != nullptr) return true;
        if (const auto* file_system = dynamic_cast<const std::filesystem::filesystem_error*>(&link)) {
            const std::error_code code = file_system->code();
            // Other file system errors, such as denied access, do not prove that the file has
            // moved; they evict only if their text speaks of an I/O error.
            if (code == std::errc::no_such_file_or_directory || code == std::errc::not_a_directory) return true;
        }
        return IsFileIoErrorMessage(link.what());
    });
}

}  // namespace tallyvane::connection
