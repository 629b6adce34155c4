#include "app/settings/user_config.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/settings/user_config_test_support.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;

std::string Show(const std::optional<std::string>& text) { return text ? "'" + *text + "'" : "none"; }
std::string Show(const std::optional<std::vector<std::string>>& list) {
    if (!list) return "none";
    std::string text;
    for (const auto& item : *list) text += "'" + item + "'";
    return "[" + text + "]";
}
std::string Show(std::optional<std::int32_t> number) { return number ? std::to_string(*number) : "none"; }
std::string Show(bool flag) { return flag ? "true" : "false"; }

//! Every per-key reader, by the key it reads.
const std::map<std::string, std::function<std::string(const UserConfig&)>>& Readers() {
    static const std::map<std::string, std::function<std::string(const UserConfig&)>> readers = {
        {"FreeTabFolder", [](const UserConfig& c) { return Show(c.ReadFreeTabFolder()); }},
        {"DefaultFolder", [](const UserConfig& c) { return Show(c.ReadOutputFolder()); }},
        {"FileFormats", [](const UserConfig& c) { return Show(c.ReadFileFormats()); }},
        {"FileNameTemplate", [](const UserConfig& c) { return Show(c.ReadFileNameTemplate()); }},
        {"SignPdfs", [](const UserConfig& c) { return Show(c.ReadSignatureBool("SignPdfs")); }},
        {"VisibleStamp", [](const UserConfig& c) { return Show(c.ReadSignatureBool("VisibleStamp")); }},
        {"Reports", [](const UserConfig& c) { return c.ReadReportOptions().ToString(); }},
        {"HideBlocked", [](const UserConfig& c) { return Show(c.ReadHideBlockedFirms()); }},
        {"Selected", [](const UserConfig& c) { return Show(c.ReadSelectedReports()); }},
        {"FirmConcurrency", [](const UserConfig& c) { return Show(c.ReadFirmConcurrency()); }},
        {"AccountingCompany",
         [](const UserConfig& c) {
             const auto office = c.ReadAccountingCompany();
             return "'" + office.name + "' '" + office.accountant_name + "' " +
                    Show(office.accountant_name_overrides_saga);
         }},
    };
    return readers;
}

//! What every reader gives without a file.
const std::map<std::string, std::string> kDefaults = {
    {"FreeTabFolder", "none"},
    {"DefaultFolder", "none"},
    {"FileFormats", "none"},
    {"FileNameTemplate", "none"},
    {"SignPdfs", "false"},
    {"VisibleStamp", "false"},
    {"Reports", "{}"},
    {"HideBlocked", "true"},
    {"Selected", "none"},
    {"FirmConcurrency", "none"},
    {"AccountingCompany", "'' '' false"},
};

struct ReaderCase {
    const char* json;
    const char* reader;
    const char* expected;
};

TEST_F(UserConfigTest, EveryReaderGivesItsDefaultWithoutAFile) {
    const UserConfig config = Config();
    for (const auto& [key, read] : Readers()) EXPECT_EQ(read(config), kDefaults.at(key)) << key;
    EXPECT_TRUE(config.ReadInstalls().empty());
    EXPECT_TRUE(config.ReadFirmOutputFolders().empty());
}

