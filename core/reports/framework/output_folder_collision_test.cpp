/*
 * Checks how firms that write reports to one folder are grouped, why their files would overwrite
 * one another, and what the user is told about it. The first test runs Classify over a table of
 * firm lists and file-name templates. The second sends four firms through Detect and then passes
 * its results to Describe, so grouping, cause and wording are checked as one chain.
 */
#include "core/reports/framework/output_folder_collision.h"

#include <gtest/gtest.h>

namespace tallyvane::reports {
namespace {

// Builds a firm from the fields that vary between the cases. The cif is the same for every firm,
// so differing outcomes can come only from name, code, root or template.
models::FirmInfoPtr Firm(std::string name, std::string code, std::string root = "/saga1") {
    return std::make_shared<const models::FirmInfo>(models::FirmInfo{
        .code = std::move(code), .install_root = std::move(root), .name = std::move(name), .cif = "RO1"});
}

TEST(OutputFolderCollisionTest, ClassifiesWhyFilesOverwrite) {
    struct Case {
        std::vector<models::FirmInfoPtr> firms;
        std::optional<std::string> file_template;
        OutputFolderCollisionCause cause;
        std::size_t colliding;
    };
    // The same code under two roots still counts as SameName, and so does "Alfa" against "ALFA".
    // Putting {cod} in the template separates two firms of one name. "A:B" and "A?B" differ as
    // names but share a file stem, while "C" stays out, hence 2 colliding firms of 3.
    const Case cases[] = {
        {{Firm("Alfa", "1", "/a"), Firm("Alfa", "1", "/b")}, std::nullopt, OutputFolderCollisionCause::SameName, 2},
        {{Firm("Alfa", "1"), Firm("ALFA", "2")}, std::nullopt, OutputFolderCollisionCause::SameName, 2},
        {{Firm("Alfa", "1"), Firm("Alfa", "2")}, "{cod}_{raport}", OutputFolderCollisionCause::None, 0},
        {{Firm("Alfa", "1"), Firm("Beta", "2")}, "{raport}_{perioada}", OutputFolderCollisionCause::NoIdentityField, 2},
        {{Firm("A:B", "1"), Firm("A?B", "2"), Firm("C", "3")},
         std::nullopt,
         OutputFolderCollisionCause::StemsCollide,
         2},
    };
    for (const Case& c : cases) {
        const auto outcome = OutputFolderCollision::Classify(c.firms, c.file_template);
        EXPECT_EQ(outcome.cause, c.cause);
        EXPECT_EQ(outcome.files_overwrite, c.cause != OutputFolderCollisionCause::None);
        EXPECT_EQ(outcome.colliding.size(), c.colliding);
    }
    EXPECT_TRUE(OutputFolderCollision::CarriesNoIdentityField("{raport}"));
    EXPECT_FALSE(OutputFolderCollision::CarriesNoIdentityField(std::nullopt));
}

TEST(OutputFolderCollisionTest, DetectGroupsByNormalisedFolderAndDescribes) {
    const auto a = Firm(" Alfa ", "1");
    const auto b = Firm("Beta", "2");
    const auto c = Firm("Gama", "3");
    const auto d = Firm("Alfa", "4");
    const std::vector<models::FirmInfoPtr> firms = {a, b, c, d};
    // Codes 1, 2 and 4 give one folder spelled with a trailing slash, in lower case and with outer
    // blanks; code 3 has a folder to itself and must not be reported.
    const auto folder_of = [&](const models::FirmInfo& f) -> std::string {
        if (f.code == "1") return "/out/X/";
        if (f.code == "2") return "/out/x";
        if (f.code == "3") return "/out/y";
        return " /out/X ";
    };
    const auto collisions = OutputFolderCollision::Detect(firms, folder_of, std::nullopt);
    ASSERT_EQ(collisions.size(), 1u);
    EXPECT_EQ(collisions[0].folder, "/out/X");
    // The pointers themselves are compared, so the groups must hold the very firms passed in, in
    // input order. Beta shares the folder but is absent from colliding, because its name differs.
    EXPECT_EQ(collisions[0].firms, (std::vector<models::FirmInfoPtr>{a, b, d}));
    EXPECT_EQ(collisions[0].colliding, (std::vector<models::FirmInfoPtr>{a, d}));
    EXPECT_EQ(
        OutputFolderCollision::Describe(collisions[0]),
        "⚠ Firmele „Alfa (cod 1)” și „Alfa (cod 4)” scriu în același folder: /out/X. Au același nume, deci și "
        "fișierele lor ies cu aceeași denumire: rapoartele se suprascriu unele pe altele și o parte dintre ele se "
        "pierd. Adăugați eticheta Cod firmă în Setări › General › Denumirea fișierelor de raport. Sau alegeți un "
        "folder separat pentru una dintre firme în Setări › General › Firme cu folder propriu.");

    // A shared folder is reported even when no file is lost; only the flag and the wording change.
    const auto apart = OutputFolderCollision::Detect(
        {b, c}, [](const auto&) { return std::string("/o"); }, std::nullopt);
    ASSERT_EQ(apart.size(), 1u);
    EXPECT_FALSE(apart[0].files_overwrite);
    EXPECT_EQ(OutputFolderCollision::Describe(apart[0]),
              "Firmele „Beta (cod 2)” și „Gama (cod 3)” scriu în același folder: /o. Fișierele au nume diferite, deci "
              "nu se pierde nimic — rapoartele lor stau pur și simplu împreună.");

    EXPECT_EQ(OutputFolderCollision::JoinRomanian({}), "");
    EXPECT_EQ(OutputFolderCollision::JoinRomanian({"a", "b", "c"}), "a, b și c");
    EXPECT_EQ(OutputFolderCollision::NormalizeFolder("  "), "");
    EXPECT_EQ(OutputFolderCollision::NormalizeFolder("/"), "/");
}

}  // namespace
}  // namespace tallyvane::reports
