#include "platform/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>

namespace tallyvane::platform {

namespace {

int read_end = -1;
int write_end = -1;

void Note(int signal) {
    // Only what is safe inside a handler: one write, errno kept for the code it interrupted.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a wake-up for the reader: a byte lost there loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(write_end, &byte, 1);
    errno = saved;
}

[[noreturn]] void Fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

int TerminationSignals::Install() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) Fail("Cannot make the signal pipe");
        read_end = ends[0];
        write_end = ends[1];
        struct sigaction action {};
        action.sa_handler = Note;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : {SIGINT, SIGTERM}) {
            if (::sigaction(signal, &action, nullptr) != 0) Fail("Cannot install a signal handler");
        }
    });
    return read_end;
}

std::vector<int> TerminationSignals::Take() {
    std::vector<int> signals;
    if (read_end < 0) return signals;
    unsigned char bytes[16];
    for (;;) {
        const ssize_t count = ::read(read_end, bytes, sizeof bytes);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        signals.insert(signals.end(), bytes, bytes + count);
    }
    return signals;
}

std::string TerminationSignals::Name(int signal) {
    if (signal == SIGINT) return "SIGINT";
    if (signal == SIGTERM) return "SIGTERM";
    return "signal " + std::to_string(signal);
}

}  // namespace tallyvane::platform
