#include "core/common/json_writer.h"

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

//! Decodes one UTF-8 sequence at `i`; sets `length` to the bytes consumed.
//! An invalid or truncated sequence gives U+FFFD and consumes one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    length = 1;
    std::size_t count = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0xFFFD;
    }
    for (std::size_t k = 1; k <= count; ++k) {
        if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0xFFFD;
    length = count + 1;
    return code;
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
                case '"': case '&': case '\'': case '+': case '<': case '>': case '`':
                    AppendUnicodeEscape(out, c);
                    continue;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        AppendUnicodeEscape(out, c);
                    } else {
                        out += static_cast<char>(c);
                    }
                    continue;
            }
        }
        std::size_t length = 1;
        const char32_t code = DecodeUtf8(text, i, length);
        i += length;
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
