#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::common {

class Decimal;

//! A member name escaped and quoted once, for names written many times.
class JsonName {
public:
    explicit JsonName(std::string_view name);
    //! The name between its quotes, escaped as every JSON string.
    const std::string& Quoted() const noexcept { return quoted_; }

private:
    std::string quoted_;
};

//! JSON text written token by token, where the bytes of a file are fixed:
//! the run manifest's lines and the report payload files. Members come out in
//! the order they are written, and strings are escaped HTML-safely, so that
//! every output is pure printable ASCII.
//!
//! Compact output has no blanks between tokens and stays on one line.
//! Indented output puts every member and array element on a line of its own,
//! two spaces per level, lines ended by CR LF, one space after a member's
//! colon, "[]" and "{}" for empty containers and no line end after the last
//! token.
//!
//! A writer either appends to a string the caller owns or streams into an
//! output stream, handing it the text in chunks of at most kChunkBytes; a
//! streaming writer checks its stop token before every chunk and must end
//! with Finish().
class JsonWriter {
public:
    enum class Layout { kCompact, kIndented };

    //! Objects and arrays nest at most this deep.
    static constexpr int kMaxDepth = 64;
    //! The most a streaming writer keeps before handing text to its stream.
    static constexpr std::size_t kChunkBytes = 16384;
    //! The longest text a string value may hold, in UTF-16 code units.
    static constexpr std::size_t kMaxStringLength = 166'666'666;

    //! Appends to `out`; the string must outlive the writer.
    explicit JsonWriter(std::string& out, Layout layout = Layout::kCompact) : out_(out), layout_(layout) {}
    //! Streams into `out`, which must outlive the writer.
    JsonWriter(std::ostream& out, Layout layout, std::stop_token stop);

    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    //! The name of the next member of the open object.
    void Name(std::string_view name);
    void Name(const JsonName& name);

    //! Throws std::invalid_argument for a text longer than kMaxStringLength.
    void String(std::string_view value);
    //! The text, or null without one.
    void StringOrNull(const std::optional<std::string>& value);
    //! A string written between quotes as it is, for values that are plain
    //! ASCII by construction and are written unescaped by convention: the
    //! ISO 8601 form of a moment keeps its "+00:00" offset readable.
    void VerbatimString(std::string_view value);
    void Int(std::int64_t value);
    void Bool(bool value);
    void Null();
    //! Every digit of the coefficient, the point placed by the scale (12.50
    //! stays 12.50, a zero of scale 2 is 0.00), no exponent, no grouping, a
    //! minus sign only before a value other than zero.
    void Number(const Decimal& value);
    //! A number in its text form, as the caller made it ("1E+20").
    void RawNumber(std::string_view text);
    //! "yyyy-MM-dd".
    void Date(std::chrono::year_month_day value);
    //! "yyyy-MM-ddTHH:mm:ss", then "." and the fraction of the second to seven
    //! places without its trailing zeros (nothing when it is zero): a moment
    //! of no time zone, as the books keep them.
    void DateTime(std::chrono::local_time<std::chrono::nanoseconds> value);
    //! The same, then the offset from UTC ("+02:00", "-05:30").
    void DateTime(std::chrono::local_time<std::chrono::nanoseconds> value, std::chrono::minutes offset);
    //! The same for a UTC moment, then "Z".
    void DateTimeUtc(std::chrono::sys_time<std::chrono::nanoseconds> value);

    //! Hands the rest of the text to the stream and checks it took it all;
    //! nothing for a writer into a string.
    void Finish();

    //! Appends the text as a quoted JSON string: backslash, \n, \r, \t, \b and
    //! \f as two-character escapes; the quote, & ' + < > `, every other control
    //! character and everything outside printable ASCII as \uXXXX with
    //! upper-case digits (a character beyond the basic plane as a surrogate
    //! pair). Bytes that are not valid UTF-8 are written as U+FFFD.
    static void AppendQuoted(std::string& out, std::string_view text);

private:
    void BeforeValue();
    void BeginContainer(char open);
    void EndContainer(char close);
    void NewLine(std::size_t depth);
    void AfterToken();

    std::string buffer_;  //!< what a streaming writer has not handed on yet
    std::string& out_;
    std::ostream* stream_ = nullptr;
    std::stop_token stop_;
    Layout layout_;
    std::vector<bool> has_items_;  //!< per open container: a comma is due before the next item
    bool after_name_ = false;      //!< the next value belongs to a member name just written
};

}  // namespace tallyvane::common
