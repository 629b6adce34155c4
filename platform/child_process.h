#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace tallyvane::platform {

//! An outside program started with an argument list, never through a shell,
//! in a process group of its own so that it can be ended with every process it
//! started. Its standard input and output are the null device; its standard
//! error is collected, keeping the last `error_cap` bytes. Ends the program
//! and its group when destroyed. Not for sharing between threads.
class ChildProcess {
public:
    //! Variables set for the program on top of this process's environment.
    using Environment = std::vector<std::pair<std::string, std::string>>;

    //! Starts `program` (an absolute path) with `arguments` after its name.
    //! Throws std::system_error when it cannot be started.
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 std::size_t error_cap = 2048, const Environment& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    //! Waits until the program ends, at most `limit`; true when it has ended.
    //! Stops early, returning false, when `stop` is asked to stop.
    bool WaitForExit(std::chrono::milliseconds limit, std::stop_token stop = {});
    //! True once the program has ended and said it failed: an exit status other than 0, or ended by
    //! a signal (a crash, or KillTree). False while it runs, after an exit status of 0, and when its
    //! end could not be learnt.
    bool EndedWithFailure() const noexcept;
    //! Ends the program and every process it started, at once (SIGKILL): its
    //! descendants and its process group. Errors are ignored.
    void KillTree() noexcept;
    //! What the program wrote to standard error so far, at most the last
    //! `error_cap` bytes (starting on a whole UTF-8 character). When `settle`
    //! is above zero, first waits up to that long for the stream to end.
    std::string ErrorText(std::chrono::milliseconds settle = std::chrono::milliseconds(0));
    //! The process id, for logs.
    int Id() const noexcept;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tallyvane::platform
