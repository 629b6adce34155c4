#include "core/common/json_writer.h"

#include <gtest/gtest.h>

namespace tallyvane::common {
namespace {

std::string Quoted(std::string_view text) {
    std::string out;
    JsonWriter::AppendQuoted(out, text);
    return out;
}

TEST(JsonWriterTest, EscapesHtmlSafelyIntoPrintableAscii) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    const Case cases[] = {
        {"", R"("")"},
        {"abc 123", R"("abc 123")"},
        {R"(C:\SAGA C.3.0)", R"("C:\\SAGA C.3.0")"},
        {"a\nb\rc\td\be\ff", R"("a\nb\rc\td\be\ff")"},
        {"\"&'+<>`", R"("\u0022\u0026\u0027\u002B\u003C\u003E\u0060")"},
        {std::string_view("\x01\x1f\x7f", 3), R"("\u0001\u001F\u007F")"},
        {"Nu se aplică firmelor în partidă simplă.",
         R"("Nu se aplic\u0103 firmelor \u00EEn partid\u0103 simpl\u0103.")"},
        {"Șir ț", R"("\u0218ir \u021B")"},
        {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},  // beyond the basic plane: a surrogate pair
        {"a\xFF"
         "b",
         R"("a\uFFFDb")"},                            // a byte that is not UTF-8
        {"\xC4", R"("\uFFFD")"},                      // a truncated sequence
        {"\xE0\x80\x80", R"("\uFFFD\uFFFD\uFFFD")"},  // an overlong form
        {std::string_view("a\0b", 3), R"("a\u0000b")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quoted(c.text), c.expected) << c.text;
    }
}

TEST(JsonWriterTest, WritesCompactNestedStructureInWrittenOrder) {
    std::string out;
    JsonWriter w(out);
    w.BeginObject();
    w.Name("B");
    w.String("x");
    w.Name("A");
    w.Int(-42);
    w.Name("Files");
    w.BeginArray();
    w.String("p1");
    w.Null();
    w.BeginObject();
    w.EndObject();
    w.EndArray();
    w.Name("Empty");
    w.BeginArray();
    w.EndArray();
    w.Name("Flag");
    w.Bool(true);
    w.Name("At");
    w.VerbatimString("2024-04-02T08:05:03+00:00");
    w.EndObject();
    EXPECT_EQ(out,
              R"({"B":"x","A":-42,"Files":["p1",null,{}],"Empty":[],"Flag":true,"At":"2024-04-02T08:05:03+00:00"})");
}

}  // namespace
}  // namespace tallyvane::common
