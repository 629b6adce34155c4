#include "core/config/json_configuration_parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "core/config/configuration_format_exception.h"
#include "core/config/settings_file_unreadable_exception.h"

namespace tallyvane::config {

namespace {

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

//! The line and column of the byte at `offset` (from 0) as a text editor counts them: a column is a
//! character, not a byte. An offset past the end is the place just after the last character.
ConfigurationFormatException::Place PlaceOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    ConfigurationFormatException::Place place{1, 1};
    for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++place.line;
            place.column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            // A UTF-8 continuation byte belongs to the character before it.
            ++place.column;
        }
    }
    return place;
}

//! The text with comments blanked out and commas before a closing bracket
//! removed, so that a strict JSON parser accepts it. Blanking (rather than
//! cutting) keeps the positions of the parser's error messages true.
std::string StripCommentsAndTrailingCommas(std::string_view json, std::string_view source) {
    std::string text(json);
    enum class State { Normal, String, LineComment, BlockComment } state = State::Normal;
    std::size_t comment_start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (state) {
            case State::Normal:
                if (c == '"') {
                    state = State::String;
                } else if (c == '/' && next == '/') {
                    state = State::LineComment;
                    text[i] = text[i + 1] = ' ';
                    ++i;
                } else if (c == '/' && next == '*') {
                    state = State::BlockComment;
                    comment_start = i;
                    text[i] = text[i + 1] = ' ';
                    ++i;
                }
                break;
            case State::String:
                if (c == '\\') {
                    ++i;
                } else if (c == '"') {
                    state = State::Normal;
                }
                break;
            case State::LineComment:
                if (c == '\n' || c == '\r') {
                    state = State::Normal;
                } else {
                    text[i] = ' ';
                }
                break;
            case State::BlockComment:
                if (c == '*' && next == '/') {
                    state = State::Normal;
                    text[i + 1] = ' ';
                }
                if (c != '\n' && c != '\r') text[i] = ' ';
                break;
        }
    }
    if (state == State::BlockComment) {
        throw ConfigurationFormatException(std::string(source), "are un comentariu început cu „/*” care nu se închide",
                                           PlaceOf(json, comment_start), "unterminated /* comment");
    }
    // Comments are blanks now, so only white space can stand between a
    // trailing comma and its bracket.
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == ',') {
            std::size_t j = i + 1;
            while (j < text.size() && IsJsonSpace(text[j])) ++j;
            if (j < text.size() && (text[j] == '}' || text[j] == ']')) text[i] = ' ';
        }
    }
    return text;
}

//! Flattens parser events into key paths.
class FlatteningHandler : public nlohmann::json_sax<nlohmann::json> {
public:
    //! `text`: the file's text as the user wrote it, to tell where a fault is.
    FlatteningHandler(std::string_view source, std::string_view text) : source_(source), text_(text) {}

    ConfigurationData TakeData() { return std::move(data_); }

    bool null() override { return Value(""); }
    bool boolean(bool value) override { return Value(value ? "True" : "False"); }
    bool number_integer(number_integer_t value) override { return Value(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Value(std::to_string(value)); }
    bool number_float(number_float_t, const string_t& text) override { return Value(text); }
    bool string(string_t& value) override { return Value(value); }
    bool binary(binary_t&) override { return Value(""); }

    bool start_object(std::size_t) override {
        if (frames_.empty()) {
            frames_.push_back(Frame{false, ""});
            return true;
        }
        frames_.push_back(Frame{false, NextPath()});
        return true;
    }
    bool key(string_t& key) override {
        Frame& frame = frames_.back();
        pending_path_ = frames_.size() == 1 ? key : frame.path + kKeyDelimiter + key;
        return true;
    }
    bool end_object() override { return EndContainer(); }

    bool start_array(std::size_t) override {
        if (frames_.empty()) NotAnObject();
        frames_.push_back(Frame{true, NextPath()});
        return true;
    }
    bool end_array() override { return EndContainer(); }

    //! `position`: how many bytes were read, the one the parser stopped at included (one past the
    //! end when the text ended too soon).
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& error) override {
        throw ConfigurationFormatException(source_, "nu este JSON valid",
                                           PlaceOf(text_, position > 0 ? position - 1 : 0), error.what());
    }

private:
    struct Frame {
        bool is_array;
        std::string path;
        int next_index = 0;
        bool has_children = false;
    };

    [[noreturn]] void NotAnObject() const {
        throw ConfigurationFormatException(source_, "nu este un obiect JSON (setările se scriu între „{” și „}”)",
                                           std::nullopt, "its top level is not an object");
    }

    //! The path of the value now starting, and the parent marked non-empty.
    std::string NextPath() {
        Frame& parent = frames_.back();
        parent.has_children = true;
        if (!parent.is_array) return pending_path_;
        const std::string index = std::to_string(parent.next_index++);
        return parent.path.empty() ? index : parent.path + kKeyDelimiter + index;
    }

    bool Value(std::string value) {
        if (frames_.empty()) NotAnObject();
        const std::string path = NextPath();
        if (data_.contains(path)) {
            throw ConfigurationFormatException(
                source_, fmt::format("dă de două ori cheia „{}” (literele mari și mici nu deosebesc cheile)", path),
                std::nullopt, fmt::format("the key '{}' occurs twice", path));
        }
        data_.emplace(path, std::move(value));
        return true;
    }

    bool EndContainer() {
        const Frame frame = std::move(frames_.back());
        frames_.pop_back();
        // An empty object or array still makes its key known, without a value.
        if (!frames_.empty() && !frame.has_children) data_.try_emplace(frame.path, std::nullopt);
        return true;
    }

    std::string source_;
    std::string_view text_;
    std::vector<Frame> frames_;
    std::string pending_path_;
    ConfigurationData data_;
};

}  // namespace

ConfigurationData JsonConfigurationParser::Parse(std::string_view json, std::string_view source) {
    // A byte-order mark is allowed at the start of a settings file.
    if (json.starts_with("\xEF\xBB\xBF")) json.remove_prefix(3);
    const std::string clean = StripCommentsAndTrailingCommas(json, source);
    FlatteningHandler handler(source, json);
    nlohmann::json::sax_parse(clean, &handler, nlohmann::json::input_format_t::json, true, false);
    return handler.TakeData();
}

ConfigurationData JsonConfigurationParser::ParseFile(const std::filesystem::path& path) {
    errno = 0;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        // The open's own reason (a file the account may not read, most often), not a made-up one.
        const int reason = errno != 0 ? errno : EIO;
        throw SettingsFileUnreadableException(path, std::error_code(reason, std::generic_category()));
    }
    std::ostringstream content;
    content << stream.rdbuf();
    return Parse(content.str(), path.string());
}

}  // namespace tallyvane::config
