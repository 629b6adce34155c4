/*
 * Builds a plain-text report on the Saga and Firebird installation of a computer. Collect writes
 * the host facts, discovers the Saga folders, then runs the remaining sections one after another,
 * all appending to one Text; the folder list is shared by the folder listing and the
 * client-library search. Drives, registry, program folders and the table locator come in through
 * Sources, so a caller can replace them. Files found in a Saga folder are sorted by
 * ClassifyConfigFile into copied, noted and ignored, and copied text and registry values go
 * through Scrub or are masked whole before they are written.
 */
#include "core/diagnostics/saga_install_probe.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include "core/common/regex.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/data/free_tab_locator.h"
#include "core/data/free_tab_tables.h"
#include "core/diagnostics/cnp_scrubber.h"
#include "platform/host_identity.h"
#include "platform/local_drives.h"
#include "platform/system_facts.h"
#include "platform/user_registry.h"

namespace tallyvane::diagnostics {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCrLf = "\r\n";
// The bound is exclusive: a file of 65535 bytes is copied, one of 65536 is not.
constexpr std::uintmax_t kMaxCopiedBytes = 65536;

constexpr std::array<std::string_view, 4> kCandidateNames = {"SAGA C.3.0", "SAGA", "SagaSoft", "Saga"};
constexpr std::array<std::string_view, 4> kCopiedNames = {"firebird.conf", "aliases.conf", "databases.conf",
                                                          "configcs.txt"};
constexpr std::array<std::string_view, 3> kCopiedExtensions = {".ini", ".cfg", ".cnf"};
//! configftp.txt holds the FTP account of Saga's cloud exchange: noted, never copied.
constexpr std::array<std::string_view, 3> kNotedNames = {"certificate_settings.xml", "cloud_ip.dat", "configftp.txt"};
constexpr std::array<std::string_view, 2> kClientMarkers = {"fbclient.dll", "gds32.dll"};
//! The words that make a key a secret's.
constexpr std::array<std::string_view, 7> kSecretWords = {"pass", "pwd", "parol", "secret", "key", "token", "cheie"};

const common::Regex& InlineSecretRegex() {
    // Group 1 is a key with a secret word anywhere in its name, group 2 the separator with an
    // optional closing quote, group 3 the value, either a quoted string or the text up to a
    // semicolon or white space. MaskInlineSecret relies on this numbering. In
    // "User=a;Password=b;Port=1" the groups are "Password", "=" and "b".
    static const common::Regex pattern(
        R"(([\w.-]*(?:pass|pwd|parol|secret|key|token|cheie)[\w.-]*)("?\s*[:=]\s*)("[^"\r\n]*"|[^;\s]+))",
        common::Regex::kCaseless);
    return pattern;
}

const common::Regex& XmlSecretElementRegex() {
    // Here "pin" and "cnp" must be the whole element name, since as parts of words they would also
    // hit a name such as "shipping", while the other words may sit anywhere in it. The \1 ties the
    // closing tag to the opening one, and [^<]* lets the value run over several lines.
    static const common::Regex pattern(
        R"(<(pin|cnp|[\w.-]*(?:pass|pwd|parol|secret|key|token|cheie)[\w.-]*)>([^<]*)</\1>)", common::Regex::kCaseless);
    return pattern;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return common::EqualsOrdinalIgnoreCase(a, b); }

template <std::size_t N>
bool OneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return EqualsIgnoreCase(name, n); });
}

//! Licence files of Saga are recognised by their name: a ".lic" file, or one whose name speaks of a
//! licence in Romanian or English.
bool IsLicenceFile(std::string_view name) {
    const std::string lower = common::ToLowerInvariant(name);
    // The last letter is written \x61 because a plain "a" would be read as one more hex digit of
    // the escape before it.
    return lower.ends_with(".lic") || lower.find("licenta") != std::string::npos ||
           lower.find("licen\xc8\x9b\x61") != std::string::npos || lower.find("licence") != std::string::npos ||
           lower.find("license") != std::string::npos;
}

