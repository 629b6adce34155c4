/*
 * Checks what the writers of UserConfig put into the two copies of appsettings.json and what they
 * leave alone. A test lays out the starting files it needs, saves through a store, and then looks
 * at the files' text as well as at what the readers give, because a value can read correctly while
 * it sits in the wrong copy. Comparisons of text rest on the writer's layout: CRLF line ends, an
 * indent of two spaces and no line end after the last brace. UserConfigTest works with the two
 * copies alone; UserConfigOverTheOfficeTest puts an administrator's file below them, for saves
 * whose outcome depends on what a lower layer gives.
 */
#include <gtest/gtest.h>

#include "app/settings/settings_file_refused_exception.h"
#include "app/settings/settings_file_writer.h"
#include "app/settings/user_config.h"
#include "app/settings/user_config_test_support.h"
#include "core/config/configuration_builder.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;

// The search minds letter case, which the tests of key names rely on: "saga" does not match a key
// written "Saga".
bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

TEST_F(UserConfigTest, UpdatingTheSagaFolderWithoutAFileWritesTheMachineCopyAlone) {
    // No product given: the installation's master is asked for it at the next start.
    Config().UpdateSagaFolder("/srv/saga");
    // The folder appears twice, as SagaFolder and as the first installation, which has no Product
    // key because none was given or saved. The comparison covers the whole file, so a setting
    // written at its default would show here too.
    EXPECT_EQ(Read(MachineFile()),
              "{\r\n  \"Saga\": {\r\n    \"SagaFolder\": \"/srv/saga\",\r\n    \"Installs\": [\r\n      {\r\n"
              "        \"Path\": \"/srv/saga\"\r\n      }\r\n    ]\r\n  }\r\n}");
    EXPECT_FALSE(fs::exists(UserFile()));
    // 02775 is 0775 plus the set-group-ID bit (02000): files made in the folder take the folder's
    // group, and with 0664 below, that group's other accounts can replace the copy.
    EXPECT_EQ(testing::FileMode(MachineFolder()), 02775u);
    EXPECT_EQ(testing::FileMode(MachineFile()) & 0777, 0664u);
    // The listing is compared whole, so a working file that the save left behind would fail the
    // test.
    EXPECT_EQ(testing::FolderNames(MachineFolder()), std::vector<std::string>{"appsettings.json"});
}

TEST_F(UserConfigTest, ValuesSuppliedAsTheyAreInEffectAreNotWritten) {
    // The signature flags at their defaults, as a window hands them back unchanged.
    Config().WriteSettings(SettingsUpdate{.saga_folder = "/s", .sign_pdfs = false, .visible_stamp = false});
    // The file exists because the Saga folder is new. The two flags equal what the layers give, so
    // not even their section is made.
    const std::string file = Read(MachineFile());
    EXPECT_FALSE(Contains(file, "Signature")) << file;
    EXPECT_FALSE(Contains(file, "Output")) << file;
    EXPECT_FALSE(Contains(file, "Reports")) << file;
}

//! What the administrator's file gives (the install folder's appsettings.Local.json, /etc/tallyvane
//! through its link) and a store that reads it below the two copies, as a program of `user_file`'s
//! account would.
class UserConfigOverTheOfficeTest : public UserConfigTest {
protected:
    std::filesystem::path Fixed() const { return dir_ / "etc" / "appsettings.json"; }
    // The administrator's file is the only fixed layer and the TALLYVANE_ variables are off.
    // Stores for two accounts differ in `user_file` alone and share the other two files.
    UserConfig ConfigOf(const std::filesystem::path& user_file) const {
        return UserConfig({MachineFile(), user_file, {Fixed()}, false}, log_.Logger());
    }
    // Hides the base class's Config, so that a test of this fixture which calls Config() gets the
    // store with the administrator's file below the copies.
    UserConfig Config() const { return ConfigOf(UserFile()); }
};

