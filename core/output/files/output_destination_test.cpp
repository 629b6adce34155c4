/*
 * Pins how templates become firm folders, which templates are refused and with what message, and
 * when one path lies inside another. The template tests work on text, while the containment test
 * builds a small tree with a link, because links resolve only on a real file system. Format
 * display names are checked at the end.
 */
#include "core/output/files/output_destination.h"

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/models/firm_info.h"
#include "core/output/files/output_formats.h"

namespace tallyvane::output {
namespace {

// The default code and tax id differ, so an expected path shows which value filled the folder.
models::FirmInfo Firm(std::string name, std::string code = "0042", std::string cif = "RO1") {
    return models::FirmInfo{
        .code = std::move(code), .install_root = "/saga", .name = std::move(name), .cif = std::move(cif)};
}

TEST(OutputDestinationTest, ResolveGivesEachFirmTokenOneSafeFolderName) {
    struct Case {
        std::string folder_template;
        models::FirmInfo firm;
        std::string expected;
    };
    // Covers values that are blank, hold separators or try to climb. "../../etc" must become the
    // single name ".._.._etc"; a blank name falls back to the code 0042, and ".." for both name
    // and code ends as "_". {Cod} matches in any case, while {an} is no firm token and stays.
    const Case cases[] = {
        {R"(D:\Out\{firma}\{cod})", Firm("A/B SRL"), R"(D:\Out\A_B SRL\0042)"},
        {R"(D:\Out\{firma})", Firm("  "), R"(D:\Out\0042)"},
        {R"(D:\Out\{an}\{Cod})", Firm("X"), R"(D:\Out\{an}\0042)"},
        {"/r/{firma}", Firm(".."), "/r/0042"},
        {"/r/{firma}", Firm("../../etc"), "/r/.._.._etc"},
        {"/r/{firma}", Firm("Alfa SRL. . "), "/r/Alfa SRL"},
        {"/r/{firma}", Firm("..", ".."), "/r/_"},
        {"/r/{cif}/x", Firm("A", "1", "RO\\9"), "/r/RO_9/x"},
        // The text around a firm token cannot make the folder climb, vanish or lose its end.
        {"/r/{firma}.", Firm("Alfa"), "/r/_"},
        {"/r/.{cod}", Firm("", ""), "/r/._"},
        {"/r/{cif} /x", Firm("A"), "/r/_/x"},
        {"/r/{cod}.{cif}", Firm("A", "", ""), "/r/_._"},
        {"/r/.{firma}./{cod}", Firm("", "."), "/r/_/_"},
        {"/r/a. {an}/{cod}", Firm("B"), "/r/a. {an}/0042"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder_template);
        const std::string resolved = OutputDestination::Resolve(c.folder_template, c.firm);
        EXPECT_EQ(resolved, c.expected);
        // Only the "/r/" templates are absolute on this system, so only they can be tested against
        // a root.
        if (c.folder_template.starts_with("/r/")) EXPECT_TRUE(OutputDestination::LiesInside("/r", resolved));
    }
    EXPECT_EQ(OutputDestination::Resolve(std::string("  "), Firm("A")), "  ");
    // For plain letters the 120-character limit is reached before the 200-byte one.
    EXPECT_EQ(OutputDestination::PathComponent(std::string(300, 'a')).size(), 120u);
}

TEST(OutputDestinationTest, RunRootIdentifiesFirmAndValidate) {
    EXPECT_EQ(OutputDestination::RunRoot(std::string(R"(C:\Rapoarte\{firma}\lunar)")), R"(C:\Rapoarte)");
    // The drive root keeps its separator, since "C:" alone does not name the root folder.
    EXPECT_EQ(OutputDestination::RunRoot(std::string(R"(C:\{firma})")), R"(C:\)");
    EXPECT_EQ(OutputDestination::RunRoot(std::string(R"(\\server\share\{cod})")), R"(\\server\share)");
    // No token, so the text returns with its outer blanks.
    EXPECT_EQ(OutputDestination::RunRoot(std::string(R"( C:\Rapoarte )")), R"( C:\Rapoarte )");
    EXPECT_EQ(OutputDestination::RunRoot(std::string("/home/a/{firma}")), "/home/a");
    // RunRoot still answers here; refusing a token directly under the root is left to Validate.
    EXPECT_EQ(OutputDestination::RunRoot(std::string("/{firma}")), "/");

    EXPECT_TRUE(OutputDestination::IdentifiesFirm(std::string("/r/{CIF}")));
    EXPECT_FALSE(OutputDestination::IdentifiesFirm(std::string("/r/{an}")));
    EXPECT_FALSE(OutputDestination::IdentifiesFirm(std::nullopt));

    // A full path is an absolute path of this system: drive letters and "\\server" shares are not.
    const std::string not_full =
        "Folderul de destinație trebuie să fie o cale completă (de exemplu /home/cabinet/Rapoarte sau "
        "/mnt/server/rapoarte).";
    const std::string first_folder =
        "Câmpurile ca {firma} nu pot fi chiar primul folder din cale — puneți-le sub un folder al dumneavoastră, de "
        "exemplu /home/cabinet/Rapoarte/{firma}.";
    // The checks run in order, so "C:\Rapoarte\{firma}" fails as not absolute before its token's
    // place is considered. "/" passes because the first-folder rule applies only to templates with
    // tokens, and a blank template counts as usable.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {R"(Rapoarte\{firma})", not_full},
        {"Rapoarte/{firma}", not_full},
        {R"(C:\Rapoarte)", not_full},
        {R"(C:\Rapoarte\{firma})", not_full},
        {"C:/Rapoarte", not_full},
        {R"(\\server\rapoarte)", not_full},
        {R"(\Rapoarte)", not_full},
        {"/{firma}", first_folder},
        {"  /{cod}/lunar ", first_folder},
        {"/home/cabinet/Rapoarte/{firma}", std::nullopt},
        {"/home/cabinet/Rapoarte", std::nullopt},
        {"/", std::nullopt},
        {"   ", std::nullopt},
        {"/home/a|b", "Calea conține caractere care nu sunt permise într-un nume de folder."},
        {"/R/{an}/{x}/{AN}", "Câmp necunoscut în cale: {an}, {x}. Disponibile: {firma}, {cod}, {cif}."},
    };
    for (const auto& [folder, refusal] : cases) EXPECT_EQ(OutputDestination::Validate(folder), refusal) << folder;
    EXPECT_EQ(OutputDestination::Validate(std::nullopt), std::nullopt);
}

TEST(OutputDestinationTest, LiesInsideResolvesLinksAndClimbs) {
    // The process id keeps test processes running at the same time out of each other's tree.
    const auto dir = std::filesystem::temp_directory_path() / ("tv-dest-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "root" / "a");
    // The link sits inside the root but leads outside it, so "root/out/x" must resolve to a place
    // beyond the root.
    std::filesystem::create_directory_symlink(std::filesystem::temp_directory_path(), dir / "root" / "out");
    const std::string root = (dir / "root").string();
    EXPECT_TRUE(OutputDestination::LiesInside(root, root));
    // Only "a" exists; the deeper folders show that a target not yet created can be judged.
    EXPECT_TRUE(OutputDestination::LiesInside(root + "/", root + "/a/2024/03"));
    // The two climbs leave "a" and then the root, ending beside it.
    EXPECT_FALSE(OutputDestination::LiesInside(root, root + "/a/../../x"));
    EXPECT_FALSE(OutputDestination::LiesInside(root, root + "/out/x"));
    // "rootx" begins with the same text as "root" but is another folder.
    EXPECT_FALSE(OutputDestination::LiesInside(root, root + "x/a"));
    EXPECT_FALSE(OutputDestination::LiesInside("", root));
    // remove_all deletes the link itself and does not follow it, so the temporary folder it points
    // to is untouched.
    std::filesystem::remove_all(dir);
}

TEST(OutputFormatsTest, DisplayNamesAndSummary) {
    EXPECT_EQ(OutputFormats::All(), (std::vector<std::string>{"Pdf", "Xlsx", "Csv", "Json"}));
    EXPECT_EQ(OutputFormats::DisplayName("Xlsx"), "Excel");
    // DisplayName matches the exact spelling and returns anything else as given.
    EXPECT_EQ(OutputFormats::DisplayName("xlsx"), "xlsx");
    // Summary, by contrast, accepts any case, and keeps the unknown "Docx" as written. The next
    // case shows that known formats follow a fixed order rather than the caller's.
    EXPECT_EQ(OutputFormats::Summary(std::vector<std::string>{"pdf", "Json", "Docx"}), "PDF, JSON, Docx");
    EXPECT_EQ(OutputFormats::Summary(std::vector<std::string>{"csv", "PDF"}), "PDF, CSV");
    // An empty list and no list at all both give no summary, not an empty text.
    EXPECT_EQ(OutputFormats::Summary(std::vector<std::string>{}), std::nullopt);
    EXPECT_EQ(OutputFormats::Summary(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace tallyvane::output