//! The probe's text, line by line.
class Text {
public:
    void Line(std::string_view line = {}) {
        text_.append(line);
        text_.append(kCrLf);
    }
    void Section(std::string_view title) {
        Line();
        Line(std::string(72, '='));
        Line("== " + std::string(title));
        Line(std::string(72, '='));
    }
    //! Runs one section's body; a failure costs one line, and the next section follows.
    template <typename Body>
    void Try(std::string_view name, Body&& body) {
        // The body writes straight into this text, so lines it added before it threw remain above
        // the failure line.
        try {
            body();
        } catch (const std::exception& failure) {
            Line("(" + std::string(name) + " probe failed: " + failure.what() + ")");
        } catch (...) {
            Line("(" + std::string(name) + " probe failed: unknown error)");
        }
    }
    const std::string& Value() const { return text_; }

private:
    std::string text_;
};

std::string LocalTime(std::time_t moment, const char* format) {
    std::tm local{};
    localtime_r(&moment, &local);
    char text[64];
    // strftime returns 0 when the result does not fit the 64 bytes, and the buffer is then
    // unspecified, so an empty string is returned instead.
    return std::strftime(text, sizeof text, format, &local) > 0 ? std::string(text) : std::string();
}

std::string SafeLastWrite(const fs::path& path) {
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error) return "(unknown)";
    // File times count from the file clock's own epoch, so they are converted to system time, then
    // cast to the duration that to_time_t accepts.
    const auto system =
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written));
    return LocalTime(std::chrono::system_clock::to_time_t(system), "%Y-%m-%d %H:%M");
}

// Gives -1 on failure so that an empty file, with 0, can be told apart; callers that need a real
// size test for it or clamp it.
std::int64_t SafeLength(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

// A folder of that name, a missing path and a failed query all come out as false; a symbolic link
// to a regular file counts.
bool SafeFileExists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::vector<fs::path> SafeSubdirs(const fs::path& folder) {
    std::vector<fs::path> folders;
    try {
        for (const auto& item : fs::directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
            std::error_code error;
            // Links are left out, so the scan does not wander outside the folder through them.
            if (item.is_directory(error) && !item.is_symlink(error)) folders.push_back(item.path());
        }
    } catch (const fs::filesystem_error&) {
        // A failure part of the way through discards what was gathered so far.
        return {};
    }
    return folders;
}

std::vector<fs::path> SafeFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    try {
        for (const auto& item : fs::directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
            std::error_code error;
            // Unlike the folder scan, this takes links as well when they lead to a regular file.
            if (item.is_regular_file(error)) files.push_back(item.path());
        }
    } catch (const fs::filesystem_error&) {
        return {};
    }
    return files;
}

// Stops at one character, so "/" stays "/"; "/mnt/d/SAGA//" becomes "/mnt/d/SAGA".
std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

void AddUnique(std::vector<std::string>& folders, const fs::path& folder) {
    std::error_code error;
    fs::path full = fs::absolute(folder, error);
    // The path is normalised as text, without following links: "/mnt/d/./SAGA/" and "/mnt/d/saga"
    // compare equal, and the spelling added first is kept. If no absolute form can be had, the
    // folder is used as given.
    const std::string text = WithoutTrailingSeparators(error ? folder.string() : full.lexically_normal().string());
    if (std::none_of(folders.begin(), folders.end(), [&](const std::string& f) { return EqualsIgnoreCase(f, text); }))
        folders.push_back(text);
}

// Collect calls this outside Text::Try, so nothing may escape from it: a failure of the drive list
// yields no folders, and the inner handlers limit any other to one candidate or one root.
std::vector<std::string> SafeDiscoverSagaFolders(const SagaInstallProbe::Sources& sources) {
    std::vector<std::string> folders;
    std::vector<fs::path> roots;
    try {
        roots = sources.drive_roots ? sources.drive_roots() : std::vector<fs::path>{};
    } catch (...) {
        return folders;
    }
    for (const auto& root : roots) {
        for (const auto name : kCandidateNames) {
            try {
                // is_directory follows links, so a linked "SAGA" is found here though SafeSubdirs
                // would skip it.
                std::error_code error;
                const fs::path candidate = root / std::string(name);
                if (fs::is_directory(candidate, error)) AddUnique(folders, candidate);
            } catch (...) {
            }
        }
        try {
            for (const auto& folder : SafeSubdirs(root)) {
                // Picks up other names with the prefix, such as "Saga 2023"; folders found by the
                // exact names come up again and AddUnique drops them.
                if (common::ToUpperInvariant(folder.filename().string()).starts_with("SAGA"))
                    AddUnique(folders, folder);
            }
        } catch (...) {
        }
    }
    return folders;
}