TEST_F(UserConfigOverTheOfficeTest, ASaveThatChangesNothingWritesNothing) {
    // Laid out by hand, as no writer lays it out: a rewrite would show.
    const std::string office =
        R"({"Saga":{"SagaFolder":"/srv/saga","Installs":[{"Path":"/srv/saga"}]},)"
        R"("Output":{"FileFormats":["Xlsx"]},"Reports":{"Selected":["rj"]},"Run":{"FirmConcurrency":2}})";
    // The office name comes from this file alone. The save below hands it back as read, and it
    // must not be copied into the machine-wide file, where it would cover a later change of the
    // administrator's.
    Write(Fixed(), R"({"Saga": {"Port": 3060}, "AccountingCompany": {"Name": "Cabinet Delta"}})");
    Write(MachineFile(), office);
    const UserConfig config = Config();
    // Every value as the layers give it, the defaults and the administrator's office included.
    config.WriteSettings(SettingsUpdate{.saga_folder = "/srv/saga",
                                        .default_output_folder = config.ReadOutputFolder(),
                                        .file_formats = config.ReadFileFormats(),
                                        .sign_pdfs = false,
                                        .visible_stamp = false,
                                        .accounting_company = config.ReadAccountingCompany(),
                                        .file_name_template = config.ReadFileNameTemplate(),
                                        .hide_blocked_firms = true,
                                        .report_options = config.ReadReportOptions()});
    // The other two writers are held to the same rule: "rj", 2 and /srv/saga are what the
    // machine-wide copy already holds, so neither call may write.
    config.UpdateRunPreferences({"rj"}, 2);
    config.UpdateSagaFolder("/srv/saga");
    EXPECT_EQ(Read(MachineFile()), office);
    EXPECT_FALSE(fs::exists(UserFile()));
}

//! The product the program asked of the administrator's installation is recorded, and that alone.
TEST_F(UserConfigOverTheOfficeTest, TheProductAskedOfAnInstallationIsRecorded) {
    Write(Fixed(), R"({"Saga": {"SagaFolder": "/srv/saga", "Port": 3060}})");
    fs::create_directories(MachineFolder());
    // The first installation is also the Saga folder. It equals the administrator's SagaFolder, so
    // that key stays out of the copy, and the product, which no layer gives yet, is what makes the
    // list worth writing.
    Config().UpdateInstalls({{"/srv/saga", models::SagaProduct::PartidaSimpla}});
    EXPECT_EQ(Read(MachineFile()),
              "{\r\n  \"Saga\": {\r\n    \"Installs\": [\r\n      {\r\n"
              "        \"Path\": \"/srv/saga\",\r\n        \"Product\": \"PartidaSimpla\"\r\n"
              "      }\r\n    ]\r\n  }\r\n}");
    // The folder comes from the administrator's file and the product from the machine-wide copy;
    // the reader joins them because the paths name the same root.
    EXPECT_EQ(Config().ReadInstalls().front(),
              (connection::SagaInstall{"/srv/saga", models::SagaProduct::PartidaSimpla}));
    EXPECT_FALSE(fs::exists(UserFile()));
}

