/*
 * Checks the folder comparison against real directories and a symbolic link, with one table of
 * path pairs and the answer expected for each.
 */
#include "platform/folder_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/files/temp_folder_test.h"

namespace tallyvane::platform {
namespace {

class FolderNamesTest : public testing::TempFolderTest {};

TEST_F(FolderNamesTest, OneFolderOnDiskWhateverTheNameThatReachesIt) {
    namespace fs = std::filesystem;
    fs::create_directories(dir_ / "SAGA_C");
    // Needs a file system that tells letter case apart: elsewhere this is the folder made above,
    // and the row that expects false would fail.
    fs::create_directories(dir_ / "saga_c");
    fs::create_directory_symlink(dir_ / "SAGA_C", dir_ / "Clienți și firme");
    const std::string upper = (dir_ / "SAGA_C").string();
    struct Case {
        std::string a, b;
        bool same;
    };
    // In the "absent" rows nothing is on disk, so the text decides: "absent/" loses its slash and
    // matches, "ABSENT" does not.
    const Case cases[] = {
        {upper, upper + "/", true},
        {upper, (dir_ / "Clienți și firme").string(), true},  // a link to it
        {upper, (dir_ / "." / "SAGA_C").string(), true},
        {upper, (dir_ / "saga_c").string(), false},  // two folders apart by letter case
        {(dir_ / "absent").string(), (dir_ / "absent/").string(), true},
        {(dir_ / "absent").string(), (dir_ / "ABSENT").string(), false},
        {upper, "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderNames::SameFolder(c.a, c.b), c.same) << c.a << " vs " << c.b;
    EXPECT_FALSE(FolderNames::IgnoreLetterCase());
}

}  // namespace
}  // namespace tallyvane::platform
