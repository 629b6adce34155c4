/*
 * Checks what the readers of UserConfig give for settings files written by hand. A test puts JSON
 * text into the machine-wide file, the per-user file or both, makes a store with Config() and
 * compares what it reads. A table of readers by key turns values of different types into text, so
 * that one loop can run over them all. The stores made here have just the two copies as layers,
 * with no administrator's file and no TALLYVANE_ variables, so the environment the tests run in
 * cannot change a result. A loop that tries several files has to remove what an earlier round
 * wrote, or that copy would still show through.
 */
#include "app/settings/user_config.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/settings/user_config_test_support.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;

// The quotes keep a stored text "none" ('none') apart from a missing value (none), and make blanks
// at either end visible in a failure.
std::string Show(const std::optional<std::string>& text) { return text ? "'" + *text + "'" : "none"; }
// Items follow one another without a separator, so "Pdf" and "Csv" show as ['Pdf''Csv']. An empty
// list would show as [], which differs from the none of a reader that gives no list.
std::string Show(const std::optional<std::vector<std::string>>& list) {
    if (!list) return "none";
    std::string text;
    for (const auto& item : *list) text += "'" + item + "'";
    return "[" + text + "]";
}
std::string Show(std::optional<std::int32_t> number) { return number ? std::to_string(*number) : "none"; }
// Takes real flags only: a string literal passed to Show would also land here, because a pointer
// converts to bool ahead of any conversion to std::optional.
std::string Show(bool flag) { return flag ? "true" : "false"; }

//! Every per-key reader, by the key it reads.
const std::map<std::string, std::function<std::string(const UserConfig&)>>& Readers() {
    // Built on the first call and then shared. The lambdas capture nothing and take the store as
    // their argument, so one table serves the stores of all the tests.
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
             // This reader gives empty texts rather than none, so the names are quoted directly
             // and an office without settings shows as '' '' false.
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

// `reader` is a key of Readers(), and `expected` is the result in the form Show gives it, quotes
// included.
struct ReaderCase {
    const char* json;
    const char* reader;
    const char* expected;
};

TEST_F(UserConfigTest, EveryReaderGivesItsDefaultWithoutAFile) {
    const UserConfig config = Config();
    // at() throws for a key that kDefaults lacks, so a reader added to Readers() needs its default
    // there as well.
    for (const auto& [key, read] : Readers()) EXPECT_EQ(read(config), kDefaults.at(key)) << key;
    // The two list readers are not in the table, so their empty results are checked on their own.
    EXPECT_TRUE(config.ReadInstalls().empty());
    EXPECT_TRUE(config.ReadFirmOutputFolders().empty());
}

//! Each reader takes its key as the program's settings read it: every value as its text, so
//! "true" is a flag and "4" a number as true and 4 are, and names in any letter case.
TEST_F(UserConfigTest, ReadersTakeTheirKeysAsTheProgramsSettingsReadThem) {
    // Readers differ in how they treat blanks: " /ft " keeps them while a template loses them, and
    // a folder of blanks alone is none for FreeTabFolder but stays as it is for DefaultFolder.
    // FirmConcurrency takes 1 to 8, so 0, -1 and 9 give none; "4" counts as 4, but 4.0 and 4e0 are
    // not written as whole numbers and give none. Lists drop empty items and take 3 as the text
    // "3"; Selected also trims its items and keeps a repeated one.
    const ReaderCase cases[] = {
        {R"({"Saga": {"FreeTabFolder": " /ft "}})", "FreeTabFolder", "' /ft '"},
        {R"({"Saga": {"FreeTabFolder": "   "}})", "FreeTabFolder", "none"},
        {R"({"Saga": [{"FreeTabFolder": "/ft"}]})", "FreeTabFolder", "none"},
        {R"({"Output": {"DefaultFolder": "   "}})", "DefaultFolder", "'   '"},
        {R"({"Output": {"DefaultFolder": 5}})", "DefaultFolder", "'5'"},
        {R"({"Output": {"FileFormats": [" Pdf", "", 3, null, "Xlsx"]}})", "FileFormats", "[' Pdf''3''Xlsx']"},
        {R"({"Output": {"FileFormats": ["  "]}})", "FileFormats", "none"},
        {R"({"Output": {"FileFormats": []}})", "FileFormats", "none"},
        {R"({"Output": {"FileNameTemplate": "   "}})", "FileNameTemplate", "none"},
        {R"({"Output": {"FileNameTemplate": " {cod}_{an} "}})", "FileNameTemplate", "'{cod}_{an}'"},
        {R"({"output": {"filenametemplate": "{cod}_{an}"}})", "FileNameTemplate", "'{cod}_{an}'"},
        {R"({"Signature": {"SignPdfs": true}})", "SignPdfs", "true"},
        {R"({"Signature": {"SignPdfs": true}})", "VisibleStamp", "false"},
        {R"({"Signature": {"SignPdfs": "TRUE"}})", "SignPdfs", "true"},
        {R"({"Signature": {"SignPdfs": "yes"}})", "SignPdfs", "false"},
        // The reports' options: flags, whole numbers and texts; what their families make of them is
        // theirs to say.
        {R"({"Reports": {"SkipEmptyRegisters": false, "BalantaLayout": "nonsense", "OpFirstNumber": 12,
                          "Selected": ["rj"], "Ratio": 1.5, "List": [1], "Object": {"a": 1},
                          "Max": 9223372036854775807, "Over": 9223372036854775808, "Negative": -3}})",
         "Reports",
         "{BalantaLayout = nonsense, Max = 9223372036854775807, Negative = -3, OpFirstNumber = 12, "
         "Over = 9223372036854775808, Ratio = 1.5, SkipEmptyRegisters = false}"},
        {R"({"reports": {"skipEmptyRegisters": "False"}})", "Reports", "{skipEmptyRegisters = false}"},
        {R"({"Reports": ["SkipEmptyRegisters"]})", "Reports", "{}"},
        {R"({"Firms": {"HideBlocked": false}})", "HideBlocked", "false"},
        {R"({"FIRMS": {"hideblocked": "false"}})", "HideBlocked", "false"},
        {R"({"Run": {"FirmConcurrency": 8}})", "FirmConcurrency", "8"},
        {R"({"Run": {"FirmConcurrency": 1}})", "FirmConcurrency", "1"},
        {R"({"Run": {"FirmConcurrency": 9}})", "FirmConcurrency", "none"},
        {R"({"Run": {"FirmConcurrency": 0}})", "FirmConcurrency", "none"},
        {R"({"Run": {"FirmConcurrency": -1}})", "FirmConcurrency", "none"},
        {R"({"Run": {"FirmConcurrency": 4.0}})", "FirmConcurrency", "none"},
        {R"({"Run": {"FirmConcurrency": 4e0}})", "FirmConcurrency", "none"},
        {R"({"Run": {"FirmConcurrency": "4"}})", "FirmConcurrency", "4"},
        {R"({"Reports": {"Selected": [" balVerS ", "", 3, "balVerS"]}})", "Selected", "['balVerS''3''balVerS']"},
        {R"({"Reports": {"Selected": []}})", "Selected", "none"},
        {R"({"Reports": {"Selected": ["  ", " "]}})", "Selected", "none"},
        {R"({"AccountingCompany": {}})", "AccountingCompany", "'' '' false"},
        {R"({"AccountingCompany": {"Name": " Birou ", "AccountantName": 5, "AccountantNameOverridesSaga": "true"}})",
         "AccountingCompany", "' Birou ' '5' true"},
        {R"({"accountingcompany": {"accountantname": "Ana", "AccountantNameOverridesSaga": true}})",
         "AccountingCompany", "'' 'Ana' true"},
        {R"({"AccountingCompany": []})", "AccountingCompany", "'' '' false"},
        {"\xEF\xBB\xBF{\"Run\": {\"FirmConcurrency\": 5}}", "FirmConcurrency", "5"},
    };
    for (const auto& c : cases) {
        // Each case runs once in each copy with the other one absent. Without the removal, the
        // user's file left by the previous case would lie above the machine-wide file under test.
        for (const fs::path& file : {MachineFile(), UserFile()}) {
            fs::remove(MachineFile());
            fs::remove(UserFile());
            Write(file, c.json);
            EXPECT_EQ(Readers().at(c.reader)(Config()), c.expected) << c.json << " in " << file;
        }
    }
}