TEST_F(UserConfigOverTheOfficeTest, TheOutputFolderIsTheSavingAccountsAlone) {
    // The user file of a second account, which is never written. A store over it shows what the
    // saving account's choice does to everyone else.
    const std::filesystem::path other = dir_ / "other" / "appsettings.json";
    const struct {
        const char* name;
        const char* fixed;      // the administrator's file
        const char* machine;    // nullptr: none
        const char* own;        // nullptr: none
        const char* saved;      // the folder the account saves
        const char* own_after;  // nullptr: his copy holds no folder (or there is none)
        const char* others;     // what another account of the computer reads
    } cases[] = {
        {"no folder anywhere", "{}", nullptr, nullptr, "/home/ana/Rapoarte", "/home/ana/Rapoarte", nullptr},
        {"over the office's hand-written folder", "{}", R"({"Output": {"DefaultFolder": "/srv/office"}})", nullptr,
         "/home/ana/Rapoarte", "/home/ana/Rapoarte", "/srv/office"},
        {"over the administrator's folder", R"({"Output": {"DefaultFolder": "/srv/etc"}})", "{}",
         R"({"Output": {"DefaultFolder": "/home/ana/Vechi"}})", "/home/ana/Rapoarte", "/home/ana/Rapoarte", "/srv/etc"},
        // Back to the office's: his copy lets it show through, and a later change of it applies.
        {"back to the office's", "{}", R"({"Output": {"DefaultFolder": "/srv/office"}})",
         R"({"Output": {"DefaultFolder": "/home/ana/Rapoarte"}})", "/srv/office", nullptr, "/srv/office"},
        {"back to the administrator's", R"({"Output": {"DefaultFolder": "/srv/etc"}})", nullptr,
         R"({"Output": {"DefaultFolder": "/home/ana/Rapoarte"}})", "/srv/etc", nullptr, "/srv/etc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders go, not just the files, so the rows without a copy also check the save that
        // has to make the user's folder.
        fs::remove_all(dir_ / "machine");
        fs::remove_all(dir_ / "user");
        Write(Fixed(), c.fixed);
        if (c.machine != nullptr) Write(MachineFile(), c.machine);
        if (c.own != nullptr) Write(UserFile(), c.own);
        // An absent file counts as empty text, so one comparison after the save covers both "not
        // changed" and "not made".
        const std::string machine_before = fs::exists(MachineFile()) ? Read(MachineFile()) : "";
        // An empty Saga folder with the flags at their defaults leaves the output folder as the
        // one value this save can change.
        Config().WriteSettings(SettingsUpdate{.saga_folder = "",
                                              .default_output_folder = std::string(c.saved),
                                              .sign_pdfs = false,
                                              .visible_stamp = false});
        // The account reads the folder it saved in each case, whether that now comes from its own
        // copy or shows through from a lower layer.
        EXPECT_EQ(Config().ReadOutputFolder(), c.saved);
        // The office's copy is not touched, nor made.
        EXPECT_EQ(fs::exists(MachineFile()) ? Read(MachineFile()) : "", machine_before);
        if (c.own_after != nullptr) {
            // The whole text is compared: the account's copy holds the folder and nothing taken
            // over from the other layers.
            EXPECT_EQ(Read(UserFile()), std::string("{\r\n  \"Output\": {\r\n    \"DefaultFolder\": \"") + c.own_after +
                                            "\"\r\n  }\r\n}");
            // A copy made for it is the account's alone.
            if (c.own == nullptr) EXPECT_EQ(testing::FileMode(UserFile()) & 0777, 0600u);
        } else if (fs::exists(UserFile())) {
            EXPECT_FALSE(Contains(Read(UserFile()), "DefaultFolder")) << Read(UserFile());
        }
        // With the administrator's /srv/etc and the account's own /home/ana/Rapoarte, the other
        // account still reads /srv/etc; where no shared layer has a folder it reads none.
        EXPECT_EQ(ConfigOf(other).ReadOutputFolder(),
                  c.others == nullptr ? std::nullopt : std::optional<std::string>(c.others));
        EXPECT_FALSE(fs::exists(other));
    }
}

TEST_F(UserConfigOverTheOfficeTest, AValueChangedToTheAdministratorsLeavesTheCopies) {
    Write(Fixed(), R"({"Output": {"FileFormats": ["Xlsx"]}, "Firms": {"HideBlocked": false}})");
    Write(MachineFile(), R"({"Output": {"FileFormats": ["Csv"]}, "Firms": {"HideBlocked": true}})");
    Write(UserFile(), R"({"Output": {"FileFormats": ["Csv"]}})");
    // The saved values equal the administrator's, so they have to leave both copies. A "Csv" left
    // in either one would lie above the administrator's "Xlsx" and undo the save.
    Config().WriteSettings(SettingsUpdate{
        .saga_folder = "", .file_formats = std::vector<std::string>{"Xlsx"}, .hide_blocked_firms = false});
    for (const auto& file : {MachineFile(), UserFile()}) {
        EXPECT_FALSE(Contains(Read(file), "FileFormats")) << Read(file);
        EXPECT_FALSE(Contains(Read(file), "HideBlocked")) << Read(file);
    }
    // So the administrator's next change applies.
    Write(Fixed(), R"({"Output": {"FileFormats": ["Json"]}})");
    EXPECT_EQ(Config().ReadFileFormats(), std::vector<std::string>{"Json"});
    // The administrator's new file no longer mentions the flag, so true is the program's default
    // showing through. A false left in either copy would be read instead.
    EXPECT_TRUE(Config().ReadHideBlockedFirms());

    // A default over another value of the administrator's is written, so that it applies.
    Write(Fixed(), R"({"Firms": {"HideBlocked": false}})");
    // True is the default, yet leaving it out would let the administrator's false apply. What
    // decides is the value the lower layers give, not the program's default alone.
    Config().WriteSettings(SettingsUpdate{.saga_folder = "", .hide_blocked_firms = true});
    EXPECT_TRUE(Config().ReadHideBlockedFirms());
    EXPECT_TRUE(Contains(Read(MachineFile()), "\"HideBlocked\": true")) << Read(MachineFile());
    // And so in the only copy of an account without the machine-wide one.
    const UserConfig alone({std::nullopt, dir_ / "alone" / "appsettings.json", {Fixed()}, false}, log_.Logger());
    alone.WriteSettings(SettingsUpdate{.saga_folder = "", .hide_blocked_firms = true});
    EXPECT_TRUE(alone.ReadHideBlockedFirms());
}

TEST_F(UserConfigTest, ValuesNotSuppliedAreReReadOrLeftOut) {
    Write(MachineFile(), R"({"Saga": {"SagaFolder": "/s", "Installs": [{"Path": "/s"}, {"Path": "/t"}],
                                      "FreeTabFolder": "/ft", "Server": "db.example", "Password": "secret"},
                             "Output": {"DefaultFolder": "/out", "FirmFolders": [{"Firm": "A|1", "Folder": "/a"}]},
                             "Reports": {"Selected": ["rj"], "OpFirstNumber": 12, "ActivitySessionGapMinutes": 15,
                                         "SkipEmptyPayroll": false},
                             "Run": {"FirmConcurrency": 3}, "Logging": {"FileFolder": "/logs"}, "Other": 1})");
    // The flag changes from its default true to false, which forces a rewrite of the file. The
    // concurrency 0 lies outside 1 to 8, so it counts as not given and the stored 3 stays.
    Config().WriteSettings(SettingsUpdate{.saga_folder = "/s", .firm_concurrency = 0, .hide_blocked_firms = false});
    const UserConfig config = Config();
    EXPECT_EQ(config.ReadInstalls().size(), 2u);
    EXPECT_EQ(config.ReadFirmOutputFolders().size(), 1u);
    EXPECT_EQ(config.ReadSelectedReports(), std::vector<std::string>{"rj"});
    EXPECT_EQ(config.ReadFirmConcurrency(), 3);
    // The reports' options, whichever family reads them, in the order the settings give them: by name.
    EXPECT_EQ(config.ReadReportOptions(), (reports::ReportOptions{{"ActivitySessionGapMinutes", std::int64_t{15}},
                                                                  {"OpFirstNumber", std::int64_t{12}},
                                                                  {"SkipEmptyPayroll", false}}));
    EXPECT_EQ(config.ReadFreeTabFolder(), "/ft");
    // Not supplied, the account has no folder of its own; the office's stays the office's.
    EXPECT_EQ(config.ReadOutputFolder(), "/out");
    EXPECT_FALSE(fs::exists(UserFile()));
    // The machine-wide copy keeps only what a user may set for everyone.
    const std::string file = Read(MachineFile());
    // The file started with these keys. The rewrite takes the shared settings over and leaves the
    // connection keys and the other sections out, and the password's value is searched for as well
    // as its name.
    for (const char* gone : {"Server", "Password", "secret", "Logging", "Other"}) {
        EXPECT_FALSE(Contains(file, gone)) << gone;
    }
}

