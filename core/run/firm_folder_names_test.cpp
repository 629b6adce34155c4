#include "core/run/firm_folder_names.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/reports/framework/output_folder_collision.h"
#include "core/run/bulk_runner.h"
#include "core/run/run_options.h"

namespace tallyvane::run {
namespace {

models::FirmInfoPtr Firm(std::string root, std::string code, std::string name, std::string cif = "RO1") {
    const bool single_entry = root.ends_with("PS");
    return std::make_shared<const models::FirmInfo>(models::FirmInfo{
        .code = std::move(code),
        .install_root = std::move(root),
        .name = std::move(name),
        .cif = std::move(cif),
        .product = single_entry ? models::SagaProduct::PartidaSimpla : models::SagaProduct::ContabilitateFinanciara});
}

//! Firms whose names make one folder name (the same name in a C and a PS
//! installation, even under the same code; names that differ only in a
//! character no folder name holds, or in letter case) each get a folder with
//! their code, and the firm of the other product under a shared code that
//! product too; a firm whose name stands alone, and folders the name does not
//! make, stay as they were.
TEST(FirmFolderNamesTest, FirmsOfOneNameGetTheirCodesWhereTheNameMakesTheFolder) {
    const std::vector<models::FirmInfoPtr> firms = {
        Firm("/saga/C", "0001", "Ţesături Siret SRL"), Firm("/saga/PS", "0001", "Ţesături Siret SRL"),
        Firm("/saga/C", "0003", "Vrancea_Impex SA"),   Firm("/saga/C", "0004", "Vrancea/Impex SA"),
        Firm("/saga/C", "0005", "Alfa SRL", "RO5"),    Firm("/saga/C", "0006", "ALFA SRL ", "RO6"),
        Firm("/saga/C", "0008", "Beta SRL", "RO8"),
    };
    struct Case {
        std::string output_root;
        std::vector<std::string> folders;  //!< each firm's folder, in the order of `firms`
        std::size_t separated;             //!< the folders announced as given up
    };
    const Case cases[] = {
        {"/out",
         {"/out/Ţesături Siret SRL (cod 0001)", "/out/Ţesături Siret SRL (cod 0001) (PS)",
          "/out/Vrancea_Impex SA (cod 0003)", "/out/Vrancea_Impex SA (cod 0004)", "/out/Alfa SRL (cod 0005)",
          "/out/ALFA SRL (cod 0006)", "/out/Beta SRL"},
         3},
        {"/out/{firma}/lunar",
         {"/out/Ţesături Siret SRL (cod 0001)/lunar", "/out/Ţesături Siret SRL (cod 0001) (PS)/lunar",
          "/out/Vrancea_Impex SA (cod 0003)/lunar", "/out/Vrancea_Impex SA (cod 0004)/lunar",
          "/out/Alfa SRL (cod 0005)/lunar", "/out/ALFA SRL (cod 0006)/lunar", "/out/Beta SRL/lunar"},
         3},
        // The code and the tax id make the folders: the names play no part (two firms of code 0001
        // still share one, which the folder check announces as before).
        {"/out/{cod}", {"/out/0001", "/out/0001", "/out/0003", "/out/0004", "/out/0005", "/out/0006", "/out/0008"}, 0},
        {"/out/{cif}", {"/out/RO1", "/out/RO1", "/out/RO1", "/out/RO1", "/out/RO5", "/out/RO6", "/out/RO8"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output_root);
        const RunOptions options{.output_root = c.output_root};
        const FirmFolderNames names = FirmFolderNames::Of(options, firms);
        std::vector<std::string> folders;
        for (const auto& firm : firms) folders.push_back(BulkRunner::FirmFolder(options, *firm, names.For(*firm)));
        EXPECT_EQ(folders, c.folders);
        ASSERT_EQ(names.Separated().size(), c.separated);
        if (c.separated == 0) continue;
        // Each given-up folder with its firms and the folder each writes into instead.
        const reports::OutputFolderCollision& first = names.Separated().front();
        EXPECT_EQ(first.folder, c.output_root == "/out" ? "/out/Ţesături Siret SRL" : "/out/Ţesături Siret SRL/lunar");
        ASSERT_EQ(first.firms.size(), 2u);
        EXPECT_EQ(first.firms[1], firms[1]);
        EXPECT_EQ(first.separate_folders, (std::vector<std::string>{c.folders[0], c.folders[1]}));
        EXPECT_FALSE(first.files_overwrite);
        // With the names given, no two firms share a folder any more.
        EXPECT_TRUE(BulkRunner::DetectOutputFolderCollisions(options, firms, &names).empty());
    }
}

//! One firm under one code in a C and a PS installation and a copy of each
//! beside it: the product tells the first two apart, a number the copies.
TEST(FirmFolderNamesTest, AFirmOfTheOtherProductUnderTheSameCodeIsNamedByItsProduct) {
    const std::vector<models::FirmInfoPtr> firms = {
        Firm("/saga/PS", "0001", "Aaa Comun SRL"), Firm("/saga/C", "0001", "Aaa Comun SRL"),
        Firm("127.0.0.1:C", "0001", "Aaa Comun SRL"), Firm("127.0.0.1:PS", "0001", "Aaa Comun SRL")};
    const RunOptions options{.output_root = "/out"};
    const FirmFolderNames names = FirmFolderNames::Of(options, firms);
    std::vector<std::string> folders;
    for (const auto& firm : firms) folders.emplace_back(names.For(*firm));
    EXPECT_EQ(folders, (std::vector<std::string>{"Aaa Comun SRL (cod 0001)", "Aaa Comun SRL (cod 0001) (C)",
                                                 "Aaa Comun SRL (cod 0001) (2)", "Aaa Comun SRL (cod 0001) (3)"}));
}

//! An imported Saga Web copy beside its local firm of one name and code is
//! named as the copy, not numbered; firms of blank code are named as having
//! none, in their folders and in the text that tells the user.
TEST(FirmFolderNamesTest, ASagaWebCopyIsNamedAsTheCopyAndABlankCodeAsNone) {
    auto copy = std::make_shared<models::FirmInfo>(*Firm("/store/C", "0002", "Delta Com SRL"));
    copy->snapshot_taken_at = std::chrono::local_days{std::chrono::year{2025} / 2 / 1};
    const std::vector<models::FirmInfoPtr> firms = {Firm("/saga/C", "0002", "Delta Com SRL"), copy,
                                                    Firm("/saga/C", "", "Gama SRL"), Firm("/saga/C", " ", "Gama SRL")};
    const RunOptions options{.output_root = "/out"};
    const FirmFolderNames names = FirmFolderNames::Of(options, firms);
    std::vector<std::string> folders;
    for (const auto& firm : firms) folders.emplace_back(names.For(*firm));
    EXPECT_EQ(folders, (std::vector<std::string>{"Delta Com SRL (cod 0002)", "Delta Com SRL (cod 0002) (Saga Web)",
                                                 "Gama SRL (fără cod)", "Gama SRL (fără cod) (2)"}));
    ASSERT_EQ(names.Separated().size(), 2u);
    EXPECT_TRUE(reports::OutputFolderCollision::Describe(names.Separated()[1])
                    .starts_with("Firmele „Gama SRL (fără cod)” din „/saga/C” și „Gama SRL (fără cod)” din "
                                 "„/saga/C” au același nume"))
        << reports::OutputFolderCollision::Describe(names.Separated()[1]);
}

//! Names that make one folder name only because a folder name cannot hold
//! what tells them apart are told so, not that the firms share a name.
TEST(FirmFolderNamesTest, NamesThatGiveOneFolderNameAreNotCalledOneName) {
    struct Case {
        const char* first;
        const char* second;
        std::string told;
    };
    const Case cases[] = {
        {"A/B Construct SRL", "A_B Construct SRL",
         "Numele firmelor „A/B Construct SRL (cod 0001)” și „A_B Construct SRL (cod 0002)” dau același nume de "
         "folder, așa că ar fi scris în același folder: /out/A_B Construct SRL. "},
        {"Delta Com SRL.", "Delta Com SRL",
         "Numele firmelor „Delta Com SRL. (cod 0001)” și „Delta Com SRL (cod 0002)” dau același nume de folder, așa "
         "că ar fi scris în același folder: /out/Delta Com SRL. "},
        {"Alfa SRL", "ALFA SRL ",
         "Firmele „Alfa SRL (cod 0001)” și „ALFA SRL (cod 0002)” au același nume și ar fi scris în același folder: "
         "/out/Alfa SRL. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        const std::vector<models::FirmInfoPtr> firms = {Firm("/saga/C", "0001", c.first),
                                                        Firm("/saga/C", "0002", c.second)};
        const FirmFolderNames names = FirmFolderNames::Of(RunOptions{.output_root = "/out"}, firms);
        ASSERT_EQ(names.Separated().size(), 1u);
        const std::string text = reports::OutputFolderCollision::Describe(names.Separated()[0]);
        EXPECT_TRUE(text.starts_with(c.told)) << text;
    }
}

//! A name at the limit of a folder name keeps the code: the name gives way.
TEST(FirmFolderNamesTest, ALongNameMakesRoomForTheCode) {
    const std::string long_name(130, 'x');
    const std::vector<models::FirmInfoPtr> firms = {Firm("/saga/C", "0001", long_name),
                                                    Firm("/saga/C", "0002", long_name)};
    const RunOptions options{.output_root = "/out"};
    const FirmFolderNames names = FirmFolderNames::Of(options, firms);
    EXPECT_EQ(names.For(*firms[0]), std::string(109, 'x') + " (cod 0001)");
    EXPECT_EQ(names.For(*firms[1]), std::string(109, 'x') + " (cod 0002)");
}

}  // namespace
}  // namespace tallyvane::run
