#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/common/log.h"
#include "core/common/text_case.h"
#include "core/data/free_tab_location.h"
#include "platform/ip_address.h"

namespace tallyvane::data {

//! Finds, for an install root and a FreeTab table, the Saga folder to read the
//! table from. A local installation keeps its tables in its own folder. A
//! client-server installation ("host:path") has them on the server, so they
//! are looked for on this computer: in the override folder of the settings,
//! in the server's own folder when this computer is the server, or in a local
//! Saga client folder whose configcs.txt names that server. Every place looked
//! at is recorded in the answer, and client-server answers are kept for 60
//! seconds. Resolve may be called from many threads at once; Apply is meant
//! for start-up.
class FreeTabLocator {
public:
    //! The names and addresses that make a host name this computer.
    struct HostIdentity {
        std::string machine_name;   //!< the computer's short name; empty when unknown
        std::string dns_host_name;  //!< the computer's DNS name; empty when unknown
        //! Lists the computer's interface addresses when called.
        std::function<std::vector<platform::IpAddress>()> addresses;

        //! This computer now.
        static HostIdentity Current();
    };

    using SystemCandidatesFunction = std::function<std::vector<std::string>()>;
    using ThisMachineFunction = std::function<bool(std::string_view host)>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    //! How long a client-server answer is reused.
    static constexpr std::chrono::seconds CacheTime{60};

    //! The system's own functions, no override, no local roots, no log.
    FreeTabLocator();
    //! Every input replaceable; the override folder and roots are taken as Apply takes them.
    FreeTabLocator(SystemCandidatesFunction system_candidates, ThisMachineFunction this_machine, Clock clock,
                   std::optional<std::string> override_folder, const std::vector<std::string>& roots,
                   common::Logger logger);
    ~FreeTabLocator();
    FreeTabLocator(const FreeTabLocator&) = delete;
    FreeTabLocator& operator=(const FreeTabLocator&) = delete;

    //! The process-wide locator; the application host gives it the settings.
    static FreeTabLocator& Default();

    //! Replaces the settings and empties the cache. The override folder is
    //! trimmed of white space and trailing '\' and '/' (blank: none); the local
    //! roots are the given roots that are not blank and not in server form,
    //! trimmed; no logger discards the log.
    void Apply(std::optional<std::string> override_folder, const std::vector<std::string>& roots,
               common::Logger logger = nullptr);

    //! Where to read `table` ("FreeTab/bic.dbf") for an install root. A local
    //! root is its own answer, without touching the disk; a server-form root is
    //! searched for (and the answer logged) unless an answer of the last 60
    //! seconds is kept for it. Never throws.
    FreeTabLocation Resolve(std::string_view install_root, std::string_view table);
    //! Whether the settings name an override folder (Saga:FreeTabFolder).
    bool HasOverrideFolder() const;

    //! The Saga folders of this computer: the folders named "SAGA*" directly
    //! on each fixed drive, then those named "Saga*" directly in the program
    //! folders, names matched ignoring case, hidden folders and folders that
    //! cannot be read skipped.
    static std::vector<std::string> SystemCandidateFolders();
    //! The same over the given drive roots and program folders.
    static std::vector<std::string> SystemCandidateFolders(const std::vector<std::filesystem::path>& drive_roots,
                                                           const std::vector<std::filesystem::path>& program_folders);

    //! Whether a host name or address is this computer: "localhost", a
    //! loopback address, one of the identity's addresses, or its DNS or
    //! machine name (alone or followed by '.' and a domain), case ignored.
    //! Never throws: a failure means it is not.
    static bool IsThisMachineHost(std::string_view host, const HostIdentity& identity);

private:
    struct Settings;
    struct Resolution;
    struct CacheEntry {
        FreeTabLocation location;
        std::chrono::system_clock::time_point expiry;
    };

    std::shared_ptr<const Settings> CurrentSettings() const;
    Resolution ResolveClientServer(const Settings& settings, std::string_view install_root, const std::string& host,
                                   const std::string& server_path, std::string_view table) const;
    std::vector<std::string> CandidateFolders(const Settings& settings) const;
    std::vector<std::string> SafeSystemCandidates() const;

    SystemCandidatesFunction system_candidates_;
    ThisMachineFunction this_machine_;
    Clock clock_;
    mutable std::mutex mutex_;  //!< guards settings_ and cache_
    std::shared_ptr<const Settings> settings_;
    std::unordered_map<std::string, CacheEntry, common::OrdinalIgnoreCaseHash, common::OrdinalIgnoreCaseEqual> cache_;
};

}  // namespace tallyvane::data
