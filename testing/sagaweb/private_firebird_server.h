#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tallyvane::testing {

//! A Firebird 3 server of one test's own, for what the shared test server must
//! never be put through: its root (configuration, a copy of the system's
//! security database with a SYSDBA password of its own, its lock folder) in a
//! scratch folder, listening on a free port of one address only, its standard
//! output and error going to a file of the root. Runs as the account
//! "firebird" when the test runs as root, as Debian's service does; stopped
//! (its own process, by its id) when destroyed.
class PrivateFirebirdServer {
public:
    //! Starts a server whose root is `root` (made; must not exist), bound to
    //! `address` ("127.0.0.1", "::1"). None, with the reason in `why_not`,
    //! where this computer cannot run one (no Firebird 3 server files, no
    //! readable security database, the address not usable).
    static std::unique_ptr<PrivateFirebirdServer> Start(const std::filesystem::path& root, const std::string& address,
                                                        std::string& why_not);
    ~PrivateFirebirdServer();
    PrivateFirebirdServer(const PrivateFirebirdServer&) = delete;
    PrivateFirebirdServer& operator=(const PrivateFirebirdServer&) = delete;

    int Port() const noexcept { return port_; }
    const std::string& User() const noexcept { return user_; }
    const std::string& Password() const noexcept { return password_; }
    const std::filesystem::path& Root() const noexcept { return root_; }
    //! The file that receives the server's standard output and error.
    std::filesystem::path OutputFile() const { return root_ / "server.out"; }
    //! Every file the server keeps in its root: its security database, its
    //! lock folder's files, the file of its output.
    std::vector<std::filesystem::path> Files() const;

private:
    PrivateFirebirdServer(std::filesystem::path root, int port, std::string password, pid_t pid)
        : root_(std::move(root)), port_(port), password_(std::move(password)), pid_(pid) {}

    std::filesystem::path root_;
    int port_;
    std::string user_ = "SYSDBA";
    std::string password_;
    pid_t pid_;
};

}  // namespace tallyvane::testing
