#pragma once

// Test support: runs a piece of a test under an account that is neither the file's owner nor in
// its group, as an account outside the program's group meets the administrator's files. Header-only
// and used by *_test.cpp files only.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace tallyvane::testing {

//! An account number no file of a scratch folder belongs to, and no group of it either.
inline constexpr unsigned kOtherAccount = 51007;

//! What `work` returns, run in a child process under kOtherAccount (root only: none otherwise, or
//! when the child could not switch or ended otherwise).
inline std::optional<std::string> AsOtherAccount(const std::function<std::string()>& work) {
    if (::geteuid() != 0) return std::nullopt;
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherAccount) != 0 || ::setuid(kOtherAccount) != 0) {
            ::_exit(126);
        }
        const std::string result = work();
        std::size_t written = 0;
        while (written < result.size()) {
            const ssize_t step = ::write(pipe_ends[1], result.data() + written, result.size() - written);
            if (step <= 0) ::_exit(125);
            written += static_cast<std::size_t>(step);
        }
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    if (child < 0) {
        ::close(pipe_ends[0]);
        return std::nullopt;
    }
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) result.append(buffer, got);
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return result;
}

}  // namespace tallyvane::testing
