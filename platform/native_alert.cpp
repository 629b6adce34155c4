#include "platform/native_alert.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace tallyvane::platform {

namespace {

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

//! Runs the program with the arguments as they are (no shell) and waits for it; true when it ran
//! and ended normally.
bool RunAndWait(const std::vector<std::string>& arguments) {
    if (::access(arguments.front().c_str(), X_OK) != 0) return false;
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, argv.front(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    // zenity and kdialog end with 0 on OK and 1 when the window was closed; 127 and up mean
    // they could not show anything.
    return WIFEXITED(status) && WEXITSTATUS(status) < 2;
}

}  // namespace

bool NativeAlert::ShowError(const std::string& title, const std::string& text) noexcept {
    try {
        if (HasDisplay()) {
            if (RunAndWait({"/usr/bin/zenity", "--error", "--no-markup", "--title", title, "--text", text}))
                return true;
            if (RunAndWait({"/usr/bin/kdialog", "--title", title, "--error", text})) return true;
            if (RunAndWait({"/usr/bin/xmessage", "-center", "-title", title, "-buttons", "OK:0", text})) return true;
        }
        std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
    } catch (...) {
        // A failed alert must not add a failure to the one it reports.
    }
    return false;
}

}  // namespace tallyvane::platform