void AppendFileText(Text& out, const fs::path& path, bool non_comment_only) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.Line("(could not read: cannot open " + path.string() + ")");
        return;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    // With the byte order mark left in, a first line that starts with "#" would not be seen as a
    // comment.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    // The whole text is scrubbed before it is split, because an XML value may stretch over lines
    // and would not match line by line.
    const std::string scrubbed = SagaInstallProbe::Scrub(text);
    std::istringstream lines(scrubbed);
    for (std::string line; std::getline(lines, line);) {
        // The file was read in binary mode, so a CRLF file leaves a carriage return here; Line
        // adds its own.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (non_comment_only) {
            const std::string trimmed = common::Trim(line);
            if (trimmed.empty() || trimmed.front() == '#') continue;
        }
        out.Line(line);
    }
}

std::string TableDisplay(std::string_view table) {
    std::string shown(table);
    std::replace(shown.begin(), shown.end(), '/', '\\');
    return shown;
}

std::string ReadStatusName(data::VfpFileStatus status) {
    switch (status) {
        case data::VfpFileStatus::Read: return "Read";
        case data::VfpFileStatus::Missing: return "Missing";
        case data::VfpFileStatus::Unreadable: return "Unreadable";
    }
    return "?";
}

//! "present: yes  (12 bytes, 2024-03-01 10:00)  read: Read" and the parse line, for a table file.
void AppendTableFile(Text& out, const std::string& lead, const fs::path& file, std::string_view table,
                     const std::string& parse_indent) {
    const auto check = data::FreeTabTables::Check(file);
    out.Line(lead + "  present: yes  (" + std::to_string(SafeLength(file)) + " bytes, " + SafeLastWrite(file) +
             ")  read: " + ReadStatusName(check.status) + (check.error ? " — " + *check.error : std::string()));
    std::optional<std::string> parse;
    // Caught here, a parse failure becomes this table's parse text, and the loop over the tables
    // goes on.
    try {
        parse = data::FreeTabTables::DescribeParse(file, table);
    } catch (const std::exception& failure) {
        parse = std::string("parse failed: ") + failure.what();
    }
    if (parse) out.Line(parse_indent + *parse);
}

void AppendResolvedFreeTab(Text& out, const std::vector<std::string>& roots, data::FreeTabLocator& locator) {
    out.Line(std::string("Saga:FreeTabFolder override set: ") + (locator.HasOverrideFolder() ? "yes" : "no"));
    std::vector<std::string> seen;
    for (const auto& root : roots) {
        if (common::IsBlank(root)) continue;
        if (std::any_of(seen.begin(), seen.end(), [&](const auto& s) { return EqualsIgnoreCase(s, root); })) continue;
        seen.push_back(root);
        out.Line();
        out.Line("--- " + root + " ---");
        for (const auto table : data::FreeTabTables::Tables) {
            const auto location = locator.Resolve(root, table);
            out.Line("  " + TableDisplay(table) + ": " + std::string(data::ToString(location.kind)) +
                     (location.host ? " (server host " + *location.host + ")" : std::string()) + ", folder " +
                     location.folder.value_or("(none)"));
            for (const auto& candidate : location.considered) out.Line("    considered: " + candidate);
            // With no folder there is no file to look for, but the kind and the considered places
            // above still show how the search ended.
            if (!location.folder) continue;
            const fs::path file = fs::path(*location.folder) / std::string(table);
            if (SafeFileExists(file)) {
                AppendTableFile(out, "    " + file.string(), file, table, "      ");
            } else {
                out.Line("    " + file.string() + "  present: no");
            }
        }
    }
}

