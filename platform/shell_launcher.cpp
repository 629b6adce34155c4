/*
 * Starts the desktop's opener for a web address or an absolute path, without waiting for it. Both
 * public calls check their text first and then meet in Launch, which spawns the program directly
 * and turns every failure into false.
 */
#include "platform/shell_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace tallyvane::platform {

namespace {

// Only text is lowered, so prefix must be given in lower case. Letters outside ASCII are compared
// as they are.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i]) return false;
    }
    return true;
}

bool HasControlCharacter(std::string_view text) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values below 0x20.
    for (const unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

}  // namespace

ShellLauncher::ShellLauncher(std::string opener) : opener_(std::move(opener)) {}

bool ShellLauncher::OpenUrl(std::string_view url) {
    if (!StartsWithIgnoreCase(url, "https://") && !StartsWithIgnoreCase(url, "http://")) return false;
    if (HasControlCharacter(url)) return false;
    return Launch(std::string(url));
}

bool ShellLauncher::OpenPath(const std::filesystem::path& path) {
    if (!path.is_absolute()) return false;
    return Launch(path.string());
}

bool ShellLauncher::Launch(const std::string& target) noexcept {
    try {
        // The array borrows both strings, which outlive the spawn call; the null pointer marks its
        // end.
        std::vector<char*> argv{const_cast<char*>(opener_.c_str()), const_cast<char*>(target.c_str()), nullptr};
        pid_t child = 0;
        if (::posix_spawnp(&child, opener_.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
        // The handler may live on (a browser); a thread of its own collects it when it ends.
        std::thread([child] {
            int status = 0;
            // Without this wait the ended handler would stay a zombie; a signal that interrupts it
            // only starts it again.
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace tallyvane::platform
