#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tallyvane::platform {

//! What support asks about the computer the program runs on: the system and runtime, the services
//! that start with it, and the state of its TCP stack. Read-only; nothing here needs rights.
class SystemFacts {
public:
    //! "Linux 6.1.0-18-amd64 x86_64 (Debian GNU/Linux 12 (bookworm))".
    static std::string OperatingSystem();
    //! The compiler and libraries the program was built with: "GCC 12.2.0, libstdc++ 20220819, glibc 2.36".
    static std::string Runtime();
    //! The processor architecture in Windows' words: "X64", "X86", "Arm64", "Arm", else the machine name.
    static std::string ProcessorArchitecture();
    //! The account the program runs under; empty when it cannot be told.
    static std::string UserName();
    static unsigned LogicalProcessors();
    //! The memory the process may use: the smaller of the physical memory and its control group's
    //! limit; none when it cannot be read.
    static std::optional<std::int64_t> AvailableMemoryBytes();

    //! A service the system starts: its name, how it starts ("automatic", "manual", "disabled") and
    //! the program it runs (none when the unit names none).
    struct Service {
        std::string name;
        std::string start;
        std::optional<std::string> image;
    };
    //! The system's services (systemd's unit files of /etc, /lib and /usr/lib), in name order; none
    //! when the system keeps no such list. Throws std::filesystem::filesystem_error on a read error.
    static std::optional<std::vector<Service>> Services();

    //! The range of local ports outgoing connections take ("32768 60999"). Throws
    //! std::runtime_error when it cannot be read.
    static std::string EphemeralPortRange();
    //! A TCP setting with its value (none when the system does not have it) and what it means.
    struct TcpSetting {
        std::string name;
        std::optional<std::string> value;
        std::string note;
    };
    static std::vector<TcpSetting> TcpSettings();
    //! Live TCP connections (IPv4 and IPv6, listeners left out) counted by state, states named as
    //! Windows names them ("Established", "TimeWait", ...). Throws std::runtime_error when the
    //! connection table cannot be read.
    static std::map<std::string, int> TcpConnectionStates();
};

}  // namespace tallyvane::platform
