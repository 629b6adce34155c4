/*
 * Runs the path rules over tables of inputs and expected texts, one table per operation. No path
 * here has to exist, since the code under test works on text alone, so the tests give the same
 * result on a computer that is not running Windows.
 */
#include "core/common/windows_path.h"

#include <gtest/gtest.h>

namespace tallyvane::common {
namespace {

using HostAndPath = WindowsPath::HostAndPath;

TEST(WindowsPathTest, SplitHostPath) {
    // An absent host and an empty one are different results: "SAGA" has no ':' and gives nullopt,
    // while ":C:\x" is cut at its leading ':' and gives "". "C:" ends right after its colon and is
    // still a drive path, but "srv:" is a host with an empty path.
    const std::pair<const char*, HostAndPath> cases[] = {
        {"192.168.1.10:C:\\SAGA C.3.0", {"192.168.1.10", "C:\\SAGA C.3.0"}},
        {"server:C:\\SAGA\\config.fdb", {"server", "C:\\SAGA\\config.fdb"}},
        {"C:\\SAGA C.3.0", {std::nullopt, "C:\\SAGA C.3.0"}},
        {"c:/saga", {std::nullopt, "c:/saga"}},
        {"C:", {std::nullopt, "C:"}},
        {"\\\\server\\share\\SAGA", {std::nullopt, "\\\\server\\share\\SAGA"}},
        {"\\\\srv\\share", {std::nullopt, "\\\\srv\\share"}},
        {"127.0.0.1:/srv/saga/config.fdb", {"127.0.0.1", "/srv/saga/config.fdb"}},  // a Linux server
        {"/srv/saga", {std::nullopt, "/srv/saga"}},
        {"Ș:x", {std::nullopt, "Ș:x"}},  // the second character, not byte
        {"srv:", {"srv", ""}},
        {"SAGA", {std::nullopt, "SAGA"}},
        {"", {std::nullopt, ""}},
        {" host : C:\\x ", {" host ", " C:\\x "}},  // nothing is trimmed
        {":C:\\x", {"", "C:\\x"}},
        {"host:", {"host", ""}},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(WindowsPath::SplitHostPath(value), expected) << value;
}

TEST(WindowsPathTest, Combine) {
    struct Case {
        const char* folder;
        const char* name;
        const char* combined;
    };
    // "C:" takes no '\' because adding one would turn a path relative to the drive's current
    // folder into one at its root. Separators already inside either part are kept as written, as
    // "FreeTab/bic.dbf" shows.
    const Case cases[] = {
        {"C:\\SAGA C.3.0", "0001", "C:\\SAGA C.3.0\\0001"},
        {"C:\\SAGA C.3.0\\", "0001", "C:\\SAGA C.3.0\\0001"},
        {"C:/SAGA/", "config.fdb", "C:/SAGA/config.fdb"},
        {"C:", "config.fdb", "C:config.fdb"},
        {"C:\\SAGA\\0001", "FreeTab/bic.dbf", "C:\\SAGA\\0001\\FreeTab/bic.dbf"},
        {"", "config.fdb", "config.fdb"},
        {"C:\\SAGA", "", "C:\\SAGA"},
        {"C:\\SAGA", "D:\\Other", "D:\\Other"},
        {"C:\\SAGA", "\\Other", "\\Other"},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowsPath::Combine(c.folder, c.name), c.combined) << c.folder;
}

TEST(WindowsPathTest, GetExtension) {
    // "C:\SAGA C.3.0" gives ".0" because the text alone cannot tell a folder with a dot from a
    // file. Letter case is kept (".RSA"), so callers that compare extensions must ignore case
    // themselves.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\SAGA\\firma.rsa", ".rsa"},
        {"srv:C:\\SAGA\\firma.RSA", ".RSA"},
        {"C:\\SAGA C.3.0\\0001", ""},
        {"C:\\SAGA C.3.0", ".0"},
        {"C:\\SAGA.V2\\0001", ""},
        {"C:\\SAGA\\firma.", ""},
        {"arhiva.tar.gz", ".gz"},
        {"", ""},
        {".rsa", ".rsa"},
    };
    for (const auto& [path, extension] : cases) EXPECT_EQ(WindowsPath::GetExtension(path), extension) << path;
}

TEST(WindowsPathTest, TrailingSeparatorsAndEquality) {
    // Mixed separators at the end are dropped in one pass, and a path made of nothing else becomes
    // empty, which is why "" and "\" compare as equal below.
    EXPECT_EQ(WindowsPath::TrimTrailingSeparators("C:\\SAGA\\/\\"), "C:\\SAGA");
    EXPECT_EQ(WindowsPath::TrimTrailingSeparators("\\"), "");
    EXPECT_EQ(WindowsPath::TrimTrailingSeparators("C:\\SAGA"), "C:\\SAGA");

    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"C:\\SAGA C.3.0\\0001\\", "c:\\saga c.3.0\\0001", true},
        {"C:\\SAGA/", "C:\\saga\\\\", true},
        {"C:\\SAGA\\0001", "C:/SAGA/0001", false},  // separators inside the path are not unified
        {"C:\\SAGA\\0001", "C:\\SAGA\\0002", false},
        {"", "\\", true},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowsPath::PathsEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace tallyvane::common
