/*
 * Pins the exact text that SettingsFileWriter produces, mostly by comparing whole files, so a
 * change in member order, indent, line ends or escaping fails here. The tests go from a file
 * written from content alone, through the leaving out of defaults, to a rewrite that merges a
 * replaced file and to the part shared by everyone on the machine. Each test builds its own
 * content and shares only the Lines helper with the others. The rewrites here use the default
 * member sources.
 */
#include "app/settings/settings_file_writer.h"

#include <gtest/gtest.h>

namespace tallyvane::app {
namespace {

//! The lines joined with CR LF, as the file has them.
std::string Lines(std::initializer_list<std::string_view> lines) {
    // The separator goes before each line once there is text, so nothing follows the last brace,
    // just as the writer leaves it. An empty first line would get no separator after it.
    std::string text;
    for (const auto line : lines) {
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return text;
}

// SagaFolder and Installs are added without a condition, which is why this section remains. The
// other sections end up with no members and are dropped before they reach the root.
TEST(SettingsFileWriter, TheSmallestFileHoldsTheSagaSectionAlone) {
    SettingsFileContent content;
    content.saga_folder = "/srv/saga";
    content.installs = {{"/srv/saga", models::SagaProduct::ContabilitateFinanciara}};
    const std::string expected = Lines({
        R"({)",
        R"(  "Saga": {)",
        R"(    "SagaFolder": "/srv/saga",)",
        R"(    "Installs": [)",
        R"(      {)",
        R"(        "Path": "/srv/saga",)",
        R"(        "Product": "ContabilitateFinanciara")",
        R"(      })",
        R"(    ])",
        R"(  })",
        R"(})",
    });
    EXPECT_EQ(SettingsFileWriter::Serialize(content), expected);
}

TEST(SettingsFileWriter, EverySectionInItsOrderWithHtmlSafeEscapes) {
    SettingsFileContent content;
    content.saga_folder = "";
    // Folders are written with their outer blanks, while the file name template and the office's
    // texts below are trimmed first. The expected text shows both treatments.
    content.free_tab_folder = " /srv/FreeTab ";
    content.default_output_folder = "  /out  ";
    content.file_formats = std::vector<std::string>{"Pdf", " Xlsx"};
    content.file_name_template = "  {cod}_{raport}  ";
    // The second firm's name is blank, so its entry has only Firm and Folder.
    content.firm_output_folders = {{"/SRV/SAGA|0001", "Alfa & Beta <SRL>", "/out/alfa"}, {"K|2", " ", "/out/k"}};
    // Setting one signature flag writes both: VisibleStamp is unset here and comes out as false.
    content.sign_pdfs = true;
    // The blank phone is left out, and so are the fields not set here; the tab in the accountant's
    // name becomes the short escape \t.
    content.accounting_company = models::AccountingCompanyInfo{.name = " Biroul „Ș” ",
                                                               .cif = "RO123",
                                                               .phone = "  ",
                                                               .accountant_name = "Ana\tPop",
                                                               .accountant_name_overrides_saga = true,
                                                               .logo_data_uri = "data:image/png;base64,a+b/c=",
                                                               .highlight_color = "#FFCC00"};
    // The reports' options as their families left them, in their order; a "Selected" among them is not theirs.
    content.report_options = reports::ReportOptions{{"BalantaLayout", std::string("SolduriInitialeAn")},
                                                    {"SkipEmptyRegisters", false},
                                                    {"Selected", std::string("rj")},
                                                    {"OpFirstNumber", std::int64_t{7}}};
    content.selected_reports = std::vector<std::string>{"balVerS", "it's \"x\"\\y\n"};
    // HideBlocked is written from the content only when it is false; true and unset both count as
    // the default.
    content.hide_blocked_firms = false;
    content.firm_concurrency = 4;
    const std::string expected = Lines({
        R"({)",
        R"(  "Saga": {)",
        R"(    "SagaFolder": "",)",
        R"(    "Installs": [],)",
        R"(    "FreeTabFolder": " /srv/FreeTab ")",
        R"(  },)",
        R"(  "Output": {)",
        R"(    "DefaultFolder": "  /out  ",)",
        R"(    "FileFormats": [)",
        R"(      "Pdf",)",
        R"(      " Xlsx")",
        R"(    ],)",
        R"(    "FileNameTemplate": "{cod}_{raport}",)",
        R"(    "FirmFolders": [)",
        R"(      {)",
        R"(        "Firm": "/SRV/SAGA|0001",)",
        R"(        "Name": "Alfa \u0026 Beta \u003CSRL\u003E",)",
        R"(        "Folder": "/out/alfa")",
        R"(      },)",
        R"(      {)",
        R"(        "Firm": "K|2",)",
        R"(        "Folder": "/out/k")",
        R"(      })",
        R"(    ])",
        R"(  },)",
        R"(  "Signature": {)",
        R"(    "SignPdfs": true,)",
        R"(    "VisibleStamp": false)",
        R"(  },)",
        R"(  "AccountingCompany": {)",
        R"(    "Name": "Biroul \u201E\u0218\u201D",)",
        R"(    "Cif": "RO123",)",
        R"(    "AccountantName": "Ana\tPop",)",
        R"(    "AccountantNameOverridesSaga": true,)",
        R"(    "LogoDataUri": "data:image/png;base64,a\u002Bb/c=",)",
        R"(    "HighlightColor": "#FFCC00")",
        R"(  },)",
        R"(  "Reports": {)",
        R"(    "BalantaLayout": "SolduriInitialeAn",)",
        R"(    "SkipEmptyRegisters": false,)",
        R"(    "OpFirstNumber": 7,)",
        R"(    "Selected": [)",
        R"(      "balVerS",)",
        R"(      "it\u0027s \u0022x\u0022\\y\n")",
        R"(    ])",
        R"(  },)",
        R"(  "Firms": {)",
        R"(    "HideBlocked": false)",
        R"(  },)",
        R"(  "Run": {)",
        R"(    "FirmConcurrency": 4)",
        R"(  })",
        R"(})",
    });
    EXPECT_EQ(SettingsFileWriter::Serialize(content), expected);
}

// Each value here is set, yet ends up the same as one never given. Blank text and empty lists
// count as absent, and the template is trimmed before it is compared with the default.
TEST(SettingsFileWriter, DefaultsAreLeftOut) {
    SettingsFileContent content;
    content.saga_folder = "S";
    content.default_output_folder = "   ";
    content.file_formats = std::vector<std::string>{};
    content.file_name_template = "  {firma}_{raport}_{perioada} ";
    content.accounting_company = models::AccountingCompanyInfo{.accountant_name_overrides_saga = true};
    content.report_options = {};
    content.selected_reports = std::vector<std::string>{};
    content.hide_blocked_firms = true;
    const std::string expected =
        Lines({R"({)", R"(  "Saga": {)", R"(    "SagaFolder": "S",)", R"(    "Installs": [])", R"(  })", R"(})"});
    EXPECT_EQ(SettingsFileWriter::Serialize(content), expected);

    // The default template in other letter case is another template.
    content.file_name_template = "{FIRMA}_{raport}_{perioada}";
    // The comparison with the default template is exact, unlike the matching of section and member
    // names, so this one is written.
    EXPECT_NE(SettingsFileWriter::Serialize(content).find(R"("FileNameTemplate": "{FIRMA}_{raport}_{perioada}")"),
              std::string::npos);
}

// Covers the merge: members the writer owns come from the content, the rest are carried over
// behind them, and sections it does not know go last.
TEST(SettingsFileWriter, ARewriteKeepsWhatItDoesNotManageAfterItsOwnMembers) {
    SettingsFileContent content;
    content.saga_folder = "/b";
    content.installs = {{"/b", std::nullopt}};
    content.firm_concurrency = 2;
    // Installs is owned, so the old list with /a gives way to the content's. In Reports, false and
    // 15 read as options and go, while 1.5 has a decimal point and the array is neither flag,
    // whole number nor text, so both stay. The second Logging replaces the first.
    const std::string replaced = Lines({
        R"({"Logging": {"FileFolder": "/l"},)",
        R"( "Saga": {"Port": 3051, "Installs": [{"Path": "/a", "Product": "PartidaSimpla"}], "port": 3052},)",
        R"( "Run": 4, "Reports": {"SkipEmptyPayroll": false, "Future": [1, {"x": "ș"}], "Ratio": 1.5, "Gap": 15},)",
        R"( "Logging": {"N": 1}})",
    });
    // Kept values retain their own spacing and letters: the array stays on one line and its ș is
    // not escaped, though the writer would escape it in a value of its own.
    const std::string expected = Lines({
        R"({)",
        R"(  "Saga": {)",
        R"(    "SagaFolder": "/b",)",
        R"(    "Installs": [)",
        R"(      {)",
        R"(        "Path": "/b")",
        R"(      })",
        R"(    ],)",
        // Of a name given twice (letter case aside) the last counts, as the readers take it.
        R"(    "port": 3052)",
        R"(  },)",
        // The options bag says all there is of the members read as options: the flag and the whole
        // number it no longer holds go, the rest stays.
        R"(  "Reports": {)",
        R"(    "Future": [1, {"x": "ș"}],)",
        R"(    "Ratio": 1.5)",
        R"(  },)",
        // A known section that is not an object holds nothing a reader takes.
        R"(  "Run": {)",
        R"(    "FirmConcurrency": 2)",
        R"(  },)",
        R"(  "Logging": {"N": 1})",
        R"(})",
    });
    EXPECT_EQ(SettingsFileWriter::Serialize(content, replaced), expected);
    // A blank replaced text is never parsed, so it gives the same file as content alone.
    EXPECT_EQ(SettingsFileWriter::Serialize(content, " \r\n"), SettingsFileWriter::Serialize(content));
    // A trailing comma makes the strict split fail, and so does a root that is not an object; both
    // throw before anything is written.
    EXPECT_THROW(SettingsFileWriter::Serialize(content, R"({"Saga": {},})"), std::invalid_argument);
    EXPECT_THROW(SettingsFileWriter::Serialize(content, "[]"), std::invalid_argument);
}

// Output comes back on one line because its whole key is user-settable and its raw value is
// copied, even the unknown member. Saga and Signature are entered member by member and laid out
// again, which drops Server and Reason. Logging and Email keep no member and vanish, while reports
// keeps the letter case it was given.
TEST(SettingsFileWriter, TheSharedPartIsWhatTheMachineWideFileIsReadFor) {
    const auto shared = SettingsFileWriter::SharedPart(
        R"({"Saga": {"SagaFolder": "/s", "Password": "pw", "Installs": [], "FreeTabFolder": "/ft", "Server": "h"},
            "Output": {"DefaultFolder": "/o", "Anything": 1}, "Signature": {"SignPdfs": true, "Reason": "r"},
            "Logging": {"FileFolder": "/l"}, "reports": {"Selected": ["rj"]}, "Email": {"Password": "pw"}})");
    // Stops the test here when there is no value, since the next check dereferences it.
    ASSERT_TRUE(shared);
    EXPECT_EQ(*shared, Lines({
                           R"({)",
                           R"(  "Saga": {)",
                           R"(    "SagaFolder": "/s",)",
                           R"(    "Installs": [],)",
                           R"(    "FreeTabFolder": "/ft")",
                           R"(  },)",
                           R"(  "Output": {"DefaultFolder": "/o", "Anything": 1},)",
                           R"(  "Signature": {)",
                           R"(    "SignPdfs": true)",
                           R"(  },)",
                           R"(  "reports": {"Selected": ["rj"]})",
                           R"(})",
                       }));
    // The first text has nothing to share, the second has a comment and the third is empty; all
    // three give no value rather than an empty object.
    EXPECT_EQ(SettingsFileWriter::SharedPart(R"({"Saga": {"Password": "pw"}, "Logging": {}})"), std::nullopt);
    EXPECT_EQ(SettingsFileWriter::SharedPart("{\"Run\": {} // a comment\n}"), std::nullopt);
    EXPECT_EQ(SettingsFileWriter::SharedPart(""), std::nullopt);
}

TEST(SettingsFileWriter, CharactersBeyondTheBasicPlaneAreSurrogatePairs) {
    SettingsFileContent content;
    // The four bytes are U+1F4C1. Less 0x10000 that is 0xF4C1, whose upper ten bits 0x3D give D83D
    // and lower ten bits 0xC1 give DCC1. The last byte, 7F, is ASCII but not printable, so it is
    // escaped too.
    content.saga_folder = "Saga \xF0\x9F\x93\x81 `+`\x7F";
    EXPECT_NE(
        SettingsFileWriter::Serialize(content).find(R"("SagaFolder": "Saga \uD83D\uDCC1 \u0060\u002B\u0060\u007F")"),
        std::string::npos);
}

}  // namespace
}  // namespace tallyvane::app
