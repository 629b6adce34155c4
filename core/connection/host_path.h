#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::connection {

//! A Saga folder, install root or firm path override split into its server
//! form: the host before the first ':' and the path on that host; a local
//! path has no host.
struct HostPath {
    std::optional<std::string> host;
    std::string path;

    bool operator==(const HostPath&) const = default;
};

//! "192.168.1.10:C:\SAGA C.3.0" gives host "192.168.1.10" and path
//! "C:\SAGA C.3.0". A value whose second character is ':' (a drive letter) or
//! that has no ':' at all is a local path. Nothing is trimmed.
HostPath SplitHostPath(std::string_view value);

}  // namespace tallyvane::connection