std::string MaskValue(std::string_view name, std::string_view value) {
    if (SagaInstallProbe::LooksLikeSecretName(name)) return "***";
    // A harmless name may still hold a connection string: "User=a;Password=b" is written as
    // "User=a;Password=***".
    return SagaInstallProbe::Scrub(value);
}

void DumpRegistry(Text& out, const SagaInstallProbe::Sources& sources) {
    for (const std::string_view key :
         {"HKCU\\SOFTWARE\\Saga", "HKLM\\SOFTWARE\\Saga", "HKLM\\SOFTWARE\\WOW6432Node\\Saga"}) {
        out.Line();
        out.Line("--- " + std::string(key) + " ---");
        try {
            // An unset reader and an absent key look alike here; the reader from ThisComputer also
            // gives nullopt for the two HKLM keys.
            const auto values = sources.registry_values ? sources.registry_values(key) : std::nullopt;
            if (!values) {
                out.Line("(key not present)");
                continue;
            }
            for (const auto& [name, value] : *values)
                out.Line((name.empty() ? std::string("(default)") : name) + " = " + MaskValue(name, value));
        } catch (const std::exception& failure) {
            out.Line(std::string("(could not open: ") + failure.what() + ")");
        }
    }
}

std::vector<std::pair<fs::path, bool>> EnumerateConfigFiles(const fs::path& folder) {
    std::vector<std::pair<fs::path, bool>> files;
    // The flag says whether the file lies directly in the folder; the scan goes one level down and
    // no further.
    for (const auto& file : SafeFiles(folder)) files.emplace_back(file, true);
    for (const auto& sub : SafeSubdirs(folder)) {
        for (const auto& file : SafeFiles(sub)) files.emplace_back(file, false);
    }
    return files;
}

void DumpSagaFolders(Text& out, const std::vector<std::string>& folders) {
    if (folders.empty()) {
        out.Line("(no Saga folders found on any fixed drive)");
        return;
    }
    for (const auto& folder_text : folders) {
        const fs::path folder(folder_text);
        out.Line();
        out.Line("--- " + folder_text + " ---");
        out.Line(std::string("config.fdb present : ") + (SafeFileExists(folder / "config.fdb") ? "True" : "False"));
        out.Line("Top-level entries:");
        try {
            for (const auto& item : fs::directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
                std::error_code error;
                const bool is_folder = item.is_directory(error);
                // A folder is given size 0, and a size that cannot be read, -1, is shown as 0 too.
                const std::int64_t size = is_folder ? 0 : std::max<std::int64_t>(0, SafeLength(item.path()));
                out.Line(fmt::format("  {}  {}  {:>12}  {}", is_folder ? "<dir>" : "     ", SafeLastWrite(item.path()),
                                     size, item.path().filename().string()));
            }
        } catch (const std::exception& failure) {
            out.Line(std::string("  (could not list: ") + failure.what() + ")");
        }
        out.Line("FreeTab tables read by the reports (name, size, readability, parse shape — contents NOT collected):");
        for (const auto table : data::FreeTabTables::Tables) {
            try {
                const fs::path file = folder / std::string(table);
                if (SafeFileExists(file)) {
                    AppendTableFile(out, "  " + TableDisplay(table), file, table, "    ");
                } else {
                    out.Line("  " + TableDisplay(table) + "  present: no");
                }
            } catch (const std::exception& failure) {
                out.Line("  " + TableDisplay(table) + "  (could not check: " + failure.what() + ")");
            }
        }
        // Sorted into two lists first, so the files that are just named appear as one block before
        // the copied contents.
        std::vector<fs::path> noted;
        std::vector<fs::path> copied;
        for (const auto& [file, top_level] : EnumerateConfigFiles(folder)) {
            switch (SagaInstallProbe::ClassifyConfigFile(file, top_level)) {
                case ConfigFileDisposition::Note: noted.push_back(file); break;
                case ConfigFileDisposition::Dump: {
                    const std::int64_t size = SafeLength(file);
                    // The sign is tested before the cast to an unsigned type; a file with an
                    // unknown size is not copied.
                    if (size >= 0 && static_cast<std::uintmax_t>(size) < kMaxCopiedBytes) copied.push_back(file);
                    break;
                }
                case ConfigFileDisposition::Ignore: break;
            }
        }
        if (!noted.empty()) {
            out.Line();
            out.Line("Present, contents NOT collected (licence / certificate / cloud markers):");
            for (const auto& file : noted)
                out.Line("  " + file.string() + "  (" + std::to_string(SafeLength(file)) + " bytes, " +
                         SafeLastWrite(file) + ")");
        }
        for (const auto& file : copied) {
            out.Line();
            out.Line(">>> FILE: " + file.string() + " (" + std::to_string(SafeLength(file)) + " bytes)");
            AppendFileText(out, file, false);
        }
    }
}

