/*
 * Builds JSON text token by token in a string and, when streaming, hands it on in chunks. A value
 * first goes through BeforeValue, which settles the comma and the line break, then appends its
 * text, then calls AfterToken, which drains a full buffer. Name also uses BeforeValue, but leaves
 * a flag that lets the value after it skip the separators. The stack has_items_ holds one flag per
 * open container, and its size gives both the nesting depth and the indentation. The caller keeps
 * the order of the calls: an End after its Begin, a member's value after its Name.
 */
#include "core/common/json_writer.h"

#include <unicode/utf8.h>

#include <charconv>
#include <ostream>
#include <stdexcept>

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/operation_canceled.h"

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

//! UTF-16 code units of a UTF-8 text: one per byte that starts a character,
//! two for a character beyond the basic plane.
std::size_t Utf16Length(std::string_view text) {
    // Continuation bytes (10xxxxxx) add nothing, and a lead byte from 0xF0 up adds a second unit.
    // "ă" followed by U+1F600 is six bytes but three units.
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) ++units;
        if (byte >= 0xF0) ++units;
    }
    return units;
}

//! "yyyy-MM-ddTHH:mm:ss" and the fraction of the second to seven places,
//! trailing zeros dropped (and the point with them when all are zero).
std::string MomentText(std::chrono::local_time<std::chrono::nanoseconds> value) {
    using namespace std::chrono;
    // floor, not truncation, keeps moments before 1970 right: one hour before the epoch falls on
    // 1969-12-31 with 23 hours since midnight, not on 1970-01-01 with minus one.
    const auto day = floor<days>(value);
    const year_month_day date(day);
    const auto since_midnight = value - day;
    const hh_mm_ss time(floor<seconds>(since_midnight));
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                   time.hours().count(), time.minutes().count(), time.seconds().count());
    // Counts steps of 100 nanoseconds, cut and not rounded, so 999,999,999 ns gives 9999999 and
    // never carries into the next second.
    const auto ticks = (since_midnight - floor<seconds>(since_midnight)).count() / 100;
    if (ticks > 0) {
        // Padding to seven digits comes before the zeros are dropped: 120 microseconds are 1200
        // ticks, "0001200", then "00012". As ticks is above zero, a digit other than zero is
        // always found.
        std::string fraction = fmt::format("{:07}", ticks);
        fraction.erase(fraction.find_last_not_of('0') + 1);
        text += "." + fraction;
    }
    return text;
}

}  // namespace

JsonName::JsonName(std::string_view name) { JsonWriter::AppendQuoted(quoted_, name); }

// out_ refers to the writer's own buffer_, so the token methods append in the same way in both
// modes; a stream_ that is not null is what marks a streaming writer.
JsonWriter::JsonWriter(std::ostream& out, Layout layout, std::stop_token stop)
    : out_(buffer_), stream_(&out), stop_(std::move(stop)), layout_(layout) {
    ThrowIfStopRequested(stop_);
    buffer_.reserve(kChunkBytes + 1024);
}

void JsonWriter::AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            // Every case goes on with the while loop, so only bytes from 0x80 up reach the
            // decoding below.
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
        // U8_NEXT moves `at` past what it read, at least one byte, and makes `decoded` negative
        // for an ill-formed sequence, so the loop advances on bad input too.
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), at, static_cast<std::int32_t>(text.size()),
                decoded);
        i = static_cast<std::size_t>(at);
        const char32_t code = decoded < 0 ? U'\uFFFD' : static_cast<char32_t>(decoded);
        if (code >= 0x10000) {
            // For U+1F600, v is 0xF600: its upper bits 0x3D give D83D and its low ten bits 0x200
            // give DE00.
            const char32_t v = code - 0x10000;
            AppendUnicodeEscape(out, 0xD800 + (v >> 10));
            AppendUnicodeEscape(out, 0xDC00 + (v & 0x3FF));
        } else {
            AppendUnicodeEscape(out, code);
        }
    }
    out += '"';
}

void JsonWriter::NewLine(std::size_t depth) {
    out_ += "\r\n";
    out_.append(depth * 2, ' ');
}

void JsonWriter::BeforeValue() {
    // The name has already written the comma and the line break for the whole member.
    if (after_name_) {
        after_name_ = false;
        return;
    }
    // A value outside any container has nothing to be separated from.
    if (has_items_.empty()) return;
    if (has_items_.back()) out_ += ',';
    has_items_.back() = true;
    if (layout_ == Layout::kIndented) NewLine(has_items_.size());
}

// Runs after a value or a closing bracket. With 40,000 bytes waiting, two chunks of 16,384 go out
// and 7,232 stay; the rest is moved to the front once, after the loop.
void JsonWriter::AfterToken() {
    if (stream_ == nullptr || buffer_.size() < kChunkBytes) return;
    std::size_t handed = 0;
    while (buffer_.size() - handed >= kChunkBytes) {
        ThrowIfStopRequested(stop_);
        if (!stream_->write(buffer_.data() + handed, static_cast<std::streamsize>(kChunkBytes))) {
            throw std::ios_base::failure("the JSON text could not be written");
        }
        handed += kChunkBytes;
    }
    buffer_.erase(0, handed);
}

