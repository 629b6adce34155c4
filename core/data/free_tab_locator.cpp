/*
 * Works out which folder on this computer to read a table from when the install root may name a
 * client-server address. A local root is answered at once; any other goes through a cache with a
 * time limit and, on a miss, a search of the override folder, the server's own folder and then
 * client folders whose configcs.txt names the same server. Settings are replaced as a whole by
 * Apply, and the mutex guards both them and the cache, but it is not held during the search
 * itself. Failures while searching become an answer with a reason, not an exception.
 */
#include "core/data/free_tab_locator.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/common/text.h"
#include "core/common/windows_path.h"
#include "core/connection/client_server_endpoint.h"
#include "core/data/case_insensitive_path.h"
#include "core/data/exception_text.h"
#include "core/models/firm_info.h"
#include "platform/host_identity.h"
#include "platform/local_drives.h"

namespace tallyvane::data {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kClientConfigFile = "configcs.txt";

using connection::ClientServerEndpoint;

// The first non-blank line of a Saga client folder's configcs.txt, the file's
// name matched ignoring case.
std::optional<std::string> ReadFirstLine(const std::string& folder) {
    const auto file = CaseInsensitivePath::Find(fs::path(folder) / kClientConfigFile);
    if (!file) return std::nullopt;
    return ClientServerEndpoint::ReadFirstLineOfFile(file->string());
}

// Whether a file exists, and when it was last written (UTC); no value on any failure.
std::optional<std::chrono::system_clock::time_point> LastWrite(const fs::path& path) {
    try {
        const auto found = CaseInsensitivePath::Find(path);
        std::error_code error;
        // A folder bearing the table's name does not count as the table.
        if (!found || !fs::is_regular_file(*found, error)) return std::nullopt;
        const auto written = fs::last_write_time(*found, error);
        if (error) return std::nullopt;
        return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            std::chrono::file_clock::to_sys(written));
    } catch (...) {
        // The error codes cover the file system calls; this also covers what throws, such as a
        // failed allocation or path lookup.
        return std::nullopt;
    }
}

bool TableExists(std::string_view folder, std::string_view table) {
    return LastWrite(FreeTabLocation::TablePath(folder, table)).has_value();
}

bool DirectoryExists(std::string_view folder) {
    std::error_code error;
    const auto found = CaseInsensitivePath::Find(fs::path(folder));
    return found && fs::is_directory(*found, error);
}

std::string_view PresentOrAbsent(bool present) { return present ? "present" : "absent"; }

// Folders directly inside `parent` whose names start with `prefix` (case
// ignored), hidden ones left out, in name order so that the answer does not
// depend on the order of the listing.
void AddSubfoldersStartingWith(const fs::path& parent, std::string_view prefix, std::vector<std::string>& folders) {
    std::error_code error;
    if (!fs::is_directory(parent, error)) return;
    std::vector<std::string> names;
    for (fs::directory_iterator entry(parent, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // A separate error code, so that one entry whose type cannot be read is skipped without
        // ending the whole listing.
        std::error_code type_error;
        if (name.starts_with('.') || name.size() < prefix.size() || !entry->is_directory(type_error)) continue;
        if (common::EqualsOrdinalIgnoreCase(std::string_view(name).substr(0, prefix.size()), prefix)) {
            names.push_back(name);
        }
    }
    // A listing that broke off adds nothing, because a partial set of folders could change which
    // one is chosen.
    if (error) return;
    std::sort(names.begin(), names.end(), common::OrdinalIgnoreCaseLess{});
    for (const auto& name : names) folders.push_back((parent / name).string());
}

}  // namespace

// Filled in by Apply and then shared as const, so a search can go on using its copy while Apply
// installs another.
struct FreeTabLocator::Settings {
    std::optional<std::string> override_folder;
    std::vector<std::string> local_roots;
    common::Logger logger;
};

// The answer plus two flags that serve the log level and text: found means the table file itself
// was seen, ambiguous that several folders competed. Only the location is cached.
struct FreeTabLocator::Resolution {
    FreeTabLocation location;
    bool found = false;
    bool ambiguous = false;
};

FreeTabLocator::FreeTabLocator()
    : FreeTabLocator([] { return SystemCandidateFolders(); },
                     [](std::string_view host) { return IsThisMachineHost(host, HostIdentity::Current()); },
                     [] { return std::chrono::system_clock::now(); }, std::nullopt, {}, nullptr) {}