bool IsFirebirdServiceName(std::string_view name) {
    const std::string lower = common::ToLowerInvariant(name);
    return lower.find("firebird") != std::string::npos || lower.find("fbserver") != std::string::npos ||
           lower.find("fb_inet") != std::string::npos;
}

void DumpFirebird(Text& out, const SagaInstallProbe::Sources& sources) {
    out.Line("Firebird services (systemd units):");
    // Has its own handler, so that a failure to list services still leaves the search for
    // configuration files below to run.
    try {
        const auto services = platform::SystemFacts::Services();
        if (!services) {
            out.Line("(services list not present)");
        } else {
            bool any = false;
            for (const auto& service : *services) {
                if (!IsFirebirdServiceName(service.name)) continue;
                any = true;
                out.Line("  " + service.name + "  (start: " + service.start + ")");
                out.Line("    image: " + service.image.value_or("(no ExecStart)"));
            }
            if (!any) out.Line("(no Firebird service registered — likely a pure client or embedded server)");
        }
    } catch (const std::exception& failure) {
        out.Line(std::string("(could not enumerate services: ") + failure.what() + ")");
    }
    std::vector<fs::path> program_folders;
    try {
        program_folders = sources.program_folders ? sources.program_folders() : std::vector<fs::path>{};
    } catch (...) {
    }
    for (const auto& program_folder : program_folders) {
        for (const auto& folder : SafeSubdirs(program_folder)) {
            // With "/etc" as a program folder, "/etc/firebird" matches here, and
            // "/etc/firebird/3.0/firebird.conf" is then found through its subfolder "3.0".
            if (!common::ToLowerInvariant(folder.filename().string()).starts_with("firebird")) continue;
            // The server's configuration lies in its folder or, for a packaged server, one level below.
            std::vector<fs::path> places{folder};
            for (const auto& sub : SafeSubdirs(folder)) places.push_back(sub);
            for (const auto& place : places) {
                for (const auto name : {"firebird.conf", "aliases.conf", "databases.conf"}) {
                    const fs::path file = place / name;
                    if (!SafeFileExists(file)) continue;
                    out.Line();
                    out.Line(">>> " + file.string() + " (non-comment lines):");
                    // True drops comments and blank lines, which leaves the entries that take
                    // effect.
                    AppendFileText(out, file, true);
                }
            }
        }
    }
}

void DumpClientMarkers(Text& out, const std::vector<std::string>& folders) {
    if (folders.empty()) {
        out.Line("(no Saga folders to scan)");
        return;
    }
    bool any = false;
    for (const auto& folder : folders) {
        // The marker loop is outside the folder scan, so the output is grouped by library within a
        // Saga folder; names match in any case, as in "FBCLIENT.DLL".
        for (const auto marker : kClientMarkers) {
            std::vector<fs::path> places{fs::path(folder)};
            for (const auto& sub : SafeSubdirs(folder)) places.push_back(sub);
            for (const auto& place : places) {
                for (const auto& file : SafeFiles(place)) {
                    if (!EqualsIgnoreCase(file.filename().string(), marker)) continue;
                    any = true;
                    out.Line("  " + file.string() + " (" + std::to_string(SafeLength(file)) + " bytes)");
                }
            }
        }
    }
    if (!any) out.Line("(no fbclient.dll / gds32.dll in Saga folders — server-side install or DLLs elsewhere on PATH)");
}

