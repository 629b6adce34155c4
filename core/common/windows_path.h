#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::common {

//! Text rules for the Windows paths that Saga's data and settings carry
//! (installation roots, firm folders, stored path overrides). They name places
//! on Saga's computers, not on this one, so they are handled as text and kept
//! apart from std::filesystem: both '\' and '/' separate, a letter and ':'
//! name a drive, and "host:path" names a folder on a Saga server.
class WindowsPath {
public:
    //! A value cut into its server and the path on that server.
    struct HostAndPath {
        std::optional<std::string> host;  //!< absent for a local path
        std::string path;

        bool operator==(const HostAndPath&) const = default;
    };

    //! Splits "host:path" at its first ':'. A value whose second character
    //! (not byte) is ':' is a drive path ("C:\SAGA C.3.0"), and a value without
    //! ':' (a UNC path among them) is local; both keep the whole value as the
    //! path. Nothing is trimmed. "192.168.1.10:C:\SAGA C.3.0" gives the host
    //! "192.168.1.10" and the path "C:\SAGA C.3.0"; a Linux server's
    //! "127.0.0.1:/srv/saga" the host "127.0.0.1" and the path "/srv/saga".
    static HostAndPath SplitHostPath(std::string_view value);

    //! Joins a name to a folder: '\' goes between them unless the folder ends in
    //! '\', '/' or ':'. An empty part gives the other one, and a rooted name
    //! ("\x", "/x", "D:...") stands for itself.
    static std::string Combine(std::string_view folder, std::string_view name);

    //! The extension of the last path element with its dot (".rsa"), or empty
    //! when the element has no dot or ends in one.
    static std::string GetExtension(std::string_view path);

    //! The path without its trailing '\' and '/' characters.
    static std::string TrimTrailingSeparators(std::string_view path);

    //! Whether the value can only be a folder of a Windows computer: a drive
    //! path, a "host:path" form (Saga's servers run Windows) or a path written
    //! with '\'. A path of this computer written with '/' alone is none of these.
    static bool IsWindowsOnly(std::string_view value);

    //! Whether two paths name the same folder: trailing separators dropped,
    //! then compared ordinally ignoring letter case.
    static bool PathsEqual(std::string_view a, std::string_view b);

    static constexpr bool IsSeparator(char c) { return c == '\\' || c == '/'; }
};

}  // namespace tallyvane::common
