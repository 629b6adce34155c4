#pragma once

#include <filesystem>
#include <optional>

namespace tallyvane::testing {

//! Lets the Firebird server, which runs as the user "firebird", open what the
//! embedded engine created: as root, `path` and everything under it are given
//! to firebird:firebird; otherwise files become 0666 and folders 0777. The
//! folders above `path` must already be traversable.
void ShareWithFirebirdServer(const std::filesystem::path& path);

//! The first folder above `path` (or `path` itself) that a user other than
//! its owner cannot pass through, if any: the server cannot reach the
//! databases under it (a home folder of mode 0700, say).
std::optional<std::filesystem::path> FolderClosedToFirebirdServer(const std::filesystem::path& path);

}  // namespace tallyvane::testing