// The port range and the connection count have their own handlers and cost one line when they
// fail; an exception from the other calls ends the section through Text::Try.
void DumpSockets(Text& out) {
    out.Line("Logical CPUs             : " + std::to_string(platform::SystemFacts::LogicalProcessors()));
    const auto memory = platform::SystemFacts::AvailableMemoryBytes();
    // Whole megabytes of 1048576 bytes, rounded down: 8589934592 gives 8192 MB.
    out.Line("Memory (runtime-visible) : " + (memory ? std::to_string(*memory / 1048576) + " MB" : "(unknown)"));
    out.Line();
    out.Line("Ephemeral TCP port range (ip_local_port_range):");
    try {
        out.Line("  " + platform::SystemFacts::EphemeralPortRange());
    } catch (const std::exception& failure) {
        out.Line(std::string("  (unavailable: ") + failure.what() + ")");
    }
    out.Line();
    out.Line("TCP parameters (/proc/sys/net/ipv4):");
    for (const auto& setting : platform::SystemFacts::TcpSettings()) {
        out.Line("  " + setting.name + " = " + setting.value.value_or("(not set)") +
                 (setting.note.empty() ? std::string() : "   [" + setting.note + "]"));
    }
    out.Line();
    out.Line("Live TCP connections by state (counts only — no addresses):");
    try {
        const auto counts = platform::SystemFacts::TcpConnectionStates();
        if (counts.empty()) {
            out.Line("  (no active TCP connections)");
        } else {
            int total = 0;
            for (const auto& [state, count] : counts) {
                out.Line(fmt::format("  {:<16} : {}", state, count));
                total += count;
            }
            out.Line(fmt::format("  {:<16} : {}", "TOTAL", total));
        }
    } catch (const std::exception& failure) {
        out.Line(std::string("  (could not enumerate TCP connections: ") + failure.what() + ")");
    }
}

}  // namespace

SagaInstallProbe::Sources SagaInstallProbe::Sources::ThisComputer() {
    Sources sources;
    sources.drive_roots = [] { return platform::LocalDrives::FixedDriveRoots(); };
    sources.program_folders = [] {
        auto folders = platform::LocalDrives::ProgramFolders();
        folders.emplace_back("/etc");  // where a packaged Firebird server keeps its configuration
        return folders;
    };
    // Sources holds a plain pointer to the shared locator and does not own it.
    sources.free_tab_locator = &data::FreeTabLocator::Default();
    sources.registry_values =
        [](std::string_view key) -> std::optional<std::vector<std::pair<std::string, std::string>>> {
        // Only the user's hive can be read; its path is the key without "HKCU\".
        if (!key.starts_with("HKCU\\")) return std::nullopt;
        // Drops the five characters of "HKCU\": "HKCU\SOFTWARE\Saga" is looked up as
        // "SOFTWARE\Saga".
        return platform::UserRegistry::StringValues(key.substr(5));
    };
    return sources;
}

std::string SagaInstallProbe::Collect(const std::vector<std::string>& configured_roots) {
    return Collect(configured_roots, Sources::ThisComputer());
}

