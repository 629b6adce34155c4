/*
 * Looks up account and group names with the reentrant system calls, which put their strings in a
 * buffer the caller supplies. User and Group share one pattern, a buffer that grows until the
 * record fits, and GroupOfFile feeds a file's group number to Group. No failure leaves as an
 * exception.
 */
#include "platform/account_names.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tallyvane::platform {

std::optional<std::string> AccountNames::User(unsigned user) noexcept {
    try {
        std::vector<char> buffer(4096);
        for (;;) {
            passwd entry{};
            passwd* found = nullptr;
            const int error = ::getpwuid_r(static_cast<uid_t>(user), &entry, buffer.data(), buffer.size(), &found);
            // ERANGE means the record did not fit. The buffer grows from 4096 bytes by fours up to
            // 1048576; if that is still too small, the look-up gives none.
            if (error == ERANGE && buffer.size() < (1u << 20)) {
                buffer.resize(buffer.size() * 4);
                continue;
            }
            // An unknown number is not an error to getpwuid_r: it returns 0 and leaves found null.
            if (error != 0 || found == nullptr || found->pw_name == nullptr) return std::nullopt;
            // pw_name points into the buffer, so the name is copied before the buffer goes.
            return std::string(found->pw_name);
        }
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> AccountNames::Group(unsigned group) noexcept {
    try {
        std::vector<char> buffer(4096);
        for (;;) {
            // The parameter hides the type of the same name, hence the struct keyword.
            struct group entry {};
            struct group* found = nullptr;
            const int error = ::getgrgid_r(static_cast<gid_t>(group), &entry, buffer.data(), buffer.size(), &found);
            if (error == ERANGE && buffer.size() < (1u << 20)) {
                buffer.resize(buffer.size() * 4);
                continue;
            }
            if (error != 0 || found == nullptr || found->gr_name == nullptr) return std::nullopt;
            return std::string(found->gr_name);
        }
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> AccountNames::GroupOfFile(const std::filesystem::path& file) noexcept {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    return Group(status.st_gid);
}

}  // namespace tallyvane::platform
