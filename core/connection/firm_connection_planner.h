#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/connection/firm_connection_plan.h"
#include "core/connection/warn_once_set.h"

namespace tallyvane::models {
struct FirmInfo;
}

namespace tallyvane::connection {

//! Whether a file exists on this computer; tests put a stub in its place.
using FileExistsFunction = std::function<bool(const std::string& path)>;

//! Plans where a firm's database can be, before the provider opens anything:
//! the firm's folder (its stored path override, else the installation root
//! joined with its code), the database files to try there, the conventional
//! folder to fall back to and the local copy that rescues an unreachable
//! server. Also refuses what cannot be opened (firms whose code is no folder
//! of their installation, Saga 2.5 dBASE firms, local firms without a
//! database file, Saga Cloud firms) and warns once about a stale path
//! override. Safe from any thread.
class FirmConnectionPlanner {
public:
    //! `default_server` is the settings' server, for folders that name no host.
    FirmConnectionPlanner(std::string default_server, common::Logger logger);

    //! The plan of a firm. Throws InvalidOperationException for a firm whose
    //! code is no folder name (FolderCodeRefusal) and for one with neither a
    //! path override nor the Firebird flag.
    FirmConnectionPlan PlanFirmConnection(const models::FirmInfo& firm, const FileExistsFunction& file_exists);

    //! The firm's folder, possibly in server form: its path override (trimmed)
    //! when there is one, else the installation root joined with its code.
    //! Refuses a firm whose code is no folder name, as PlanFirmConnection does.
    static std::string ResolveFirmFolder(const models::FirmInfo& firm);
    //! The Romanian refusal of a firm whose code (its folder in the
    //! installation, FIRME.cale) is not the name of one folder in it: blank,
    //! which would make the installation's own master database the firm's,
    //! or a path ("..", "../0007", "C:x", separators, control characters, a
    //! name ending in "." that Windows would cut), which could lead outside
    //! the installation. None for a plain folder name.
    static std::optional<std::string> FolderCodeRefusal(const models::FirmInfo& firm);
    //! Local: "config.fdb" then "cont_baza.fdb" of the folder, those that
    //! exist. Remote: "cont_baza.fdb" then "config.fdb", unchecked.
    static std::vector<std::string> BuildCandidates(std::string_view folder, bool local,
                                                    const FileExistsFunction& file_exists);
    //! A firm that moved to Saga Cloud: its path override ends in ".rsa" and
    //! its installation root holds "cloud_ip.dat".
    static bool IsCloudFirm(const models::FirmInfo& firm, const FileExistsFunction& file_exists);
    //! Trailing '\' and '/' dropped, compared ignoring case.
    static bool PathsEqual(std::string_view a, std::string_view b);
    //! Trimmed, compared ignoring case.
    static bool ServersEqual(std::string_view a, std::string_view b);

    //! Warns, once per firm and override (then at debug level), that the
    //! stored path override gave no database and the conventional folder is used.
    void LogStaleOverrideResolution(const models::FirmInfo& firm, std::string_view override_folder,
                                    std::string_view conventional_folder);

    //! The refusal of a local firm without a database file, naming every folder tried.
    static std::string BuildNoDatabaseMessage(const models::FirmInfo& firm, const FirmConnectionPlan& plan);
    //! What a path is on this computer, in words; never throws.
    static std::string DescribePath(std::string_view path);

    //! The real file system's test: a regular file is there.
    static bool FileExistsOnDisk(const std::string& path);

private:
    std::string default_server_;
    common::Logger logger_;
    WarnOnceSet stale_override_warnings_;
};

}  // namespace tallyvane::connection