FreeTabLocator::FreeTabLocator(SystemCandidatesFunction system_candidates, ThisMachineFunction this_machine,
                               Clock clock, std::optional<std::string> override_folder,
                               const std::vector<std::string>& roots, common::Logger logger)
    : system_candidates_(std::move(system_candidates)),
      this_machine_(std::move(this_machine)),
      clock_(std::move(clock)) {
    Apply(std::move(override_folder), roots, std::move(logger));
}

FreeTabLocator::~FreeTabLocator() = default;

FreeTabLocator& FreeTabLocator::Default() {
    // Built on first use, once even if several threads arrive together, and shared by all callers
    // of Default.
    static FreeTabLocator locator;
    return locator;
}

void FreeTabLocator::Apply(std::optional<std::string> override_folder, const std::vector<std::string>& roots,
                           common::Logger logger) {
    auto settings = std::make_shared<Settings>();
    if (override_folder && !common::IsBlank(*override_folder)) {
        settings->override_folder = common::WindowsPath::TrimTrailingSeparators(common::Trim(*override_folder));
    }
    for (const auto& root : roots) {
        // Only roots that are plain folders can be searched for a configcs.txt, so client-server
        // addresses and blanks are left out.
        if (!common::IsBlank(root) && !ClientServerEndpoint::SplitForMatch(root)) {
            settings->local_roots.push_back(common::Trim(root));
        }
    }
    // A logger is always set here, so Resolve can log without a null check.
    settings->logger = logger ? std::move(logger) : common::NullLogger();
    const std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
    // The cached answers were found with the previous override and roots.
    cache_.clear();
}

std::shared_ptr<const FreeTabLocator::Settings> FreeTabLocator::CurrentSettings() const {
    // The lock covers only the copying of the pointer; the shared ownership keeps the settings
    // alive afterwards.
    const std::lock_guard lock(mutex_);
    return settings_;
}

bool FreeTabLocator::HasOverrideFolder() const { return CurrentSettings()->override_folder.has_value(); }

FreeTabLocation FreeTabLocator::Resolve(std::string_view install_root, std::string_view table) {
    const auto server = ClientServerEndpoint::SplitForMatch(install_root);
    if (!server) {
        // A local root is returned as given, without checking the disk, caching or logging.
        return {std::string(install_root), FreeTabRootKind::Local, std::string(install_root), std::nullopt, {}};
    }

    // The table is part of the key because the choice of folder depends on which ones hold that
    // table.
    std::string key = models::FirmInfo::NormalizeRoot(install_root);
    key += '|';
    key += table;
    {
        const auto now = clock_();
        const std::lock_guard lock(mutex_);
        // An expired entry stays in the map but is ignored, and the new answer overwrites it
        // below.
        if (const auto cached = cache_.find(key); cached != cache_.end() && now < cached->second.expiry) {
            return cached->second.location;
        }
    }

    // From here to the cache update the lock is not held, so slow disk access does not block other
    // callers. Two threads may therefore search for the same key, and the later one's answer
    // stays.
    const auto settings = CurrentSettings();
    Resolution resolution;
    try {
        resolution = ResolveClientServer(*settings, install_root, server->host, server->path, table);
    } catch (...) {
        // The failure is cached like any other answer, so the search is not repeated until the
        // entry expires.
        resolution = {{std::string(install_root),
                       FreeTabRootKind::NotOnThisComputer,
                       std::nullopt,
                       server->host,
                       {"resolution failed: " + CurrentExceptionText()}},
                      false,
                      false};
    }
    const FreeTabLocation& location = resolution.location;
    {
        // The clock is read again so that the time spent searching does not shorten the entry's
        // life.
        const auto expiry = clock_() + CacheTime;
        const std::lock_guard lock(mutex_);
        cache_.insert_or_assign(std::move(key), CacheEntry{location, expiry});
    }

    // Runs once per search, not for answers from the cache. A missing table or an ambiguous choice
    // is logged as a warning.
    settings->logger->log(
        resolution.found && !resolution.ambiguous ? spdlog::level::info : spdlog::level::warn,
        "FreeTab for client-server root {Root} (host {Host}), table {Table}: {Kind}, folder {Folder}, table {Found}; "
        "candidates considered: {Candidates}",
        fmt::arg("Root", install_root), fmt::arg("Host", server->host), fmt::arg("Table", table),
        fmt::arg("Kind", ToString(location.kind)), fmt::arg("Folder", location.folder.value_or("(none)")),
        fmt::arg("Found", resolution.found ? "found" : "not found"),
        fmt::arg("Candidates", location.considered.empty() ? std::string("(none)")
                                                           : fmt::format("{}", fmt::join(location.considered, "; "))));
    return location;
}

