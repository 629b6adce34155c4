#include "platform/descriptor_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/files/temp_folder_test.h"

namespace tallyvane::platform {
namespace {

namespace fs = std::filesystem;

class DescriptorAccessTest : public testing::TempFolderTest {};

TEST_F(DescriptorAccessTest, AFolderIsOpenedOnlyWithoutLinksOnTheWay) {
    fs::create_directories(dir_ / "a" / "b");
    EXPECT_TRUE(DescriptorAccess::OpenFolder(dir_ / "a" / "b").IsOpen());
    EXPECT_TRUE(DescriptorAccess::OpenFolder(dir_ / "a" / "b" / "").IsOpen());
    EXPECT_TRUE(DescriptorAccess::OpenFolder(dir_ / "a" / "x" / ".." / "b").IsOpen());
    EXPECT_TRUE(DescriptorAccess::OpenFolder(dir_ / "a" / "c").missing);
    testing::Writes("x")(dir_ / "a" / "file");
    EXPECT_TRUE(DescriptorAccess::OpenFolder(dir_ / "a" / "file" / "b").missing);

    fs::create_directory_symlink(dir_ / "a", dir_ / "link");
    const auto through = DescriptorAccess::OpenFolder(dir_ / "link" / "b");
    EXPECT_FALSE(through.IsOpen());
    EXPECT_EQ(through.link, dir_ / "link");
}

TEST_F(DescriptorAccessTest, FilesAreWrittenWholeInTheOpenFolder) {
    const auto folder = DescriptorAccess::OpenFolder(dir_);
    ASSERT_TRUE(folder.IsOpen());
    EXPECT_TRUE(DescriptorAccess::CreateNewIn(folder.fd.Get(), "key", "one", 0640, dir_));
    EXPECT_FALSE(DescriptorAccess::CreateNewIn(folder.fd.Get(), "key", "two", 0640, dir_));
    EXPECT_EQ(testing::ReadAll(dir_ / "key"), "one");
    DescriptorAccess::ReplaceIn(folder.fd.Get(), "key", "three", 0600, dir_);
    EXPECT_EQ(testing::ReadAll(dir_ / "key"), "three");
    EXPECT_EQ(testing::FileMode(dir_ / "key"), 0600u);

    // A link planted at the name is neither followed nor read through.
    testing::Writes("elsewhere")(dir_ / "target");
    fs::create_symlink(dir_ / "target", dir_ / "planted");
    EXPECT_FALSE(DescriptorAccess::CreateNewIn(folder.fd.Get(), "planted", "x", 0640, dir_));
    EXPECT_EQ(DescriptorAccess::OpenFileIn(folder.fd.Get(), "planted", dir_).link, dir_ / "planted");
    EXPECT_EQ(testing::ReadAll(dir_ / "target"), "elsewhere");
    EXPECT_EQ(testing::FolderNames(dir_), (std::vector<std::string>{"key", "planted", "target"}));
}

}  // namespace
}  // namespace tallyvane::platform
