/*
 * Checks folder creation, the repair of permission bits and the refusal of anything that is not a
 * real folder. Modes are set with chmod and read back with testing::FileMode, so the results do
 * not rest on SharedFolder's own view of them.
 */
#include "platform/shared_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "testing/files/temp_folder_test.h"

namespace tallyvane::platform {
namespace {

namespace fs = std::filesystem;
using SharedFolderTest = testing::TempFolderTest;

TEST_F(SharedFolderTest, CreatesOnceAndSetsGroupAccess) {
    const fs::path folder = dir_ / "tallyvane";
    EXPECT_TRUE(SharedFolder::Create(folder));
    EXPECT_FALSE(SharedFolder::Create(folder));
    SharedFolder::ApplyGroupAccess(folder);
    // Holds whatever umask the tests run under, since ApplyGroupAccess adds the missing bits
    // itself.
    EXPECT_EQ(testing::FileMode(folder), 02775u);
    EXPECT_FALSE(SharedFolder::NeedsRepair(folder));
}

TEST_F(SharedFolderTest, RepairsAccessThatIsTooOpenOrTooNarrow) {
    const struct {
        unsigned mode;
        bool needs_repair;
        unsigned repaired;
    } cases[] = {
        {0777, true, 02775},    // every account could plant files
        {0755, true, 02775},    // the group could not write
        {0775, true, 02775},    // files would not take the folder's group
        {02770, false, 02770},  // an owner's choice to hide it from other accounts stays
        {02777, true, 02775},
    };
    for (const auto& c : cases) {
        // The name is the mode in decimal, so 0777 gives a folder called "511"; it only has to
        // differ between cases.
        const fs::path folder = dir_ / std::to_string(c.mode);
        fs::create_directory(folder);
        // create_directory is subject to the umask; chmod sets exactly the bits of the case,
        // set-group-id included.
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        EXPECT_EQ(SharedFolder::NeedsRepair(folder), c.needs_repair) << std::oct << c.mode;
        SharedFolder::ApplyGroupAccess(folder);
        EXPECT_EQ(testing::FileMode(folder), c.repaired) << std::oct << c.mode;
    }
}

TEST_F(SharedFolderTest, RefusesALinkOrAFileInPlaceOfTheFolder) {
    fs::create_directory(dir_ / "elsewhere");
    // The link leads to a real folder, so a check that followed it would accept it.
    fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "linked");
    std::ofstream(dir_ / "file") << "x";
    EXPECT_THROW(SharedFolder::Create(dir_ / "linked"), fs::filesystem_error);
    EXPECT_THROW(SharedFolder::Create(dir_ / "file"), fs::filesystem_error);
    // Only the last folder of a path is created, so a missing parent is an error.
    EXPECT_THROW(SharedFolder::Create(dir_ / "missing-parent" / "folder"), fs::filesystem_error);
    // The two differ on a link: NeedsRepair cannot throw and answers false, while ApplyGroupAccess
    // refuses loudly. False therefore does not prove that the folder is in order.
    EXPECT_FALSE(SharedFolder::NeedsRepair(dir_ / "linked"));
    EXPECT_THROW(SharedFolder::ApplyGroupAccess(dir_ / "linked"), fs::filesystem_error);
}

}  // namespace
}  // namespace tallyvane::platform
