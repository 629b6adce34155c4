#include "testing/saga/firebird_server_access.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "testing/saga/temp_folder.h"

namespace tallyvane::testing {
namespace {

namespace fs = std::filesystem;

TEST(FirebirdServerAccess, FindsTheFolderTheServerCannotPass) {
    TempFolder folder;
    EXPECT_EQ(FolderClosedToFirebirdServer(folder.Path()), std::nullopt);
    const fs::path closed = folder.Path() / "private";
    fs::create_directories(closed / "saga");
    fs::permissions(closed, fs::perms::owner_all);
    EXPECT_EQ(FolderClosedToFirebirdServer(closed / "saga"), closed);
}

TEST(FirebirdServerAccess, HandsTheTreeToTheServer) {
    TempFolder folder;
    const fs::path root = folder.Path() / "saga";
    fs::create_directories(root / "0001");
    std::ofstream(root / "0001" / "cont_baza.fdb") << "x";
    ShareWithFirebirdServer(root);
    const passwd* firebird = ::getpwnam("firebird");
    for (const fs::path& path : {root, root / "0001", root / "0001" / "cont_baza.fdb"}) {
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        if (::geteuid() == 0 && firebird) {
            EXPECT_EQ(info.st_uid, firebird->pw_uid) << path;
        } else {
            EXPECT_EQ(info.st_mode & 0777, fs::is_directory(path) ? 0777u : 0666u) << path;
        }
    }
}

}  // namespace
}  // namespace tallyvane::testing
