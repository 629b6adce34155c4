/*
 * Covers three separate pieces of the data layer: the placeholder rewriting, the parsing of the
 * command timeout and the decoding of database text. The first two run tables of inputs with
 * expected results; the last compares bytes directly.
 */
#include "core/data/named_parameter_sql.h"

#include <gtest/gtest.h>

#include "core/data/command_timeout.h"
#include "core/data/db_text.h"

namespace tallyvane::data {
namespace {

TEST(NamedParameterSql, RewritesNamesOutsideLiteralsIdentifiersAndComments) {
    struct Case {
        const char* sql;
        const char* positional;
        std::vector<std::string> names;
    };
    // In "@ AND B = @@x" an "@" followed by a blank or another "@" is plain text, so just the last
    // one starts a name. A repeated @d1 must give two names, one per marker.
    const std::vector<Case> cases = {
        {"SELECT * FROM R WHERE DATA BETWEEN @dela AND @la",
         "SELECT * FROM R WHERE DATA BETWEEN ? AND ?",
         {"dela", "la"}},
        {"WHERE A = @d1 OR B = @d1", "WHERE A = ? OR B = ?", {"d1", "d1"}},
        {"WHERE A = '@x' AND B = 'it''s @y' AND C = @z", "WHERE A = '@x' AND B = 'it''s @y' AND C = ?", {"z"}},
        {"SELECT \"@col\", \"a\"\"@b\" FROM T", "SELECT \"@col\", \"a\"\"@b\" FROM T", {}},
        {"SELECT 1 -- @a\nFROM T WHERE X = @b", "SELECT 1 -- @a\nFROM T WHERE X = ?", {"b"}},
        {"SELECT /* @a */ 1 FROM T WHERE X=@b_2$", "SELECT /* @a */ 1 FROM T WHERE X=?", {"b_2$"}},
        {"WHERE A = q'{it's @x}' AND B = @y", "WHERE A = q'{it's @x}' AND B = ?", {"y"}},
        {"WHERE A = @luna)", "WHERE A = ?)", {"luna"}},
        {"WHERE A = @ AND B = @@x", "WHERE A = @ AND B = @?", {"x"}},
        {"WHERE A = 'unterminated @x", "WHERE A = 'unterminated @x", {}},
        {"WHERE A = @an", "WHERE A = ?", {"an"}},
    };
    for (const auto& c : cases) {
        const auto parsed = NamedParameterSql::Parse(c.sql);
        EXPECT_EQ(parsed.positional_text, c.positional) << c.sql;
        EXPECT_EQ(parsed.names, c.names) << c.sql;
    }
}

TEST(CommandTimeout, ParsesTheVariable) {
    // Unset, zero, negative, fractional, non-numeric and oversized texts fall back to 300 seconds,
    // while surrounding blanks and a leading plus sign are accepted.
    const std::vector<std::pair<std::optional<std::string>, int>> cases = {
        {std::nullopt, 300},  {"0", 300}, {"-5", 300},  {"abc", 300}, {"12.5", 300},
        {"99999999999", 300}, {"", 300},  {" 45 ", 45}, {"+30", 30},  {"1e3", 300},
    };
    for (const auto& [text, seconds] : cases) EXPECT_EQ(CommandTimeout::Parse(text), seconds) << text.value_or("unset");
}

TEST(DbText, InvalidBytesBecomeReplacementCharacters) {
    EXPECT_EQ(DecodeText("ab\xC8\x99", 4), "ab\xC8\x99");
    // The literal is split because "\xFFb" would be read as one longer hex escape.
    EXPECT_EQ(DecodeText("a\xFF"
                         "b",
                         3),
              "a\xEF\xBF\xBD"
              "b");
    // A sequence cut short gives one replacement character per byte, not one for the whole
    // sequence.
    EXPECT_EQ(DecodeText("\xE2\x82", 2), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(DecodeText("\xED\xA0\x80", 3), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // a surrogate
    // A CHAR(2) in UTF8 holds 8 bytes: "ș" and a blank, then padding.
    EXPECT_EQ(DecodeFixedText("\xC8\x99      ", 8, 2), "\xC8\x99 ");
}

}  // namespace
}  // namespace tallyvane::data