//! A copy written by hand after the README's examples, with comments and trailing commas or with
//! the names in other letters, reads as one written by the program, in either copy.
TEST_F(UserConfigTest, ACopyWrittenByHandReadsAsOneTheProgramWrote) {
    // The strictly written form is the reference: what the readers make of it is the expected
    // result for both handwritten forms below.
    const char* written = R"({"Run": {"FirmConcurrency": 5}, "Firms": {"HideBlocked": false},
                             "Output": {"FileNameTemplate": "{cod}-{raport}", "FileFormats": ["Pdf", "Csv"]}})";
    const char* by_hand[] = {
        "{\n  // the office's choices\n  \"Run\": {\"FirmConcurrency\": 5,},\n  /* as the README shows */\n"
        "  \"Firms\": {\"HideBlocked\": false},\n  \"Output\": {\"FileNameTemplate\": \"{cod}-{raport}\",\n"
        "             \"FileFormats\": [\"Pdf\", \"Csv\",],},\n}\n",
        R"({"run": {"firmconcurrency": 5}, "FIRMS": {"hideBlocked": false},
            "output": {"filenametemplate": "{cod}-{raport}", "fileFormats": ["Pdf", "Csv"]}})",
    };
    for (const fs::path& file : {MachineFile(), UserFile()}) {
        fs::remove(MachineFile());
        fs::remove(UserFile());
        Write(file, written);
        std::map<std::string, std::string> expected;
        for (const auto& [key, read] : Readers()) expected[key] = read(Config());
        // Two values are pinned to their numbers and letters. Otherwise the comparison would also
        // pass if all three forms read as the defaults.
        EXPECT_EQ(expected.at("FirmConcurrency"), "5");
        EXPECT_EQ(expected.at("FileNameTemplate"), "'{cod}-{raport}'");
        for (const char* text : by_hand) {
            Write(file, text);
            for (const auto& [key, read] : Readers())
                EXPECT_EQ(read(Config()), expected.at(key)) << key << " in " << text;
        }
    }
}