TEST_F(UserConfigTest, OutOfRangeValuesKeepWhatIsStoredOrDisappear) {
    // `key` is looked at only in rows whose `expected_part` is null. The rows cover numbers out of
    // range (9 over a stored 5 leaves 5; 0 over nothing makes no section), stored values no reader
    // accepts, which a save of other settings does not touch, and texts that are trimmed before
    // writing, such as " data:x " to "data:x".
    const struct {
        const char* stored;
        SettingsUpdate update;
        const char* expected_part;  // nullptr: the key is not in the file
        const char* key;
    } cases[] = {
        {R"({"Run": {"FirmConcurrency": 5}})",
         {.saga_folder = "/s", .firm_concurrency = 9},
         "\"FirmConcurrency\": 5",
         "FirmConcurrency"},
        {R"({})", {.saga_folder = "/s", .firm_concurrency = 0}, nullptr, "\"Run\""},
        // A value no reader takes is no change of this save: it stays as the file has it.
        {R"({"Run": {"FirmConcurrency": 12}})", {.saga_folder = "/s"}, "\"FirmConcurrency\": 12", "x"},
        {R"({})", {.saga_folder = "/s", .firm_concurrency = 8}, "\"FirmConcurrency\": 8", "FirmConcurrency"},
        // Report options given replace those stored, an empty set of them included.
        {R"({"Reports": {"OpFirstNumber": 3}})",
         {.saga_folder = "/s", .report_options = reports::ReportOptions{}},
         nullptr,
         "OpFirstNumber"},
        {R"({"Reports": {"OpFirstNumber": 3}})",
         {.saga_folder = "/s", .report_options = reports::ReportOptions{{"SkipEmptyRegisters", false}}},
         "\"Reports\": {\r\n    \"SkipEmptyRegisters\": false\r\n  }",
         "x"},
        {R"({})",
         {.saga_folder = "/s", .hide_blocked_firms = false},
         "\"Firms\": {\r\n    \"HideBlocked\": false\r\n  }",
         "x"},
        {R"({})", {.saga_folder = "/s", .file_name_template = " {firma}_{raport}_{perioada} "}, nullptr, "Template"},
        {R"({"Reports": {"NirFiles": "bogus"}})", {.saga_folder = "/s"}, "\"NirFiles\": \"bogus\"", "x"},
        {R"({})",
         {.saga_folder = "/s",
          .accounting_company = models::AccountingCompanyInfo{.accountant_name_overrides_saga = true}},
         nullptr,
         "AccountingCompany"},
        {R"({})",
         {.saga_folder = "/s", .accounting_company = models::AccountingCompanyInfo{.logo_data_uri = " data:x "}},
         "\"AccountingCompany\": {\r\n    \"LogoDataUri\": \"data:x\"\r\n  }",
         "x"},
    };
    // Each row overwrites the machine-wide file, and no row saves an output folder, so the result
    // can be looked for in that one file.
    for (const auto& c : cases) {
        Write(MachineFile(), c.stored);
        Config().WriteSettings(c.update);
        const std::string file = Read(MachineFile());
        if (c.expected_part != nullptr) {
            EXPECT_TRUE(Contains(file, c.expected_part)) << c.stored << "\n" << file;
        } else {
            EXPECT_FALSE(Contains(file, c.key)) << c.stored << "\n" << file;
        }
    }
}

