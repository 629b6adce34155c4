#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/saga_product.h"

namespace tallyvane::discovery {

//! The three things an installation scan asks, each behind an interface so that a test can play
//! what this computer cannot (a registry, many drives, a server that answers slowly).

//! Where candidate folders are written down: the current user's Saga registry key.
class IRegistryCandidateSource {
public:
    virtual ~IRegistryCandidateSource() = default;
    virtual std::vector<std::string> Enumerate(std::stop_token stop) = 0;
};

//! Who may have written a file or folder, as far as a scan cares: what the user or root owns is
//! taken at its word; a place of another owner is read but its server not sent the password; a
//! place anyone may write is not looked at.
enum class PlaceTrust {
    Own,        //!< owned by this user or by root, and not writable by everyone
    Foreign,    //!< owned by another account (or its owner cannot be read)
    OpenToAll,  //!< writable by everyone
};

//! The file-system questions of a scan.
class ISagaInstallFilesystem {
public:
    virtual ~ISagaInstallFilesystem() = default;
    virtual bool HasFile(const std::string& path) = 0;
    virtual bool HasDirectory(const std::string& path) = 0;
    virtual std::vector<std::string> GetFixedDriveRoots() = 0;
    virtual std::vector<std::string> GetProgramFilesRoots() = 0;
    //! The full paths of the visible folders directly under `root` whose names match `pattern`
    //! ("*" any run, "?" one character, letter case ignored). Throws std::filesystem::filesystem_error.
    virtual std::vector<std::string> EnumerateDirectories(const std::string& root, std::string_view pattern) = 0;
    //! The first non-blank line of a text file, trimmed (UTF-8, or as its byte-order mark says);
    //! none when there is no such line or the file cannot be read.
    virtual std::optional<std::string> ReadFirstLine(const std::string& path) = 0;
    //! Who may have written what stands at `path` (a link is judged by what it points to).
    virtual PlaceTrust TrustOf(const std::string& path) = 0;
};

//! What a master database told: its firm count (none when it could not be counted) and the
//! Saga product.
struct MasterProbe {
    std::optional<std::int32_t> firm_count;
    models::SagaProduct product = models::SagaProduct::ContabilitateFinanciara;

    bool operator==(const MasterProbe&) const = default;
};

//! Opens a master database to count its firms and tell its product.
class IFirmCounter {
public:
    virtual ~IFirmCounter() = default;
    //! `host` none or empty: the folder is on this computer, served by its own Firebird server.
    virtual MasterProbe ProbeMaster(const std::string& folder, const std::optional<std::string>& host) = 0;
};

}  // namespace tallyvane::discovery
