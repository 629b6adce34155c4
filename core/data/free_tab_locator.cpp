#include "core/data/free_tab_locator.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/common/text.h"
#include "core/data/case_insensitive_path.h"
#include "core/data/exception_text.h"
#include "core/data/utf8.h"
#include "core/models/firm_info.h"
#include "platform/host_identity.h"
#include "platform/local_drives.h"

namespace tallyvane::data {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kClientConfigFile = "configcs.txt";

// --- The server form of Saga's client-server installations -----------------
// "host:path" as configcs.txt and the install list write it, taken apart the
// way the connection layer's endpoint rules do, so that a folder of a client
// and the server's own path compare alike.

struct ServerForm {
    std::string host;
    std::string path;
};

bool IsAsciiDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Bytes taken by the first character of UTF-8 text.
std::size_t FirstCharacterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, text.size());
}

// The host and path of a server form: "host:path", "host/port:path",
// "[host]:path" or "[host]/port:path". No value for a local path, a drive
// path ("C:\SAGA") among them.
std::optional<ServerForm> SplitForMatch(std::string_view value) {
    if (common::IsBlank(value)) return std::nullopt;
    const std::string text = common::Trim(value);
    std::string host;
    std::string path;
    if (text[0] == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos || close < 2) return std::nullopt;
        host = text.substr(1, close - 1);
        const std::string_view rest = std::string_view(text).substr(close + 1);
        const auto colon = rest.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const std::string_view port = rest.substr(0, colon);
        if (!port.empty() && !(port[0] == '/' && IsAsciiDigits(port.substr(1)))) return std::nullopt;
        path = rest.substr(colon + 1);
    } else {
        const std::size_t first = FirstCharacterLength(text);
        if (first < text.size() && text[first] == ':') return std::nullopt;  // a drive path
        const auto colon = text.find(':');
        if (colon == std::string::npos || colon == 0) return std::nullopt;
        host = text.substr(0, colon);
        path = text.substr(colon + 1);
        if (const auto slash = host.find('/'); slash != std::string::npos) {
            if (slash == 0 || !IsAsciiDigits(std::string_view(host).substr(slash + 1))) return std::nullopt;
            host.resize(slash);
        }
        if (host.find('\\') != std::string::npos) return std::nullopt;
    }
    host = common::Trim(host);
    if (host.empty()) return std::nullopt;
    return ServerForm{std::move(host), common::Trim(path)};
}

// A database path reduced to what tells two paths on one server apart.
std::string MatchKey(std::string_view path) {
    std::string key(path);
    std::replace(key.begin(), key.end(), '/', '\\');
    while (!key.empty() && key.back() == '\\') key.pop_back();
    return common::ToUpperInvariant(key);
}

// Text in UTF-16 of the given byte order, as UTF-8; a lone surrogate gives U+FFFD.
std::string FromUtf16(std::string_view bytes, bool big_endian) {
    std::string text;
    const auto unit = [&](std::size_t at) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return big_endian ? (a << 8 | b) : (b << 8 | a);
    };
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        char32_t c = unit(at);
        if (c >= 0xD800 && c < 0xDC00 && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 && unit(at + 2) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(text, c);
    }
    return text;
}

// The first non-blank line of a folder's configcs.txt, trimmed, whatever it
// says; no value when there is none or the file cannot be read. The file is
// UTF-8 unless a byte-order mark says UTF-16.
std::optional<std::string> ReadFirstLine(const std::string& folder) {
    try {
        const auto file_path = CaseInsensitivePath::Find(fs::path(folder) / kClientConfigFile);
        if (!file_path) return std::nullopt;
        std::ifstream file(*file_path, std::ios::binary);
        if (!file) return std::nullopt;
        std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (content.starts_with("\xEF\xBB\xBF")) {
            content.erase(0, 3);
        } else if (content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF")) {
            content = FromUtf16(std::string_view(content).substr(2), content[0] == '\xFE');
        }
        std::istringstream lines(content);
        std::string line;
        while (std::getline(lines, line)) {
            std::string trimmed = common::Trim(line);
            if (!trimmed.empty()) return trimmed;
        }
    } catch (...) {
    }
    return std::nullopt;
}

// --- The disk ---------------------------------------------------------------