TEST_F(UserConfigTest, ReadersTakeOnlyTheirStrictKinds) {
    const ReaderCase cases[] = {
        {R"({"Saga": {"FreeTabFolder": " /ft "}})", "FreeTabFolder", "' /ft '"},
        {R"({"Saga": {"FreeTabFolder": "   "}})", "FreeTabFolder", "none"},
        {R"({"Saga": [{"FreeTabFolder": "/ft"}]})", "FreeTabFolder", "none"},
        {R"({"Output": {"DefaultFolder": "   "}})", "DefaultFolder", "'   '"},
        {R"({"Output": {"DefaultFolder": 5}})", "DefaultFolder", "none"},
        {R"({"Output": {"FileFormats": [" Pdf", "", 3, null, "Xlsx"]}})", "FileFormats", "[' Pdf''Xlsx']"},
        {R"({"Output": {"FileFormats": ["  "]}})", "FileFormats", "none"},
        {R"({"Output": {"FileNameTemplate": "   "}})", "FileNameTemplate", "none"},
        {R"({"Output": {"FileNameTemplate": " {cod}_{an} "}})", "FileNameTemplate", "'{cod}_{an}'"},
        {R"({"Signature": {"SignPdfs": true}})", "SignPdfs", "true"},
        {R"({"Signature": {"SignPdfs": true}})", "VisibleStamp", "false"},
        {R"({"Signature": {"SignPdfs": "true"}})", "SignPdfs", "false"},
        // The reports' options: true/false, whole numbers and texts in the file's order; what their
        // families make of them is theirs to say.
        {R"({"Reports": {"SkipEmptyRegisters": false, "BalantaLayout": "nonsense", "OpFirstNumber": 12,
                          "Selected": ["rj"], "Ratio": 1.5, "List": [1], "Object": {"a": 1}, "Nothing": null,
                          "Huge": 99999999999999999999, "Max": 9223372036854775807, "Over": 9223372036854775808,
                          "Negative": -3}})",
         "Reports",
         "{SkipEmptyRegisters = false, BalantaLayout = nonsense, OpFirstNumber = 12, "
         "Max = 9223372036854775807, Negative = -3}"},
        {R"({"Reports": {"SkipEmptyRegisters": false, "SkipEmptyRegisters": true}})", "Reports",
         "{SkipEmptyRegisters = true}"},
        {R"({"reports": {"SkipEmptyRegisters": false}})", "Reports", "{}"},
        {R"({"Reports": ["SkipEmptyRegisters"]})", "Reports", "{}"},
        {R"({"Firms": {"HideBlocked": false}})", "HideBlocked", "false"},
        {R"({"Run": {"FirmConcurrency": 8}})", "FirmConcurrency", "8"},
        {R"({"Run": {"FirmConcurrency": 1}})", "FirmConcurrency", "1"},
        {R"({"Run": {"FirmConcurrency": 9}})", "FirmConcurrency", "none"},
        {R"({"Run": {"FirmConcurrency": 0}})", "FirmConcurrency", "none"},
        {R"({"Run": {"FirmConcurrency": -1}})", "FirmConcurrency", "none"},
        {R"({"Run": {"FirmConcurrency": 4.0}})", "FirmConcurrency", "none"},
        {R"({"Run": {"FirmConcurrency": 4e0}})", "FirmConcurrency", "none"},
        {R"({"Run": {"FirmConcurrency": "4"}})", "FirmConcurrency", "none"},
        {R"({"Run": {"FirmConcurrency": 2, "FirmConcurrency": 3}})", "FirmConcurrency", "3"},
        {R"({"Reports": {"Selected": [" balVerS ", "", 3, "balVerS"]}})", "Selected", "['balVerS''balVerS']"},
        {R"({"Reports": {"Selected": []}})", "Selected", "none"},
        {R"({"Reports": {"Selected": ["  ", " "]}})", "Selected", "none"},
        {R"({"AccountingCompany": {}})", "AccountingCompany", "'' '' false"},
        {R"({"AccountingCompany": {"Name": " Birou ", "AccountantName": 5, "AccountantNameOverridesSaga": "true"}})",
         "AccountingCompany", "' Birou ' '' false"},
        {R"({"AccountingCompany": {"AccountantName": "Ana", "AccountantNameOverridesSaga": true}})",
         "AccountingCompany", "'' 'Ana' true"},
        {R"({"AccountingCompany": []})", "AccountingCompany", "'' '' false"},
        {"\xEF\xBB\xBF{\"Run\": {\"FirmConcurrency\": 5}}", "FirmConcurrency", "5"},
    };
    for (const auto& c : cases) {
        Write(MachineFile(), c.json);
        EXPECT_EQ(Readers().at(c.reader)(Config()), c.expected) << c.json;
    }
}