TEST_F(UserConfigTest, EveryWrittenValueReadsBack) {
    // The values differ from the program's defaults on purpose: one that equals its default would
    // not be written, and would read back correctly even if the writer lost it.
    const SettingsUpdate update{
        .saga_folder = "/srv/saga",
        .default_output_folder = "/out",
        .file_formats = std::vector<std::string>{"Pdf", "Xlsx", "Json"},
        .sign_pdfs = true,
        .visible_stamp = true,
        .accounting_company = models::AccountingCompanyInfo{.name = "Biroul „Ștefan” & Co",
                                                            .accountant_name = "Ana Pop",
                                                            .accountant_name_overrides_saga = true,
                                                            .accent_color = "#112233"},
        .file_name_template = "{cod}_{raport}",
        .installs = std::vector<SavedInstall>{{"/srv/saga/", models::SagaProduct::PartidaSimpla},
                                              {"/srv/ps", models::SagaProduct::PartidaSimpla}},
        .firm_output_folders = std::vector<output::FirmOutputFolder>{{"/SRV/SAGA|0001", "Alfa", "/out/alfa"}},
        .selected_reports = std::vector<std::string>{"balVerS", "plancont"},
        .firm_concurrency = 6,
        .hide_blocked_firms = false,
        .report_options = reports::ReportOptions{{"BalantaLayout", std::string("SolduriInitialeSumeTotale")},
                                                 {"OpFirstNumber", std::int64_t{41}},
                                                 {"SkipEmptyRegisters", false}},
    };
    Config().WriteSettings(update);
    const UserConfig config = Config();
    const auto installs = config.ReadInstalls();
    ASSERT_EQ(installs.size(), 2u);
    // The list gave /srv/saga/ and the Saga folder is /srv/saga. They are one installation, read
    // back without the closing slash and not listed twice.
    EXPECT_EQ(installs[0], (connection::SagaInstall{"/srv/saga", models::SagaProduct::PartidaSimpla}));
    EXPECT_EQ(installs[1], (connection::SagaInstall{"/srv/ps", models::SagaProduct::PartidaSimpla}));
    // This value takes another path than the others: the output folder is written to the account's
    // own copy, and the store joins the two files again.
    EXPECT_EQ(config.ReadOutputFolder(), "/out");
    EXPECT_EQ(config.ReadFileFormats(), update.file_formats);
    EXPECT_TRUE(config.ReadSignatureBool("SignPdfs"));
    EXPECT_TRUE(config.ReadSignatureBool("VisibleStamp"));
    EXPECT_EQ(config.ReadAccountingCompany(), *update.accounting_company);
    EXPECT_EQ(config.ReadFileNameTemplate(), "{cod}_{raport}");
    EXPECT_EQ(config.ReadFirmOutputFolders(), *update.firm_output_folders);
    EXPECT_EQ(config.ReadSelectedReports(), update.selected_reports);
    EXPECT_EQ(config.ReadFirmConcurrency(), 6);
    EXPECT_FALSE(config.ReadHideBlockedFirms());
    EXPECT_EQ(config.ReadReportOptions(), *update.report_options);
    EXPECT_TRUE(Contains(Read(MachineFile()), R"(\u0218tefan\u201D \u0026 Co)"));
}