// Whether a file exists, and when it was last written (UTC); no value on any failure.
std::optional<std::chrono::system_clock::time_point> LastWrite(const fs::path& path) {
    try {
        const auto found = CaseInsensitivePath::Find(path);
        std::error_code error;
        if (!found || !fs::is_regular_file(*found, error)) return std::nullopt;
        const auto written = fs::last_write_time(*found, error);
        if (error) return std::nullopt;
        return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            std::chrono::file_clock::to_sys(written));
    } catch (...) {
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

std::string TrimTrailingSeparators(std::string text) {
    while (!text.empty() && (text.back() == '\\' || text.back() == '/')) text.pop_back();
    return text;
}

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
        std::error_code type_error;
        if (name.starts_with('.') || name.size() < prefix.size() || !entry->is_directory(type_error)) continue;
        if (common::EqualsOrdinalIgnoreCase(std::string_view(name).substr(0, prefix.size()), prefix)) {
            names.push_back(name);
        }
    }
    if (error) return;
    std::sort(names.begin(), names.end(), common::OrdinalIgnoreCaseLess{});
    for (const auto& name : names) folders.push_back((parent / name).string());
}

}  // namespace

struct FreeTabLocator::Settings {
    std::optional<std::string> override_folder;
    std::vector<std::string> local_roots;
    common::Logger logger;
};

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
    : system_candidates_(std::move(system_candidates)), this_machine_(std::move(this_machine)), clock_(std::move(clock)) {
    Apply(std::move(override_folder), roots, std::move(logger));
}

FreeTabLocator::~FreeTabLocator() = default;

FreeTabLocator& FreeTabLocator::Default() {
    static FreeTabLocator locator;
    return locator;
}

void FreeTabLocator::Apply(std::optional<std::string> override_folder, const std::vector<std::string>& roots,
                           common::Logger logger) {
    auto settings = std::make_shared<Settings>();
    if (override_folder && !common::IsBlank(*override_folder)) {
        settings->override_folder = TrimTrailingSeparators(common::Trim(*override_folder));
    }
    for (const auto& root : roots) {
        if (!common::IsBlank(root) && !SplitForMatch(root)) settings->local_roots.push_back(common::Trim(root));
    }
    settings->logger = logger ? std::move(logger) : common::NullLogger();
    const std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
    cache_.clear();
}

std::shared_ptr<const FreeTabLocator::Settings> FreeTabLocator::CurrentSettings() const {
    const std::lock_guard lock(mutex_);
    return settings_;
}

FreeTabLocation FreeTabLocator::Resolve(std::string_view install_root, std::string_view table) {
    const auto server = SplitForMatch(install_root);
    if (!server) {
        return {std::string(install_root), FreeTabRootKind::Local, std::string(install_root), std::nullopt, {}};
    }

    std::string key = models::FirmInfo::NormalizeRoot(install_root);
    key += '|';
    key += table;
    {
        const auto now = clock_();
        const std::lock_guard lock(mutex_);
        if (const auto cached = cache_.find(key); cached != cache_.end() && now < cached->second.expiry) {
            return cached->second.location;
        }
    }

    const auto settings = CurrentSettings();
    Resolution resolution;
    try {
        resolution = ResolveClientServer(*settings, install_root, server->host, server->path, table);
    } catch (...) {
        resolution = {{std::string(install_root), FreeTabRootKind::NotOnThisComputer, std::nullopt, server->host,
                       {"resolution failed: " + CurrentExceptionText()}},
                      false,
                      false};
    }
    const FreeTabLocation& location = resolution.location;
    {
        const auto expiry = clock_() + CacheTime;
        const std::lock_guard lock(mutex_);
        cache_.insert_or_assign(std::move(key), CacheEntry{location, expiry});
    }

    settings->logger->log(
        resolution.found && !resolution.ambiguous ? spdlog::level::info : spdlog::level::warn,
        "FreeTab for client-server root {Root} (host {Host}), table {Table}: {Kind}, folder {Folder}, table {Found}; "
        "candidates considered: {Candidates}",
        fmt::arg("Root", install_root), fmt::arg("Host", server->host), fmt::arg("Table", table),
        fmt::arg("Kind", ToString(location.kind)), fmt::arg("Folder", location.folder.value_or("(none)")),
        fmt::arg("Found", resolution.found ? "found" : "not found"),
        fmt::arg("Candidates", location.considered.empty() ? std::string("(none)") : fmt::format("{}", fmt::join(location.considered, "; "))));
    return location;
}