TEST_F(UserConfigTest, AFileTheStrictReaderRefusesReadsAsDefaults) {
    const char* files[] = {
        "{\"Run\": {\"FirmConcurrency\": 5}, // a comment\n \"Firms\": {\"HideBlocked\": false}}",
        R"({"Run": {"FirmConcurrency": 5}, "Firms": {"HideBlocked": false},})",
        R"([{"Run": {"FirmConcurrency": 5}}])",
        "{\"Run\": {\"FirmConcurrency\": 5}, \"Firms\": {\"HideBlocked\": false}, \"Name\": \"\xC3\x28\"}",
        R"({"Run": {"FirmConcurrency": 5}, "Firms": {"HideBlocked": false})",
        "",
    };
    for (const char* file : files) {
        Write(MachineFile(), file);
        const UserConfig config = Config();
        for (const auto& [key, read] : Readers()) EXPECT_EQ(read(config), kDefaults.at(key)) << key << " in " << file;
    }
}

TEST_F(UserConfigTest, NestingIsReadTo64LevelsOnly) {
    const auto nested = [](int levels) {
        return R"({"Run": {"FirmConcurrency": 5}, "Deep": )" + std::string(levels - 1, '[') +
               std::string(levels - 1, ']') + "}";
    };
    Write(MachineFile(), nested(64));
    EXPECT_EQ(Config().ReadFirmConcurrency(), 5);
    Write(MachineFile(), nested(65));
    EXPECT_EQ(Config().ReadFirmConcurrency(), std::nullopt);
}

TEST_F(UserConfigTest, LayeredReadersTakeBothCopiesLeniently) {
    Write(MachineFile(), R"({"saga": {"installs": [{"Path": "/m1"}, {"Path": "/m2", "Product": "ps"},
                                                   {"Path": "/m3"}]}, // the office's three
                             "Output": {"FirmFolders": [{"Firm": "A|1", "Folder": "/a"}],},})");
    Write(UserFile(), R"({"Saga": {"Installs": [{"Path": "/u1", "Product": "PartidaSimpla"}]}})");
    const auto installs = Config().ReadInstalls();
    ASSERT_EQ(installs.size(), 3u);
    EXPECT_EQ(installs[0].path, "/u1");
    EXPECT_EQ(installs[0].product, models::SagaProduct::PartidaSimpla);
    EXPECT_EQ(installs[1].path, "/m2");
    EXPECT_EQ(installs[1].product, models::SagaProduct::PartidaSimpla);
    EXPECT_EQ(installs[2].path, "/m3");
    const auto folders = Config().ReadFirmOutputFolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].folder, "/a");
    // The strict readers refuse the same file.
    EXPECT_EQ(Config().ReadFileFormats(), std::nullopt);
}

TEST_F(UserConfigTest, TheSagaFolderLeadsTheLayeredInstallations) {
    Write(UserFile(), R"({"Saga": {"SagaFolder": " /main ", "Installs": [{"Path": "/other"}, {"Path": "/main/",
                         "Product": "PartidaSimpla"}, {"Path": "/third"}]}})");
    const auto installs = Config().ReadInstalls();
    ASSERT_EQ(installs.size(), 2u);
    EXPECT_EQ(installs[0], (connection::SagaInstall{"/main", models::SagaProduct::PartidaSimpla}));
    EXPECT_EQ(installs[1].path, "/third");
}

TEST_F(UserConfigTest, ALayeredReadOfAnUnusableFileGivesEmptyLists) {
    Write(UserFile(), R"({"Saga": {"Installs": [{"Path": "/u1"}], "installs": [{"Path": "/u2"}]}})");
    EXPECT_TRUE(Config().ReadInstalls().empty());
    EXPECT_TRUE(Config().ReadFirmOutputFolders().empty());
}

TEST_F(UserConfigTest, TheMachineWideCopyOnlySetsWhatAUserMaySetForEveryone) {
    Write(MachineFile(), R"({"Saga": {"Installs": [{"Path": "/m1"}], "Password": "x"}})");
    Write(UserFile(), R"({"Output": {"FirmFolders": [{"Firm": "A|1", "Folder": "/a"}]}})");
    EXPECT_EQ(Config().ReadInstalls().size(), 1u);
    EXPECT_EQ(Config().ReadFirmOutputFolders().size(), 1u);
}

}  // namespace
}  // namespace tallyvane::app