TEST_F(UserConfigTest, EveryWriteKeepsWhatItDoesNotManageByteForByte) {
    // The user's own file, with the connection keys the layered settings read from it, a report
    // option a later version reads and a section no window edits.
    const std::string saga_keys =
        "    \"Server\": \"db.office\",\r\n    \"Port\": 3051,\r\n    \"Password\": \"p\\u0103s \\\"x\\\"\"";
    // The array on one line is deliberate: the writer's own layout puts items on lines of their
    // own, so laying this section out again would change its text.
    const std::string email = "\"Email\": {\r\n    \"Host\": \"smtp.office\",\r\n    \"Ports\": [587, 465]\r\n  }";
    // Built from the same strings that are searched for afterwards, so a changed escape, blank or
    // line end in the kept parts fails the test.
    const std::string own =
        "{\r\n  \"Saga\": {\r\n    \"SagaFolder\": \"/a\",\r\n    \"Installs\": [{\"Path\": \"/a\"}],\r\n" + saga_keys +
        "\r\n  },\r\n  \"Reports\": {\"Selected\": [\"rj\"], \"SkipEmptyPayroll\": false, "
        "\"Future\": {\"A\": 1.50}},\r\n  " +
        email + "\r\n}";
    // Per-user alone, and with a machine-wide copy that the write mirrors into the user's own.
    for (const bool machine : {false, true}) {
        SCOPED_TRACE(machine);
        fs::remove_all(dir_ / "machine");
        Write(UserFile(), own);
        const UserConfig config = machine ? Config() : UserConfig({std::nullopt, UserFile()}, log_.Logger());
        // Two saves in a row: the second one starts from what the first wrote, so a kept part has
        // to survive being read and written twice.
        config.UpdateRunPreferences({"balVerS"}, 3);
        config.UpdateSagaFolder("/b");
        const std::string file = Read(UserFile());
        EXPECT_TRUE(Contains(file, saga_keys)) << file;
        EXPECT_TRUE(Contains(file, email)) << file;
        // The number is kept as text. Passing it through a floating-point value would turn 1.50
        // into 1.5.
        EXPECT_TRUE(Contains(file, "\"Future\": {\"A\": 1.50}")) << file;
        EXPECT_EQ(config.ReadReportOptions().Flag("SkipEmptyPayroll"), false);
        EXPECT_EQ(config.ReadSelectedReports(), std::vector<std::string>{"balVerS"});
        EXPECT_EQ(config.ReadFirmConcurrency(), 3);
        EXPECT_EQ(config.ReadInstalls().front().path, "/b");
        // The settings read as at the next start.
        config::ConfigurationBuilder layers;
        layers.AddJsonFile(UserFile());
        const auto saga = layers.Build().GetSection("Saga");
        EXPECT_EQ(saga["Password"], "p\u0103s \"x\"");
        EXPECT_EQ(saga["Port"], "3051");
        EXPECT_EQ(saga["SagaFolder"], "/b");
    }
}

