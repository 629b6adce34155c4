#include "core/connection/firm_connection_planner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/connection/invalid_operation_exception.h"
#include "core/models/firm_info.h"
#include "testing/connection/captured_log.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::connection {
namespace {

using Files = std::set<std::string>;

FileExistsFunction Exists(Files files) {
    return [files = std::move(files)](const std::string& path) { return files.contains(path); };
}

models::FirmInfo Firm(std::string root, std::string code, std::optional<std::string> path_override = std::nullopt,
                      std::optional<std::string> flag = "1") {
    models::FirmInfo firm;
    firm.code = std::move(code);
    firm.install_root = std::move(root);
    firm.name = "Alfa Comerț SRL  ";
    firm.cif = "RO123";
    firm.firebird_flag = std::move(flag);
    firm.path_override = std::move(path_override);
    return firm;
}

class FirmConnectionPlannerTest : public ::testing::Test {
protected:
    CapturedLog log_;
    FirmConnectionPlanner planner_{"127.0.0.1", log_.Logger()};
};

TEST_F(FirmConnectionPlannerTest, LocalFirmTriesTheFilesThatExistMasterNameFirst) {
    const auto both = planner_.PlanFirmConnection(
        Firm("D:\\Saga", "0001"), Exists({"D:\\Saga\\0001\\config.fdb", "D:\\Saga\\0001\\cont_baza.fdb"}));
    EXPECT_EQ(both.candidates,
              (std::vector<std::string>{"D:\\Saga\\0001\\config.fdb", "D:\\Saga\\0001\\cont_baza.fdb"}));
    EXPECT_EQ(both.server, "127.0.0.1");
    EXPECT_EQ(both.folder, "D:\\Saga\\0001");
    EXPECT_TRUE(both.is_local);
    EXPECT_TRUE(both.local_fallback_candidates.empty());
    EXPECT_TRUE(both.conventional_candidates.empty());

    const auto one = planner_.PlanFirmConnection(Firm("/srv/saga", "0001"), Exists({"/srv/saga/0001/cont_baza.fdb"}));
    EXPECT_EQ(one.candidates, (std::vector<std::string>{"/srv/saga/0001/cont_baza.fdb"}));

    const auto none = planner_.PlanFirmConnection(Firm("/srv/saga", "0001"), Exists({}));
    EXPECT_TRUE(none.candidates.empty());
    EXPECT_EQ(none.tried, (std::vector<std::string>{"/srv/saga/0001"}));
}

TEST_F(FirmConnectionPlannerTest, RemoteFirmTriesBothFilesUncheckedFirmFileFirst) {
    const auto plan = planner_.PlanFirmConnection(Firm("srv01:C:\\SAGA", "0002"), Exists({}));
    EXPECT_EQ(plan.candidates,
              (std::vector<std::string>{"C:\\SAGA\\0002\\cont_baza.fdb", "C:\\SAGA\\0002\\config.fdb"}));
    EXPECT_EQ(plan.server, "srv01");
    EXPECT_FALSE(plan.is_local);
    // The conventional folder is the firm folder itself: no fallback there.
    EXPECT_TRUE(plan.conventional_folder.empty());
    EXPECT_EQ(plan.conventional_server, "srv01");
    EXPECT_TRUE(plan.local_fallback_candidates.empty());  // nothing at that path here
}

TEST_F(FirmConnectionPlannerTest, RemoteOverrideOnTheSameFolderHasNoConventionalFallback) {
    // Other spelling of the same server and folder: case and a trailing separator.
    const auto plan =
        planner_.PlanFirmConnection(Firm("SRV01:C:\\SAGA", "0002", "srv01 :c:\\saga\\0002\\"), Exists({}));
    EXPECT_EQ(plan.server, "srv01 ");
    EXPECT_TRUE(plan.conventional_candidates.empty());
    EXPECT_EQ(plan.tried.size(), 1u);
}

TEST_F(FirmConnectionPlannerTest, RemoteOverrideWithALocalInstallHasTheConventionalFolderAndTheLocalCopy) {
    const auto plan = planner_.PlanFirmConnection(Firm("/srv/saga", "0003", "10.1.1.1:/data/0003"),
                                                  Exists({"/srv/saga/0003/cont_baza.fdb", "/data/0003/config.fdb"}));
    EXPECT_EQ(plan.server, "10.1.1.1");
    EXPECT_EQ(plan.candidates, (std::vector<std::string>{"/data/0003/cont_baza.fdb", "/data/0003/config.fdb"}));
    EXPECT_EQ(plan.conventional_folder, "/srv/saga/0003");
    EXPECT_EQ(plan.conventional_candidates, (std::vector<std::string>{"/srv/saga/0003/cont_baza.fdb"}));
    EXPECT_EQ(plan.conventional_server, "127.0.0.1");
    EXPECT_EQ(plan.local_fallback_candidates, (std::vector<std::string>{"/data/0003/config.fdb"}));
    EXPECT_EQ(plan.tried, (std::vector<std::string>{"/data/0003", "/srv/saga/0003"}));
}

TEST_F(FirmConnectionPlannerTest, LoopbackServerNeverGetsALocalRescue) {
    for (const char* host : {"localhost", "127.0.0.1", "LOCALHOST"}) {
        const auto plan = planner_.PlanFirmConnection(Firm(std::string(host) + ":/srv/saga", "0001"),
                                                      Exists({"/srv/saga/0001/cont_baza.fdb"}));
        EXPECT_TRUE(plan.local_fallback_candidates.empty()) << host;
        EXPECT_FALSE(plan.is_local) << host;
    }
}

TEST_F(FirmConnectionPlannerTest, SagaWebCopyIsARemoteFirmOnLoopback) {
    // Restored copies come as firms of a "127.0.0.1:<folder>" root, flag "1", no override.
    const auto plan = planner_.PlanFirmConnection(Firm("127.0.0.1:/var/lib/tallyvane/sagaweb", "RO123"),
                                                  Exists({"/var/lib/tallyvane/sagaweb/RO123/cont_baza.fdb"}));
    EXPECT_EQ(plan.server, "127.0.0.1");
    EXPECT_EQ(plan.candidates.size(), 2u);
    EXPECT_TRUE(plan.conventional_candidates.empty());
    EXPECT_TRUE(plan.local_fallback_candidates.empty());
}

TEST_F(FirmConnectionPlannerTest, StaleOverrideIsReplacedByTheConventionalFolderAndWarnedOnce) {
    const auto firm = Firm("/srv/saga", "0004", "/old/place/0004");
    const Files files{"/srv/saga/0004/cont_baza.fdb"};
    const auto plan = planner_.PlanFirmConnection(firm, Exists(files));
    EXPECT_EQ(plan.folder, "/srv/saga/0004");
    EXPECT_EQ(plan.candidates, (std::vector<std::string>{"/srv/saga/0004/cont_baza.fdb"}));
    EXPECT_FALSE(plan.is_cloud);
    EXPECT_EQ(plan.tried, (std::vector<std::string>{"/old/place/0004", "/srv/saga/0004"}));
    planner_.PlanFirmConnection(firm, Exists(files));
    const std::string line =
        "Firm 'Alfa Comerț SRL' (0004): the stored path override (master FIRME.cs = "
        "'/old/place/0004') did not yield a firm database, but one is present in the "
        "conventional folder '/srv/saga/0004'";
    EXPECT_EQ(log_.Count(spdlog::level::warn, line), 1) << log_.All();
    EXPECT_EQ(log_.Count(spdlog::level::debug, line), 1) << log_.All();
    // Another override of the same firm is a new warning.
    planner_.PlanFirmConnection(Firm("/srv/saga", "0004", "/older/0004"), Exists(files));
    EXPECT_EQ(log_.Count(spdlog::level::warn, "'/older/0004'"), 1);
}

TEST_F(FirmConnectionPlannerTest, OverrideNamingTheConventionalFolderIsNotStale) {
    const auto plan = planner_.PlanFirmConnection(Firm("/srv/saga", "0004", "/srv/saga/0004/"), Exists({}));
    EXPECT_TRUE(plan.candidates.empty());
    EXPECT_EQ(plan.tried.size(), 1u);
    EXPECT_EQ(log_.Count(spdlog::level::warn, "stored path override"), 0);
}

TEST_F(FirmConnectionPlannerTest, RsaOverrideWithCloudMarkerIsACloudFirm) {
    const auto firm = Firm("/srv/saga", "0005", "/cloud/0005/KEY.RSA  ");
    const auto cloud =
        planner_.PlanFirmConnection(firm, Exists({"/srv/saga/0005/cont_baza.fdb", "/srv/saga/cloud_ip.dat"}));
    EXPECT_TRUE(cloud.is_cloud);
    EXPECT_TRUE(cloud.candidates.empty());
    EXPECT_EQ(cloud.folder, "/srv/saga/0005");
    EXPECT_TRUE(FirmConnectionPlanner::IsCloudFirm(firm, Exists({"/srv/saga/cloud_ip.dat"})));
    // The marker sits in the installation root, not the firm folder.
    const auto stale =
        planner_.PlanFirmConnection(firm, Exists({"/srv/saga/0005/cont_baza.fdb", "/srv/saga/0005/cloud_ip.dat"}));
    EXPECT_FALSE(stale.is_cloud);
    EXPECT_EQ(stale.candidates, (std::vector<std::string>{"/srv/saga/0005/cont_baza.fdb"}));
}

TEST_F(FirmConnectionPlannerTest, DbaseFirmWithoutOverrideIsRefused) {
    const auto dbase = Firm("/srv/saga", "0006", std::nullopt, "0");
    try {
        planner_.PlanFirmConnection(dbase, Exists({}));
        FAIL() << "planned a dBASE firm";
    } catch (const InvalidOperationException& refusal) {
        EXPECT_STREQ(refusal.what(),
                     "Firma „Alfa Comerț SRL  ” (CIF RO123) are isfb='0' și nicio cale alternativă. Aceasta este o "
                     "firmă Saga 2.5 / DBF, care nu este acceptată în această versiune.");
    }
    EXPECT_THROW(planner_.PlanFirmConnection(Firm("/srv/saga", "0006", std::nullopt, std::nullopt), Exists({})),
                 InvalidOperationException);
    // A path override wins over the flag.
    EXPECT_NO_THROW(planner_.PlanFirmConnection(Firm("/srv/saga", "0006", "/x/0006", std::nullopt), Exists({})));
}

TEST_F(FirmConnectionPlannerTest, AFirmWhoseCodeIsNoFolderOfTheInstallationIsRefused) {
    // A blank code would make the installation's own master database the firm's; a path could lead
    // outside the installation, to another firm's books or anywhere.
    const std::string blank =
        "Firma „Alfa Comerț SRL” (CIF RO123) nu are folder în lista de firme a Saga (câmpul FIRME.cale este gol), deci "
        "baza ei de date nu poate fi găsită. Tallyvane nu o citește, ca să nu ia drept a ei baza de date principală a "
        "instalării. Verificați firma în Saga.";
    const auto outside = [](const std::string& code) {
        return "Firma „Alfa Comerț SRL” (CIF RO123) are în lista de firme a Saga folderul „" + code +
               "” (câmpul FIRME.cale), care nu este un folder al instalării. Tallyvane nu deschide baze de date din "
               "afara instalării; verificați firma în Saga.";
    };
    const struct {
        std::string code;
        std::string refusal;
    } cases[] = {
        {"", blank},
        {"   ", blank},
        {"\t", blank},
        {".", outside(".")},
        {"..", outside("..")},
        {"../0007", outside("../0007")},
        {"..\\0007", outside("..\\0007")},
        {"0001/../../0007", outside("0001/../../0007")},
        {"C:0007", outside("C:0007")},
        {"...", outside("...")},
        {std::string("00\x01", 3), outside(std::string("00\x01", 3))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("code '" + c.code + "'");
        for (const auto& path_override : {std::optional<std::string>(), std::optional<std::string>("/x/0007")}) {
            try {
                planner_.PlanFirmConnection(Firm("/srv/saga", c.code, path_override),
                                            Exists({"/srv/saga/config.fdb", "/srv/0007/cont_baza.fdb"}));
                ADD_FAILURE() << "planned the firm";
            } catch (const InvalidOperationException& refusal) {
                EXPECT_EQ(refusal.what(), c.refusal);
            }
        }
    }
    EXPECT_EQ(FirmConnectionPlanner::FolderCodeRefusal(Firm("/srv/saga", "0007")), std::nullopt);
    EXPECT_EQ(
        planner_.PlanFirmConnection(Firm("/srv/saga", "0007"), Exists({"/srv/saga/0007/cont_baza.fdb"})).candidates,
        (std::vector<std::string>{"/srv/saga/0007/cont_baza.fdb"}));
}

TEST_F(FirmConnectionPlannerTest, NoDatabaseMessageDescribesEveryFolderTried) {
    testing::TempFolder root("tallyvane-plan");
    std::filesystem::create_directories(root.Path() / "0007");
    std::ofstream(root.Path() / "override") << "12345";
    const auto firm = Firm(root.Path().string(), "0007", (root.Path() / "override").string());
    const auto plan = planner_.PlanFirmConnection(firm, &FirmConnectionPlanner::FileExistsOnDisk);
    ASSERT_TRUE(plan.candidates.empty());
    EXPECT_EQ(FirmConnectionPlanner::BuildNoDatabaseMessage(firm, plan),
              "Neither config.fdb nor cont_baza.fdb found for firm 'Alfa Comerț SRL' (0007). Tried: '" +
                  (root.Path() / "override").string() + "' — a file (5 bytes), not a directory; '" +
                  (root.Path() / "0007").string() +
                  "' — a directory, but with no firm database in it. Ensure the firm has been switched to Saga "
                  "Client-Server mode.");
    EXPECT_EQ(FirmConnectionPlanner::DescribePath((root.Path() / "missing").string()),
              "does not exist on this machine");
}

}  // namespace
}  // namespace tallyvane::connection
