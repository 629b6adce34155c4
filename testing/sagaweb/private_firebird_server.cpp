/*
 * Builds a self-contained Firebird root in a given folder, starts a server process on it, and
 * stops that process when the object is destroyed. Start checks what the computer offers, picks a
 * port and a password, lets MakeRoot write the files, spawns the server and polls until it accepts
 * a connection. ServerEnvironment points both the isql run and the server at the same root.
 * Conditions that Start tests itself come back as null with a reason, while a failure inside
 * MakeRoot or Spawn is thrown.
 */
#include "testing/sagaweb/private_firebird_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/tcp_connect.h"

extern char** environ;

namespace tallyvane::testing {

namespace {

// Where Debian's firebird3.0-server keeps what a server's root needs.
const std::filesystem::path kServerFiles = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
const std::filesystem::path kServerProgram = "/usr/sbin/firebird";
const std::filesystem::path kSecurityDatabase = "/var/lib/firebird/3.0/system/security3.fdb";
const std::filesystem::path kCharsetConfig = "/etc/firebird/3.0/fbintl.conf";
constexpr const char* kServerAccount = "firebird";

// The alphabet leaves out the look-alikes I, O, l, 0 and 1. It has no quote either, so MakeRoot
// can put the password between single quotes in SQL as it is.
std::string RandomPassword() {
    constexpr std::string_view kLetters = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    std::random_device random;
    std::string password;
    for (int i = 0; i < 20; ++i) password += kLetters[random() % kLetters.size()];
    return password;
}

//! A port nobody listens on at `address` now, or none when the address cannot be bound.
std::optional<int> FreePort(const std::string& address) {
    const bool v6 = address.find(':') != std::string::npos;
    const int socket = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    if (socket < 0) return std::nullopt;
    // The zeroed storage leaves the port at 0, which makes bind() choose a free one; getsockname()
    // then tells which.
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (v6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        ::inet_pton(AF_INET6, address.c_str(), &in6->sin6_addr);
        length = sizeof(sockaddr_in6);
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
        in4->sin_family = AF_INET;
        ::inet_pton(AF_INET, address.c_str(), &in4->sin_addr);
        length = sizeof(sockaddr_in);
    }
    std::optional<int> port;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&storage), length) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&storage), &length) == 0) {
        // The port is kept in network byte order, at a place that depends on the address family.
        port = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                        : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    }
    ::close(socket);
    // Just the number is returned: the socket is closed by now, so that the server can bind the
    // port itself.
    return port;
}

//! This process's environment with the server's root in FIREBIRD and FIREBIRD_LOCK, and no login.
std::vector<std::string> ServerEnvironment(const std::filesystem::path& root) {
    // The root's own values go in first and inherited ones of the same names are skipped below, so
    // no name appears twice with different values.
    std::vector<std::string> environment = {"FIREBIRD=" + root.string(), "FIREBIRD_LOCK=" + (root / "lock").string()};
    for (char** at = environ; *at != nullptr; ++at) {
        const std::string_view entry(*at);
        // An entry without '=' is compared whole, as substr() cuts an npos length to the end.
        const std::string_view name = entry.substr(0, entry.find('='));
        if (name != "FIREBIRD" && name != "FIREBIRD_LOCK" && name != "ISC_USER" && name != "ISC_PASSWORD") {
            environment.emplace_back(entry);
        }
    }
    return environment;
}

//! Starts `arguments` with `environment`, its output appended to `output`; the child's id.
pid_t Spawn(std::vector<std::string> arguments, std::vector<std::string> environment,
            const std::filesystem::path& output) {
    // The pointers borrow the strings of the by-value parameters, which live until the function
    // returns. Both arrays must end with a null pointer.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (auto& entry : environment) env.push_back(entry.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With /dev/null as its input, the child cannot wait for someone to type.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // This must follow the opening of descriptor 1, because it makes errors go wherever output
    // goes at that moment.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    // posix_spawnp returns the error number instead of setting errno. It searches PATH for a bare
    // name such as isql-fb and takes a name with a slash as a path. The caller has to wait for the
    // child it gets.
    const int failed = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error(arguments[0] + " could not be started: " + std::strerror(failed));
    return child;
}

// A file that cannot be opened reads as empty text, which suits its use in error messages.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

//! Hands the root and everything in it to the server's account, links included (not their targets).
void GiveToServerAccount(const std::filesystem::path& root) {
    const passwd* account = ::getpwnam(kServerAccount);
    // Start tests the same two conditions before it switches accounts. When they do not hold, the
    // server runs as the current user, who made these files.
    if (::geteuid() != 0 || account == nullptr) return;
    const auto give = [&](const std::filesystem::path& path) {
        if (::lchown(path.c_str(), account->pw_uid, account->pw_gid) != 0) {
            throw std::system_error(errno, std::generic_category(), "lchown " + path.string());
        }
    };
    give(root);
    // The iterator does not descend into linked directories, so the system's files behind lib or
    // plugins keep their owner.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) give(entry.path());
}