std::string SagaInstallProbe::Collect(const std::vector<std::string>& configured_roots, const Sources& sources) {
    Text out;
    out.Line("Saga install probe (saga-install.txt)");
    out.Line("Read-only. No accounting data (.fdb) is opened. Passwords are masked.");
    out.Line("Contents are collected only from named Saga/Firebird config files; licence,");
    out.Line("certificate and any other file are listed by name and size only.");
    out.Try("host", [&] {
        out.Line("When    : " + LocalTime(std::time(nullptr), "%Y-%m-%d %H:%M:%S"));
        std::string machine;
        // An inner handler lets the user and system lines follow even when the machine name fails;
        // Try would end the section.
        try {
            machine = platform::HostIdentity::MachineName();
        } catch (const std::exception&) {
            machine = "(unknown)";
        }
        out.Line("Machine : " + machine);
        out.Line("User    : " + platform::SystemFacts::UserName());
        out.Line("OS      : " + platform::SystemFacts::OperatingSystem());
    });
    // Found once, ahead of the sections that use it, since both the folder listing and the client
    // markers need the list.
    const std::vector<std::string> folders = SafeDiscoverSagaFolders(sources);
    // Without a non-blank root or a locator the section is left out, title included; the null test
    // also guards the dereference inside the lambda.
    if (std::any_of(configured_roots.begin(), configured_roots.end(),
                    [](const std::string& root) { return !common::IsBlank(root); }) &&
        sources.free_tab_locator != nullptr) {
        out.Section("CONFIGURED SAGA ROOTS (FreeTab as the reports read it)");
        out.Try("configured roots", [&] { AppendResolvedFreeTab(out, configured_roots, *sources.free_tab_locator); });
    }
    out.Section("REGISTRY (Saga keys)");
    out.Try("registry", [&] { DumpRegistry(out, sources); });
    out.Section("SAGA FOLDERS (listing + config files)");
    out.Try("saga folders", [&] { DumpSagaFolders(out, folders); });
    // Services and TCP state are read from SystemFacts directly, not through a member of sources,
    // so this flag is how a caller leaves them out.
    if (sources.system_sections) {
        out.Section("FIREBIRD (services + config)");
        out.Try("firebird", [&] { DumpFirebird(out, sources); });
    }
    out.Section("CLIENT MARKERS (fbclient / gds32 dlls)");
    out.Try("client markers", [&] { DumpClientMarkers(out, folders); });
    if (sources.system_sections) {
        out.Section("SOCKETS (TCP ephemeral range + live connection counts)");
        out.Try("sockets", [&] { DumpSockets(out); });
    }
    return out.Value();
}

std::string SagaInstallProbe::MaskInlineSecret(std::string_view text) {
    // Keeps the key and the separator and replaces the value, its quotes included: "password":
    // "abc" becomes "password": ***.
    return InlineSecretRegex().ReplaceAll(
        text, [](const std::vector<std::string>& groups) { return groups[1] + groups[2] + "***"; });
}

std::string SagaInstallProbe::Scrub(std::string_view text) {
    // Three passes run in order: key and value pairs, XML elements, and last CnpScrubber over the
    // result. An XML element named password has no ":" or "=" after its name, so the first pass
    // leaves it to the second.
    const std::string masked = XmlSecretElementRegex().ReplaceAll(
        MaskInlineSecret(text),
        [](const std::vector<std::string>& groups) { return "<" + groups[1] + ">***</" + groups[1] + ">"; });
    return CnpScrubber::Scrub(masked);
}

bool SagaInstallProbe::LooksLikeSecretName(std::string_view name) {
    // Matches parts of words, so "KeyboardLayout" counts as secret because of "key" and its value
    // is masked too. The same seven words are spelled out in the two regexes above, so a new one
    // has to be added in all three places.
    const std::string lower = common::ToLowerInvariant(name);
    return std::any_of(kSecretWords.begin(), kSecretWords.end(),
                       [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

ConfigFileDisposition SagaInstallProbe::ClassifyConfigFile(const fs::path& path, bool top_level) {
    const std::string name = path.filename().string();
    // This test comes first so that a protected name wins over an extension: "licenta.ini" is
    // noted, though ".ini" alone would have it copied.
    if (OneOf(name, kNotedNames) || IsLicenceFile(name)) return ConfigFileDisposition::Note;
    if (OneOf(name, kCopiedNames)) return ConfigFileDisposition::Dump;
    // Extensions count at the top level: "retea.INI" there is copied, while in a subfolder it is
    // ignored.
    if (top_level && OneOf(path.extension().string(), kCopiedExtensions)) return ConfigFileDisposition::Dump;
    return ConfigFileDisposition::Ignore;
}

}  // namespace tallyvane::diagnostics
