/*
 * Scans the script once from left to right, gathering text in a buffer until the current
 * terminator appears. The buffer is then trimmed and either stored as a statement or, for SET
 * TERM, used to change the terminator for what follows. Comments and quoted texts are each
 * consumed in one step, so a terminator inside them is not seen.
 */
#include "testing/saga/sql_script.h"

#include <cctype>

namespace tallyvane::testing {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Only the text is upper-cased, so the word must be given in upper case. Whitespace or the end
// must follow it: "SETTING" does not match "SET".
bool StartsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
    }
    return text.size() == word.size() || std::isspace(static_cast<unsigned char>(text[word.size()]));
}

//! The new terminator when the statement is "SET TERM x", else empty.
std::string_view SetTermArgument(std::string_view statement) {
    if (!StartsWithWord(statement, "SET")) return {};
    std::string_view rest = Trim(statement.substr(3));
    if (!StartsWithWord(rest, "TERM")) return {};
    // Empty for a bare "SET TERM", which is then kept as an ordinary statement.
    return Trim(rest.substr(4));
}

}  // namespace

std::vector<std::string> SplitSqlScript(std::string_view script) {
    std::vector<std::string> statements;
    std::string terminator = ";";
    std::string current;

    auto finish = [&] {
        std::string_view statement = Trim(current);
        if (std::string_view term = SetTermArgument(statement); !term.empty()) {
            // Copied into a string because the view points into the buffer that is cleared below.
            terminator = std::string(term);
        } else if (!statement.empty()) {
            statements.emplace_back(statement);
        }
        current.clear();
    };

    std::size_t i = 0;
    while (i < script.size()) {
        const char c = script[i];
        if (c == '-' && script.substr(i, 2) == "--") {
            // The newline itself is left for the next round, so it still separates the words
            // around the comment.
            std::size_t end = script.find('\n', i);
            i = end == std::string_view::npos ? script.size() : end;
        } else if (c == '/' && script.substr(i, 2) == "/*") {
            std::size_t end = script.find("*/", i + 2);
            i = end == std::string_view::npos ? script.size() : end + 2;
            current += ' ';
        } else if (c == '\'' || c == '"') {
            // A quote inside is written twice, which this loop reads as the
            // literal closing and reopening: the text is copied unchanged.
            std::size_t end = script.find(c, i + 1);
            // An unclosed quote takes the rest of the script as text.
            end = end == std::string_view::npos ? script.size() : end + 1;
            current.append(script.substr(i, end - i));
            i = end;
        } else if (script.substr(i, terminator.size()) == terminator) {
            i += terminator.size();  // before finish(), which may change the terminator
            finish();
        } else {
            current += c;
            ++i;
        }
    }
    // Stores a last statement that has no terminator; blank remains are dropped.
    finish();
    return statements;
}

}  // namespace tallyvane::testing