// Fills the root in an order that matters: configuration and the security database first, then the
// password through isql, which needs both, and the change of owner last, so that it also covers
// what isql created.
void MakeRoot(const std::filesystem::path& root, const std::string& address, int port, const std::string& password) {
    std::filesystem::create_directories(root / "intl");
    std::filesystem::create_directories(root / "lock");
    for (const char* name : {"lib", "plugins", "firebird.msg", "UDF", "include"}) {
        std::filesystem::create_symlink(kServerFiles / name, root / name);
    }
    std::filesystem::copy_file(kServerFiles / "plugins.conf", root / "plugins.conf");
    // The character-set module is copied: the server does not load it through a link that leaves its root.
    std::filesystem::copy_file(kServerFiles / "intl" / "libfbintl.so", root / "intl" / "libfbintl.so");
    std::string charsets = ReadText(kCharsetConfig);
    // Only the macro is replaced: under the root /tmp/x, $(root)/intl/fbintl becomes
    // /tmp/x/intl/fbintl, which the search no longer finds, so the loop ends.
    for (std::size_t at; (at = charsets.find("$(root)/intl/fbintl")) != std::string::npos;) {
        charsets.replace(at, std::strlen("$(root)"), root.string());
    }
    // These unnamed streams are closed at the end of their statement, so the files are complete
    // before isql starts.
    std::ofstream(root / "intl" / "fbintl.conf") << charsets;
    std::ofstream(root / "firebird.conf")
        << "RemoteServicePort = " << port << "\nRemoteBindAddress = " << address
        << "\nServerMode = Super\nSecurityDatabase = " << (root / "security3.fdb").string()
        << "\nAuthServer = Srp, Legacy_Auth\nUserManager = Srp\nUdfAccess = None\n";
    std::ofstream(root / "databases.conf") << "security.db = " << (root / "security3.fdb").string() << "\n";
    // The password is changed in this copy, so the system's own security database stays as it was.
    std::filesystem::copy_file(kSecurityDatabase, root / "security3.fdb");

    // The SYSDBA password, set through the embedded engine before the server starts.
    const std::filesystem::path script = root / "sysdba.sql";
    std::ofstream(script) << "create or alter user SYSDBA password '" << password << "' using plugin Srp;\ncommit;\n";
    const pid_t isql =
        Spawn({"isql-fb", "-q", "-user", "SYSDBA", "-i", script.string(), (root / "security3.fdb").string()},
              ServerEnvironment(root), root / "sysdba.out");
    int status = 0;
    ::waitpid(isql, &status, 0);
    // The script holds the password in clear text, so it goes before the result is checked and is
    // gone on failure too.
    std::filesystem::remove(script);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the SYSDBA password could not be set: " + ReadText(root / "sysdba.out"));
    }
    std::filesystem::remove(root / "sysdba.out");
    // The sticky bit with full access, as on /tmp: any account can create lock files, but not
    // delete another's.
    std::filesystem::permissions(root / "lock", std::filesystem::perms(01777));
    GiveToServerAccount(root);
}

}  // namespace

std::unique_ptr<PrivateFirebirdServer> PrivateFirebirdServer::Start(const std::filesystem::path& root,
                                                                    const std::string& address, std::string& why_not) {
    std::error_code error;
    // The error_code overload turns a path that cannot be examined into a plain "not there".
    if (!std::filesystem::exists(kServerProgram, error) || !std::filesystem::exists(kServerFiles / "lib", error)) {
        why_not = "no Firebird 3 server here (firebird3.0-server)";
        return nullptr;
    }
    if (::access(kSecurityDatabase.c_str(), R_OK) != 0) {
        why_not = "the system's security database " + kSecurityDatabase.string() + " cannot be read";
        return nullptr;
    }
    const std::optional<int> port = FreePort(address);
    if (!port) {
        why_not = "no port of " + address + " can be bound";
        return nullptr;
    }
    const std::string password = RandomPassword();
    MakeRoot(root, address, *port, password);

    std::vector<std::string> arguments = {kServerProgram.string()};
    // As root the command becomes setpriv --reuid=firebird --regid=firebird --clear-groups
    // /usr/sbin/firebird. setpriv replaces itself with the server, so the spawned id stays the
    // server's.
    if (::geteuid() == 0 && ::getpwnam(kServerAccount) != nullptr) {
        arguments.insert(arguments.begin(), {"setpriv", std::string("--reuid=") + kServerAccount,
                                             std::string("--regid=") + kServerAccount, "--clear-groups"});
    }
    const pid_t pid = Spawn(arguments, ServerEnvironment(root), root / "server.out");
    // The object owns the process from here on, so the returns below that give up on it also stop
    // it.
    std::unique_ptr<PrivateFirebirdServer> server(new PrivateFirebirdServer(root, *port, password, pid));
    // 150 rounds with a pause of 100 ms allow at least 15 seconds; a false result from the
    // connection attempt counts as listening.
    for (int attempt = 0; attempt < 150; ++attempt) {
        if (!platform::TryTcpConnect(address, *port, std::chrono::milliseconds(200))) return server;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // The child has just been reaped and its id may be reused, so the destructor must not
            // signal it.
            server->pid_ = -1;
            why_not = "the server ended at its start: " + ReadText(root / "server.out");
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    why_not = "the server does not listen on " + address + " port " + std::to_string(*port);
    return nullptr;
}

PrivateFirebirdServer::~PrivateFirebirdServer() {
    // kill() with 0 or -1 would reach a whole group of processes or every one it may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // The server has about 10 seconds (100 × 100 ms) to close its files before it is killed. Each
    // waitpid also reaps it if it has ended, leaving no zombie.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
}

std::vector<std::filesystem::path> PrivateFirebirdServer::Files() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
        // is_regular_file() follows links, so links are ruled out first; otherwise firebird.msg
        // would be listed as a file of this root.
        if (!entry.is_symlink() && entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

}  // namespace tallyvane::testing
