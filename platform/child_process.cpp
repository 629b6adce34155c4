#include "platform/child_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "platform/unique_fd.h"

extern char** environ;

namespace tallyvane::platform {

namespace {

//! Every process's parent, from /proc.
std::multimap<pid_t, pid_t> ChildrenByParent() {
    std::multimap<pid_t, pid_t> children;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return children;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0') continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses, so read after the last ')'.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) != 2) continue;
        children.emplace(static_cast<pid_t>(parent), static_cast<pid_t>(pid));
    }
    ::closedir(proc);
    return children;
}

void CollectDescendants(const std::multimap<pid_t, pid_t>& children, pid_t parent, std::set<pid_t>& into) {
    const auto [begin, end] = children.equal_range(parent);
    for (auto it = begin; it != end; ++it) {
        if (into.insert(it->second).second) CollectDescendants(children, it->second, into);
    }
}

}  // namespace

struct ChildProcess::State {
    pid_t pid = -1;
    bool reaped = false;
    bool failed = false;  //!< set when reaped with a status other than a clean exit
    std::size_t error_cap = 0;
    UniqueFd error_read{-1};
    std::mutex mutex;
    std::string error_tail;    //!< guarded by mutex
    bool error_ended = false;  //!< guarded by mutex
    std::atomic<bool> stop_reading{false};
    std::thread reader;

    void Read() {
        char chunk[4096];
        for (;;) {
            pollfd fd{error_read.Get(), POLLIN, 0};
            const int ready = ::poll(&fd, 1, 100);
            if (ready < 0 && errno != EINTR) break;
            if (ready <= 0) {
                if (stop_reading) break;
                continue;
            }
            const ssize_t count = ::read(error_read.Get(), chunk, sizeof chunk);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            const std::lock_guard lock(mutex);
            error_tail.append(chunk, static_cast<std::size_t>(count));
            // Keep up to twice the cap while reading, and always a few bytes more than the cap, so
            // that ErrorText makes the last cut on a whole character.
            if (error_tail.size() > 2 * error_cap + 4) error_tail.erase(0, error_tail.size() - error_cap - 4);
        }
        const std::lock_guard lock(mutex);
        error_ended = true;
    }

    bool Reap(int options) {
        if (reaped) return true;
        int status = 0;
        pid_t result;
        do {
            result = ::waitpid(pid, &status, options);
        } while (result < 0 && errno == EINTR);
        if (result == pid) failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        if (result == pid || (result < 0 && errno == ECHILD)) reaped = true;
        return reaped;
    }
};

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           std::size_t error_cap, const Environment& environment)
    : state_(std::make_unique<State>()) {
    state_->error_cap = error_cap;
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    state_->error_read = UniqueFd(pipe_ends[0]);
    UniqueFd error_write(pipe_ends[1]);

    std::string name = program.string();
    std::vector<char*> argv{name.data()};
    std::vector<std::string> copies(arguments);
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        const std::string_view name = variable.substr(0, variable.find('='));
        bool replaced = false;
        for (const auto& [key, value] : environment) replaced = replaced || key == name;
        if (!replaced) variables.emplace_back(variable);
    }
    for (const auto& [key, value] : environment) variables.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, error_write.Get(), STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own: the browser's helpers join it, and the whole group can be ended at once.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) throw std::system_error(spawned, std::generic_category(), "cannot start " + name);
    state_->pid = pid;
    error_write.Close();
    state_->reader = std::thread([state = state_.get()] { state->Read(); });
}

ChildProcess::~ChildProcess() {
    if (!state_->reaped) KillTree();
    // The group is ended even after the program itself has ended: helpers it left behind go with it.
    ::kill(-state_->pid, SIGKILL);
    state_->Reap(0);
    state_->stop_reading = true;
    if (state_->reader.joinable()) state_->reader.join();
}

bool ChildProcess::WaitForExit(std::chrono::milliseconds limit, std::stop_token stop) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (state_->Reap(WNOHANG)) return true;
        if (stop.stop_requested() || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool ChildProcess::EndedWithFailure() const noexcept { return state_->reaped && state_->failed; }

void ChildProcess::KillTree() noexcept {
    try {
        std::set<pid_t> tree;
        if (!state_->reaped) {
            // Descendants first, while they can still be found through their parents; a helper that
            // left the group is ended too.
            CollectDescendants(ChildrenByParent(), state_->pid, tree);
            ::kill(state_->pid, SIGKILL);
        }
        ::kill(-state_->pid, SIGKILL);
        for (const pid_t pid : tree) ::kill(pid, SIGKILL);
        state_->Reap(0);
    } catch (...) {
        // Ending the browser is best effort; a failure here must not hide the outcome being reported.
    }
}

std::string ChildProcess::ErrorText(std::chrono::milliseconds settle) {
    const auto deadline = std::chrono::steady_clock::now() + settle;
    for (;;) {
        {
            const std::lock_guard lock(state_->mutex);
            if (state_->error_ended || std::chrono::steady_clock::now() >= deadline) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::lock_guard lock(state_->mutex);
    std::string text = state_->error_tail;
    if (text.size() > state_->error_cap) {
        std::size_t cut = text.size() - state_->error_cap;
        while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
        text.erase(0, cut);
    }
    return text;
}

int ChildProcess::Id() const noexcept { return state_->pid; }

}  // namespace tallyvane::platform