FreeTabLocator::Resolution FreeTabLocator::ResolveClientServer(const Settings& settings, std::string_view install_root,
                                                               const std::string& host, const std::string& server_path,
                                                               std::string_view table) const {
    std::vector<std::string> considered;
    // Moves the list of considered places into the result, so it may be called only once, as the
    // last step of a path.
    const auto answer = [&](FreeTabRootKind kind, std::optional<std::string> folder, bool found, bool ambiguous) {
        return Resolution{
            {std::string(install_root), kind, std::move(folder), host, std::move(considered)}, found, ambiguous};
    };

    if (settings.override_folder) {
        const bool present = TableExists(*settings.override_folder, table);
        considered.push_back(*settings.override_folder + " (Saga:FreeTabFolder, table " +
                             std::string(PresentOrAbsent(present)) + ")");
        // The override wins only if it holds the table. Otherwise the search goes on, and the
        // override is named at the end if nothing better turns up.
        if (present) return answer(FreeTabRootKind::Override, settings.override_folder, true, false);
    }

    // Remembered for the end: the server's folder may exist without the table, and a client folder
    // holding the table is then preferred to it.
    bool server_folder_here = false;
    if (this_machine_(host)) {
        server_folder_here = DirectoryExists(server_path);
        considered.push_back(server_path + " (host " + host + " is this computer, folder " +
                             std::string(PresentOrAbsent(server_folder_here)) + ")");
        if (server_folder_here && TableExists(server_path, table)) {
            return answer(FreeTabRootKind::ThisServer, server_path, true, false);
        }
    }

    const std::string server_key = ClientServerEndpoint::MatchKey(server_path);
    std::vector<std::string> exact;
    std::vector<std::string> path_only;
    for (const auto& folder : CandidateFolders(settings)) {
        const auto line = ReadFirstLine(folder);
        // Folders without a readable configcs.txt, or with a local path in it, are passed over
        // without a line in the considered list.
        if (!line) continue;
        const auto form = ClientServerEndpoint::SplitForMatch(*line);
        if (!form) continue;
        const std::string present(PresentOrAbsent(TableExists(folder, table)));
        // The path decides first: a folder whose server path differs is out even if the host is
        // the same.
        if (ClientServerEndpoint::MatchKey(form->path) != server_key) {
            considered.push_back(folder + " (configcs.txt " + *line + ": another server)");
        } else if (common::EqualsOrdinalIgnoreCase(form->host, host)) {
            exact.push_back(folder);
            considered.push_back(folder + " (configcs.txt " + *line + ": exact match, table " + present + ")");
        } else {
            path_only.push_back(folder);
            considered.push_back(folder + " (configcs.txt " + *line + ": same path, other host, table " + present +
                                 ")");
        }
    }

    bool ambiguous = false;
    std::vector<std::string> chosen;
    // Exact matches shut out path-only ones. A single path-only match is accepted, since a host
    // can go by several names, but with two or more nothing tells which is meant, so none is
    // taken.
    if (!exact.empty()) {
        chosen = exact;
    } else if (path_only.size() == 1) {
        chosen = path_only;
    } else if (path_only.size() > 1) {
        considered.push_back(std::to_string(path_only.size()) + " path-only matches: none chosen");
        ambiguous = true;
    }

    struct Holder {
        std::string folder;
        std::chrono::system_clock::time_point written;
    };
    std::vector<Holder> holders;
    for (const auto& folder : chosen) {
        // Chosen folders that lack the table drop out here, but remain in chosen for the fallback
        // below.
        if (const auto written = LastWrite(FreeTabLocation::TablePath(folder, table))) {
            holders.push_back({folder, *written});
        }
    }
    // The newest table comes first: copies written at 10:00 and 12:00 give the 12:00 one. Equal
    // times keep the candidate order, in which configured roots precede system folders.
    std::stable_sort(holders.begin(), holders.end(),
                     [](const Holder& a, const Holder& b) { return a.written > b.written; });
    if (!holders.empty())
        return answer(FreeTabRootKind::ClientFolder, holders.front().folder, true, holders.size() > 1);

    // From here on the table was not found anywhere. The answer still names the likeliest folder,
    // in the order server folder, first matching client folder, override, so that the caller can
    // say where the table was expected.
    if (server_folder_here) return answer(FreeTabRootKind::ThisServer, server_path, false, ambiguous);
    if (!chosen.empty()) return answer(FreeTabRootKind::ClientFolder, chosen.front(), false, ambiguous);
    if (settings.override_folder) return answer(FreeTabRootKind::Override, settings.override_folder, false, ambiguous);
    return answer(FreeTabRootKind::NotOnThisComputer, std::nullopt, false, ambiguous);
}

