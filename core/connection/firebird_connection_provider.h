#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/common/log.h"
#include "core/connection/connection_metrics.h"
#include "core/connection/database_attach.h"
#include "core/connection/fb_connection_factory.h"
#include "core/connection/firm_connection_planner.h"
#include "core/connection/i_connection_metrics.h"
#include "core/connection/i_connection_provider.h"
#include "core/connection/i_local_rescue_notifier.h"
#include "core/connection/read_mode_resolver.h"
#include "core/connection/saga_open_detector.h"
#include "core/connection/saga_options.h"
#include "core/connection/warn_once_set.h"

namespace tallyvane::sagaweb {
class ISnapshotFirmSource;
}

namespace tallyvane::connection {

//! The only place where Saga's Firebird databases are opened, only ever to be
//! read: the master database (config.fdb) of an installation and the database
//! of one firm. Every connection handed out is open and belongs to the caller.
//!
//! Opening a firm is more than one attach. The provider remembers, per firm,
//! the endpoint that last worked; otherwise it plans where the firm's database
//! can be and tries the candidate files in order. When they fail it falls back
//! to the conventional firm folder (a stale path override) or, when the
//! configured server cannot be reached, to a local copy of the firm's files.
//! Firms that moved to Saga Cloud are refused.
//!
//! One provider serves the whole process (behind RoutingConnectionProvider);
//! the folder test makes short-lived ones. All operations may run at once from
//! many threads; the remembered endpoints, the warn-once sets, the local-rescue
//! set and the metrics are shared and only change as described.
class FirebirdConnectionProvider : public IConnectionProvider, public ILocalRescueNotifier, public IConnectionMetrics {
public:
    //! Reads the options once; later changes to the settings do not reach it.
    //! Without a logger it logs as "Tallyvane.Connection.FirebirdConnectionProvider".
    //! `snapshots`, the restored Saga Web copies, only names an imported copy
    //! in the Saga Cloud refusal. `attach` replaces the Firebird client's
    //! attach (tests); empty means the real one.
    FirebirdConnectionProvider(SagaOptions options, common::Logger logger,
                               std::shared_ptr<sagaweb::ISnapshotFirmSource> snapshots = nullptr,
                               FbAttachFunction attach = {});
    ~FirebirdConnectionProvider() override;
    FirebirdConnectionProvider(const FirebirdConnectionProvider&) = delete;
    FirebirdConnectionProvider& operator=(const FirebirdConnectionProvider&) = delete;

    //! The master database of the configured Saga folder.
    FbConnection OpenMaster(std::stop_token stop) override;
    //! The master database of a Saga folder or server form. A local folder
    //! without config.fdb fails at once with FileNotFoundException. No endpoint
    //! memory, no retry and no credentials fallback; the read mode, the
    //! time-outs and the switch to Safe apply.
    FbConnection OpenMaster(std::string_view saga_folder, std::stop_token stop) override;
    //! A firm's database, through its remembered endpoint or its plan.
    FbConnection OpenFirm(const models::FirmInfo& firm, std::stop_token stop) override;

    bool WasServedFromLocalRescue(const models::FirmInfo& firm) const override;
    ConnectionMetricsSnapshot Snapshot() const override;
    //! True when Saga holds the configured master database open, false when it
    //! does not, none when that cannot be told.
    std::optional<bool> IsSagaCurrentlyOpen() const;

    //! The plan of a firm (see FirmConnectionPlanner); `file_exists` is the
    //! real file system's test in production.
    FirmConnectionPlan PlanFirmConnection(const models::FirmInfo& firm, const FileExistsFunction& file_exists);
    //! The read mode of the next attach (Safe or Fast).
    ReadMode ResolveReadMode();

    // Failure predicates (message texts compared ignoring case).

    //! The message says "I/O error" or "CreateFile".
    static bool IsFileIoErrorMessage(std::string_view text);
    static bool IsFileIoError(const std::exception& error);
    //! Not a local exhaustion of ports or buffers: another folder may help.
    static bool ShouldTryConventionalFolder(const std::exception& error);
    //! The configured server did not answer or could not be reached.
    static bool IsUnreachableServer(const std::exception& error);
    //! The remembered file is gone (not found, or an I/O error on it).
    static bool ShouldEvictEndpoint(const std::exception& error);

private:
    struct Endpoint {
        std::string database;
        std::string server;
    };

    std::pair<FbConnection, std::string> OpenCandidates(const models::FirmInfo& firm,
                                                        const std::vector<std::string>& candidates,
                                                        const std::string& server, const std::stop_token& stop);
    std::optional<Endpoint> RememberedEndpoint(const std::string& key) const;
    void Remember(const std::string& key, const std::string& database, const std::string& server);
    void Forget(const std::string& key);
    void NoteServedFromLocalRescue(std::string_view key);
    void ForgetLocalRescue(std::string_view key);
    void LogFirmAttachFailure(const models::FirmInfo& firm, std::string_view server, std::string_view database,
                              const std::exception& failure);
    [[noreturn]] void ThrowCloudFirm(const models::FirmInfo& firm) const;

    const SagaOptions options_;
    const common::Logger logger_;
    const std::shared_ptr<sagaweb::ISnapshotFirmSource> snapshots_;
    ConnectionMetrics metrics_;
    WarnOnceSet trigger_refusals_;  //!< before attach_, which logs into it
    FbConnectionFactory factory_;
    ReadModeResolver read_modes_;
    DatabaseAttach attach_;
    FirmConnectionPlanner planner_;
    SagaOpenDetector open_detector_;
    WarnOnceSet attach_failure_warnings_;

    mutable std::mutex state_mutex_;  //!< guards the two collections below
    std::unordered_map<std::string, Endpoint> endpoints_;
    std::unordered_set<std::string> local_rescues_;
};

}  // namespace tallyvane::connection
