#include "core/discovery/real_install_filesystem.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/connection/client_server_endpoint.h"
#include "platform/accounts.h"
#include "platform/folder_access.h"
#include "platform/local_drives.h"

namespace tallyvane::discovery {

namespace fs = std::filesystem;

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool RealInstallFilesystem::HasFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool RealInstallFilesystem::HasDirectory(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::vector<std::string> RealInstallFilesystem::GetFixedDriveRoots() {
    std::vector<std::string> roots;
    for (const auto& root : platform::LocalDrives::FixedDriveRoots()) {
        if (HasDirectory(root.string())) roots.push_back(root.string());
    }
    return roots;
}

std::vector<std::string> RealInstallFilesystem::GetProgramFilesRoots() {
    std::vector<std::string> roots;
    for (const auto& root : platform::LocalDrives::ProgramFolders()) {
        if (!root.empty()) roots.push_back(root.string());
    }
    return roots;
}

std::vector<std::string> RealInstallFilesystem::EnumerateDirectories(const std::string& root,
                                                                     std::string_view pattern) {
    std::vector<std::string> folders;
    // A folder that denies access somewhere below is skipped, not an error.
    for (const auto& entry : fs::directory_iterator(root, fs::directory_options::skip_permission_denied)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with('.') || !Matches(name, pattern)) continue;
        std::error_code error;
        if (entry.is_directory(error)) folders.push_back(entry.path().string());
    }
    return folders;
}

std::optional<std::string> RealInstallFilesystem::ReadFirstLine(const std::string& path) {
    // The connection layer's reading rules for configcs.txt (byte-order marks, UTF-16).
    return connection::ClientServerEndpoint::ReadFirstLineOfFile(path);
}

PlaceTrust RealInstallFilesystem::TrustOf(const std::string& path) {
    std::optional<platform::FolderAccessList> access;
    try {
        access = platform::FolderAccess::Read(fs::canonical(path));
    } catch (const fs::filesystem_error&) {
        return PlaceTrust::Foreign;
    }
    if (!access) return PlaceTrust::Foreign;
    for (const auto& rule : access->entries) {
        if (rule.kind == platform::AccessRule::Kind::Everyone && (rule.permissions & 2U) != 0) {
            return PlaceTrust::OpenToAll;
        }
    }
    const bool own = access->owner == 0 || access->owner == platform::Accounts::CurrentUser();
    return own ? PlaceTrust::Own : PlaceTrust::Foreign;
}

bool RealInstallFilesystem::Matches(std::string_view name, std::string_view pattern) {
    // Greedy matching with one point to come back to after the last "*".
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace tallyvane::discovery