TEST_F(UserConfigTest, TheUsersOwnSettingsApplyAboveTheOfficesAndNoWriteDropsOrSharesThem) {
    Write(MachineFile(), R"({"Saga": {"SagaFolder": "/srv/saga", "Installs": [{"Path": "/srv/saga"}]},
                             "Output": {"DefaultFolder": "/office", "FileNameTemplate": "{cod}_{raport}"},
                             "Reports": {"Selected": ["rj"]}, "Firms": {"HideBlocked": false}})");
    // His own template and browser, and a setting he holds as the office does (as a mirror wrote it).
    Write(UserFile(), R"({"Saga": {"Password": "p"}, "Output": {"FileNameTemplate": "{firma}-{raport}-{perioada}"},
                          "Reports": {"SintezaBrowserPath": "/opt/browser/chrome"}, "Firms": {"HideBlocked": false}})");
    // Run after each step with the template the user should have by then. That template must
    // differ from the office's {cod}_{raport}, because the lambda requires one to be absent from
    // the shared file and the other to be present.
    const auto reads_his_own = [this](const std::string& file_name_template) {
        const UserConfig config = Config();
        EXPECT_EQ(config.ReadFileNameTemplate(), file_name_template);
        EXPECT_EQ(config.ReadReportOptions().Text("SintezaBrowserPath"), "/opt/browser/chrome");
        const std::string own = Read(UserFile());
        EXPECT_TRUE(Contains(own, "\"FileNameTemplate\": \"" + file_name_template + "\"")) << own;
        EXPECT_TRUE(Contains(own, "\"SintezaBrowserPath\": \"/opt/browser/chrome\"")) << own;
        EXPECT_TRUE(Contains(own, "\"Password\": \"p\"")) << own;
        // Nothing of his own reaches the office's copy, which keeps its template.
        const std::string shared = Read(MachineFile());
        EXPECT_FALSE(Contains(shared, "/opt/browser")) << shared;
        EXPECT_FALSE(Contains(shared, file_name_template)) << shared;
        EXPECT_TRUE(Contains(shared, "\"FileNameTemplate\": \"{cod}_{raport}\"")) << shared;
    };
    EXPECT_EQ(Config().ReadOutputFolder(), "/office");  // what he does not hold is the office's
    reads_his_own("{firma}-{raport}-{perioada}");

    // A run starting.
    Config().UpdateRunPreferences({"balVerS"}, 2);
    reads_his_own("{firma}-{raport}-{perioada}");
    // The user's copy holds no report selection, so nothing lies above the machine-wide copy and
    // the run's choice can go there.
    EXPECT_EQ(Config().ReadSelectedReports(), std::vector<std::string>{"balVerS"});
    EXPECT_EQ(Config().ReadFirmConcurrency(), 2);
    // His copy gains neither the values the run changed nor the office's values he does not hold.
    // Once copied there, they would hide later changes of the office's.
    for (const char* gained : {"Selected", "FirmConcurrency", "DefaultFolder", "Installs"}) {
        EXPECT_FALSE(Contains(Read(UserFile()), gained)) << gained;
    }

    // The settings window saving a new template, another output folder and the default for the flag
    // both copies held alike: his template stays his, and so does the folder; the flag is the office's.
    const auto save = [this](std::optional<std::string> file_name_template) {
        const UserConfig config = Config();
        // The options go back exactly as read, his own browser path among them. The writer has to
        // see that the value is unchanged and leave it in his copy instead of moving it to the
        // office's.
        config.WriteSettings(SettingsUpdate{.saga_folder = "/srv/saga",
                                            .default_output_folder = "/office2",
                                            .file_name_template = std::move(file_name_template),
                                            .hide_blocked_firms = true,
                                            .report_options = config.ReadReportOptions()});
    };
    save("{cod}-{perioada}");
    reads_his_own("{cod}-{perioada}");
    EXPECT_EQ(Config().ReadOutputFolder(), "/office2");
    EXPECT_TRUE(Contains(Read(UserFile()), "\"DefaultFolder\": \"/office2\""));
    // The closing quote belongs to the search: it tells the office's /office from the /office2
    // just saved.
    EXPECT_TRUE(Contains(Read(MachineFile()), "\"DefaultFolder\": \"/office\""));
    EXPECT_TRUE(Config().ReadHideBlockedFirms());
    // Both copies held false. The new value is the program's default, so the machine-wide copy
    // simply loses the key, while the user's copy has true written out.
    EXPECT_FALSE(Contains(Read(MachineFile()), "HideBlocked"));
    EXPECT_TRUE(Contains(Read(UserFile()), "\"HideBlocked\": true"));
    // His template back at the default: the default, not the office's.
    save(std::nullopt);
    reads_his_own(std::string(SettingsFileWriter::kDefaultFileNameTemplate));
}

TEST_F(UserConfigTest, ASectionWrittenInOtherLetterCaseIsMergedNotRepeated) {
    Write(UserFile(), R"({"saga": {"sagafolder": "/a", "Password": "x"}, "REPORTS": {"selected": ["rj"]}})");
    const UserConfig config({std::nullopt, UserFile()}, log_.Logger());
    // Only the folder changes, but the keys it touches exist in other letter case. Adding "Saga"
    // beside "saga" would give one section twice, and the layered settings refuse such a file.
    config.UpdateSagaFolder("/b");
    const std::string file = Read(UserFile());
    // The closing quote makes this match a key that ends in lower-case "saga", so the section must
    // now carry the writer's spelling.
    EXPECT_FALSE(Contains(file, "saga\"")) << file;
    EXPECT_FALSE(Contains(file, "sagafolder")) << file;
    EXPECT_FALSE(Contains(file, "REPORTS")) << file;
    // Read as the next start reads it: one key each, no duplicate for the parser to refuse.
    config::ConfigurationBuilder layers;
    layers.AddJsonFile(UserFile());
    const auto settings = layers.Build();
    // The password was under "saga" and is found under the renamed section: merging moves the keys
    // the save does not manage along with the others.
    EXPECT_EQ(settings["Saga:Password"], "x");
    EXPECT_EQ(settings["Saga:SagaFolder"], "/b");
}

