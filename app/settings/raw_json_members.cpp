/*
 * Splits the text of a JSON object into names and raw value slices. The library first checks the
 * whole text; Scanner then makes a single pass forward over it and can find token ends by quotes
 * and brackets alone. The values are views, so the caller's text must outlive the result.
 */
#include "app/settings/raw_json_members.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tallyvane::app {

namespace {

//! Walks text that is already known to be valid JSON, telling where each token starts and ends.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
    }
    char Peek() const {
        if (position_ >= text_.size()) throw std::invalid_argument("the JSON text ends too early");
        return text_[position_];
    }
    void Expect(char expected) {
        SkipBlanks();
        if (Peek() != expected) throw std::invalid_argument("unexpected JSON token");
        ++position_;
    }
    //! A string token with its quotes.
    std::string_view String() {
        // The position must be on the opening quote, which is skipped unchecked.
        const std::size_t start = position_;
        ++position_;
        for (;;) {
            const char c = Peek();
            ++position_;
            if (c == '\\') {
                ++position_;
            } else if (c == '"') {
                break;
            }
        }
        return text_.substr(start, position_ - start);
    }
    std::string_view Value() {
        SkipBlanks();
        const std::size_t start = position_;
        const char first = Peek();
        if (first == '"') return String();
        if (first == '{' || first == '[') {
            // One counter serves both bracket kinds because valid text pairs them properly:
            // {"a":[1]} goes 1, 2, 1, 0 and ends there.
            int depth = 0;
            do {
                const char c = Peek();
                // Strings are skipped whole, so a bracket inside one is not counted.
                if (c == '"') {
                    String();
                    continue;
                }
                ++position_;
                if (c == '{' || c == '[') ++depth;
                if (c == '}' || c == ']') --depth;
            } while (depth > 0);
            return text_.substr(start, position_ - start);
        }
        // Numbers, true, false and null have no closing mark: in 12} the token is 12 and the brace
        // stays for the caller.
        while (position_ < text_.size() && !IsBlank(text_[position_]) && text_[position_] != ',' &&
               text_[position_] != '}' && text_[position_] != ']') {
            ++position_;
        }
        return text_.substr(start, position_ - start);
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    std::string_view text_;
    std::size_t position_ = 0;
};

}  // namespace

std::optional<std::vector<RawJsonMember>> RawJsonMembers::Split(std::string_view text) {
    // The scanner trusts the text: it is checked whole first.
    if (!nlohmann::json::accept(text, false)) return std::nullopt;
    Scanner scanner(text);
    scanner.SkipBlanks();
    // Valid JSON may be another kind of value: [1] gives none, while {} gives an empty list.
    if (scanner.Peek() != '{') return std::nullopt;
    scanner.Expect('{');
    std::vector<RawJsonMember> members;
    scanner.SkipBlanks();
    if (scanner.Peek() == '}') return members;
    for (;;) {
        scanner.SkipBlanks();
        const std::string_view name = scanner.String();
        scanner.Expect(':');
        const std::string_view value = scanner.Value();
        // Just the name is parsed, to resolve its escapes; the value keeps its bytes.
        members.push_back({nlohmann::json::parse(name).get<std::string>(), value});
        scanner.SkipBlanks();
        if (scanner.Peek() == '}') break;
        scanner.Expect(',');
    }
    return members;
}

}  // namespace tallyvane::app
