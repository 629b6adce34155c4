#include "core/output/files/output_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "testing/files/temp_folder_test.h"
#include "testing/files/unwritable_folder.h"

namespace tallyvane::output {
namespace {

class OutputFolderTest : public testing::TempFolderTest {};

//! A folder that cannot be made is named to the user with the reason in
//! Romanian; the system's own error stays nested for the log.
TEST_F(OutputFolderTest, AFolderThatCannotBeMadeIsNamedWithTheReason) {
    const auto firm = dir_ / "Firma";
    std::filesystem::create_directories(firm);
    std::ofstream(dir_ / "fisier") << "x";
    const testing::UnwritableFolder closed(firm);
    struct Case {
        std::string name;
        std::filesystem::path folder;
        std::optional<std::string> reason;  //!< none: the folder is made
    };
    const Case cases[] = {
        {"a new tree", dir_ / "Alta" / "2024" / "2024-T4", std::nullopt},
        {"an existing folder", dir_ / "Alta", std::nullopt},
        {"under an unwritable folder", firm / "2024" / "2024-T4",
         ::geteuid() == 0 ? "operație nepermisă" : "acces refuzat"},
        {"a file in the way", dir_ / "fisier" / "2024", "o parte a căii nu este un folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name == "under an unwritable folder" && !closed.Refuses()) continue;
        if (!c.reason) {
            OutputFolder::Create(c.folder);
            EXPECT_TRUE(std::filesystem::is_directory(c.folder));
            continue;
        }
        try {
            OutputFolder::Create(c.folder);
            ADD_FAILURE() << "the folder cannot be made";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Folderul „" + c.folder.string() + "” nu a putut fi creat: " + *c.reason + ".");
            try {
                std::rethrow_if_nested(error);
                ADD_FAILURE() << "the system's error is nested";
            } catch (const std::filesystem::filesystem_error& system) {
                EXPECT_EQ(system.path1(), c.folder);
            }
        }
    }
}

//! A run root is made, or found, and written in before the run goes on: a folder this account may
//! not write in, or may not make, is named with that; one made or found leaves nothing behind.
TEST_F(OutputFolderTest, AFolderThisAccountMayNotWriteInIsNamedSo) {
    const auto closed = dir_ / "Inchis";
    std::filesystem::create_directories(closed);
    std::ofstream(dir_ / "fisier") << "x";
    const testing::UnwritableFolder unwritable(closed);
    if (!unwritable.Refuses()) GTEST_SKIP() << "no way to make a folder unwritable for this account";
    const std::string reason = ::geteuid() == 0 ? "operație nepermisă" : "acces refuzat";
    const auto refused = [&](const std::filesystem::path& folder) {
        return "Contul cu care rulează Tallyvane nu are voie să scrie în folderul „" + folder.string() + "” (" +
               reason + "). Alegeți alt folder pentru rapoarte sau cereți drept de scriere în acesta.";
    };
    struct Case {
        std::string name;
        std::filesystem::path folder;
        std::optional<std::string> message;  //!< none: the folder is there to write in
    };
    const Case cases[] = {
        {"a new tree", dir_ / "Rapoarte" / "2024", std::nullopt},
        {"an existing folder", dir_ / "Rapoarte", std::nullopt},
        {"an existing folder it may not write in", closed, refused(closed)},
        {"a new folder under it", closed / "2024", refused(closed / "2024")},
        {"a file in the way", dir_ / "fisier" / "2024",
         "Folderul „" + (dir_ / "fisier" / "2024").string() +
             "” nu a putut fi creat: o parte a căii nu este un folder."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.message) {
            OutputFolder::CreateWritable(c.folder);
            EXPECT_TRUE(std::filesystem::is_directory(c.folder));
            continue;
        }
        try {
            OutputFolder::CreateWritable(c.folder);
            ADD_FAILURE() << "the folder cannot be written in";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), *c.message);
        }
    }
    // The entry that tried the folder is gone again.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "Rapoarte"), {}), 1);
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "Rapoarte" / "2024"));
}

}  // namespace
}  // namespace tallyvane::output
