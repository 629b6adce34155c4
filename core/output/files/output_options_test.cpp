/*
 * Checks how the output options and the per-firm folders are read from configuration. Each case
 * passes JSON text through the real parser and builder, and Section hands the named part to the
 * reader under test.
 */
#include "core/output/files/output_options.h"

#include <gtest/gtest.h>

#include "core/config/configuration_builder.h"
#include "core/config/json_configuration_parser.h"
#include "core/output/files/firm_output_folders.h"

namespace tallyvane::output {
namespace {

config::ConfigurationSection Section(std::string_view json, std::string_view name) {
    config::ConfigurationBuilder builder;
    builder.AddData(config::JsonConfigurationParser::Parse(json, "test"));
    return builder.Build().GetSection(name);
}

OutputOptions ReadOutput(std::string_view json) { return OutputOptions::Read(Section(json, "Output")); }

TEST(OutputOptions, ReadKeepsTheDefaultsForBlankValues) {
    const OutputOptions output =
        ReadOutput(R"({"Output": {"DefaultFolder": "  ", "FileFormats": ["Xlsx", " ", "Pdf"]}})");
    EXPECT_EQ(output.default_folder, std::nullopt);
    EXPECT_EQ(output.file_formats, (std::vector<std::string>{"Xlsx", "Pdf"}));
    // With only blank items the list counts as not given, so the result equals a
    // default-constructed value, formats {"Pdf"} included.
    EXPECT_EQ(ReadOutput(R"({"Output": {"FileFormats": [" "]}})"), OutputOptions{});
    EXPECT_EQ(ReadOutput(R"({"Output": {"DefaultFolder": "/rapoarte"}})").default_folder, "/rapoarte");
}

TEST(FirmOutputFolders, LaterItemsReplaceEarlierOnesIgnoringCase) {
    const auto list = FirmOutputFolders::ReadFrom(Section(R"({"Output": {"FirmFolders": [
        {"Firm": "C:\\SAGA|0001", "Name": "A", "Folder": "/out/a"},
        {"Firm": "C:\\SAGA|0002", "Name": "B", "Folder": "/out/b"},
        {"Firm": " c:\\saga|0001 ", "Name": " A2 ", "Folder": " /out/a2 "},
        {"Firm": "C:\\SAGA|0003", "Name": "no folder"},
        {"Name": "no firm", "Folder": "/out/x"}]}})",
                                                          "Output"));
    // The third item replaces the first because their firms, once trimmed, differ only in case. It
    // stands after 0002 and keeps its own spelling, while the items lacking a folder or a firm are
    // dropped.
    EXPECT_EQ(list,
              (std::vector<FirmOutputFolder>{{"C:\\SAGA|0002", "B", "/out/b"}, {"c:\\saga|0001", "A2", "/out/a2"}}));
    const auto map = FirmOutputFolders::ToMap(list);
    // The list holds this firm in lower case, so finding it here shows that the map's lookup
    // ignores case too.
    EXPECT_EQ(map.at("C:\\SAGA|0001"), "/out/a2");
    EXPECT_EQ(map.size(), 2u);
}

}  // namespace
}  // namespace tallyvane::output
