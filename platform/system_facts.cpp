#include "platform/system_facts.h"

#include <gnu/libc-version.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tallyvane::platform {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> FirstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    return line;
}

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string Machine() {
    utsname name{};
    return ::uname(&name) == 0 ? std::string(name.machine) : std::string();
}

}  // namespace

std::string SystemFacts::OperatingSystem() {
    std::string text;
    utsname name{};
    if (::uname(&name) == 0) text = std::string(name.sysname) + " " + name.release + " " + name.machine;
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);) {
        if (!line.starts_with("PRETTY_NAME=")) continue;
        std::string pretty = line.substr(12);
        if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"')
            pretty = pretty.substr(1, pretty.size() - 2);
        text += " (" + pretty + ")";
        break;
    }
    return text;
}

std::string SystemFacts::Runtime() {
    return std::string("GCC ") + __VERSION__ + ", libstdc++ " + std::to_string(__GLIBCXX__) + ", glibc " +
           gnu_get_libc_version();
}

std::string SystemFacts::ProcessorArchitecture() {
    const std::string machine = Machine();
    if (machine == "x86_64") return "X64";
    if (machine == "i386" || machine == "i486" || machine == "i586" || machine == "i686") return "X86";
    if (machine == "aarch64" || machine == "arm64") return "Arm64";
    if (machine.starts_with("arm")) return "Arm";
    return machine;
}

std::string SystemFacts::UserName() {
    if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr && entry->pw_name != nullptr)
        return entry->pw_name;
    return std::string();
}

unsigned SystemFacts::LogicalProcessors() { return std::max(1u, std::thread::hardware_concurrency()); }

std::optional<std::int64_t> SystemFacts::AvailableMemoryBytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page_size = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page_size <= 0) return std::nullopt;
    std::int64_t bytes = static_cast<std::int64_t>(pages) * page_size;
    // A container's limit, when it is lower (cgroup v2, then v1).
    for (const char* limit_file : {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory/memory.limit_in_bytes"}) {
        const auto limit = FirstLine(limit_file);
        if (!limit || limit->empty() || !std::isdigit(static_cast<unsigned char>((*limit)[0]))) continue;
        try {
            bytes = std::min<std::int64_t>(bytes, std::stoll(*limit));
        } catch (const std::exception&) {
        }
        break;
    }
    return bytes;
}

std::optional<std::vector<SystemFacts::Service>> SystemFacts::Services() {
    const fs::path folders[] = {"/etc/systemd/system", "/lib/systemd/system", "/usr/lib/systemd/system"};
    bool any_folder = false;
    std::map<std::string, fs::path> units;  // the first folder's unit wins, as systemd takes it
    for (const auto& folder : folders) {
        std::error_code error;
        if (!fs::is_directory(folder, error)) continue;
        any_folder = true;
        for (const auto& item : fs::directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
            const std::string name = item.path().filename().string();
            if (!name.ends_with(".service")) continue;
            units.emplace(name.substr(0, name.size() - 8), item.path());
        }
    }
    if (!any_folder) return std::nullopt;
    // Enabled units are linked from a ".wants" folder of /etc/systemd/system.
    std::set<std::string> enabled;
    std::error_code error;
    if (fs::is_directory("/etc/systemd/system", error)) {
        for (const auto& wants :
             fs::directory_iterator("/etc/systemd/system", fs::directory_options::skip_permission_denied)) {
            if (!wants.path().filename().string().ends_with(".wants") || !wants.is_directory(error)) continue;
            for (const auto& link : fs::directory_iterator(wants.path(), fs::directory_options::skip_permission_denied))
                enabled.insert(link.path().stem().string());
        }
    }
    std::vector<Service> services;
    for (const auto& [name, path] : units) {
        Service service{name, "manual", std::nullopt};
        std::error_code link_error;
        if (fs::is_symlink(path, link_error) && fs::read_symlink(path, link_error) == "/dev/null") {
            service.start = "disabled";
        } else if (enabled.contains(name)) {
            service.start = "automatic";
        }
        std::ifstream unit(path);
        for (std::string line; std::getline(unit, line);) {
            line = Trimmed(line);
            if (line.starts_with("ExecStart=")) {
                service.image = Trimmed(line.substr(10));
                break;
            }
        }
        services.push_back(std::move(service));
    }
    return services;
}

std::string SystemFacts::EphemeralPortRange() {
    const auto range = FirstLine("/proc/sys/net/ipv4/ip_local_port_range");
    if (!range) throw std::runtime_error("/proc/sys/net/ipv4/ip_local_port_range cannot be read");
    std::istringstream numbers(*range);
    std::string low;
    std::string high;
    numbers >> low >> high;
    return low + " " + high;
}

std::vector<SystemFacts::TcpSetting> SystemFacts::TcpSettings() {
    const auto value = [](const char* name) -> std::optional<std::string> {
        auto line = FirstLine(fs::path("/proc/sys/net/ipv4") / name);
        if (!line) return std::nullopt;
        std::replace(line->begin(), line->end(), '\t', ' ');
        return Trimmed(*line);
    };
    return {
        {"ip_local_port_range", value("ip_local_port_range"), "ephemeral ports of outgoing connections"},
        {"tcp_fin_timeout", value("tcp_fin_timeout"), "FIN-WAIT-2 seconds of a closed connection"},
        {"tcp_tw_reuse", value("tcp_tw_reuse"), "TIME_WAIT ports reused for new outgoing connections (1, 2: yes)"},
        {"tcp_max_tw_buckets", value("tcp_max_tw_buckets"), ""},
    };
}

std::map<std::string, int> SystemFacts::TcpConnectionStates() {
    // The kernel's state numbers (include/net/tcp_states.h), named as Windows names them.
    static const char* const kNames[] = {"",         "Established", "SynSent",    "SynReceived", "FinWait1",
                                         "FinWait2", "TimeWait",    "Closed",     "CloseWait",   "LastAck",
                                         "Listen",   "Closing",     "SynReceived"};
    std::map<std::string, int> counts;
    bool any_table = false;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        if (!in) continue;
        any_table = true;
        std::string line;
        std::getline(in, line);  // the heading
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot;
            std::string local;
            std::string remote;
            std::string state;
            if (!(fields >> slot >> local >> remote >> state)) continue;
            int number = 0;
            try {
                number = std::stoi(state, nullptr, 16);
            } catch (const std::exception&) {
                continue;
            }
            if (number == 10) continue;  // a listener is no connection
            const std::string name = number > 0 && number < 13 ? kNames[number] : "State" + std::to_string(number);
            ++counts[name];
        }
    }
    if (!any_table) throw std::runtime_error("the TCP connection table (/proc/net/tcp) cannot be read");
    return counts;
}

}  // namespace tallyvane::platform