FreeTabLocator::Resolution FreeTabLocator::ResolveClientServer(const Settings& settings, std::string_view install_root,
                                                               const std::string& host, const std::string& server_path,
                                                               std::string_view table) const {
    std::vector<std::string> considered;
    const auto answer = [&](FreeTabRootKind kind, std::optional<std::string> folder, bool found, bool ambiguous) {
        return Resolution{{std::string(install_root), kind, std::move(folder), host, std::move(considered)}, found,
                          ambiguous};
    };

    if (settings.override_folder) {
        const bool present = TableExists(*settings.override_folder, table);
        considered.push_back(*settings.override_folder + " (Saga:FreeTabFolder, table " +
                             std::string(PresentOrAbsent(present)) + ")");
        if (present) return answer(FreeTabRootKind::Override, settings.override_folder, true, false);
    }

    bool server_folder_here = false;
    if (this_machine_(host)) {
        server_folder_here = DirectoryExists(server_path);
        considered.push_back(server_path + " (host " + host + " is this computer, folder " +
                             std::string(PresentOrAbsent(server_folder_here)) + ")");
        if (server_folder_here && TableExists(server_path, table)) {
            return answer(FreeTabRootKind::ThisServer, server_path, true, false);
        }
    }

    const std::string server_key = MatchKey(server_path);
    std::vector<std::string> exact;
    std::vector<std::string> path_only;
    for (const auto& folder : CandidateFolders(settings)) {
        const auto line = ReadFirstLine(folder);
        if (!line) continue;
        const auto form = SplitForMatch(*line);
        if (!form) continue;
        const std::string present(PresentOrAbsent(TableExists(folder, table)));
        if (MatchKey(form->path) != server_key) {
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
        if (const auto written = LastWrite(FreeTabLocation::TablePath(folder, table))) {
            holders.push_back({folder, *written});
        }
    }
    std::stable_sort(holders.begin(), holders.end(),
                     [](const Holder& a, const Holder& b) { return a.written > b.written; });
    if (!holders.empty()) return answer(FreeTabRootKind::ClientFolder, holders.front().folder, true, holders.size() > 1);

    if (server_folder_here) return answer(FreeTabRootKind::ThisServer, server_path, false, ambiguous);
    if (!chosen.empty()) return answer(FreeTabRootKind::ClientFolder, chosen.front(), false, ambiguous);
    if (settings.override_folder) return answer(FreeTabRootKind::Override, settings.override_folder, false, ambiguous);
    return answer(FreeTabRootKind::NotOnThisComputer, std::nullopt, false, ambiguous);
}

std::vector<std::string> FreeTabLocator::CandidateFolders(const Settings& settings) const {
    std::vector<std::string> folders;
    std::set<std::string> keys;
    const auto add = [&](const std::string& entry) {
        std::string folder = TrimTrailingSeparators(entry);
        if (!folder.empty() && keys.insert(MatchKey(folder)).second) folders.push_back(std::move(folder));
    };
    for (const auto& root : settings.local_roots) add(root);
    for (const auto& folder : SafeSystemCandidates()) add(folder);
    return folders;
}

std::vector<std::string> FreeTabLocator::SafeSystemCandidates() const {
    try {
        return system_candidates_();
    } catch (...) {
        return {};
    }
}

std::vector<std::string> FreeTabLocator::SystemCandidateFolders() {
    return SystemCandidateFolders(platform::LocalDrives::FixedDriveRoots(), platform::LocalDrives::ProgramFolders());
}

std::vector<std::string> FreeTabLocator::SystemCandidateFolders(const std::vector<fs::path>& drive_roots,
                                                                const std::vector<fs::path>& program_folders) {
    std::vector<std::string> folders;
    for (const auto& root : drive_roots) AddSubfoldersStartingWith(root, "SAGA", folders);
    for (const auto& folder : program_folders) AddSubfoldersStartingWith(folder, "Saga", folders);
    return folders;
}

bool FreeTabLocator::IsThisMachineHost(std::string_view host, const HostIdentity& identity) {
    try {
        std::string name = common::Trim(host);
        const auto is_bracket = [](char c) { return c == '[' || c == ']'; };
        const auto first = std::find_if_not(name.begin(), name.end(), is_bracket);
        name.erase(name.begin(), first);
        while (!name.empty() && is_bracket(name.back())) name.pop_back();
        while (!name.empty() && name.back() == '.') name.pop_back();
        if (name.empty()) return false;
        if (common::EqualsOrdinalIgnoreCase(name, "localhost")) return true;

        if (const auto address = platform::IpAddress::Parse(name)) {
            if (address->IsLoopback()) return true;
            const auto own = identity.addresses();
            return std::find(own.begin(), own.end(), *address) != own.end();
        }
        for (const std::string* own_name : {&identity.dns_host_name, &identity.machine_name}) {
            if (common::IsBlank(*own_name)) continue;
            if (common::EqualsOrdinalIgnoreCase(name, *own_name)) return true;
            if (name.size() > own_name->size() && name[own_name->size()] == '.' &&
                common::EqualsOrdinalIgnoreCase(std::string_view(name).substr(0, own_name->size()), *own_name)) {
                return true;
            }
        }
    } catch (...) {
    }
    return false;
}

FreeTabLocator::HostIdentity FreeTabLocator::HostIdentity::Current() {
    const auto safe = [](std::string (*name)()) {
        try {
            return name();
        } catch (...) {
            return std::string();
        }
    };
    return {safe(&platform::HostIdentity::MachineName), safe(&platform::HostIdentity::DnsHostName),
            &platform::HostIdentity::InterfaceAddresses};
}

}  // namespace tallyvane::data
