/*
 * Answers who the program runs as, which number an account name has, and which accounts run given
 * programs now. The last is read from /proc: matching processes are gathered by number, then
 * reduced to their distinct owners.
 */
#include "platform/accounts.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace tallyvane::platform {

namespace {

//! A buffer large enough for the account databases' records.
constexpr std::size_t kRecordBuffer = 16384;

}  // namespace

unsigned Accounts::CurrentUser() noexcept { return ::geteuid(); }

std::optional<unsigned> Accounts::FindUser(std::string_view name) noexcept {
    try {
        const std::string text(name);
        passwd entry{};
        passwd* found = nullptr;
        std::array<char, kRecordBuffer> buffer{};
        // An empty name is never looked up. An unknown name returns 0 with found null, so both
        // conditions are needed; a record too large for the buffer also gives none.
        if (text.empty() || ::getpwnam_r(text.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
            found == nullptr) {
            return std::nullopt;
        }
        return static_cast<unsigned>(found->pw_uid);
    } catch (...) {
        return std::nullopt;
    }
}

std::vector<unsigned> Accounts::RunningProgramOwners(std::span<const std::string_view> program_names) {
    // Keyed by number, not text, so process 999 comes before 1000 whatever order the folder lists
    // them in.
    std::map<long, unsigned> owners_by_process;
    std::error_code error;
    // An error while listing ends the loop, and the owners found until then are still returned.
    for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        std::ifstream comm(it->path() / "comm");
        std::string program;
        if (!std::getline(comm, program)) continue;
        // The kernel cuts a program's comm to 15 characters, so a longer name in program_names
        // does not match.
        if (std::find(program_names.begin(), program_names.end(), program) == program_names.end()) continue;
        struct stat status {};
        if (::stat(it->path().c_str(), &status) != 0) continue;
        owners_by_process.emplace(std::strtol(name.c_str(), nullptr, 10), status.st_uid);
    }
    std::vector<unsigned> owners;
    for (const auto& [process, owner] : owners_by_process) {
        // Processes 12, 40 and 77 owned by 84, 1000 and 84 give 84, 1000.
        if (std::find(owners.begin(), owners.end(), owner) == owners.end()) owners.push_back(owner);
    }
    return owners;
}

}  // namespace tallyvane::platform
