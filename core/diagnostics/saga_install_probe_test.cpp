#include "core/diagnostics/saga_install_probe.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/data/free_tab_locator.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::diagnostics {
namespace {

namespace fs = std::filesystem;

TEST(SagaInstallProbeMaskTest, SecretValuesAreMaskedAndTheRestStays) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"password=abc;Server=x", "password=***;Server=x"},
        {"PWD : s3cret rest", "PWD : *** rest"},
        {"ParolaServer=1234", "ParolaServer=***"},
        {"ApiKey = AKIA1", "ApiKey = ***"},
        {"cheieAcces:xyz", "cheieAcces:***"},
        {"\"token\": \"t 1\", \"user\": \"ana\"", "\"token\": ***, \"user\": \"ana\""},
        {"Server=127.0.0.1;Port=3050", "Server=127.0.0.1;Port=3050"},
    };
    for (const auto& c : cases) EXPECT_EQ(SagaInstallProbe::MaskInlineSecret(c.text), c.expected) << c.text;
    EXPECT_EQ(SagaInstallProbe::Scrub("<Parola>x</Parola><pin>1234</pin><PIN><b>1</b></PIN> 1850101123456"),
              "<Parola>***</Parola><pin>***</pin><PIN><b>1</b></PIN> [13 cifre]");
    for (const char* name : {"SagaPass", "PWD", "parola", "ClientSecret", "LicenseKey", "AuthToken", "Cheie"})
        EXPECT_TRUE(SagaInstallProbe::LooksLikeSecretName(name)) << name;
    EXPECT_FALSE(SagaInstallProbe::LooksLikeSecretName("Folder"));
}

TEST(SagaInstallProbeMaskTest, ConfigurationFilesAreCopiedNotedOrIgnored) {
    using D = ConfigFileDisposition;
    struct Case {
        const char* path;
        bool top_level;
        D expected;
    };
    const Case cases[] = {
        {"/s/configcs.txt", false, D::Dump},  {"/s/Firebird.CONF", true, D::Dump},
        {"/s/saga.ini", true, D::Dump},       {"/s/sub/saga.ini", false, D::Ignore},
        {"/s/configftp.txt", true, D::Note},  {"/s/cloud_ip.dat", false, D::Note},
        {"/s/licenta.lic", true, D::Note},    {"/s/License.ini", true, D::Note},
        {"/s/rapoarte.pdf", true, D::Ignore},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SagaInstallProbe::ClassifyConfigFile(c.path, c.top_level), c.expected) << c.path;
}

class SagaInstallProbeTest : public testing::TempFolderTest {
protected:
    void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(SagaInstallProbeTest, ASagaFolderIsListedWithItsConfigurationMasked) {
    const fs::path saga = dir_ / "SAGA C.3.0";
    Write(saga / "config.fdb", "not opened");
    Write(saga / "configcs.txt", "server:D:\\SAGA\\config.fdb\r\npassword = masterkey\r\n");
    Write(saga / "configftp.txt", "user=ana\npassword=ftp-secret\n");
    Write(saga / "saga.ini", "[conn]\nParola=Tare1\nCNP=1850101123456\n");
    Write(saga / "firma1" / "local.ini", "Parola=nevazut\n");
    Write(saga / "firma1" / "configcs.txt", "host:/x\r\n");
    Write(saga / "licenta.lic", "LICENCE-BODY");
    Write(saga / "big" / "firebird.conf", std::string(70000, '#'));
    fs::create_directories(dir_ / "saga");  // the same folder again, in another letter case on a case-blind disk

    data::FreeTabLocator locator;
    SagaInstallProbe::Sources sources;
    sources.drive_roots = [&] { return std::vector<fs::path>{dir_}; };
    sources.program_folders = [] { return std::vector<fs::path>{}; };
    sources.free_tab_locator = &locator;
    sources.registry_values =
        [](std::string_view key) -> std::optional<std::vector<std::pair<std::string, std::string>>> {
        if (key != "HKCU\\SOFTWARE\\Saga") return std::nullopt;
        return std::vector<std::pair<std::string, std::string>>{{"Folder", "C:\\SAGA 1850101123456"},
                                                                {"DbPassWord", "plain"}};
    };
    sources.system_sections = false;
    const std::string text = SagaInstallProbe::Collect({saga.string(), "", saga.string()}, sources);

    EXPECT_TRUE(text.starts_with("Saga install probe (saga-install.txt)\r\n")) << text;
    EXPECT_NE(text.find("--- HKCU\\SOFTWARE\\Saga ---\r\nFolder = C:\\SAGA [13 cifre]\r\nDbPassWord = ***\r\n"
                        "\r\n--- HKLM\\SOFTWARE\\Saga ---\r\n(key not present)\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("--- " + saga.string() + " ---\r\nconfig.fdb present : True\r\nTop-level entries:\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("CONFIGURED SAGA ROOTS"), std::string::npos);
    EXPECT_EQ(text.find("--- \r\n"), std::string::npos) << "a blank root is left out";
    EXPECT_NE(text.find(">>> FILE: " + (saga / "configcs.txt").string()), std::string::npos);
    EXPECT_NE(text.find("password = ***\r\n"), std::string::npos);
    EXPECT_NE(text.find("Parola=***\r\nCNP=[13 cifre]\r\n"), std::string::npos);
    EXPECT_NE(text.find(">>> FILE: " + (saga / "firma1" / "configcs.txt").string()), std::string::npos);
    EXPECT_EQ(text.find("nevazut"), std::string::npos) << "an .ini below the top level is not copied";
    EXPECT_NE(text.find("  " + (saga / "configftp.txt").string() + "  ("), std::string::npos);
    EXPECT_EQ(text.find("ftp-secret"), std::string::npos);
    EXPECT_EQ(text.find("user=ana"), std::string::npos);
    EXPECT_EQ(text.find("LICENCE-BODY"), std::string::npos);
    EXPECT_EQ(text.find(">>> FILE: " + (saga / "big" / "firebird.conf").string()), std::string::npos);
    EXPECT_EQ(text.find("masterkey"), std::string::npos);
    EXPECT_EQ(text.find("Tare1"), std::string::npos);
    EXPECT_NE(text.find("FreeTab\\bic.dbf  present: no"), std::string::npos);
}

TEST_F(SagaInstallProbeTest, ThisComputersSectionsNeverFail) {
    SagaInstallProbe::Sources sources = SagaInstallProbe::Sources::ThisComputer();
    sources.drive_roots = [&] { return std::vector<fs::path>{dir_}; };
    const std::string text = SagaInstallProbe::Collect({}, sources);
    EXPECT_EQ(text.find("CONFIGURED SAGA ROOTS"), std::string::npos);
    EXPECT_NE(text.find("(no Saga folders found on any fixed drive)"), std::string::npos);
    EXPECT_NE(text.find("== SOCKETS (TCP ephemeral range + live connection counts)"), std::string::npos);
    EXPECT_NE(text.find("Logical CPUs             : "), std::string::npos);
    EXPECT_EQ(text.find("probe failed"), std::string::npos) << text;
}

}  // namespace
}  // namespace tallyvane::diagnostics
