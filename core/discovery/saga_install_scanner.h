#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/discovery/saga_install_candidate.h"
#include "core/discovery/saga_install_sources.h"

namespace tallyvane::discovery {

//! Finds the Saga installations this computer can reach.
class ISagaInstallScanner {
public:
    virtual ~ISagaInstallScanner() = default;
    //! The installations in the order they were found. Blocks (one master probe after another,
    //! each up to its 3-second connect time-out): run it on a worker thread. A stop request ends
    //! it with common::OperationCanceled before the next candidate; no partial list comes back.
    virtual std::vector<SagaInstallCandidate> Scan(std::stop_token stop) = 0;
};

//! The scan: the folders written under the user's Saga registry key, then the folders named
//! "SAGA*" on the fixed disks and "Saga*" in the program folders. Each becomes a local candidate
//! when it holds config.fdb, and a server candidate when its configcs.txt names one; each master is
//! asked for its firms and product. A folder or endpoint is examined once per scan (letter case
//! ignored). Diagnostics go to the logger at debug level. Keeps no state between scans.
//!
//! The Saga server's password goes only where the user already sends it: this computer, the
//! configured installations, and servers named by the user's registry or by a configcs.txt that
//! the user or root owns in a folder the user or root owns. Any other server found on disk is
//! listed untested (no firm count) until the user picks it. A place anyone may write (a root, a
//! candidate folder) is not looked at.
class SagaInstallScanner final : public ISagaInstallScanner {
public:
    struct Sources {
        std::unique_ptr<IRegistryCandidateSource> registry;
        std::unique_ptr<ISagaInstallFilesystem> filesystem;
        std::unique_ptr<IFirmCounter> counter;
    };

    //! This computer's scanner; masters are opened with the Saga server's SYSDBA `password`
    //! (Saga:Password). `logger` none discards every line. `configured` holds the roots of the
    //! installations the settings already name (local folders or host:path), whose servers are
    //! trusted with the password wherever a scan finds them again.
    explicit SagaInstallScanner(std::string password, common::Logger logger = nullptr,
                                std::vector<std::string> configured = {});
    SagaInstallScanner(Sources sources, common::Logger logger = nullptr, std::vector<std::string> configured = {});
    ~SagaInstallScanner() override;

    std::vector<SagaInstallCandidate> Scan(std::stop_token stop) override;

    //! A Windows drive path: a letter, ":" and "\" or "/".
    static bool IsLocalDrivePath(std::string_view text);
    //! A folder of this computer: on Linux an absolute path. A drive path names a folder of a
    //! Windows computer; here it would only be resolved against the working folder, so it is not
    //! taken (it is logged as unrecognised, like a relative path). The drive letters' places are
    //! taken by the mounts of the fixed disks, "/" first (platform::LocalDrives).
    static bool IsLocalPath(std::string_view text);

private:
    class Run;

    Sources sources_;
    common::Logger logger_;
    std::vector<std::string> configured_;
};

}  // namespace tallyvane::discovery
