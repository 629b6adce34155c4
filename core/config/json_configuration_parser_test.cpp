#include "core/config/json_configuration_parser.h"

#include <gtest/gtest.h>

#include "core/config/configuration_format_exception.h"

namespace tallyvane::config {
namespace {

using Entries = std::vector<std::pair<std::string, std::optional<std::string>>>;

Entries Flatten(std::string_view json) {
    const ConfigurationData data = JsonConfigurationParser::Parse(json, "test.json");
    return Entries(data.begin(), data.end());
}

struct ParseCase {
    const char* name;
    const char* json;
    Entries expected;
};

void PrintTo(const ParseCase& value, std::ostream* out) { *out << value.name; }

class JsonConfigurationParserTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(JsonConfigurationParserTest, FlattensToKeyPaths) { EXPECT_EQ(Flatten(GetParam().json), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Shapes, JsonConfigurationParserTest,
    ::testing::Values(
        ParseCase{"nested_objects",
                  R"({"Saga": {"Port": 3060, "Server": "srv"}})",
                  {{"Saga:Port", "3060"}, {"Saga:Server", "srv"}}},
        ParseCase{"array_items_are_numbered",
                  R"({"Output": {"FileFormats": ["Pdf", "Xlsx"]}})",
                  {{"Output:FileFormats:0", "Pdf"}, {"Output:FileFormats:1", "Xlsx"}}},
        ParseCase{"objects_in_arrays",
                  R"({"Installs": [{"Path": "A"}, {"Path": "B", "Product": "ps"}]})",
                  {{"Installs:0:Path", "A"}, {"Installs:1:Path", "B"}, {"Installs:1:Product", "ps"}}},
        ParseCase{"scalars_keep_their_written_form",
                  R"({"a": 1.50, "b": -7, "c": true, "d": false, "e": null, "f": ""})",
                  {{"a", "1.50"}, {"b", "-7"}, {"c", "True"}, {"d", "False"}, {"e", ""}, {"f", ""}}},
        ParseCase{"empty_containers_are_keys_without_value",
                  R"({"a": {}, "b": [], "c": {"d": 1}})",
                  {{"a", std::nullopt}, {"b", std::nullopt}, {"c:d", "1"}}},
        ParseCase{"comments_and_trailing_commas",
                  "{\n  // the server\n  \"Server\": \"srv\", /* block\n comment */\n  \"List\": [1, 2,],\n}\n",
                  {{"List:0", "1"}, {"List:1", "2"}, {"Server", "srv"}}},
        ParseCase{"comment_markers_inside_strings_stay",
                  R"({"Url": "http://host/a,]", "Text": "/* not a comment */"})",
                  {{"Text", "/* not a comment */"}, {"Url", "http://host/a,]"}}},
        ParseCase{"utf8_text", R"({"Reason": "Semnat digital — „ș”"})", {{"Reason", "Semnat digital — „ș”"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonConfigurationParser, KeysIgnoreLetterCase) {
    const ConfigurationData data = JsonConfigurationParser::Parse(R"({"Saga": {"Port": 1}})", "x");
    EXPECT_EQ(data.at("saga:PORT"), "1");
}

//! A file no reader can use is told in the user's words: the file, what is wrong and where (as a
//! text editor counts lines and characters), and what to do; the parser's words are kept apart.
TEST(JsonConfigurationParser, TellsWhereAnUnusableFileGoesWrong) {
    const struct {
        const char* json;
        const char* fault;
    } cases[] = {
        {"{\n  \"Output\": {\n    \"FileNameTemplate\": \"{cod}\"\n    \"FileFormats\": [\"Pdf\"]\n  }\n}",
         "nu este JSON valid la linia 4, coloana 17"},
        {"{\"Nume\": \"ș — ă\" x}", "nu este JSON valid la linia 1, coloana 18"},
        {"\xEF\xBB\xBF{\"a\": }", "nu este JSON valid la linia 1, coloana 7"},
        {"{\"a\": 1\r\n// the end", "nu este JSON valid la linia 2, coloana 11"},
        {"not json", "nu este JSON valid la linia 1, coloana 2"},
        {"", "nu este JSON valid la linia 1, coloana 1"},
        {"{\"a\": 1,\n /* open", "are un comentariu început cu „/*” care nu se închide la linia 2, coloana 2"},
        {"[1, 2]", "nu este un obiect JSON (setările se scriu între „{” și „}”)"},
        {"42", "nu este un obiect JSON (setările se scriu între „{” și „}”)"},
        {R"({"a": 1, "A": 2})", "dă de două ori cheia „A” (literele mari și mici nu deosebesc cheile)"},
        {R"({"a": {"b": 1}, "a": {"b": 2}})", "dă de două ori cheia „a:b” (literele mari și mici nu deosebesc cheile)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            JsonConfigurationParser::Parse(c.json, "/home/ana/.local/share/Tallyvane/appsettings.json");
            ADD_FAILURE() << "parsed";
        } catch (const ConfigurationFormatException& error) {
            EXPECT_EQ(error.Fault(), c.fault);
            EXPECT_EQ(error.what(), "Fișierul de setări /home/ana/.local/share/Tallyvane/appsettings.json " +
                                        std::string(c.fault) +
                                        "; corectați-l într-un editor de text sau mutați-l în altă parte, apoi "
                                        "porniți din nou programul.");
            EXPECT_FALSE(error.Detail().empty());
        }
    }
    try {
        JsonConfigurationParser::Parse("{\"a\": }", "x.json");
    } catch (const ConfigurationFormatException& error) {
        // The parser's own words, for the log.
        EXPECT_TRUE(error.Detail().starts_with("[json.exception.parse_error.101]")) << error.Detail();
        EXPECT_EQ(std::string(error.what()).find("json.exception"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace tallyvane::config
