#include "core/output/files/output_folder.h"

#include <gtest/gtest.h>

#include <fstream>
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

}  // namespace
}  // namespace tallyvane::output