void JsonWriter::Finish() {
    if (stream_ == nullptr) return;
    ThrowIfStopRequested(stop_);
    // Sends what is left below a full chunk. The flush makes a stream that buffers report a
    // failure now, while the caller can still be told.
    if (!stream_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size())) || !stream_->flush()) {
        throw std::ios_base::failure("the JSON text could not be written");
    }
    buffer_.clear();
}

void JsonWriter::BeginContainer(char open) {
    // Checked before anything is written, so a refused container leaves neither a comma nor a
    // bracket behind.
    if (has_items_.size() >= kMaxDepth) {
        throw std::invalid_argument(fmt::format("The JSON text nests deeper than {} levels.", kMaxDepth));
    }
    BeforeValue();
    out_ += open;
    has_items_.push_back(false);
}

void JsonWriter::EndContainer(char close) {
    // The flag is read before the pop, and the depth after it, so the closing bracket lines up
    // with the line that opened the container. Without items there is no line break, which gives
    // "[]" or "{}".
    const bool had_items = has_items_.back();
    has_items_.pop_back();
    if (had_items && layout_ == Layout::kIndented) NewLine(has_items_.size());
    out_ += close;
    AfterToken();
}

void JsonWriter::BeginObject() { BeginContainer('{'); }
void JsonWriter::EndObject() { EndContainer('}'); }
void JsonWriter::BeginArray() { BeginContainer('['); }
void JsonWriter::EndArray() { EndContainer(']'); }

// Does not call AfterToken: the name waits in the buffer and is handed on with the value that
// follows.
void JsonWriter::Name(std::string_view name) {
    BeforeValue();
    AppendQuoted(out_, name);
    out_ += layout_ == Layout::kIndented ? ": " : ":";
    after_name_ = true;
}

void JsonWriter::Name(const JsonName& name) {
    BeforeValue();
    out_ += name.Quoted();
    out_ += layout_ == Layout::kIndented ? ": " : ":";
    after_name_ = true;
}

void JsonWriter::String(std::string_view value) {
    // Valid UTF-8 never has fewer bytes than UTF-16 units, so the cheap size test spares ordinary
    // texts the count. The check precedes BeforeValue, so a refused text leaves no stray comma.
    if (value.size() > kMaxStringLength && Utf16Length(value) > kMaxStringLength) {
        throw std::invalid_argument(
            fmt::format("The JSON value of length {} is too large and not supported.", Utf16Length(value)));
    }
    BeforeValue();
    AppendQuoted(out_, value);
    AfterToken();
}

void JsonWriter::StringOrNull(const std::optional<std::string>& value) {
    if (value) {
        String(*value);
    } else {
        Null();
    }
}

// Nothing is escaped here: a quote or a backslash in the value would break the JSON.
void JsonWriter::VerbatimString(std::string_view value) {
    BeforeValue();
    out_ += '"';
    out_ += value;
    out_ += '"';
    AfterToken();
}

void JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    // The longest value, the lowest 64-bit integer, takes 20 characters with its sign, so to_chars
    // always has room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
    AfterToken();
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
    AfterToken();
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
    AfterToken();
}

void JsonWriter::Number(const Decimal& value) { RawNumber(value.ToString()); }

void JsonWriter::RawNumber(std::string_view text) {
    BeforeValue();
    out_ += text;
    AfterToken();
}

void JsonWriter::Date(std::chrono::year_month_day value) {
    VerbatimString(fmt::format("{:04}-{:02}-{:02}", static_cast<int>(value.year()),
                               static_cast<unsigned>(value.month()), static_cast<unsigned>(value.day())));
}

void JsonWriter::DateTime(std::chrono::local_time<std::chrono::nanoseconds> value) {
    VerbatimString(MomentText(value));
}

void JsonWriter::DateTime(std::chrono::local_time<std::chrono::nanoseconds> value, std::chrono::minutes offset) {
    // The sign is written apart from the digits, because division would give both parts a minus:
    // -330 minutes become 330, then 5 and 30, "-05:30". The offset is only appended; the value is
    // not shifted by it.
    const auto magnitude = offset.count() < 0 ? -offset.count() : offset.count();
    VerbatimString(MomentText(value) +
                   fmt::format("{}{:02}:{:02}", offset.count() < 0 ? '-' : '+', magnitude / 60, magnitude % 60));
}

void JsonWriter::DateTimeUtc(std::chrono::sys_time<std::chrono::nanoseconds> value) {
    // Carries the count since the epoch over unchanged, only to share MomentText; no time zone is
    // applied.
    VerbatimString(MomentText(std::chrono::local_time<std::chrono::nanoseconds>(value.time_since_epoch())) + "Z");
}

}  // namespace tallyvane::common
