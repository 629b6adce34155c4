/*
 * Checks that report folders written in the JSON configuration reach the firm they name. The JSON
 * goes through the parser and builder to a section, ReadFrom turns that into a list, ToMap turns
 * the list into a map, and each firm is then looked up by its IdentityKey().
 */
#include "core/output/files/firm_output_folders.h"

#include <gtest/gtest.h>

#include "core/config/configuration_builder.h"
#include "core/config/json_configuration_parser.h"
#include "core/models/firm_info.h"

namespace tallyvane::output {
namespace {

config::ConfigurationSection Output(std::string_view json) {
    config::ConfigurationBuilder builder;
    builder.AddData(config::JsonConfigurationParser::Parse(json, "test"));
    return builder.Build().GetSection("Output");
}

//! A key written by hand with a separator after its installation names the firm's identity key.
TEST(FirmOutputFolders, AKeyWithASeparatorAfterItsInstallationFindsItsFirm) {
    // Only the code and installation are set, so a match cannot come from the firm's name or tax
    // id.
    const auto firm = [](std::string root, std::string code) {
        return models::FirmInfo{.code = std::move(code), .install_root = std::move(root)};
    };
    // One slash, two slashes, and a lower-case drive with a closing backslash must all meet the
    // plain spelling.
    const auto list = FirmOutputFolders::ReadFrom(Output(R"({"Output": {"FirmFolders": [
        {"Firm": "/srv/SAGA_C/|0002", "Name": "Alfa", "Folder": "/out/alfa"},
        {"Firm": "c:\\saga\\|0003", "Folder": "/out/beta"},
        {"Firm": "/srv/SAGA_C|0004", "Folder": "/out/first"},
        {"Firm": "/srv/SAGA_C//|0004", "Folder": "/out/later"}]}})"));
    // The same firm written twice: the later item, at its place.
    ASSERT_EQ(list.size(), 3u);
    // Four items leave three entries: both 0004 spellings are one firm, and "/out/later" replaces
    // "/out/first".
    EXPECT_EQ(list.back().folder, "/out/later");
    const FirmOutputFolderMap map = FirmOutputFolders::ToMap(list);
    struct Case {
        models::FirmInfo firm;
        const char* folder;
    };
    const Case cases[] = {
        {firm("/srv/SAGA_C", "0002"), "/out/alfa"}, {firm("/srv/SAGA_C/", "0002"), "/out/alfa"},
        {firm("C:\\Saga", "0003"), "/out/beta"},    {firm("/srv/SAGA_C", "0004"), "/out/later"},
        {firm("/srv/SAGA_C", "0005"), ""},
    };
    for (const Case& c : cases) {
        const auto found = map.find(c.firm.IdentityKey());
        // A firm without an item, such as 0005, reads as an empty folder.
        EXPECT_EQ(found == map.end() ? "" : found->second, c.folder) << c.firm.IdentityKey();
    }
}

}  // namespace
}  // namespace tallyvane::output
