/*
 * Runs DescriptorAccess on real folders and checks the outcome by path, so that the descriptor
 * calls are judged by what the file system then shows. Within a test the steps build on one
 * another: files, links and mode changes left by earlier lines are what later lines start from.
 * The group case gives a folder to a foreign group and is skipped unless it runs as root.
 */
#include "platform/descriptor_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testing/files/temp_folder_test.h"

namespace tallyvane::platform {
namespace {

namespace fs = std::filesystem;

class DescriptorAccessTest : public testing::TempFolderTest {};

TEST_F(DescriptorAccessTest, AFolderIsOpenedOnlyWithoutLinksOnTheWay) {
    fs::create_directories(dir_ / "a" / "b");
    EXPECT_TRUE(DescriptorAccess::OpenFolder(dir_ / "a" / "b").IsOpen());
    // The empty last part leaves a trailing slash, `a/b/`, which lexical normalisation keeps; it
    // must not count as one more folder to open.
    EXPECT_TRUE(DescriptorAccess::OpenFolder(dir_ / "a" / "b" / "").IsOpen());
    // Reduced to `a/b` before the walk begins, so it opens although `x` does not exist; the
    // kernel, given the path as it stands, would fail with ENOENT.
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
    // The two calls offer different contents, so reading "one" shows that the refused call changed
    // nothing.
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
    // A temporary file left behind by the writes above would show up here as a fourth name.
    EXPECT_EQ(testing::FolderNames(dir_), (std::vector<std::string>{"key", "planted", "target"}));
}

//! The group a path belongs to.
unsigned GroupOf(const fs::path& path) {
    // lstat, because `planted` is asked for below: its target does not exist, and stat would fail
    // on it.
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_gid;
}

TEST_F(DescriptorAccessTest, WhatIsMadeInASharedFolderKeepsItsGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to a group of other accounts needs root";
    constexpr unsigned kOffice = 61000;  // a group this process is not in, as the office's may be
    const fs::path machine = dir_ / "machine";
    fs::create_directory(machine);
    ASSERT_EQ(::chown(machine.c_str(), static_cast<uid_t>(-1), kOffice), 0);
    ASSERT_EQ(::chmod(machine.c_str(), 02775), 0);

    const auto parent = DescriptorAccess::OpenFolder(machine);
    ASSERT_TRUE(DescriptorAccess::MakeFolderIn(parent.fd.Get(), "email", 0750, machine / "email"));
    // The 0750 asked for plus the 02000 handed on by the parent makes 02750.
    EXPECT_EQ(testing::FileMode(machine / "email"), 02750u);
    EXPECT_EQ(GroupOf(machine / "email"), kOffice);
    const auto email = DescriptorAccess::OpenFolder(machine / "email");
    DescriptorAccess::ReplaceIn(email.fd.Get(), "email.json", "{}", 0640, machine / "email");
    EXPECT_TRUE(DescriptorAccess::CreateNewIn(email.fd.Get(), "smtp.key", "k", 0640, machine / "email"));
    EXPECT_EQ(GroupOf(machine / "email" / "email.json"), kOffice);
    EXPECT_EQ(GroupOf(machine / "email" / "smtp.key"), kOffice);

    // A folder that lost the bit (made so by an earlier version) still shares what is written in it.
    ASSERT_EQ(::chmod((machine / "email").c_str(), 0750), 0);
    // With the bit gone a new file takes its maker's group, so kOffice has to come from ReplaceIn
    // setting it. `smtp.bin` is new and `email.json` replaces a file, which covers both cases.
    DescriptorAccess::ReplaceIn(email.fd.Get(), "smtp.bin", "s", 0640, machine / "email");
    DescriptorAccess::ReplaceIn(email.fd.Get(), "email.json", "{ }", 0640, machine / "email");
    EXPECT_EQ(GroupOf(machine / "email" / "smtp.bin"), kOffice);
    EXPECT_EQ(GroupOf(machine / "email" / "email.json"), kOffice);
    EXPECT_EQ(testing::FileMode(machine / "email" / "email.json"), 0640u);
    // A file left in another group gets the folder's back; what is missing or a link is left alone.
    ASSERT_EQ(::chown((machine / "email" / "smtp.key").c_str(), static_cast<uid_t>(-1), 0), 0);
    fs::create_symlink(dir_ / "elsewhere", machine / "email" / "planted");
    for (const char* name : {"smtp.key", "planted", "missing"}) {
        DescriptorAccess::GiveFolderGroupTo(email.fd.Get(), name, machine / "email");
    }
    EXPECT_EQ(GroupOf(machine / "email" / "smtp.key"), kOffice);
    // The link was made after the bit was cleared and so has the process's own group, 0 for root;
    // kOffice would mean that the link itself had been changed.
    EXPECT_EQ(GroupOf(machine / "email" / "planted"), 0u);

    // A folder made where no group is handed on gets none.
    const auto plain = DescriptorAccess::OpenFolder(dir_);
    ASSERT_TRUE(DescriptorAccess::MakeFolderIn(plain.fd.Get(), "plain", 0750, dir_ / "plain"));
    EXPECT_EQ(testing::FileMode(dir_ / "plain"), 0750u);
}

}  // namespace
}  // namespace tallyvane::platform