std::vector<std::string> FreeTabLocator::CandidateFolders(const Settings& settings) const {
    std::vector<std::string> folders;
    std::set<std::string> keys;
    const auto add = [&](const std::string& entry) {
        std::string folder = common::WindowsPath::TrimTrailingSeparators(entry);
        // Two entries with the same match key are searched once, under the spelling met first;
        // otherwise one folder could compete with itself and look ambiguous.
        if (!folder.empty() && keys.insert(ClientServerEndpoint::MatchKey(folder)).second) {
            folders.push_back(std::move(folder));
        }
    };
    // Configured roots go first, which gives them precedence wherever the order decides.
    for (const auto& root : settings.local_roots) add(root);
    for (const auto& folder : SafeSystemCandidates()) add(folder);
    return folders;
}

std::vector<std::string> FreeTabLocator::SafeSystemCandidates() const {
    try {
        return system_candidates_();
    } catch (...) {
        // A failed system listing costs only the system folders; the configured roots are still
        // searched.
        return {};
    }
}

std::vector<std::string> FreeTabLocator::SystemCandidateFolders() {
    return SystemCandidateFolders(platform::LocalDrives::FixedDriveRoots(), platform::LocalDrives::ProgramFolders());
}

std::vector<std::string> FreeTabLocator::SystemCandidateFolders(const std::vector<fs::path>& drive_roots,
                                                                const std::vector<fs::path>& program_folders) {
    std::vector<std::string> folders;
    // The prefix is compared without regard to case, so "SAGA" here and "Saga" below accept the
    // same names.
    for (const auto& root : drive_roots) AddSubfoldersStartingWith(root, "SAGA", folders);
    for (const auto& folder : program_folders) AddSubfoldersStartingWith(folder, "Saga", folders);
    return folders;
}

bool FreeTabLocator::IsThisMachineHost(std::string_view host, const HostIdentity& identity) {
    try {
        std::string name = common::Trim(host);
        const auto is_bracket = [](char c) { return c == '[' || c == ']'; };
        const auto first = std::find_if_not(name.begin(), name.end(), is_bracket);
        // Removes the brackets written around IPv6 addresses, so "[::1]" becomes "::1" and can be
        // parsed. The final dot of a fully qualified name goes as well.
        name.erase(name.begin(), first);
        while (!name.empty() && is_bracket(name.back())) name.pop_back();
        while (!name.empty() && name.back() == '.') name.pop_back();
        if (name.empty()) return false;
        if (common::EqualsOrdinalIgnoreCase(name, "localhost")) return true;

        // Anything that parses as an address is settled by addresses alone and is not compared
        // with the names.
        if (const auto address = platform::IpAddress::Parse(name)) {
            if (address->IsLoopback()) return true;
            // The interfaces are listed only at this point, so a host given by name does not pay
            // for it.
            const auto own = identity.addresses();
            return std::find(own.begin(), own.end(), *address) != own.end();
        }
        for (const std::string* own_name : {&identity.dns_host_name, &identity.machine_name}) {
            // A name that could not be determined is empty and must not match.
            if (common::IsBlank(*own_name)) continue;
            if (common::EqualsOrdinalIgnoreCase(name, *own_name)) return true;
            // Accepts the own name followed by a domain: with own name "server", "server.lan"
            // matches but "server2" does not, as the next character must be a dot.
            if (name.size() > own_name->size() && name[own_name->size()] == '.' &&
                common::EqualsOrdinalIgnoreCase(std::string_view(name).substr(0, own_name->size()), *own_name)) {
                return true;
            }
        }
    } catch (...) {
    }
    // Also reached when a lookup threw, so a host that cannot be checked counts as another
    // computer.
    return false;
}

FreeTabLocator::HostIdentity FreeTabLocator::HostIdentity::Current() {
    // Each name is guarded on its own, so failing to get one still leaves the other to compare
    // with.
    const auto safe = [](std::string (*name)()) {
        try {
            return name();
        } catch (...) {
            return std::string();
        }
    };
    // The address listing is handed over as a function and not called here; what it throws is
    // caught in IsThisMachineHost.
    return {safe(&platform::HostIdentity::MachineName), safe(&platform::HostIdentity::DnsHostName),
            &platform::HostIdentity::InterfaceAddresses};
}

}  // namespace tallyvane::data
