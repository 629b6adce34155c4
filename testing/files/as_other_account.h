#pragma once

// Test support: runs a piece of a test in a child process under another account, as another
// person's login meets the files a test made. Header-only and used by *_test.cpp files only.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tallyvane::testing {

//! An account number no file of a scratch folder belongs to, and no group of it either.
inline constexpr unsigned kOtherAccount = 51007;

//! Runs `work` in a child process that has become `account`, with a group of the same number and
//! `groups` besides (root only). What it returns comes back, or "threw: " and what it threw; none
//! when the child could not become the account or could not hand its answer back.
inline std::optional<std::string> RunAsAccount(unsigned account, const std::vector<gid_t>& groups,
                                               const std::function<std::string()>& work) {
    if (::geteuid() != 0) return std::nullopt;
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(account) != 0 || ::setuid(account) != 0) {
            ::_exit(126);
        }
        std::string result;
        try {
            result = work();
        } catch (const std::exception& error) {
            result = std::string("threw: ") + error.what();
        }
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

//! What `work` returns, run under kOtherAccount with no other group: none when not root, or when
//! the child could not switch or ended otherwise.
inline std::optional<std::string> AsOtherAccount(const std::function<std::string()>& work) {
    return RunAsAccount(kOtherAccount, {}, work);
}

}  // namespace tallyvane::testing
