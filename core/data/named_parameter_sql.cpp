/*
 * Scans a statement once from left to right, replacing each placeholder with "?" and collecting
 * its name. At each position the scanner picks the end of one piece, be it a literal, a quoted
 * identifier, a comment or a single byte, and copies that piece verbatim; placeholders alone take
 * another route. Since quoted and commented runs are passed over whole, an "@" inside them is
 * never examined.
 */
#include "core/data/named_parameter_sql.h"

namespace tallyvane::data {

namespace {

bool IsNameByte(char c) {
    // Plain char may be signed, in which case bytes from 0x80 up would be negative and fail the
    // last comparison.
    const auto byte = static_cast<unsigned char>(c);
    // Bytes above 0x7F belong to non-ASCII letters of UTF-8 names.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           byte >= 0x80;
}

//! The closing delimiter of a q'<open>…<close>' literal.
char QuoteClose(char open) {
    switch (open) {
        case '(': return ')';
        case '[': return ']';
        case '{': return '}';
        case '<': return '>';
        default: return open;
    }
}

//! The index just past a quoted run starting at `start` (the opening quote),
//! where a doubled quote stands for one quote character.
std::size_t SkipQuoted(std::string_view sql, std::size_t start) {
    const char quote = sql[start];
    std::size_t i = start + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            // In 'it''s' the pair after "it" is skipped as content, and the run ends at the quote
            // after "s". An unclosed run extends to the end of the statement.
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

}  // namespace

NamedParameterSql NamedParameterSql::Parse(std::string_view sql) {
    NamedParameterSql result;
    result.positional_text.reserve(sql.size());
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
        std::size_t end = i + 1;
        // The byte before must not belong to a name, or an identifier that merely ends in q would
        // open a literal.
        if ((c == 'q' || c == 'Q') && next == '\'' && i + 2 < sql.size() && (i == 0 || !IsNameByte(sql[i - 1]))) {
            // Firebird's alternative literal: q'{it's}' ends at "}'".
            const char close = QuoteClose(sql[i + 2]);
            end = i + 3;
            while (end + 1 < sql.size() && !(sql[end] == close && sql[end + 1] == '\'')) ++end;
            end = end + 1 < sql.size() ? end + 2 : sql.size();
        } else if (c == '\'' || c == '"') {
            end = SkipQuoted(sql, i);
        } else if (c == '-' && next == '-') {
            // The newline is left out of the comment and copied on the next pass.
            end = sql.find('\n', i);
            end = end == std::string_view::npos ? sql.size() : end;
        } else if (c == '/' && next == '*') {
            end = sql.find("*/", i + 2);
            end = end == std::string_view::npos ? sql.size() : end + 2;
        } else if (c == '@' && i + 1 < sql.size() && IsNameByte(next)) {
            end = i + 1;
            while (end < sql.size() && IsNameByte(sql[end])) ++end;
            result.names.emplace_back(sql.substr(i + 1, end - i - 1));
            result.positional_text += '?';
            i = end;
            continue;
        }
        result.positional_text.append(sql.substr(i, end - i));
        i = end;
    }
    return result;
}

}  // namespace tallyvane::data
