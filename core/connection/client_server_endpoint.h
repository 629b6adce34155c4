#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::connection {

//! The server form of a Saga location: a host, a colon and a database path on
//! that host ("192.168.1.10:C:\SAGA C.3.0"), as Saga's client-server
//! installations write it in configcs.txt in their local client folder.
//! Stateless; nothing here throws.
class ClientServerEndpoint {
public:
    //! A server form taken apart for matching: the host (a port after it
    //! dropped) and the path, both trimmed.
    struct Parts {
        std::string host;
        std::string path;

        bool operator==(const Parts&) const = default;
    };

    //! Whether the text is a server form: a host without '\' or '/', a colon,
    //! then an absolute drive path on the server (a letter, ':' and '\' or
    //! '/'). "C:\SAGA" is a local path.
    static bool IsServerPath(std::string_view text);
    //! The server form that a configcs.txt text names: its first non-blank
    //! line, trimmed, when that is a server form; none otherwise (later lines
    //! are never looked at).
    static std::optional<std::string> Parse(std::string_view text);
    //! The first non-blank line (trimmed) of configcs.txt in a folder, whatever
    //! it says; none without the file, without such a line, or when it cannot be
    //! read. UTF-8 unless a byte-order mark says otherwise.
    static std::optional<std::string> ReadFirstLine(std::string_view folder);
    //! The same for a given file: a configcs.txt that a folder copied from
    //! Windows spells otherwise ("CONFIGCS.TXT") is read through this.
    static std::optional<std::string> ReadFirstLineOfFile(std::string_view path);
    //! "host:path", "host/port:path", "[host]:path" or "[host]/port:path" taken
    //! apart; none for anything else (a local drive path among them).
    static std::optional<Parts> SplitForMatch(std::string_view text);
    //! A database path reduced to a key: '/' as '\', no trailing '\', upper
    //! case. Two paths on one server are the same place when their keys are equal.
    static std::string MatchKey(std::string_view path);
};

}  // namespace tallyvane::connection