//! A copy that no reader can parse reads as none; the other copy still reads.
TEST_F(UserConfigTest, ACopyThatDoesNotParseReadsAsDefaults) {
    // In order: an array at the root, a byte sequence that is not valid UTF-8, a missing closing
    // brace, one key twice in different letter case, and an empty file. Four of them hold a
    // FirmConcurrency that could be read up to the error, yet none of it may show: a file counts
    // whole or not at all.
    const char* files[] = {
        R"([{"Run": {"FirmConcurrency": 5}}])",
        "{\"Run\": {\"FirmConcurrency\": 5}, \"Firms\": {\"HideBlocked\": false}, \"Name\": \"\xC3\x28\"}",
        R"({"Run": {"FirmConcurrency": 5}, "Firms": {"HideBlocked": false})",
        R"({"Run": {"FirmConcurrency": 2, "firmConcurrency": 3}, "Firms": {"HideBlocked": false}})",
        "",
    };
    for (const char* file : files) {
        // The machine-wide copy that the previous round wrote at its end has to go first, or its
        // template would be read where none is expected.
        fs::remove(MachineFile());
        Write(UserFile(), file);
        const UserConfig config = Config();
        for (const auto& [key, read] : Readers()) EXPECT_EQ(read(config), kDefaults.at(key)) << key << " in " << file;
        Write(MachineFile(), R"({"Output": {"FileNameTemplate": "{cod}"}})");
        EXPECT_EQ(Config().ReadFileNameTemplate(), "{cod}") << file;
    }
}

TEST_F(UserConfigTest, LayeredReadersTakeBothCopiesLeniently) {
    Write(MachineFile(), R"({"saga": {"installs": [{"Path": "/m1"}, {"Path": "/m2", "Product": "ps"},
                                                   {"Path": "/m3"}]}, // the office's three
                             "Output": {"FirmFolders": [{"Firm": "A|1", "Folder": "/a"}], "FileFormats": ["Pdf"],},})");
    // Lists are layered item by item, not replaced whole. The user's single item covers item 0 of
    // the machine-wide list, so /m1, /m2, /m3 under /u1 reads as /u1, /m2, /m3.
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
    // The per-key readers read the same file alike.
    EXPECT_EQ(Config().ReadFileFormats(), std::vector<std::string>{"Pdf"});
}

TEST_F(UserConfigTest, TheSagaFolderLeadsTheLayeredInstallations) {
    // The Saga folder takes the first place of the list, so /other, which stood there, is gone.
    // /main/ is the same root as the trimmed /main: it is not listed twice, and its product goes
    // to the first entry. What remains is /main with PartidaSimpla, then /third.
    Write(UserFile(), R"({"Saga": {"SagaFolder": " /main ", "Installs": [{"Path": "/other"}, {"Path": "/main/",
                         "Product": "PartidaSimpla"}, {"Path": "/third"}]}})");
    const auto installs = Config().ReadInstalls();
    ASSERT_EQ(installs.size(), 2u);
    EXPECT_EQ(installs[0], (connection::SagaInstall{"/main", models::SagaProduct::PartidaSimpla}));
    EXPECT_EQ(installs[1].path, "/third");
}

TEST_F(UserConfigTest, ALayeredReadOfAnUnusableFileGivesEmptyLists) {
    // The two lists differ only in the letter case of their name, which makes the key a duplicate
    // and the file unusable. Neither /u1 nor /u2 may be picked.
    Write(UserFile(), R"({"Saga": {"Installs": [{"Path": "/u1"}], "installs": [{"Path": "/u2"}]}})");
    EXPECT_TRUE(Config().ReadInstalls().empty());
    EXPECT_TRUE(Config().ReadFirmOutputFolders().empty());
}

TEST_F(UserConfigTest, TheMachineWideCopyOnlySetsWhatAUserMaySetForEveryone) {
    // The two copies complement each other: the one installation comes from the machine-wide copy,
    // whose Password beside it does not stop it from being read, and the one firm folder comes
    // from the user's.
    Write(MachineFile(), R"({"Saga": {"Installs": [{"Path": "/m1"}], "Password": "x"}})");
    Write(UserFile(), R"({"Output": {"FirmFolders": [{"Firm": "A|1", "Folder": "/a"}]}})");
    EXPECT_EQ(Config().ReadInstalls().size(), 1u);
    EXPECT_EQ(Config().ReadFirmOutputFolders().size(), 1u);
}

}  // namespace
}  // namespace tallyvane::app
