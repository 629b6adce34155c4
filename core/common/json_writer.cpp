#include "core/common/json_writer.h"

#include <unicode/utf8.h>

#include <charconv>

namespace tallyvane::common {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendUnicodeEscape(std::string& out, char32_t unit) {
    out += "\\u";
    out += kHexDigits[(unit >> 12) & 0xF];
    out += kHexDigits[(unit >> 8) & 0xF];
    out += kHexDigits[(unit >> 4) & 0xF];
    out += kHexDigits[unit & 0xF];
}

}  // namespace

void JsonWriter::AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            switch (c) {
                case '\\': out += "\\\\"; continue;
                case '\n': out += "\\n"; continue;
                case '\r': out += "\\r"; continue;
                case '\t': out += "\\t"; continue;
                case '\b': out += "\\b"; continue;
                case '\f': out += "\\f"; continue;
                case '"':
                case '&':
                case '\'':
                case '+':
                case '<':
                case '>':
                case '`': AppendUnicodeEscape(out, c); continue;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        AppendUnicodeEscape(out, c);
                    } else {
                        out += static_cast<char>(c);
                    }
                    continue;
            }
        }
        // Bytes that are not UTF-8 become U+FFFD, one for each maximal bad run.
        auto at = static_cast<std::int32_t>(i);
        UChar32 decoded = 0;
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), at, static_cast<std::int32_t>(text.size()),
                decoded);
        i = static_cast<std::size_t>(at);
        const char32_t code = decoded < 0 ? U'\uFFFD' : static_cast<char32_t>(decoded);
        if (code >= 0x10000) {
            const char32_t v = code - 0x10000;
            AppendUnicodeEscape(out, 0xD800 + (v >> 10));
            AppendUnicodeEscape(out, 0xDC00 + (v & 0x3FF));
        } else {
            AppendUnicodeEscape(out, code);
        }
    }
    out += '"';
}

void JsonWriter::BeforeValue() {
    if (after_name_) {
        after_name_ = false;
        return;
    }
    if (!has_items_.empty()) {
        if (has_items_.back()) out_ += ',';
        has_items_.back() = true;
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    has_items_.push_back(false);
}

void JsonWriter::EndObject() {
    has_items_.pop_back();
    out_ += '}';
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    has_items_.push_back(false);
}

void JsonWriter::EndArray() {
    has_items_.pop_back();
    out_ += ']';
}

void JsonWriter::Name(std::string_view name) {
    BeforeValue();
    AppendQuoted(out_, name);
    out_ += ':';
    after_name_ = true;
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendQuoted(out_, value);
}

void JsonWriter::VerbatimString(std::string_view value) {
    BeforeValue();
    out_ += '"';
    out_ += value;
    out_ += '"';
}

void JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

}  // namespace tallyvane::common
