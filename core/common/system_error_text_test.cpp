/*
 * Checks the texts SystemErrorText gives for file-system errors with one and two paths, a plain
 * system error and an ordinary exception.
 */
#include "core/common/system_error_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace tallyvane::common {
namespace {

namespace fs = std::filesystem;

TEST(SystemErrorText, AMessageReadsInRomanianInsideTheSentenceAroundIt) {
    const auto code = [](std::errc errc) { return std::make_error_code(errc); };
    // The "x" passed as the message must not appear: the text is built from the code and the paths
    // alone.
    EXPECT_EQ(SystemErrorText(fs::filesystem_error("x", "/s/a.fdb", code(std::errc::permission_denied))),
              "acces refuzat: /s/a.fdb");
    EXPECT_EQ(SystemErrorText(fs::filesystem_error("x", "/s/a", "/s/b", code(std::errc::no_space_on_device))),
              "discul este plin: /s/a, /s/b");
    EXPECT_EQ(SystemErrorText(std::system_error(code(std::errc::read_only_file_system))), "discul poate fi doar citit");
    // A text that ends its own sentence gets no second full stop from the sentence around it.
    const std::runtime_error held("Copiile Saga Web sunt folosite acum de altă fereastră. ");
    // The message ends in a full stop and a space, and both must go, or the sentence would read
    // "fereastră. . Încercați".
    EXPECT_EQ("Lista nu poate fi citită acum: " + SystemErrorText(held) + ". Încercați din nou.",
              "Lista nu poate fi citită acum: Copiile Saga Web sunt folosite acum de altă fereastră. Încercați din "
              "nou.");
}

}  // namespace
}  // namespace tallyvane::common
