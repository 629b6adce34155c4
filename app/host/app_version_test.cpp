/*
 * Checks the version texts in two ways: Resolve, ResolveWhole and TitleFor on given inputs, and
 * the getters on the version the test program itself was built with.
 */
#include "app/host/app_version.h"

#include <gtest/gtest.h>

namespace tallyvane::app {
namespace {

TEST(AppVersion, VersionAndTitle) {
    // Differs from most informational texts below, so a row such as "2.0.0" also proves that the
    // text wins over the numbers.
    const std::array<int, 4> assembly{1, 35, 0, 0};
    const struct {
        std::optional<std::string> informational;
        std::optional<std::array<int, 4>> assembly;
        std::optional<std::string> current;
        const char* title;
    } cases[] = {
        {"1.35.0+9f1c2ab", assembly, "1.35.0", "Tallyvane v1.35"},
        {"1.35.2", assembly, "1.35.2", "Tallyvane v1.35.2"},
        {"2.0.0", assembly, "2.0.0", "Tallyvane v2.0"},
        {"1.35.0-beta", assembly, "1.35.0-beta", "Tallyvane v1.35.0-beta"},
        {" 1.36.0 +build", assembly, "1.36.0", "Tallyvane v1.36"},
        {"   ", assembly, "1.35.0", "Tallyvane v1.35"},
        {"+abc", assembly, "1.35.0", "Tallyvane v1.35"},
        {std::nullopt, std::array<int, 4>{3, 1, 4, 1}, "3.1.4", "Tallyvane v3.1.4"},
        {std::nullopt, std::nullopt, std::nullopt, "Tallyvane"},
        {"1.2.00", std::nullopt, "1.2.00", "Tallyvane v1.2.00"},
        {"1.2.0.0", std::nullopt, "1.2.0.0", "Tallyvane v1.2.0.0"},
        {"v1.2.0", std::nullopt, "v1.2.0", "Tallyvane vv1.2.0"},
    };
    // Resolve's result goes straight into TitleFor, the same chain that fills the window title.
    for (const auto& c : cases) {
        const auto current = AppVersion::Resolve(c.informational, c.assembly);
        EXPECT_EQ(current, c.current) << c.informational.value_or("(none)");
        EXPECT_EQ(AppVersion::TitleFor(current), c.title) << c.informational.value_or("(none)");
    }
    // No row above hands TitleFor a blank text, so that case is tried directly.
    EXPECT_EQ(AppVersion::TitleFor(std::string("  ")), "Tallyvane");
}

TEST(AppVersion, TheWholeVersionKeepsWhatTellsBuildsApart) {
    const std::array<int, 4> assembly{1, 35, 0, 7};
    EXPECT_EQ(AppVersion::ResolveWhole("0.1.0+765.g665ded7038", assembly), "0.1.0+765.g665ded7038");
    EXPECT_EQ(AppVersion::ResolveWhole("1.35.0-beta", assembly), "1.35.0-beta");
    EXPECT_EQ(AppVersion::ResolveWhole("  ", assembly), "1.35.0.7");
    EXPECT_EQ(AppVersion::ResolveWhole(std::nullopt, assembly), "1.35.0.7");
    EXPECT_EQ(AppVersion::ResolveWhole(std::nullopt, std::nullopt), std::nullopt);
}

TEST(AppVersion, TheBuildHasAVersion) {
    // An assertion, since without a version the title is plain "Tallyvane" and the next check
    // could not hold.
    ASSERT_TRUE(AppVersion::Current().has_value());
    EXPECT_TRUE(AppVersion::WindowTitle().starts_with("Tallyvane v"));
    EXPECT_EQ(AppVersion::WindowTitle(), AppVersion::TitleFor(AppVersion::Current()));
}

}  // namespace
}  // namespace tallyvane::app
