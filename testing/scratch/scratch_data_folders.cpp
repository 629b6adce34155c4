// Linked into every test executable: before any test runs, the machine-wide
// and the per-user data folders of the program point into a scratch folder of
// this process, so that no test (nor a program it starts, which inherits the
// environment) ever writes the computer's real ones. A test that needs other
// folders sets its own variables.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class ScratchDataFolders {
public:
    ScratchDataFolders() : owner_(::getpid()) {
        // A test process that this one starts (a death test runs the executable again) shares
        // the folders and leaves them to this one to remove.
        if (const char* inherited = std::getenv(kRootVariable); inherited != nullptr && *inherited != '\0') return;
        std::string pattern = (std::filesystem::temp_directory_path() / "tallyvane-folders-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        root_ = pattern;
        ::setenv(kRootVariable, root_.c_str(), 1);
        // Other accounts (the Firebird server's) may pass through, as through /var/lib.
        ::chmod(root_.c_str(), 0755);
        const std::filesystem::path machine = root_ / "lib";
        std::error_code error;
        std::filesystem::create_directory(machine, error);
        // The machine-wide folder itself is left for the program to make, as on a new computer.
        ::setenv("TALLYVANE_MachineDataFolder", (machine / "tallyvane").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    }
    ~ScratchDataFolders() {
        // A forked child that exits normally must not take the folders of its parent with it.
        if (root_.empty() || ::getpid() != owner_) return;
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    ScratchDataFolders(const ScratchDataFolders&) = delete;
    ScratchDataFolders& operator=(const ScratchDataFolders&) = delete;

private:
    static constexpr const char* kRootVariable = "TALLYVANE_TEST_SCRATCH_FOLDERS";
    pid_t owner_;
    std::filesystem::path root_;
};

const ScratchDataFolders kScratchDataFolders;

}  // namespace
