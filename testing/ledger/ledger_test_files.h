#pragma once

// Test support only: the figures of written trial balances read back.

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/text.h"

namespace tallyvane::testing {

//! An amount as the PDF prints it ("1.234,50", "-40,00") read back; none for any other word.
inline std::optional<common::Decimal> ParsePrinted(std::string_view word) {
    if (word.find(',') == std::string_view::npos) return std::nullopt;
    std::string plain;
    for (char c : word) {
        if (c == '.') continue;
        plain += c == ',' ? '.' : c;
    }
    return common::Decimal::TryParse(plain);
}

//! The amounts of every text line that starts with `label` (after blanks), one list per line, in page order.
inline std::vector<std::vector<common::Decimal>> PrintedAmounts(const std::string& text, std::string_view label) {
    std::vector<std::vector<common::Decimal>> found;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string trimmed = common::Trim(line);
        if (trimmed.rfind(label, 0) != 0) continue;
        std::istringstream words(trimmed.substr(label.size()));
        std::string word;
        std::vector<common::Decimal> amounts;
        while (words >> word) {
            if (auto amount = ParsePrinted(word)) amounts.push_back(*amount);
        }
        found.push_back(std::move(amounts));
    }
    return found;
}

//! The lines of a CSV file without its byte-order mark, split at ';' (no quoted fields expected).
inline std::vector<std::vector<std::string>> CsvFields(std::string bytes) {
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    std::vector<std::vector<std::string>> rows;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto end = bytes.find("\r\n", at);
        const std::string line = bytes.substr(at, end - at);
        std::vector<std::string> fields;
        std::size_t from = 0;
        while (true) {
            const auto semicolon = line.find(';', from);
            fields.push_back(line.substr(from, semicolon - from));
            if (semicolon == std::string::npos) break;
            from = semicolon + 1;
        }
        rows.push_back(std::move(fields));
        at = end == std::string::npos ? bytes.size() : end + 2;
    }
    return rows;
}

}  // namespace tallyvane::testing

namespace tallyvane::common {
//! Amounts in test failures as their text, not their bytes.
inline void PrintTo(const Decimal& amount, std::ostream* out) { *out << amount.ToString(); }
}  // namespace tallyvane::common