TEST_F(UserConfigTest, UpdatingTheSagaFolderKeepsEverythingElse) {
    Write(MachineFile(), R"({"Saga": {"SagaFolder": "/a", "Installs": [{"Path": "/a"},
                             {"Path": "/b", "Product": "PartidaSimpla"}, {"Path": "/c"}]},
                             "Output": {"DefaultFolder": "/out"}, "Reports": {"Selected": ["rj"]},
                             "Firms": {"HideBlocked": false}})");
    // No product is given, so the one saved for /b is kept. /b takes the first place from /a and
    // leaves its old one, so /a, /b, /c becomes /b, /c.
    Config().UpdateSagaFolder("/b");
    const UserConfig config = Config();
    const auto installs = config.ReadInstalls();
    ASSERT_EQ(installs.size(), 2u);
    EXPECT_EQ(installs[0], (connection::SagaInstall{"/b", models::SagaProduct::PartidaSimpla}));
    EXPECT_EQ(installs[1].path, "/c");
    EXPECT_EQ(config.ReadOutputFolder(), "/out");
    EXPECT_EQ(config.ReadSelectedReports(), std::vector<std::string>{"rj"});
    EXPECT_FALSE(config.ReadHideBlockedFirms());
}

TEST_F(UserConfigTest, RunPreferences) {
    // Nothing to update without a file or without an installation in it.
    Config().UpdateRunPreferences({"rj"}, 4);
    EXPECT_FALSE(fs::exists(MachineFile()));
    Write(MachineFile(), R"({"Output": {"DefaultFolder": "/out"}})");
    // A file without an installation is left as it is, byte for byte, although it holds another
    // setting.
    Config().UpdateRunPreferences({"rj"}, 4);
    EXPECT_EQ(Read(MachineFile()), R"({"Output": {"DefaultFolder": "/out"}})");

    Write(MachineFile(), R"({"Saga": {"Installs": [{"Path": "/a"}]}, "Reports": {"Selected": ["rj"]},
                             "Output": {"DefaultFolder": "/out"}})");
    // An empty list of reports does not clear the stored selection; the concurrency of the same
    // call is still saved.
    Config().UpdateRunPreferences({}, 4);
    EXPECT_EQ(Config().ReadSelectedReports(), std::vector<std::string>{"rj"});
    EXPECT_EQ(Config().ReadFirmConcurrency(), 4);
    Config().UpdateRunPreferences({"balVerS", "plancont"}, 2);
    EXPECT_EQ(Config().ReadSelectedReports(), (std::vector<std::string>{"balVerS", "plancont"}));
    EXPECT_EQ(Config().ReadFirmConcurrency(), 2);
    EXPECT_EQ(Config().ReadOutputFolder(), "/out");
    EXPECT_EQ(Config().ReadInstalls().front().path, "/a");
}

TEST_F(UserConfigTest, AFileTheStrictReaderCannotReadIsNeverRewrittenFromDefaults) {
    // The comment and the trailing commas are accepted by the readers but not by the strict read
    // before a rewrite. A save that went on regardless would lose what the office wrote by hand.
    const std::string hand_edited = R"({
  // the office's server
  "Saga": {"SagaFolder": "/a", "Installs": [{"Path": "/a"}]},
  "Output": {"DefaultFolder": "/out",},
  "Reports": {"Selected": ["rj"]},
})";
    for (const auto& file : {MachineFile(), UserFile()}) {
        fs::remove_all(dir_ / "machine");
        fs::remove_all(dir_ / "user");
        // Written first as a valid copy and then, in the first round, replaced by the handwritten
        // text. In the second round it stays valid, so the refusal has to come from the user's
        // file alone.
        Write(MachineFile(), R"({"Saga": {"SagaFolder": "/a"}})");
        Write(file, hand_edited);
        try {
            Config().UpdateSagaFolder("/b");
            // Ends the test at once, so the checks after the catch run only once the refusal has
            // been seen.
            FAIL() << "the update was not refused";
        } catch (const SettingsFileRefusedException& error) {
            // The exception has to name the copy that cannot be read, not the one the writer would
            // replace first.
            EXPECT_EQ(error.Path(), file);
            EXPECT_TRUE(Contains(error.what(), "nu a fost rescris"));
        }
        EXPECT_EQ(Read(file), hand_edited);
        // The same refusal inside a noexcept method: it must not escape, because an exception
        // leaving the method would end the process. The file stays unchanged and the refusal goes
        // to the log.
        Config().UpdateRunPreferences({"balVerS"}, 3);
        EXPECT_EQ(Read(file), hand_edited);
    }
    // Two rounds with one refused run update in each give at least two warnings. These are the
    // only trace of the failure, since the method returns nothing.
    EXPECT_GE(log_.Count(spdlog::level::warn, "was refused"), 2);
}

TEST_F(UserConfigTest, AnEmptyFileHasNothingToLose) {
    // An empty file does not parse either, but there is no setting in it that a rewrite could
    // lose, so the save goes ahead instead of being refused.
    Write(MachineFile(), "");
    Config().UpdateSagaFolder("/a");
    EXPECT_EQ(Config().ReadInstalls().size(), 1u);
}

}  // namespace
}  // namespace tallyvane::app
