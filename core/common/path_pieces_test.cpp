/*
 * Runs one table of paths through the cut and compares each piece, with the path as the failure
 * message. The rows cover both separators, dots in folders and at the start of names, and paths
 * that lack a folder, a name or everything.
 */
#include "core/common/path_pieces.h"

#include <gtest/gtest.h>

#include <string>

namespace tallyvane::common {
namespace {

TEST(PathPieces, CutsAtTheLastSeparatorAndTheNamesLastDot) {
    const struct {
        const char* path;
        const char* folder;
        const char* stem;
        const char* extension;
    } cases[] = {
        {"/out/Alfa/2024/03/Alfa_rj_03.2024.pdf", "/out/Alfa/2024/03/", "Alfa_rj_03.2024", ".pdf"},
        {"/out/v1.2/manifest", "/out/v1.2/", "manifest", ""},  // a dot of the folder is no extension
        {"/out/.hidden", "/out/", ".hidden", ""},              // nor the dot a name starts with
        {"C:\\Rapoarte\\a.b.xlsx", "C:\\Rapoarte\\", "a.b", ".xlsx"},
        {"name.csv", "", "name", ".csv"},
        {"/out/", "/out/", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const PathPieces pieces = PathPieces::Of(c.path);
        EXPECT_EQ(pieces.folder, c.folder) << c.path;
        EXPECT_EQ(pieces.stem, c.stem) << c.path;
        EXPECT_EQ(pieces.extension, c.extension) << c.path;
        // Joining the pieces must give the path back, which catches a character lost or doubled at
        // a cut.
        EXPECT_EQ(std::string(pieces.folder) + std::string(pieces.stem) + std::string(pieces.extension), c.path);
    }
}

}  // namespace
}  // namespace tallyvane::common
