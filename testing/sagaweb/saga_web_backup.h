#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testing/saga/saga_installation_builder.h"

namespace tallyvane::testing {

//! How a Saga Web backup of a generated firm is made.
struct SagaWebBackupOptions {
    //! The date the backup's header states; gbak's own (now) when none.
    std::optional<std::chrono::local_seconds> taken_at;
    //! The .fbk's name; "<FIRMA>_<cui>_FB3.FBK" as Saga Web names them when none.
    std::optional<std::string> entry_name;
    //! The DU row's name (the firm's own when none); no DU table at all when false.
    bool with_du = true;
    std::optional<std::string> du_name;
    //! REGISTRU emptied before the backup.
    bool empty_registru = false;
    //! Statements run on the firm's database last, before the backup (a trigger, a table).
    std::vector<std::string> extra_statements;
};

//! Saga Web backups made from the firms of a testing/saga installation, as
//! Saga Web's server makes them: the firm's database sits in a folder named
//! after its fiscal code, gains the tables every Saga firm database has and
//! the fixture leaves out (DU with the firm's declared name and registry
//! number; APARTAMENT in a Saga PS firm), and is backed up with `gbak -b`
//! through the test Firebird server. Needs TALLYVANE_TEST_FB_* (the server of
//! scripts/firebird-server) and the gbak tool.
class SagaWebBackup {
public:
    //! Whether the test server is named in the environment.
    static bool ServerAvailable();

    //! The firm's fiscal code as Saga Web files it: digits only.
    static std::string CuiOf(const SagaFirm& firm);
    //! "<FIRMA>_<cui>_FB3.FBK".
    static std::string DefaultEntryName(const SagaFirm& firm);

    //! Writes the backup into `folder` (made when missing) and returns its path.
    static std::filesystem::path MakeFbk(const SagaInstallation& installation, const SagaFirm& firm,
                                         const std::filesystem::path& folder, const SagaWebBackupOptions& options = {});
    //! The same backup inside a zip archive `zip`, under its entry name.
    static std::filesystem::path MakeZip(const SagaInstallation& installation, const SagaFirm& firm,
                                         const std::filesystem::path& zip, const SagaWebBackupOptions& options = {});

    //! A zip archive of the files, each under its entry name (deflated).
    static void Zip(const std::filesystem::path& zip,
                    const std::vector<std::pair<std::string, std::filesystem::path>>& entries);
    //! Rewrites the date of a backup's header in place (attribute 1, same length).
    static void SetTakenAt(const std::filesystem::path& fbk, std::chrono::local_seconds taken_at);
    //! Makes a one-entry archive claim `size` bytes for its entry in both its
    //! headers, whatever the entry holds: a forged size, as a zip bomb has.
    static void ForgeDeclaredSize(const std::filesystem::path& zip, std::uint32_t size);
};

}  // namespace tallyvane::testing
