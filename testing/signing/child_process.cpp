/*
 * Starts a child with its standard output and error joined in one pipe, drains that pipe to its
 * end and only then collects the exit code.
 */
#include "testing/signing/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace tallyvane::testing {

int RunProgram(const std::vector<std::string>& arguments, std::string* output) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", 0, 0);

    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to be closed first: while it stays open, read never
    // reports end of file and the loop below would hang.
    close(pipe_ends[1]);
    std::string collected;
    char chunk[4096];
    ssize_t count;
    // Draining comes before waitpid, because a child that fills the pipe blocks until someone
    // reads and would never exit.
    while ((count = read(pipe_ends[0], chunk, sizeof chunk)) > 0)
        collected.append(chunk, static_cast<std::size_t>(count));
    close(pipe_ends[0]);
    if (spawned != 0) throw std::runtime_error("cannot start " + arguments.front());
    int status = 0;
    waitpid(child, &status, 0);
    if (output != nullptr) *output = std::move(collected);
    // A child ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tallyvane::testing
